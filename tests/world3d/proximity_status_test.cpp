// Levels of detail by the camera's distance (plain and fading groups, the sounds of a level
// that comes into sight), the collision probe below the camera, the viewer's menu of
// viewpoints, status texts and the log-on to the world's chat server.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "kit/QuelmStreamMemory.h"
#include "kit/QuelmStringCache.h"
#include "view_fixture.h"
#include "win32/testing_services.h"
#include "win32/testing_ui.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"

namespace {

// Read puts this line before each body, since a VRML 1.0 file has to begin with it; the tests then
// write the nodes alone.
const std::string kHeader = "#VRML V1.0 ascii\n";

// Looks at direct children only and keeps their order, so the index of a level in the result
// matches its place in the LOD node. Children that are not 3D containers are skipped.
std::vector<Quelm3DContainer*> Views(QuelmObject* container)
{
    std::vector<Quelm3DContainer*> out;
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        if (auto* nested = dynamic_cast<Quelm3DContainer*>(c))
            out.push_back(nested);
    }
    return out;
}

// The cast also accepts derived classes, so the class ID is compared as well to take plain 3D
// objects alone. Gives null when the container has none among its direct children.
Quelm3DObject* FirstObject(QuelmObject* container)
{
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        if (auto* object = dynamic_cast<Quelm3DObject*>(c); object && c->nGetClassID() == QK_CLASSID_3D_OBJECT)
            return object;
    }
    return nullptr;
}

// Pass the log count taken before a step to get just the sounds of that step, each as its name, a
// blank and its flags, such as "bell.wav 1".
std::vector<std::string> SoundsPlayed(UINT from)
{
    std::vector<std::string> out;
    for (UINT i = from; i < Win32TestSoundLogCount(); ++i) {
        Win32SoundRecord record{};
        if (Win32TestSoundLogEntry(i, &record))
            out.push_back(std::string(record.name) + " " + std::to_string(record.flags));
    }
    return out;
}

// Keeps the commands that reach it.
class CommandSpy : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Commands end here with 0 and don't reach the base class, so nothing acts on them; other
        // messages go through as usual.
        if (message == WM_COMMAND || message == QK_WM_COMMAND_MESSAGE) {
            // The high word of a WM_COMMAND wParam can hold a notification code, so only the low
            // word, the command ID, is kept.
            ids.push_back(LOWORD(wParam));
            return 0;
        }
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    std::vector<WPARAM> ids;
};

}  // namespace

class Levels : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The root load context is made only if there is none. TearDown below leaves it in place
        // and clears just the requests under it.
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    }

    void TearDown() override
    {
        if (QuelmLoadContext* root = QkGetRootLoadContext()) {
            // Takes the first child each time instead of stepping along siblings, because the
            // current one is gone after the delete. The loop ends only because a deleted request
            // unlinks itself from the root.
            while (QuelmLoadLink* request = root->GetFirstChild())
                delete static_cast<QuelmLoadContext*>(request);
        }
        ViewTest::TearDown();
    }

    void Read(Quelm3DContainer* view, const std::string& body)
    {
        const std::string text = kHeader + body;
        // The stream is built over the bytes of the local text, which is declared first and
        // therefore outlives it.
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        QuelmReadVrmlFromMemory(view, &stream);
    }

    // The group of the only LOD node of the world, with its levels.
    std::vector<Quelm3DContainer*> Group(Quelm3DContainer* view, const std::string& body, Quelm3DContainer** group)
    {
        Read(view, body);
        std::vector<Quelm3DContainer*> groups = Views(view);
        // A function that returns a value can't use ASSERT. On any other number of groups the test
        // is marked failed and goes on, so callers assert the number of levels before they index
        // them or use the group.
        EXPECT_EQ(groups.size(), 1u);
        *group = groups.empty() ? nullptr : groups[0];
        return *group ? Views(*group) : std::vector<Quelm3DContainer*>{};
    }

    // The camera at that distance from the origin, then the tick's proximity checks.
    static void Away(Quelm3DContainer* view, float distance)
    {
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        // The camera stands on the z axis, so for a group centred on the origin its distance is
        // simply z.
        camera->SetPosition(0, 0, distance);
        camera->CheckProximity();
    }

    // A level is in sight when it is not marked hidden and its node hangs in the scene tree.
    static bool InSight(Quelm3DContainer* level)
    {
        Quelm3dTestNode node{};
        // The level's own object must already have a shape; it is followed here without a check.
        Quelm3DTestGetNode(level->pGetOwn3DObject()->pGetShape()->pGetNode(), &node);
        // A node may hang under another node or directly in a scene, so either link counts. The
        // state flag and the tree are both asked, so a level hidden in just one of the two ways is
        // reported as out of sight.
        return !(level->nGetState() & QUELM_STATE_NOTSHOWN) && (node.parent != 0 || node.scene != 0);
    }

    static std::vector<bool> Sight(const std::vector<Quelm3DContainer*>& levels)
    {
        std::vector<bool> out;
        for (Quelm3DContainer* level : levels)
            out.push_back(InSight(level));
        return out;
    }

    // How much the level's cube lets the scene through, as the renderer has it.
    static float SeenThrough(Quelm3DContainer* level)
    {
        // A level without a cube or shape leaves the zeroed material and so reads as 0, fully
        // opaque. Polygon 0 stands for the whole cube.
        Quelm3DObject* cube = FirstObject(level);
        Quelm3dTestMaterial material{};
        if (cube && cube->pGetShape())
            Quelm3DTestGetPolygonMaterial(cube->pGetShape()->pGetShape(), 0, &material);
        return material.transparency;
    }
};

