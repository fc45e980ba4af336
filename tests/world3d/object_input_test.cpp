// What a 3D object does for the user: the right button's menu and turn, its menu commands,
// the click report, tips on hover, the hand cursor, dropped image files and opening its URL.
// The view hands the object its mouse in Author mode, so the presses go through the view's
// window as the user makes them.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmDragDropMgr.h"
#include "view_fixture.h"
#include "win32/testing_ui.h"
#include "world3d/QuelmBalloon.h"

namespace {

// Builds a live view on a real window, puts boxes in it and checks what mouse input, commands,
// tips and drops leave behind: recorded menus, screen pixels, shape matrices, click reports and
// posted messages. World makes the holder, the spying frame, the view and the window in that
// order, and Box needs the view it returns as parent. Mouse sends input through the window, so the
// view picks the target, while direct calls to a box's handlers skip that choice. The holder,
// frame and window pointers are shared state, so a test that calls World again deletes m_holder
// first.
constexpr UINT kCommand = 0x4CA;

// A frame that keeps the click reports it is sent.
class ReportSpy : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    // Takes only command 62001 with a record attached, and hands the rest to the base class so the
    // frame still behaves as a normal container.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == 62001 && lParam) {
            const auto* record = reinterpret_cast<const Quelm3DClickReport*>(lParam);
            // The title is copied into a std::string, so a stored report doesn't depend on the
            // sender's record after the call. A null title becomes "(null)" because a std::string
            // can't be built from a null pointer.
            reports.push_back({record->title ? record->title : "(null)", record->message});
            return 0;
        }
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    struct Report {
        std::string title;
        int32_t message;
    };
    std::vector<Report> reports;
};

// Returns 32 floats: the modeling matrix in cells 0 to 15 and the joint matrix in cells 16 to 31.
// Comparing both catches a turn whichever of the two holds it.
std::vector<float> Modeling(Quelm3DObject* object)
{
    Quelm3dTestNode node{};
    Quelm3DTestGetNode(object->pGetShape()->pGetNode(), &node);
    std::vector<float> out(node.modeling, node.modeling + 16);
    out.insert(out.end(), node.joint, node.joint + 16);
    return out;
}

// Compares with a tolerance of 1e-5 because the matrices come from float arithmetic. The size
// check ends only this helper, before the loop could read past the shorter vector; the calling
// test goes on.
void ExpectNear(const std::vector<float>& a, const std::vector<float>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5) << "cell " << i;
}

}  // namespace

