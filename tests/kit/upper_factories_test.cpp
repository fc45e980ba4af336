// The kit's objects whose classes live above it: the factories the library registers,
// a session set up without them, and the radio groups the kit selects in.
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmFactories.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmRadioGroup.h"

namespace {

// Adds nothing to the session fixture; it only gives these tests a suite name of their own.
class UpperFactories : public KitSessionTest {};

TEST_F(UpperFactories, TheLibraryRegistersOneFactoryPerLayerAndEachMakesItsObjects)
{
    // These are assertions, not expectations, because the lines below call through all three
    // pointers.
    ASSERT_NE(QkShellFactory(), nullptr);
    ASSERT_NE(QkWorldFactory(), nullptr);
    ASSERT_NE(QkPictureLoader(), nullptr);

    QuelmFileMgr* files = QkShellFactory()->MakeFileMgr(manager);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->pGetSessionMgr(), manager);
    // What a factory makes belongs to the caller, who deletes it.
    delete files;

    QuelmFind* find = QkShellFactory()->MakeFind(nullptr, 0, 500, 300, manager);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->nGetTimerID(), -1) << "no owner, no timer";
    EXPECT_EQ(find->nGetItemLimit(), 500);
    EXPECT_EQ(find->nGetTimeSlice(), 300);
    delete find;

    QuelmMultiMediaMgr* sounds = QkWorldFactory()->MakeMultiMediaMgr(manager);
    ASSERT_NE(sounds, nullptr);
    delete sounds;
    QuelmExtensionMgr* extension = QkWorldFactory()->MakeExtensionMgr(manager);
    ASSERT_NE(extension, nullptr);
    delete extension;

    char missing[] = "no-such-picture.bmp";
    int width = -1;
    int height = -1;
    // A picture that cannot be loaded gives null, and destroying null is answered with false.
    EXPECT_EQ(QkPictureLoader()->Load(missing, &width, &height, manager), nullptr);
    EXPECT_FALSE(QkPictureLoader()->Destroy(nullptr));
}

TEST_F(UpperFactories, WithoutTheUpperFactoriesASessionGoesOnWithoutTheirObjects)
{
    // Registering returns the factory that was there before, which is kept here so it can be put
    // back. The cast chooses the overload, since a bare nullptr would fit all three.
    QuelmShellFactory* shell = QkRegisterFactory(static_cast<QuelmShellFactory*>(nullptr));
    QuelmWorldFactory* world = QkRegisterFactory(static_cast<QuelmWorldFactory*>(nullptr));
    QuelmPictureLoader* pictures = QkRegisterFactory(static_cast<QuelmPictureLoader*>(nullptr));

    QuelmSessionMgr session;
    // The session is set up while no upper factory is registered, so its getters for the three
    // upper objects must give null instead of the set-up failing.
    session.SetupSession(QkGetKitModule(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(session.pGetQuelmFileMgr(), nullptr);
    EXPECT_EQ(session.pGetQuelmMultiMediaMgr(), nullptr);
    EXPECT_EQ(session.pGetQuelmExtensionMgr(), nullptr);
    EXPECT_NE(session.pGetQuelmContainerMgr(), nullptr) << "the kit's own managers are made";

    // The entry is written before the first listing, so the only difference between the empty
    // listing here and the filled one below is the registered factory.
    WriteFile("entry.txt", "x");
    QuelmContainer* c = NewContainer();
    const std::string spec = WindowsPath("") + "\\*.*";
    EXPECT_EQ(c->FillWithSearchSpec(1, const_cast<char*>(spec.c_str()), 0), 0) << "no finder, nothing listed";
    EXPECT_EQ(c->pGetFind(), nullptr);
    EXPECT_EQ(c->pGetFirstChild(), nullptr);
    session.FreeSession();

    // Null comes back because null was registered above. The factories must be put back before the
    // test ends, as they are registered for the whole process and not for one session.
    EXPECT_EQ(QkRegisterFactory(shell), nullptr);
    EXPECT_EQ(QkRegisterFactory(world), nullptr);
    EXPECT_EQ(QkRegisterFactory(pictures), nullptr);
    EXPECT_EQ(QkShellFactory(), shell);
    // With the shell's finder back, the same listing finds the entry.
    c->FillWithSearchSpec(1, const_cast<char*>(spec.c_str()), 0);
    EXPECT_NE(c->pGetFirstChild(), nullptr);
    delete c;
}

TEST_F(UpperFactories, SelectingARadioButtonUnchecksOnlyTheCheckedRadioButtonsOfItsGroup)
{
    QuelmContainer* bar = NewContainer();
    struct Made {
        // One row for each object, in the order in which they are put into the bar; the index of a
        // row is also the index into objects.
        int classID;
        int group;
        bool checked;
    };
    const std::vector<Made> made = {
        {QK_CLASSID_RADIO_BUTTON, 1, true},  // same group: unchecked
        {QK_CLASSID_RADIO_BUTTON, 2, true},  // another group: kept
        {QK_CLASSID_RADIO_BUTTON, 1, false},  // the one selected
        {8210, 1, true},  // a check box of the group's ID: kept
    };
    std::vector<QuelmObject*> objects;
    QuelmObject* after = nullptr;
    for (const Made& m : made) {
        // Passing the object made before as the last argument keeps the order of the rows; the
        // first one has none and passes null.
        QuelmObject* o = factory->NewObject(m.classID, "", bar, after);
        ASSERT_NE(o, nullptr);
        o->nSetGroupID(m.group);
        if (m.checked)
            o->SetStateFlagOn(QUELM_STATE_CHECKED);
        objects.push_back(o);
        after = o;
    }
    // The third object starts unchecked and must end up checked. Of the other three only the first
    // loses its check, since it alone shares both the class and group 1.
    QkSelectRadioButton(objects[2]);
    EXPECT_EQ(objects[0]->nGetState() & QUELM_STATE_CHECKED, 0u);
    EXPECT_NE(objects[1]->nGetState() & QUELM_STATE_CHECKED, 0u);
    EXPECT_NE(objects[2]->nGetState() & QUELM_STATE_CHECKED, 0u);
    EXPECT_NE(objects[3]->nGetState() & QUELM_STATE_CHECKED, 0u);
    delete bar;
}

}  // namespace