TEST_F(Levels, TheLevelWhoseRangeReachesTheCameraIsInSightAsTheCameraMoves)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Quelm3DContainer* group = nullptr;
    std::vector<Quelm3DContainer*> levels =
        Group(view, "LOD { center 0 0 0 range [10, 20, 40] Cube {} Sphere {} Cone {} }", &group);
    ASSERT_EQ(levels.size(), 3u);
    struct Case {
        float distance;
        std::vector<bool> sight;
    };
    // Out again and back in: a level comes back into sight whichever way the camera goes.
    const Case cases[] = {{5, {true, false, false}},  {15, {false, true, false}}, {39, {false, false, true}},
                          {100, {false, false, true}}, {15, {false, true, false}}, {9.9f, {true, false, false}},
                          {10, {false, true, false}}};
    // A bound belongs to the farther level: 9.9 shows the first, exactly 10 the second. Past the
    // last bound of 40 the last level stays, so 100 looks like 39. The cases share one view and
    // run in order, each starting from the sight the one before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Away(view, c.distance);
        EXPECT_EQ(Sight(levels), c.sight);
    }
}

TEST_F(Levels, TheTimerAsksTheGroupAfterTheCameraHasMoved)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Quelm3DContainer* group = nullptr;
    std::vector<Quelm3DContainer*> levels = Group(view, "LOD { range [4] Cube {} Sphere {} }", &group);
    ASSERT_EQ(levels.size(), 2u);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // Starts one unit inside the single bound of 4, with the near level in sight, so that one step
    // is enough to cross it.
    camera->SetPosition(0, 0, 3);
    camera->CheckProximity();
    ASSERT_EQ(Sight(levels), (std::vector<bool>{true, false}));
    // Backwards along the line of sight, one unit a step: the far level takes over once the
    // camera is four units away.
    Win32TestUseManualClock(1000);
    // The camera looks down the negative z axis, so a step of -1 along the line of sight takes it
    // from z = 3 to z = 4.
    camera->Motion().z.step = -1.0f;
    camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_TRANSLATE);
    camera->UpdateMotion();
    camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_TRANSLATE);
    float p[3] = {};
    camera->GetPosition(&p[0], &p[1], &p[2]);
    ASSERT_NEAR(p[2], 4.0f, 1e-4);
    // CheckProximity is not called after the step; the switch must come from UpdateMotion, and
    // from the new position, since the old distance of 3 would still choose the near level.
    EXPECT_EQ(Sight(levels), (std::vector<bool>{false, true}));
}