class ObjectInput : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Win32TestUseManualClock(1000);
    }
    void TearDown() override
    {
        // The object tree goes first, while its windows still exist and before the base fixture is
        // torn down. A test that never called World has a null holder here, which delete accepts.
        delete m_holder;
        m_holder = nullptr;
        // A test that builds several worlds leaves one window for each in this list, so all are
        // destroyed here and not only the latest.
        for (HWND window : m_ownWindows)
            DestroyWindow(window);
        ViewTest::TearDown();
    }

    // A set-up view of 320 x 240 in a frame, its window run by the kit's window procedure,
    // and a box filling the middle of the view.
    Quelm3DContainer* World(int navigation = QUELM3D_NAV_AUTHOR)
    {
        extension->nSetNavigationMode(navigation);
        m_holder = new QuelmContainer(32, nullptr, nullptr, session);
        m_frame = new ReportSpy(32, m_holder, nullptr, session);
        m_frame->nSetContainerClassFlags(QK_CONTAINER_FRAME);
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", m_frame, nullptr));
        // An EXPECT, because the ASSERT macros return without a value and don't compile in a
        // function that returns a pointer.
        EXPECT_NE(view, nullptr);
        RegisterObjectClass("World3DObjectInputView");
        m_window = CreateWindowExA(0, "World3DObjectInputView", "", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                   nullptr, nullptr);
        m_ownWindows.push_back(m_window);
        view->hwndSetObject(m_window);
        view->AttachObjectToWindow(0);
        // Ties the window to the view; the messages that Mouse sends to the window reach the view
        // this way.
        QkRegisterObjectWindow(m_window, view);
        view->LightsCamerasAction();
        ShowWindow(m_window, SW_SHOW);
        SetFocus(m_window);
        Win32TestPump(1000);
        return view;
    }

    // Every box gets the same size and place, so two boxes in one view coincide. Tests with
    // several boxes therefore call the handlers of the one they mean and don't rely on the view's
    // hit test.
    Quelm3DObject* Box(QuelmContainer* parent, const char* title = nullptr)
    {
        Quelm3DObject* box = NewObject(parent, title);
        box->InitShape(0);
        _Quelm3dState state = State();
        box->SetShapeCube(2, 2, 2, &state);
        box->Position3D(0, 0, -3);
        return box;
    }

    // A mouse message through the view's window, the cursor moved with it.
    void Mouse(UINT message, int x, int y, WPARAM keys = 0)
    {
        // SetCursorPos wants screen coordinates while the message carries client ones, so the
        // point is converted first. SendMessageA returns only after the message is handled, so
        // results can be checked straight after.
        POINT screen{x, y};
        ClientToScreen(m_window, &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageA(m_window, message, keys, MAKELPARAM(x, y));
    }

    // Reads the middle of the 320 x 240 window, whose corner is at screen 0, 0. RGB(51, 51, 51)
    // counts as bare background; a solid box hides it, while a wireframe leaves it showing at this
    // point.
    bool Covered()
    {
        return Win32TestGetScreenPixel(160, 120) != RGB(51, 51, 51);
    }

    QuelmContainer* m_holder = nullptr;
    ReportSpy* m_frame = nullptr;
    HWND m_window = nullptr;
    std::vector<HWND> m_ownWindows;
};

