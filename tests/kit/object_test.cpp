/*
 * Exercises the kit's base object on a bare session with one container: its default values, flags
 * and texts, copying by Clone and AbsorbAttributes, and what its destruction leaves behind. Texts
 * live in a global array of string handles, which has to exist before the first object and outlast
 * the last one. Objects link themselves into their container on construction and are found again
 * through the session, the container manager and their siblings. The destruction tests therefore
 * plant pointers to an object in those places, delete it and check where each pointer went.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "win32/testing.h"

// Builds the session by hand, with just a container manager and one container, and tears it down
// in the reverse order of use.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // A new handle array for each test makes handle numbers predictable: the first text stored
        // gets 1, which the string tests rely on.
        InitializeHandleArray();
        m_containers = new QuelmContainerMgr(&m_session);
        m_session.pSetQuelmContainerMgr(m_containers);
        m_parent = std::make_unique<QuelmContainer>(32, nullptr, nullptr, &m_session);
    }
    void TearDown() override
    {
        // The container goes first, because destroying kit objects reaches into the container
        // manager and releases string handles. Deleting the manager or the array earlier would
        // leave those steps working on freed data.
        m_parent.reset();
        delete m_containers;
        DeleteHandleArray();
    }

    // The new object becomes the last child of m_parent. Tests delete what they get from here
    // themselves, in whatever order the case needs.
    QuelmObject* Add(unsigned classID = 1) { return new QuelmObject(classID, m_parent.get(), nullptr, &m_session); }

    QuelmSessionMgr m_session;
    QuelmContainerMgr* m_containers = nullptr;
    std::unique_ptr<QuelmContainer> m_parent;
};

TEST_F(ObjectTest, FreshObjectStartsCleared)
{
    QuelmObject object(16, nullptr, nullptr, &m_session);
    EXPECT_EQ(object.nGetClassID(), QK_CLASSID_BUTTON);
    EXPECT_EQ(object.ulGetClassIDEx(), 0u);
    // A new object already counts one reference, its creator's.
    EXPECT_EQ(object.GetReferenceCount(), 1);
    EXPECT_EQ(object.nGetPositionMethod(), QK_POSITION_CHILD);
    EXPECT_EQ(object.nGetTitleStrIndex(), 0);
    EXPECT_EQ(object.nGetState(), 0u);
    EXPECT_EQ(object.nGetStyle(), 0u);
    EXPECT_EQ(object.hwndGetObject(), nullptr);
    EXPECT_EQ(object.pGetStream(), nullptr);
    EXPECT_EQ(object.ulGetHostData(), 0u);
    EXPECT_EQ(object.rcGetDesiredTitleArea()->right, 0);
    EXPECT_EQ(object.nGetTreeLevel(), 0);
    // The default is the character '0', not the value zero.
    EXPECT_EQ(object.cGetFieldSpecifier(), '0');
    EXPECT_EQ(object.nGetObjectMenuID(), 107);
    EXPECT_EQ(object.pGetSessionMgr(), &m_session);
}

// Besides storing values, some setters narrow them, and the reference calls return the count as it
// was before the change: the first increment returns 1 while the count becomes 2.
TEST_F(ObjectTest, AccessorsStoreWhatTheySay)
{
    QuelmObject object(1, nullptr, nullptr, &m_session);
    EXPECT_EQ(object.IncrementReference(), 1);
    EXPECT_EQ(object.GetReferenceCount(), 2);
    EXPECT_EQ(object.DecrementReference(), 2);
    EXPECT_EQ(object.GetReferenceCount(), 1);

    object.nSetState(0x100);
    // Flags are added to and removed from the state without touching other bits: 0x100 with 0x6 on
    // is 0x106, and with 0x6 off again 0x100.
    object.SetStateFlagOn(0x6);
    EXPECT_EQ(object.nGetState(), 0x106u);
    object.SetStateFlagOff(0x6);
    EXPECT_EQ(object.nGetState(), 0x100u);

    // The alignment keeps 16 bits, so 0x12345 is stored and returned as 0x2345.
    EXPECT_EQ(object.uSetTitleAlignment(0x12345), 0x2345u);
    EXPECT_EQ(object.uGetTitleAlignment(), 0x2345u);
    // The tree level is a signed byte, so 0xFF reads back as -1.
    object.nSetTreeLevel(0xFF);
    EXPECT_EQ(object.nGetTreeLevel(), -1);
    object.cSetGeometryHint('\xF0');
    EXPECT_EQ(object.cGetGeometryHint(), '\xF0');
    object.nSetPositionMethod(QK_POSITION_SIZE_BOTTOM);
    EXPECT_EQ(object.nGetPositionMethod(), QK_POSITION_SIZE_BOTTOM);

    // The address of a static variable serves as a real pointer value. The fields must be as wide
    // as a pointer, or the upper half would be lost in a 64-bit build.
    static int record;
    object.ulSetHostData(reinterpret_cast<ULONG_PTR>(&record));
    EXPECT_EQ(object.ulGetHostData(), reinterpret_cast<ULONG_PTR>(&record));
    object.lSetResponderParam1(reinterpret_cast<LONG_PTR>(&record));
    EXPECT_EQ(object.lGetResponderParam1(), reinterpret_cast<LONG_PTR>(&record));
}

// AmIOperable returns the restricted operations among those asked for, so a nonzero result means
// "not allowed": asking for 0x40 | 0x80 with 0x80 restricted gives 0x80.
TEST_F(ObjectTest, RestrictedOperations)
{
    QuelmObject object(1, nullptr, nullptr, &m_session);
    object.nSetRestrictedOp(0x80);
    EXPECT_EQ(object.AmIOperable(0x40 | 0x80), 0x80);
    EXPECT_EQ(object.AmIOperable(0x40), 0);
    object.nSetRestrictedOp(0x10 | 0x8);
    // Restricted are 0x10 and 0x8, asked for is everything, and 0x8 alone comes back.
    EXPECT_EQ(object.AmIOperable(0xFFFF), 0x8);  // 0x10 is no known operation

    struct Case {
        UINT restricted;
        BYTE attributes;
        int deleteable;
    } cases[] = {{0, 0, 1}, {0x8, 0, 0}, {0, 0x1, 0}, {0, 0x2, 0}, {0, 0x4, 1}, {0, 0x20, 1}};
    // Deleting is ruled out by the restricted operation 0x8 or by attribute 0x1 or 0x2. Attributes
    // 0x4 and 0x20 do not stand in its way.
    for (const Case& c : cases) {
        object.nSetRestrictedOp(c.restricted);
        object.cSetAttributeFlags(c.attributes);
        EXPECT_EQ(object.AmIDeleteable(), c.deleteable) << c.restricted << " " << int(c.attributes);
    }
}

TEST_F(ObjectTest, TextsAreStringHandlesReleasedWithTheObject)
{
    // Created on the heap because the test has to delete it halfway and then look at the handles.
    auto* object = new QuelmObject(1, nullptr, nullptr, &m_session);
    object->SetTitle(const_cast<char*>("Entry View"));
    object->SetURL(const_cast<char*>("http://example.org/world.wrl"));
    object->SetFile(const_cast<char*>(""));
    int title = object->nGetTitleStrIndex();
    // The title is the first text stored in the fresh array, so it gets handle 1, and the URL set
    // after it gets 2.
    EXPECT_EQ(title, 1);
    EXPECT_NE(ConvertStringHandle(2), nullptr);  // the URL
    EXPECT_EQ(object->nGetFileStrIndex(), 0);
    char buffer[256];
    object->GetTitle(buffer);
    EXPECT_STREQ(buffer, "Entry View");

    // A new text releases the old handle, which the next text takes again.
    object->SetTitle(const_cast<char*>("Other"));
    EXPECT_EQ(object->nGetTitleStrIndex(), 1);
    object->GetTitle(buffer);
    EXPECT_STREQ(buffer, "Other");

    delete object;
    // Both handles convert to null once the object is gone, so its destructor has released the
    // texts.
    EXPECT_EQ(ConvertStringHandle(1), nullptr);
    EXPECT_EQ(ConvertStringHandle(2), nullptr);
}

// Getters write at most 1024 bytes including the terminator, whatever length was stored. The text
// here has 3 + 3000 + 4 = 3007 characters, well above that.
TEST_F(ObjectTest, LongTextsAreCutAtTheReadersBufferSize)
{
    // Texts from worlds and URLs may be longer than any reader's buffer.
    const std::string longText = "c:\\" + std::string(3000, 'x') + ".wrl";
    struct Case {
        const char* name;
        void (QuelmObject::*set)(char*);
        void (QuelmObject::*get)(char*);
    };
    const Case cases[] = {
        {"title", static_cast<void (QuelmObject::*)(char*)>(&QuelmObject::SetTitle), &QuelmObject::GetTitle},
        {"file", &QuelmObject::SetFile, &QuelmObject::GetFile},
        {"params", &QuelmObject::SetParams, &QuelmObject::GetParams},
        {"url", &QuelmObject::SetURL, &QuelmObject::GetURL},
        {"working directory", &QuelmObject::SetWorkingDirectory, &QuelmObject::GetWorkingDirectory},
        {"image file", &QuelmObject::SetImageFile, &QuelmObject::GetImageFile},
        {"object link", &QuelmObject::SetObjectLink, &QuelmObject::GetObjectLink},
        {"sound file", &QuelmObject::SetSoundFile, &QuelmObject::GetSoundFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuelmObject* object = Add();
        // Turns off the joining with default folders. File and image names would otherwise come
        // back with another path, and the comparison with the stored text would fail.
        object->nSetUseDefaultPaths(0);
        (object->*c.set)(const_cast<char*>(longText.c_str()));
        // The buffer is 64 bytes longer than a getter may use and filled with '#'. The 1023
        // characters and the terminator take up indexes 0 to 1023, so index 1024 must still hold
        // its mark.
        std::string buffer(1024 + 64, '#');
        (object->*c.get)(buffer.data());
        EXPECT_EQ(std::strlen(buffer.c_str()), 1023u);
        EXPECT_EQ(buffer.compare(0, 1023, longText, 0, 1023), 0);
        EXPECT_EQ(buffer[1024], '#');  // nothing written past the 1024 bytes

        // A clone copies the texts through 256 bytes.
        QuelmObject* clone = object->Clone(m_parent.get(), nullptr);
        ASSERT_NE(clone, nullptr);
        (clone->*c.get)(buffer.data());
        // 256 bytes hold 255 characters and the terminator, so the clone's text is shorter than
        // what the source itself returns.
        EXPECT_EQ(std::strlen(buffer.c_str()), 255u);
        delete clone;
        delete object;
    }
}

// A clone takes over the class, title, areas and group order, but not what belongs to one object
// alone: focus, thumbnail, stream, tree link and reference count.
TEST_F(ObjectTest, CloneIsSelectedButNotFocusedWithItsOwnTexts)
{
    QuelmObject* source = Add(268);
    source->ulSetClassIDEx(16);
    source->SetTitle(const_cast<char*>("History entry"));
    source->SetStateFlagOn(QUELM_STATE_FOCUS | QUELM_STATE_SELECTED);
    // An invented value, not a real bitmap. It shows whether Clone copies the handle, and it is
    // set back to null before the source is deleted so that nothing tries to free it.
    source->hSetThumbnail(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(0x40)));
    source->pSetTreeObject(source);
    source->nSetGroupOrder(7);
    RECT area{1, 2, 30, 40};
    source->rcSetDesiredImageArea(&area);

    QuelmObject* clone = source->Clone(m_parent.get(), nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->nGetClassID(), QK_CLASSID_URL);
    EXPECT_EQ(clone->ulGetClassIDEx(), 16u);
    EXPECT_EQ(clone->nGetState() & QUELM_STATE_SELECTED, QUELM_STATE_SELECTED);
    EXPECT_EQ(clone->nGetState() & QUELM_STATE_FOCUS, 0u);
    // The texts are equal but their handles differ. With a shared handle, deleting one object
    // would release the title of the other.
    EXPECT_NE(clone->nGetTitleStrIndex(), source->nGetTitleStrIndex());
    char buffer[256];
    clone->GetTitle(buffer);
    EXPECT_STREQ(buffer, "History entry");
    EXPECT_EQ(clone->hGetThumbnail(), nullptr);
    EXPECT_EQ(clone->pGetStream(), nullptr);
    EXPECT_EQ(clone->pGetTreeObject(), nullptr);
    EXPECT_EQ(clone->nGetGroupOrder(), 7);
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_EQ(clone->rcGetDesiredImageArea()->right, 30);
    // With no sibling given, the clone is linked in at the end of the container.
    EXPECT_EQ(m_parent->pGetLastChild(), clone);
    source->hSetThumbnail(nullptr);
    delete clone;
    delete source;
}

// The second argument decides about the class: with 0 the target keeps its class ID, with 1 it
// takes both the ID and the extended ID of the source.
TEST_F(ObjectTest, AbsorbingCopiesClassIDsOnlyWithTheFlag)
{
    QuelmObject source(8210, nullptr, nullptr, &m_session);
    source.ulSetClassIDEx(3);
    QuelmObject target(1, nullptr, nullptr, &m_session);
    target.AbsorbAttributes(&source, 0);
    EXPECT_EQ(target.nGetClassID(), QK_CLASSID_3D_OBJECT);
    target.AbsorbAttributes(&source, 1);
    EXPECT_EQ(target.nGetClassID(), QK_CLASSID_CHECK_BOX);
    EXPECT_EQ(target.ulGetClassIDEx(), 3u);
    // Through the class part the object's own copy runs.
    QuelmClass& asClass = target;
    QuelmObject other(16, nullptr, nullptr, &m_session);
    other.SetTitle(const_cast<char*>("button"));
    asClass.AbsorbAttributes(&other, 1);
    char buffer[64];
    target.GetTitle(buffer);
    EXPECT_STREQ(buffer, "button");
    EXPECT_EQ(target.nGetClassID(), QK_CLASSID_BUTTON);
}

namespace {

// A stream that counts its destructions.
class CountedStream : public QuelmStreamHugeMemory {
public:
    // Holds a reference to the test's counter, so the counter has to outlive the stream.
    explicit CountedStream(int& deaths)
        : QuelmStreamHugeMemory(4, 16)
        , m_deaths(deaths)
    {
    }
    // The count also goes up when the stream is deleted through a pointer to its base class,
    // because the destructor is virtual.
    ~CountedStream() override { ++m_deaths; }

private:
    int& m_deaths;
};

}  // namespace

// Copying the source's handles would give bitmap and stream two owners and free them twice. The
// target therefore releases its own and ends up with null for both, while the source keeps what it
// has.
TEST_F(ObjectTest, AbsorbingReleasesTheOwnThumbnailAndStreamAndSharesNone)
{
    // Declared ahead of the objects because locals are destroyed in reverse order: the source
    // still holds a counting stream when the test ends.
    int deaths = 0;
    QuelmObject source(1, nullptr, nullptr, &m_session);
    HBITMAP sourceThumbnail = CreateBitmap(4, 4, 1, 32, nullptr);
    source.hSetThumbnail(sourceThumbnail);
    source.pSetStream(new CountedStream(deaths));

    QuelmObject target(1, nullptr, nullptr, &m_session);
    HBITMAP ownThumbnail = CreateBitmap(4, 4, 1, 32, nullptr);
    target.hSetThumbnail(ownThumbnail);
    target.pSetStream(new CountedStream(deaths));

    target.AbsorbAttributes(&source, 0);
    EXPECT_EQ(target.hGetThumbnail(), nullptr);
    EXPECT_EQ(target.pGetStream(), nullptr);
    // GetObjectType returns 0 for a handle that is no longer a valid GDI object.
    EXPECT_EQ(GetObjectType(ownThumbnail), 0u);  // deleted, not leaked
    // One death is the target's old stream; two would mean that the source's had been destroyed as
    // well.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(GetObjectType(sourceThumbnail), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_NE(source.pGetStream(), nullptr);
}

// The focus goes to the next sibling, or to the previous one if there is none. In the order a, b,
// c, deleting b moves it to c, deleting c moves it to a, and deleting a leaves no focused object.
TEST_F(ObjectTest, DeletingTheFocusedObjectMovesTheFocus)
{
    QuelmObject* a = Add();
    QuelmObject* b = Add();
    QuelmObject* c = Add();
    m_containers->SetFocusedObject(b, 0);
    EXPECT_NE(b->nGetState() & QUELM_STATE_FOCUS, 0u);
    delete b;
    EXPECT_EQ(m_containers->GetFocusedObject(), c);
    EXPECT_NE(c->nGetState() & QUELM_STATE_FOCUS, 0u);
    delete c;  // the last child hands the focus back
    EXPECT_EQ(m_containers->GetFocusedObject(), a);
    delete a;
    EXPECT_EQ(m_containers->GetFocusedObject(), nullptr);
}

// Pointers to b are planted in the container manager, in its parent and in another container
// before it is deleted. Some must become null, others must pass to a sibling, and none may still
// point to b.
TEST_F(ObjectTest, DestructorClearsEveryReferenceToIt)
{
    QuelmObject* a = Add();
    QuelmObject* b = Add();
    QuelmObject* c = Add();
    a->nSetGroupOrder(1);
    b->nSetGroupOrder(2);
    c->nSetGroupOrder(3);
    m_containers->SetChosenObject(b);
    m_containers->SetMoveOverObject(b);
    m_containers->SetOnLeftButtonDownObject(b);
    m_containers->SetCapture(b);
    m_parent->pSetHitObject(b);
    m_parent->pSetFirstObjectSelected(b);
    m_parent->pSetLastObjectSelected(b);
    m_parent->pSetHighestObjectSelected(b);
    m_parent->pSetLowestObjectSelected(b);
    m_parent->pSetFirstObjectInViewPort(b);
    m_parent->pSetCurrentObject(b);
    // A second container, opened from b and registered as the session container: the link has to
    // be cleared there too, although b is not one of its children.
    QuelmContainer opened(32, nullptr, nullptr, &m_session);
    opened.pSetObjectOpenedFrom(b);
    m_session.pSetSessionContainer(&opened);
    // The stream is handed over to b; the test keeps no pointer to it and does not delete it.
    b->pSetStream(new QuelmStreamHugeMemory(4, 16));

    delete b;
    EXPECT_EQ(m_containers->GetChosenObject(), nullptr);
    EXPECT_EQ(m_containers->GetMoveOverObject(), nullptr);
    EXPECT_EQ(m_containers->GetOnLeftButtonDownObject(), nullptr);
    EXPECT_EQ(m_containers->GetCapture(), nullptr);
    EXPECT_EQ(m_parent->pGetHitObject(), nullptr);
    EXPECT_EQ(m_parent->pGetFirstObjectSelected(), nullptr);
    EXPECT_EQ(m_parent->pGetLastObjectSelected(), nullptr);
    EXPECT_EQ(m_parent->pGetCurrentObject(), nullptr);
    EXPECT_EQ(opened.pGetObjectOpenedFrom(), nullptr);
    // The highest selected goes to the previous sibling one lower, the lowest to the
    // next sibling one higher.
    EXPECT_EQ(m_parent->pGetHighestObjectSelected(), a);
    // b had group order 2, so the previous sibling gets 2 - 1 = 1 and the next one 2 + 1 = 3.
    EXPECT_EQ(a->nGetGroupOrder(), 1);
    EXPECT_EQ(m_parent->pGetLowestObjectSelected(), c);
    EXPECT_EQ(c->nGetGroupOrder(), 3);
    EXPECT_NE(m_parent->pGetFirstObjectInViewPort(), b);
    // The list must close around the gap: a and c become neighbours in both directions and the
    // count drops from 3 to 2.
    EXPECT_EQ(m_parent->pGetFirstChild(), a);
    EXPECT_EQ(a->pGetNextSibling(), c);
    EXPECT_EQ(c->pGetPreviousSibling(), a);
    EXPECT_EQ(m_parent->nGetTotalObjects(), 2);

    // `opened` is a local and is destroyed at the end of the test, before the session, which must
    // not keep pointing to it.
    m_session.pSetSessionContainer(nullptr);
    delete a;
    delete c;
}

TEST_F(ObjectTest, SelectionHeirsTakeTheirGroupOrderFromTheDeadObject)
{
    QuelmObject* a = Add();
    QuelmObject* b = Add();
    // The orders are far apart, so the 9 expected for a can only be 10 - 1, taken from b, and not
    // something derived from its own 4.
    b->nSetGroupOrder(10);
    a->nSetGroupOrder(4);
    m_parent->pSetHighestObjectSelected(b);
    m_parent->pSetLowestObjectSelected(b);
    delete b;  // no next sibling: both go to the previous one, one lower
    EXPECT_EQ(m_parent->pGetHighestObjectSelected(), a);
    EXPECT_EQ(m_parent->pGetLowestObjectSelected(), a);
    EXPECT_EQ(a->nGetGroupOrder(), 9);
    m_parent->pSetHighestObjectSelected(a);
    // The last child has no sibling to inherit the selection, so the pointer becomes null.
    delete a;
    EXPECT_EQ(m_parent->pGetHighestObjectSelected(), nullptr);
}

// When an object dies, the tree rows that show it must drop their link. The rows searched are
// those below the tree object of its container, up to the first row that is not deeper.
TEST_F(ObjectTest, TreeRowsForgetTheirDeadTreeObject)
{
    // A tree view: the parent is shown under row T of the session container's window.
    QuelmContainer session(32, nullptr, nullptr, &m_session);
    m_session.pSetSessionContainer(&session);
    auto* tree = new QuelmObject(1, &session, nullptr, &m_session);
    // The levels mark out the branch: the tree object has 1, the two rows below it 2 and 3, and
    // `after` with 1 again ends it.
    tree->nSetTreeLevel(1);
    QuelmObject* row1 = new QuelmObject(1, &session, nullptr, &m_session);
    row1->nSetTreeLevel(2);
    QuelmObject* row2 = new QuelmObject(1, &session, nullptr, &m_session);
    row2->nSetTreeLevel(3);
    QuelmObject* after = new QuelmObject(1, &session, nullptr, &m_session);
    after->nSetTreeLevel(1);
    m_parent->pSetTreeObject(tree);
    m_parent->nSetWindowType(QK_WINDOW_NONE);

    QuelmObject* child = Add();
    row1->pSetTreeObject(child);
    row2->pSetTreeObject(child);
    after->pSetTreeObject(child);  // beyond the rows of the tree object: left alone
    delete child;
    EXPECT_EQ(row1->pGetTreeObject(), nullptr);
    EXPECT_EQ(row2->pGetTreeObject(), nullptr);
    // The address is compared but never followed, since the object behind it has been deleted.
    EXPECT_EQ(after->pGetTreeObject(), child);

    // While the session shuts down the tree clean-up is skipped.
    QuelmObject* second = Add();
    row1->pSetTreeObject(second);
    // The shutdown flag is set on the session container, not on the parent of the object being
    // deleted.
    session.SetStateFlagOn(QUELM_STATE_SHUTTINGDOWN);
    delete second;
    EXPECT_EQ(row1->pGetTreeObject(), second);

    // row1 and `after` still hold addresses of deleted objects, and m_parent points to a tree
    // object about to go. The links are cleared before the rows are deleted, so no destructor can
    // follow them.
    row1->pSetTreeObject(nullptr);
    after->pSetTreeObject(nullptr);
    m_parent->pSetTreeObject(nullptr);
    m_session.pSetSessionContainer(nullptr);
    for (QuelmObject* o : {tree, row1, row2, after})
        delete o;
}