TEST_F(Levels, FadingLevelsBlendAroundTheMiddleOfTheirRanges)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Quelm3DContainer* group = nullptr;
    std::vector<Quelm3DContainer*> levels = Group(view, "LOD { range [10, 20] Cube {} Cube {} }", &group);
    ASSERT_EQ(levels.size(), 2u);
    // An LOD node is read as a plain group; kind 3 turns it into a fading one before the first
    // distance is tried.
    group->nSetProximityTypeFlagOn(3);
    struct Case {
        float distance;
        std::vector<bool> sight;
        // How much of each level in sight shows: 1 all, 0 nothing.
        float shown[2];
    };
    // The fade runs from the first bound, 10, to the middle of the two, 15. The near level shows
    // (15 - distance) / 5: at 12 that is 0.6, leaving 0.4 for the far one. At exactly 10 both are
    // in sight though the far one still shows nothing; from 15 on the near one is gone.
    const Case cases[] = {
        {12, {true, true}, {0.6f, 0.4f}},  {16, {false, true}, {0, 1}},   {10, {true, true}, {1, 0}},
        {14.9f, {true, true}, {0.02f, 0.98f}}, {5, {true, false}, {1, 0}}, {100, {false, true}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Away(view, c.distance);
        ASSERT_EQ(Sight(levels), c.sight);
        for (int i = 0; i < 2; ++i) {
            if (c.sight[i]) {
                // The renderer stores transparency, the opposite of the share shown: a level that
                // shows 0.6 is 0.4 transparent.
                EXPECT_NEAR(SeenThrough(levels[i]), 1 - c.shown[i], 1e-4) << "level " << i;
            }
        }
    }
    // A plain group never fades.
    Quelm3DContainer* plain = nullptr;
    Quelm3DContainer* other = SetUpView(160, 120);
    std::vector<Quelm3DContainer*> steps = Group(other, "LOD { range [10, 20] Cube {} Cube {} }", &plain);
    ASSERT_EQ(steps.size(), 2u);
    Away(other, 12);
    // At 12, where the fading group had both levels in sight, a plain one shows the far level
    // alone and fully opaque.
    EXPECT_EQ(Sight(steps), (std::vector<bool>{false, true}));
    EXPECT_EQ(SeenThrough(steps[1]), 0.0f);
}

TEST_F(Levels, FadingLevelsAreSeenThroughEachOther)
{
    extension->nSetHUDMode(0);
    Quelm3DContainer* view = SetUpView(160, 120);
    HWND window = view->hwndGetObject();
    ShowWindow(window, SW_SHOW);
    Quelm3DContainer* group = nullptr;
    // A wide red bar for the near level, a tall blue one for the far level.
    std::vector<Quelm3DContainer*> levels = Group(
        view,
        "LOD { range [10, 20]"
        " Separator { Material { emissiveColor 1 0 0 diffuseColor 1 0 0 } Cube { width 4 height 1 depth 1 } }"
        " Separator { Material { emissiveColor 0 0 1 diffuseColor 0 0 1 } Cube { width 1 height 4 depth 1 } } }",
        &group);
    ASSERT_EQ(levels.size(), 2u);
    group->nSetProximityTypeFlagOn(3);
    // The distances cover the near level alone, two blends and the far level alone. At 12 the red
    // bar shows 0.6 and the blue 0.4; at 14 it is 0.2 and 0.8. The bars cross in the middle, where
    // one has to show through the other.
    for (int distance : {5, 12, 14, 16}) {
        SCOPED_TRACE(distance);
        Away(view, static_cast<float>(distance));
        view->pGetCurrentCamera()->SetLookAt(0, 0, -1);
        // The whole client area is marked for repainting, then WM_PAINT is handed straight to the
        // view, so the picture doesn't depend on a message loop.
        InvalidateRect(window, nullptr, FALSE);
        view->MessageProc(window, WM_PAINT, 0, 0);
        ExpectWindowPicture(window, "world3d_lod_fade_" + std::to_string(distance));
    }
}