TEST_F(ObjectInput, ARightClickOpensTheMenuAndADragOfNinePixelsTurnsTheObject)
{
    struct Case {
        int moved;
        // The limit lies between 8 and 9 pixels in either direction: 160 to 168 still opens the
        // menu, while 160 to 169 or 151 turns the box instead.
        bool menu;
    } cases[] = {{0, true}, {8, true}, {9, false}, {-9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        Quelm3DContainer* view = World();
        Quelm3DObject* box = Box(view);
        // No object is hit until the mouse moves, so the move below has to come before the press
        // for the press to reach the box.
        ASSERT_EQ(view->pGetHitObject(), nullptr);
        Mouse(WM_MOUSEMOVE, 160, 120);
        ASSERT_EQ(view->pGetHitObject(), box) << "the view finds the box under the mouse";
        // Serves both as the old count and as the index of the next menu: with 2 shown before, the
        // new one is at index 2 and the count becomes 3.
        const int shown = Win32TestShownMenuCount();
        const std::vector<float> before = Modeling(box);

        Mouse(WM_RBUTTONDOWN, 160, 120, MK_RBUTTON);
        EXPECT_EQ(box->nGetMouseMoveMode(), QUELM3D_MOUSE_ROTATE_OBJECT);
        // The box holds the capture from press to release, and the release must give it back
        // whether or not a menu opens.
        EXPECT_EQ(session->pGetQuelmContainerMgr()->GetCapture(), box);
        Mouse(WM_MOUSEMOVE, 160 + c.moved, 120, MK_RBUTTON);
        Mouse(WM_RBUTTONUP, 160 + c.moved, 120);

        EXPECT_EQ(box->nGetMouseMoveMode(), 0);
        EXPECT_EQ(session->pGetQuelmContainerMgr()->GetCapture(), nullptr);
        if (c.menu) {
            ExpectNear(Modeling(box), before);
            ASSERT_EQ(Win32TestShownMenuCount(), shown + 1);
            Win32ShownMenu menu{};
            ASSERT_TRUE(Win32TestGetShownMenu(shown, &menu));
            // The menu is expected at the cursor as it stands after the release, so the 8 pixel
            // case opens it 8 pixels to the right of the press.
            POINT cursor{};
            GetCursorPos(&cursor);
            EXPECT_EQ(menu.x, cursor.x);
            EXPECT_EQ(menu.y, cursor.y);
            EXPECT_EQ(menu.owner, m_window);
            EXPECT_NE(menu.flags & TPM_RIGHTBUTTON, 0u);
            Win32ShownMenuItem first{};
            ASSERT_TRUE(Win32TestGetShownMenuItem(shown, 0, &first));
            EXPECT_STREQ(first.text, "Cu&t");
            EXPECT_EQ(session->pGetQuelmContainerMgr()->GetChosenObject(), box);
        } else {
            EXPECT_EQ(Win32TestShownMenuCount(), shown);
            const std::vector<float> after = Modeling(box);
            // Cells 1 and 17 are the same off-diagonal entry of the modeling and joint matrices. A
            // turn about z puts a sine there, and a change in either one is enough.
            EXPECT_TRUE(after[1] != before[1] || after[17] != before[17]) << "the box turned about its z axis";
        }
        // Each case starts with a fresh view and an unturned box. The pointer is cleared so that
        // TearDown can't delete the same holder twice.
        delete m_holder;
        m_holder = nullptr;
    }
}

TEST_F(ObjectInput, ADragByAWholeViewportWidthTurnsByMinus314AboutTheOwnZAxis)
{
    Quelm3DContainer* view = World();
    ASSERT_GT(view->lGetViewportWidth(), 0);
    const LONG width = view->lGetViewportWidth();
    Quelm3DObject* box = Box(view);
    // The twin is turned directly by the expected angle and serves as the reference for the
    // dragged box.
    Quelm3DObject* twin = Box(view);
    _Quelm3dRotation turn{0, 0, 1, -3.14f};
    twin->Rotate(&turn, 0, 1);

    // The messages go straight to the box: the twin lies in the same place, and the drag ends a
    // whole viewport width further right than it began.
    box->MessageProc(m_window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 100));
    box->MessageProc(m_window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(10 + width, 100));
    // The delta is start minus end over the width: (10 - (10 + width)) / width = -1, so a drag to
    // the right is negative and a full width gives a turn of -3.14.
    EXPECT_FLOAT_EQ(view->fGetMouseDeltaX(), -1.0f);
    EXPECT_FLOAT_EQ(view->fGetMouseDeltaY(), 0.0f);
    ExpectNear(Modeling(box), Modeling(twin));
    // Guards the comparison above, which would also hold if neither Rotate nor the drag had
    // changed anything.
    EXPECT_NE(Modeling(twin), Modeling(Box(view))) << "the turn is no turn";
    box->MessageProc(m_window, WM_RBUTTONUP, 0, MAKELPARAM(10 + width, 100));
}

TEST_F(ObjectInput, AViewOfNoSizeTurnsNothing)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view);
    const std::vector<float> before = Modeling(box);
    // The deltas are fractions of the viewport size, so a size of zero must not leave infinity or
    // NaN in them. The drag of 50 and 60 pixels is well over the click limit, so only the missing
    // size keeps the box still.
    view->lSetViewportWidth(0);
    view->lSetViewportHeight(0);
    box->HandleRButtonDown(m_window, 10, 10, MK_RBUTTON);
    EXPECT_EQ(box->HandleMouseMove(m_window, 60, 70, MK_RBUTTON), 0);
    EXPECT_TRUE(std::isfinite(view->fGetMouseDeltaX()));
    EXPECT_TRUE(std::isfinite(view->fGetMouseDeltaY()));
    ExpectNear(Modeling(box), before);
    box->HandleRButtonUp(m_window, 60, 70, 0);
}