TEST_F(Levels, ALevelThatComesIntoSightPlaysTheSoundsOfItsObjects)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Quelm3DContainer* group = nullptr;
    std::vector<Quelm3DContainer*> levels = Group(
        view, "LOD { range [10] Cube {} Group { PointSound { name \"bell.wav\" } Cube {} PointSound { name \"hum.wav\" } } }",
        &group);
    ASSERT_EQ(levels.size(), 2u);
    // Puts the level with the sounds out of sight first; otherwise its arrival at 20 would not be
    // a change and nothing would play.
    Away(view, 2);
    ASSERT_EQ(Sight(levels), (std::vector<bool>{true, false}));
    struct Step {
        float distance;
        std::vector<std::string> played;
    };
    // Only a level that was out of sight plays; the first level's cube has no sound.
    const Step steps[] = {{20, {"bell.wav 1", "hum.wav 1"}}, {30, {}}, {2, {}}, {11, {"bell.wav 1", "hum.wav 1"}}};
    // At 20 the far level appears and both its sounds play, in the order of the file. At 30 it was
    // already in sight, so it stays silent. At 2 it leaves, and at 11 it comes back and plays them
    // again.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.distance);
        const UINT before = Win32TestSoundLogCount();
        Away(view, s.distance);
        EXPECT_EQ(SoundsPlayed(before), s.played);
    }
}

TEST_F(Levels, OnlyGroupsOfTheLevelKindsSwitchAndOnlyWithACamera)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Quelm3DContainer* group = nullptr;
    std::vector<Quelm3DContainer*> levels = Group(view, "LOD { range [10] Cube {} Cube {} }", &group);
    ASSERT_EQ(levels.size(), 2u);
    // The near level is brought into sight while the group still has the kind it was read with;
    // each kind tried below must then leave that state untouched at 50, far past the bound.
    Away(view, 2);
    for (int type : {0, 2, 4, 5}) {
        SCOPED_TRACE(type);
        group->nSetProximityTypeFlagOn(type);
        Away(view, 50);
        EXPECT_EQ(Sight(levels), (std::vector<bool>{true, false}));
    }
    // Kind 1 alone joins the proximity cache.
    Quelm3DContainer* loose = NewView(view);
    // A refused kind returns 0 and leaves the container's type at 0, so a failed call changes
    // nothing that the next one depends on.
    EXPECT_EQ(loose->AddToProximity(2, 1, 2, 3), 0);
    EXPECT_EQ(loose->nGetProximityType(), 0);
    EXPECT_EQ(loose->AddToProximity(1, 1, 2, 3), 1);
    EXPECT_EQ(loose->nGetProximityType(), 1);
    EXPECT_FLOAT_EQ(loose->pGetProximityPoint()[1], 2.0f);
}

// The collision probe from a point other than the camera's.

TEST_F(Levels, AProbeBelowTheCameraLooksFromThereAndPutsTheCameraBackExactly)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    // A low step, 1.5 ahead of the knee, that a probe at eye height passes over.
    Quelm3DObject* step = NewObject(view);
    step->InitShape(0);
    _Quelm3dState state = State();
    step->SetShapeCube(4, 0.4f, 1, &state);
    // The step reaches from -0.9 to -0.5 in height. The eye at 0.125 passes over it, while the
    // knee at 0.125 - 0.7 = -0.575 meets it.
    step->Position3D(0, -0.7f, 0);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->SetPosition(0.25f, 0.125f, 2);
    camera->SetNearClipping(0.1f);
    _Quelm3dPoint eye{0.25f, 0.125f, 2};
    EXPECT_EQ(view->CheckCollision(&eye, 0), nullptr);
    // Without a hit the distance ahead is 0, so it means something only together with a returned
    // object.
    EXPECT_EQ(camera->fGetDistanceAhead(), 0.0f);
    _Quelm3dPoint knee{0.25f, 0.125f - 0.7f, 2};
    EXPECT_EQ(view->CheckCollision(&knee, 0), step);
    // The step is 1 deep and centred on z = 0, so its front face is at 0.5, and 2 - 0.5 = 1.5.
    EXPECT_NEAR(camera->fGetDistanceAhead(), 1.5f, 1e-4);
    float p[3] = {};
    camera->GetPosition(&p[0], &p[1], &p[2]);
    // Compared without tolerance: the old position has to be stored and put back. Moving down by
    // 0.7 and up again could leave a rounding error that would add up over many probes.
    EXPECT_EQ(p[0], 0.25f);
    EXPECT_EQ(p[1], 0.125f);
    EXPECT_EQ(p[2], 2.0f);
    EXPECT_FLOAT_EQ(camera->GetNearClipping(), 0.1f);
}

// The viewer's menu.