TEST_F(ObjectInput, MouseHandlersDoNothingOutsideAReadyView)
{
    Quelm3DObject* loose = NewObject(nullptr);
    // The object has no parent to delete it, so the test owns it.
    std::unique_ptr<Quelm3DObject> owner(loose);
    loose->InitShape(0);
    EXPECT_EQ(loose->HandleRButtonDown(nullptr, 1, 1, 0), 0);
    EXPECT_EQ(loose->HandleMouseMove(nullptr, 50, 50, 0), 0);
    // The press started no turn, so the move of 49 pixels had nothing to act on.
    EXPECT_EQ(loose->nGetMouseMoveMode(), 0);
    EXPECT_EQ(loose->HandleLButtonDown(nullptr, 1, 1, 0), 1);
}

TEST_F(ObjectInput, MenuCommandsChangeTheObjectAndEveryCommandIsConsumed)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view);
    // Draws the solid box once, so that the uncovered pixel after the next command must come from
    // that command's own redraw.
    view->Render(0, nullptr, nullptr);
    ASSERT_TRUE(Covered());

    // The command draws the box as a wireframe and draws the view again by itself.
    EXPECT_EQ(box->MessageProc(m_window, WM_COMMAND, 61031, 0), 0);
    EXPECT_EQ(box->nGetDrawMode(), 2);
    EXPECT_FALSE(Covered());
    // The same command ids work through this message as through WM_COMMAND. Across both, 61030
    // gives draw mode 3, 61031 mode 2 and 61032 mode 1.
    EXPECT_EQ(box->MessageProc(m_window, kCommand, 61030, 0), 0);
    EXPECT_EQ(box->nGetDrawMode(), 3);
    EXPECT_TRUE(Covered());
    EXPECT_EQ(box->MessageProc(m_window, WM_COMMAND, 61032, 0), 0);
    EXPECT_EQ(box->nGetDrawMode(), 1);
    EXPECT_FALSE(Covered());

    // Others are consumed and change nothing; nothing is drawn again.
    box->MessageProc(m_window, WM_COMMAND, 61030, 0);
    HDC dc = GetDC(m_window);
    // Marks the middle of the box with a colour the scene doesn't use. A redraw would paint over
    // it, so the mark surviving shows that the command drew nothing.
    SetPixel(dc, 160, 120, RGB(255, 0, 255));
    ReleaseDC(m_window, dc);
    for (WPARAM id : {61020u, 60001u, 61033u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(box->MessageProc(m_window, WM_COMMAND, id, 0), 0);
        EXPECT_EQ(box->nGetDrawMode(), 3);
        EXPECT_EQ(Win32TestGetScreenPixel(160, 120), RGB(255, 0, 255));
    }
    // Three different ids all leave detail level 2, so none of them selects a level of its own.
    for (WPARAM id : {61010u, 61011u, 61012u}) {
        EXPECT_EQ(box->MessageProc(m_window, kCommand, id, 0), 0);
        EXPECT_EQ(box->nGetDetailLevel(), 2);
    }
}

TEST_F(ObjectInput, ALeftReleaseReportsTheTitleToTheFrame)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* door = Box(view, "Door");
    EXPECT_EQ(door->HandleLButtonUp(m_window, 160, 120, 0), 1) << "the release goes on to the desktop object";
    ASSERT_EQ(m_frame->reports.size(), 1u);
    EXPECT_EQ(m_frame->reports[0].title, "Door");
    // 0x202 is WM_LBUTTONUP, so the record names the mouse message that caused it.
    EXPECT_EQ(m_frame->reports[0].message, 0x202);

    // An untitled object reports the nested view that holds it; nothing when none is titled.
    Quelm3DContainer* room = NewView(view);
    room->SetTitle(const_cast<char*>("Room"));
    Quelm3DObject* chair = Box(room);
    chair->MessageProc(m_window, WM_LBUTTONUP, 0, MAKELPARAM(160, 120));
    ASSERT_EQ(m_frame->reports.size(), 2u);
    EXPECT_EQ(m_frame->reports[1].title, "Room");
    // Neither this box nor the view directly around it has a title, so the search upwards finds no
    // name and the count stays at 2.
    Quelm3DObject* nothing = Box(view);
    nothing->HandleLButtonUp(m_window, 160, 120, 0);
    EXPECT_EQ(m_frame->reports.size(), 2u);
}

// Params win over the title, and the title wins over the URL, which is shown only when nothing
// else is there. A title alone gives no tip.
TEST_F(ObjectInput, HoveringShowsATipOnlyForObjectsWithAURLOrParams)
{
    struct Case {
        const char* title;
        const char* url;
        const char* params;
        const char* tip;  // null: no balloon
    } cases[] = {
        {"Door", nullptr, nullptr, nullptr},
        {"Door", "http://host/door.html", nullptr, "Door"},
        {nullptr, "http://host/door.html", nullptr, "http://host/door.html"},
        {nullptr, nullptr, "a wooden door", "a wooden door"},
        {"Door", nullptr, "a wooden door", "a wooden door"},
    };
    Quelm3DContainer* view = World();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title ? c.title : "-") + " " + (c.url ? c.url : "-"));
        Quelm3DObject* box = Box(view, c.title);
        if (c.url)
            box->SetURL(const_cast<char*>(c.url));
        if (c.params)
            box->SetParams(const_cast<char*>(c.params));
        box->MouseEnter(m_window, 160, 120, 0);
        QuelmBalloon* balloon = view->pGetBalloon();
        if (!c.tip) {
            EXPECT_EQ(balloon, nullptr);
        } else {
            ASSERT_NE(balloon, nullptr);
            char text[256] = {};
            balloon->GetBalloonText(text, sizeof text);
            EXPECT_STREQ(text, c.tip);
            EXPECT_EQ(balloon->pGetObject(), box);
            EXPECT_EQ(balloon->nGetFlags(), 15);
        }
        // Leaving removes the tip, and is harmless when none was shown. It also gives the next
        // case a view without a balloon.
        box->MouseLeave(m_window, 0, 0, 0);
        EXPECT_EQ(view->pGetBalloon(), nullptr);
        delete box;
    }
}

TEST_F(ObjectInput, ATipOfNoFlagsPointsAtTheObjectAndGoesWithIt)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view, "Door");
    view->Render(0, nullptr, nullptr);
    char text[] = "Open me";
    box->RenderTip(text, 0);
    ASSERT_NE(view->pGetBalloon(), nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    _Quelm3DGetShapeViewportRect(box->pGetShape()->pGetShape(), view->pGetCurrentCamera()->GetCameraHandle(), &x, &y,
                                 &w, &h);
    // An empty rectangle would make the anchor checks below meaningless.
    ASSERT_GT(w, 0);
    // The rectangle is relative to the viewport, so the margins are added. The tip points at the
    // middle of the shape's width, 20 pixels below its top: x = 100 and w = 120 with no margin
    // would give 160.
    EXPECT_EQ(view->pGetBalloon()->ptGetAnchor().x, view->nGetLeftMargin() + x + w / 2);
    EXPECT_EQ(view->pGetBalloon()->ptGetAnchor().y, view->nGetTopMargin() + y + 20);
    // An empty text shows nothing.
    char empty[] = "";
    box->RenderTip(empty, 0);
    EXPECT_EQ(view->pGetBalloon(), nullptr);
    box->RenderTip(text, 0);
    delete box;
    EXPECT_EQ(view->pGetBalloon(), nullptr) << "the tip of a deleted object goes with it";
    // Draws once more after the deletion, to show that the view no longer uses the box or its tip.
    view->Render(0, nullptr, nullptr);
}