TEST_F(Levels, TheViewpointMenuListsTheViewpointsAndIsKeptOnlyWhenMadeHere)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    const char* titles[] = {"Door", "Hall", "Roof"};
    for (const char* title : titles)
        view->CreateViewPoint()->SetTitle(const_cast<char*>(title));
    // Null asks the view to make a menu itself; it returns that one and also keeps the handle.
    HMENU kept = view->CreateViewPointMenu(nullptr);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(view->hGetViewPointMenu(), kept);
    ASSERT_EQ(GetMenuItemCount(kept), 3);
    for (int i = 0; i < 3; ++i) {
        char text[64] = {};
        GetMenuStringA(kept, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // Command IDs count up from 63000 in the order in which the viewpoints were created, so an
        // ID less 63000 is the position in the menu.
        EXPECT_EQ(GetMenuItemID(kept, i), 63000u + static_cast<UINT>(i));
        EXPECT_STREQ(text, titles[i]);
    }
    // A menu of the caller's takes the items; the kept one goes.
    HMENU given = CreatePopupMenu();
    EXPECT_EQ(view->CreateViewPointMenu(given), nullptr);
    EXPECT_FALSE(IsMenu(kept));
    EXPECT_EQ(view->hGetViewPointMenu(), nullptr);
    EXPECT_EQ(GetMenuItemCount(given), 3);
    // The view keeps no handle to a menu that was passed in, so destroying it is left to the
    // caller.
    DestroyMenu(given);
}

TEST_F(Levels, AWorldWithoutViewpointsStillShowsAnEmptyViewpointsSubmenu)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    // The log is counted from 0, so the count before the call is also the index of the menu about
    // to be shown.
    const int index = Win32TestShownMenuCount();
    EXPECT_EQ(view->OpenObjectMenu(nullptr, 10, 20, 0), nullptr);
    ASSERT_EQ(Win32TestShownMenuCount(), index + 1);
    Win32ShownMenu shown{};
    ASSERT_TRUE(Win32TestGetShownMenu(index, &shown));
    ASSERT_GE(shown.itemCount, 2);
    Win32ShownMenuItem first{}, second{};
    Win32TestGetShownMenuItem(index, 0, &first);
    Win32TestGetShownMenuItem(index, 1, &second);
    EXPECT_STREQ(first.text, "&ViewPoints");
    EXPECT_NE(first.state & MF_POPUP, 0u);
    // The separator follows at once: the submenu has no items.
    EXPECT_EQ(second.depth, 0);
    EXPECT_NE(second.state & MF_SEPARATOR, 0u);
    // The submenu went with the menu; the view holds no handle to it.
    EXPECT_EQ(view->hGetViewPointMenu(), nullptr);
}

TEST_F(Levels, NoMenuInAParentOfViewTypeNineOrEighteenOrWhenMenusAreRestricted)
{
    for (int type : {9, 18}) {
        SCOPED_TRACE(type);
        QuelmContainer holder(32, nullptr, nullptr, session);
        holder.nSetViewType(type);
        Quelm3DContainer* view = NewView(&holder);
        const int index = Win32TestShownMenuCount();
        EXPECT_EQ(view->OpenObjectMenu(nullptr, 10, 20, 0), nullptr);
        EXPECT_EQ(Win32TestShownMenuCount(), index);
        // The view was made with the local holder as its parent, so it is deleted before the
        // holder goes out of scope at the end of the round.
        delete view;
    }
    Quelm3DContainer* view = SetUpView(160, 120);
    // This view has no parent of the two types, so the restriction alone must keep the menu away.
    view->SetRestrictedOpFlagOn(0x80);
    const int index = Win32TestShownMenuCount();
    EXPECT_EQ(view->OpenObjectMenu(nullptr, 10, 20, 0), nullptr);
    EXPECT_EQ(Win32TestShownMenuCount(), index);
    // The call gives up early enough that the view has not become the chosen object either.
    EXPECT_NE(session->pGetQuelmContainerMgr()->GetChosenObject(), view);
}

// Status texts.