TEST_F(ObjectInput, ObjectsWithAURLShowTheHandAndOpenItThroughTheFrame)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view);
    EXPECT_EQ(box->nGetObjectMenuID(), 32000);
    // Read before the URL is set, since the cursor depends on it.
    const HCURSOR plain = box->hGetObjectCursor();
    box->SetURL(const_cast<char*>("http://host/a.wrl"));
    const HCURSOR hand = LoadCursorA(QkGetKitModule(), "SPIDERHANDCURSOR");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(box->hGetObjectCursor(), hand);
    EXPECT_NE(plain, hand);

    // Each posted URL stays readable after another Open.
    box->Open(0, 0, 0, 0, nullptr);
    box->SetURL(const_cast<char*>("http://host/b.wrl"));
    box->Open(0, 0, 0, 0, nullptr);
    std::vector<std::string> posted;
    MSG message;
    while (PeekMessageA(&message, nullptr, kCommand, kCommand, PM_REMOVE)) {
        EXPECT_EQ(message.hwnd, m_window);
        if (message.wParam == 60062)
            posted.push_back(reinterpret_cast<const char*>(message.lParam));
    }
    EXPECT_EQ(posted, (std::vector<std::string>{"http://host/a.wrl", "http://host/b.wrl"}));

    Quelm3DObject* plainBox = Box(view);
    plainBox->Open(0, 0, 0, 0, nullptr);
    // The loop above emptied the queue of this message, so anything found here would come from the
    // box without a URL.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, kCommand, kCommand, PM_REMOVE));
}

TEST_F(ObjectInput, ARestrictedObjectShowsNoMenu)
{
    Quelm3DObject* box = Box(World());
    const int shown = Win32TestShownMenuCount();
    box->nSetRestrictedOp(0x80);
    // OpenObjectMenu returns null with and without the restriction, so only the count of shown
    // menus tells the two apart.
    EXPECT_EQ(box->OpenObjectMenu(nullptr, 10, 10, 0), nullptr);
    EXPECT_EQ(Win32TestShownMenuCount(), shown);
    box->nSetRestrictedOp(0);
    EXPECT_EQ(box->OpenObjectMenu(nullptr, 10, 10, 0), nullptr);
    EXPECT_EQ(Win32TestShownMenuCount(), shown + 1);
}

TEST_F(ObjectInput, ADroppedImageFileTexturesTheObjectAndAFolderDoesNothing)
{
    // A 1 x 1 red GIF.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    WriteFile("pictures/brick.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    // A folder with ".gif" inside its name, so a check that merely looks for that text in the path
    // would wrongly accept it.
    std::filesystem::create_directories(m_folder / "pictures" / "folder.gif.d");
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view);
    QuelmDragDropMgr* drags = session->pGetQuelmDragDropMgr();
    ASSERT_NE(drags, nullptr);

    struct Case {
        const char* file;
        bool textured;
    } cases[] = {{"pictures\\folder.gif.d", false}, {"pictures", false}, {"pictures\\brick.gif", true}};
    // All cases share one box, and the image comes last: a texture set earlier would still be
    // there and spoil the cases that expect none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QuelmObject* dragged = factory->NewObject(261, "", nullptr, nullptr);
        ASSERT_NE(dragged, nullptr);
        ASSERT_NE(dragged->nGetClassID() & 0x100, 0u);
        std::string file = WindowsPath(c.file);
        // Turns any forward slashes left in the path into backslashes, so the object gets a path
        // in plain Windows form.
        for (char& ch : file)
            ch = ch == '/' ? '\\' : ch;
        dragged->SetFile(file.data());
        // The manager is told of the dragged object before the drop, and the pointer is cleared
        // again before the delete so that it never refers to a dead object.
        drags->pSetDraggedObject(dragged);
        POINT point{160, 120};
        ULONG effect = 0;
        EXPECT_EQ(box->Drop(dragged, 0, &point, &effect), 0);
        drags->pSetDraggedObject(nullptr);
        delete dragged;
        EXPECT_EQ(Material(box->pGetShape()->pGetShape(), 0).texture != 0, c.textured);
    }
    // The other drag callbacks accept null arguments and report success with 0.
    EXPECT_EQ(box->DragEnter(nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(box->DragOver(0, nullptr, nullptr), 0);
    EXPECT_EQ(box->DragLeave(), 0);
}