TEST_F(Levels, TheStatusTextIsKeptInTheStringCacheAndGivenBack)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    QuelmStringCache* strings = session->pGetQuelmResourceMgr()->pGetStringCache();
    // Filled beforehand, so that the empty result proves that GetStatusInfo writes to the buffer
    // even when there is no text.
    char text[QK_STRING_COPY_SIZE] = "old";
    view->GetStatusInfo(text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(view->nGetStatusInfoStrIndex(), 0);

    view->SetStatusInfo("Connecting to chat.example.test");
    const int handle = view->nGetStatusInfoStrIndex();
    // Handles of kept texts are above 0; 0 stands for no text. The same handle is used below to
    // read the string straight from the cache.
    ASSERT_GT(handle, 0);
    view->GetStatusInfo(text);
    EXPECT_STREQ(text, "Connecting to chat.example.test");
    char cached[QK_STRING_COPY_SIZE] = {};
    strings->GetString(handle, cached);
    EXPECT_STREQ(cached, "Connecting to chat.example.test");

    // A new text lets go of the old one; empty and NULL texts keep none.
    view->SetStatusInfo("Loaded");
    view->GetStatusInfo(text);
    EXPECT_STREQ(text, "Loaded");
    for (const char* none : {"", static_cast<const char*>(nullptr)}) {
        // A text is set before each empty one, so that index 0 afterwards comes from letting go
        // and not from a view that never had a text.
        view->SetStatusInfo("again");
        view->SetStatusInfo(none);
        EXPECT_EQ(view->nGetStatusInfoStrIndex(), 0);
        view->GetStatusInfo(text);
        EXPECT_STREQ(text, "");
    }

    // A text longer than the buffer comes back cut to it.
    const std::string longText(3000, 'x');
    view->SetStatusInfo(longText.c_str());
    // The 16 bytes beyond the copy size are a guard: the text may fill the buffer up to its
    // closing zero, and the first '#' after it must survive.
    std::vector<char> buffer(QK_STRING_COPY_SIZE + 16, '#');
    view->GetStatusInfo(buffer.data());
    EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(QK_STRING_COPY_SIZE - 1));
    EXPECT_EQ(buffer[QK_STRING_COPY_SIZE], '#');
}

// The log-on to the world's chat server.

class LogOn : public Levels {
protected:
    void TearDown() override
    {
        // The frame goes before the spy, because the view inside it still points to the spy as its
        // responder. World replaces the two in the same order.
        delete m_frame;
        m_frame = nullptr;
        delete m_responder;
        m_responder = nullptr;
        Levels::TearDown();
    }

    // A view in a frame that has a chat bar (hidden or shown) or none; the commands the view
    // passes on reach a spy.
    Quelm3DContainer* World(bool chatBar, bool hidden)
    {
        // The tests call World once per case, so the frame of the previous case is dropped here
        // first; on the first call the pointer is null and the delete does nothing.
        delete m_frame;
        m_frame = new QuelmContainer(QK_CLASSID_CONTAINER, nullptr, nullptr, session);
        m_frame->nSetContainerClassFlags(QK_CONTAINER_FRAME);
        if (chatBar) {
            auto* bar = new QuelmContainer(QK_CLASSID_CONTAINER, m_frame, nullptr, session);
            bar->nSetControlID(QUELM3D_CHAT_BAR);
            if (hidden)
                bar->SetStateFlagOn(0x400);
        } else {
            // Another bar of the frame is no chat bar.
            (new QuelmContainer(QK_CLASSID_CONTAINER, m_frame, nullptr, session))
                ->nSetControlID(QUELM3D_NAVIGATION_BAR);
        }
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(QK_CLASSID_3D_CONTAINER, "", m_frame, nullptr));
        EXPECT_NE(view, nullptr);
        // The build stops when the view has no window.
        HWND window = ViewWindow(160, 120);
        view->hwndSetObject(window);
        view->AttachObjectToWindow(0);
        QkRegisterObjectWindow(window, view);
        view->LightsCamerasAction();
        delete m_responder;
        // The spy comes in only after the view has been built, and each world gets a new one, so
        // its list starts empty and holds no commands from the build or from an earlier case.
        m_responder = new CommandSpy(QK_CLASSID_CONTAINER, nullptr, nullptr, session);
        view->pSetResponderObject(m_responder);
        return view;
    }

    // Gives the message boxes shown since the count passed in, oldest first.
    static std::vector<Win32ShownMessageBox> Boxes(int from)
    {
        std::vector<Win32ShownMessageBox> out;
        for (int i = from; i < Win32TestMessageBoxCount(); ++i) {
            Win32ShownMessageBox box{};
            if (Win32TestGetMessageBox(i, &box))
                out.push_back(box);
        }
        return out;
    }

    QuelmContainer* m_frame = nullptr;
    CommandSpy* m_responder = nullptr;
};

class LogOnWithNickname : public LogOn {
protected:
    // Supplies the nickname through the settings file instead of a setter; the test checks that
    // the extension has taken it before relying on it.
    void WriteSettings() override { WriteFile("world3d.ini", "[MultiUser]\nNickName=Quelm\n"); }
};

// The last two fields are what to expect: whether a notice appears when there is no nickname, and
// whether the view sends the command for the chat bar.
struct LogOnCase {
    const char* name;
    bool chatBar, hidden;
    const char* title;
    bool notice, barAsked;
};

// The title must hold a blank between server and port, and the frame must have a chat bar; if
// either is missing, nothing happens at all. With both present the notice is due, but the bar is
// asked for only while it is hidden, since one already shown needs no command.
const LogOnCase kLogOnCases[] = {
    {"the server and a hidden bar", true, true, "chat.example.test 6667", true, true},
    {"the server and a shown bar", true, false, "chat.example.test 6667", true, false},
    {"no blank in the title", true, true, "chat.example.test", false, false},
    {"no title", true, true, "", false, false},
    {"no chat bar", false, true, "chat.example.test 6667", false, false},
};

TEST_F(LogOn, WithoutANicknameTheNoticeIsShownAndTheBarStillAskedFor)
{
    for (const LogOnCase& c : kLogOnCases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = World(c.chatBar, c.hidden);
        view->SetTitle(const_cast<char*>(c.title));
        const int before = Win32TestMessageBoxCount();
        view->LogonToServer();
        std::vector<Win32ShownMessageBox> boxes = Boxes(before);
        // Has to be an ASSERT: the checks below index the first box.
        ASSERT_EQ(boxes.size(), c.notice ? 1u : 0u);
        if (c.notice) {
            EXPECT_EQ(boxes[0].owner, nullptr);
            EXPECT_STREQ(boxes[0].text, "You must enter a nickname in the omlar.ini file in order to chat.");
            EXPECT_STREQ(boxes[0].caption, "Notice");
            EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION | MB_TASKMODAL));
        }
        // The whole list is compared, so a command sent twice, or any other command, fails as
        // well.
        EXPECT_EQ(m_responder->ids, c.barAsked ? std::vector<WPARAM>{QK_CMD_3D_CHAT_BAR_ITEM} : std::vector<WPARAM>{});
    }
}

TEST_F(LogOnWithNickname, WithANicknameNoNoticeIsShown)
{
    ASSERT_STREQ(extension->szGetNickName(), "Quelm");
    for (const LogOnCase& c : kLogOnCases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = World(c.chatBar, c.hidden);
        view->SetTitle(const_cast<char*>(c.title));
        const int before = Win32TestMessageBoxCount();
        view->LogonToServer();
        EXPECT_EQ(Win32TestMessageBoxCount(), before);
        // The expectation is the same as without a nickname: the name decides about the notice
        // alone, not about the bar.
        EXPECT_EQ(m_responder->ids, c.barAsked ? std::vector<WPARAM>{QK_CMD_3D_CHAT_BAR_ITEM} : std::vector<WPARAM>{});
    }
}

TEST_F(LogOn, TheWorldsServerNodeLogsOnAndNothingIsSentOrStarted)
{
    Quelm3DContainer* view = World(true, true);
    const int before = Win32TestMessageBoxCount();
    const UINT processes = Win32TestProcessLogCount();
    // The test never calls LogonToServer itself; reading a world with this node must lead to it.
    // This fixture sets no nickname, so the notice is the visible sign that the log-on ran.
    Read(view, "DEF MultiUserServer Info { string \"chat.example.test 6667\" } Cube {}");
    std::vector<Win32ShownMessageBox> boxes = Boxes(before);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0].caption, "Notice");
    EXPECT_EQ(m_responder->ids, std::vector<WPARAM>{QK_CMD_3D_CHAT_BAR_ITEM});
    // The process log must not grow, so the log-on starts no other program.
    EXPECT_EQ(Win32TestProcessLogCount(), processes);
}
