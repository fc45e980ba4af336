// A button's press, release and firing: the commands it posts, what a responder object
// is sent, where a release hits, the capture, and what a drop on it posts.
#include "SessionFixture.h"

namespace {

// A container that notes the messages handed to it.
class NotingContainer : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    // Nothing is passed on to QuelmContainer, so a message is only noted and the sender gets the
    // value of answer back.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        noted.push_back({window, message, wParam, lParam});
        return answer;
    }
    struct Noted {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Noted> noted;
    // A value other than 0 lets a test see that a button returned its receiver's answer and not
    // its own 0.
    LRESULT answer = 77;
};

// A button whose drop test answers yes, so that what a drop posts can be seen.
class AcceptingButton : public QuelmButton {
public:
    using QuelmButton::QuelmButton;
    // The real test depends on what is being dragged; the fixed yes leaves the posting as the one
    // thing under test.
    int WillIAcceptTheDraggedObjects() override { return 1; }
};

class ButtonCommands : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        panel = NewPanel();
        window = panel->hwndGetObject();
        // Image and title share one rectangle, so a point outside it misses both.
        button = NewControl(panel, 16, "OK", RECT{10, 10, 50, 30}, RECT{10, 10, 50, 30});
        // Commands posted while the panel and the button were set up are thrown away, so each test
        // counts only its own.
        DropCommands();
    }
    QuelmContainer* panel = nullptr;
    HWND window = nullptr;
    QuelmButton* button = nullptr;
};

TEST_F(ButtonCommands, TheFactoryMakesAButtonForItsClassIDAndName)
{
    // The factory takes either the class ID with an empty name, or ID 0 with the class name.
    EXPECT_NE(dynamic_cast<QuelmButton*>(factory->NewObject(QK_CLASSID_BUTTON, "", panel, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<QuelmButton*>(factory->NewObject(0, "QuelmButton", panel, nullptr)), nullptr);
    EXPECT_EQ(button->nGetClassID(), QK_CLASSID_BUTTON);
    EXPECT_EQ(button->nGetState() & (QUELM_STATE_PRESSED | QUELM_STATE_CHECKED), 0u);
}

TEST_F(ButtonCommands, AControlIDAboveTenThousandAndBelow32767PostsItPlus30000)
{
    // The table sits on both edges of the range: 10000 is posted as it is, 10001 becomes 40001,
    // 32766 becomes 62766, and 32767 is again posted unchanged.
    const struct {
        UINT id;
        WPARAM command;
    } cases[] = {{0, 0}, {5, 5}, {10000, 10000}, {10001, 40001}, {32766, 62766}, {32767, 32767}, {40000, 40000}};
    for (const auto& c : cases) {
        button->nSetControlID(c.id);
        EXPECT_EQ(Click(button, 20, 20), 0);
        const auto commands = TakeCommands(window);
        // Exactly one command is expected per click, so a button that fired on the press as well
        // as on the release would fail here.
        ASSERT_EQ(commands.size(), 1u) << c.id;
        EXPECT_EQ(commands[0].first, c.command) << c.id;
        EXPECT_EQ(commands[0].second, 0);
    }
}

TEST_F(ButtonCommands, AResponderObjectIsSentTheControlIDAndNothingIsPosted)
{
    // The responder lives on the stack, and the button outlives it in the panel. That is why the
    // button's pointer is cleared at the end of the test.
    NotingContainer responder(32, host, nullptr, manager);
    responder.answer = 123;
    button->pSetResponderObject(&responder);
    button->nSetControlID(10001);
    EXPECT_EQ(Click(button, 20, 20), 123);
    EXPECT_TRUE(TakeCommands(window).empty());
    ASSERT_EQ(responder.noted.size(), 1u);
    EXPECT_EQ(responder.noted[0].message, kCommandMessage);
    // The responder gets the bare ID 10001. The added 30000 belongs to the posted command only.
    EXPECT_EQ(responder.noted[0].wParam, 10001u);
    EXPECT_EQ(responder.noted[0].lParam, 0);
    // The message carries the frame's window, not the panel's window in which the click took
    // place.
    EXPECT_EQ(responder.noted[0].window, frame);
    button->pSetResponderObject(nullptr);
}

TEST_F(ButtonCommands, AResponderMessageGoesToTheParentAfterTheCommandIsPosted)
{
    auto* parent = new NotingContainer(QK_CLASSID_CONTAINER, host, nullptr, manager);
    parent->nSetWindowType(QK_WINDOW_CHILD);
    RECT area{0, 0, 200, 100};
    parent->rcSetImageArea(&area);
    // The parent borrows the panel's window. It is taken away again before the delete, so the
    // panel keeps a window of its own.
    parent->hwndSetObject(window);
    QuelmButton* inner = NewControl(parent, 16, "Go", RECT{10, 10, 50, 30}, RECT{10, 10, 50, 30}, 7);
    inner->SetResponderMethodParams(WM_USER + 9, 11, 22);
    inner->nSetResponderMessage(WM_USER + 9);
    inner->lSetResponderParam1(11);
    inner->lSetResponderParam2(22);
    // Messages noted while the button was being built are dropped, so what is left was caused by
    // the click.
    parent->noted.clear();
    // The click returns what the parent answered to the responder message, the 77 of
    // NotingContainer, although the command was posted first.
    EXPECT_EQ(Click(inner, 20, 20), 77);
    const auto commands = TakeCommands(window);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 7u);
    ASSERT_FALSE(parent->noted.empty());
    const auto& last = parent->noted.back();
    EXPECT_EQ(last.message, WM_USER + 9);
    EXPECT_EQ(last.wParam, 11u);
    EXPECT_EQ(last.lParam, 22);
    EXPECT_EQ(last.window, window);
    parent->hwndSetObject(nullptr);
    delete parent;
}

TEST_F(ButtonCommands, AReleaseHitsTheImageOrTheTitleWithTheirEdges)
{
    RECT title{60, 40, 100, 52};
    button->rcSetTitleArea(&title);
    // All four edges count as inside, so (50, 30) fires with an image that ends at right 50 and
    // bottom 30, unlike PtInRect, which leaves out the right and bottom edge. One pixel further,
    // at (51, 20) or (30, 31), the release misses. (55, 35) lies between image and title and
    // misses both, so the two are tested apart and not as one joined rectangle.
    const struct {
        int x, y;
        bool fires;
    } cases[] = {
        {10, 10, true}, {50, 30, true}, {30, 20, true},   // the image, corners included
        {60, 40, true}, {100, 52, true}, {80, 46, true},  // the title, apart from the image
        {9, 20, false}, {51, 20, false}, {30, 31, false}, {101, 46, false}, {80, 53, false}, {55, 35, false},
    };
    for (const auto& c : cases) {
        // The press is inside each time, so only the place of the release decides whether the
        // button fires.
        button->MessageProc(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
        button->MessageProc(window, WM_LBUTTONUP, 0, At(c.x, c.y));
        EXPECT_EQ(TakeCommands(window).size(), c.fires ? 1u : 0u) << c.x << "," << c.y;
        // The capture and the pressed flag must be gone after a miss as well as after a hit, or
        // the button would go on taking the mouse.
        EXPECT_EQ(containers->GetCapture(), nullptr) << c.x << "," << c.y;
        EXPECT_EQ(button->nGetState() & QUELM_STATE_PRESSED, 0u);
    }
}

TEST_F(ButtonCommands, TheReleasePointIsMovedByTheParentsScrollPositions)
{
    RECT image{110, 60, 130, 70};
    button->rcSetImageArea(&image);
    button->rcSetTitleArea(&image);
    panel->nSetHscrollPos(100);
    panel->nSetVscrollPos(50);
    // The scroll positions are added to the point: (10, 10) becomes (110, 60), the very corner of
    // the image, and hits. (9, 9) becomes (109, 59) and misses by one pixel each way.
    EXPECT_EQ(Click(button, 10, 10), 0);
    EXPECT_EQ(TakeCommands(window).size(), 1u);
    EXPECT_EQ(Click(button, 9, 9), 0);
    EXPECT_TRUE(TakeCommands(window).empty());
    // Window coordinates are signed 16-bit values.
    RECT left{-20, -20, 0, 0};
    button->rcSetImageArea(&left);
    button->rcSetTitleArea(&left);
    panel->nSetHscrollPos(0);
    panel->nSetVscrollPos(0);
    // Read as an unsigned word, -10 would be 65526 and fall far outside the image, so this click
    // fires only if the sign is kept.
    Click(button, -10, -10);
    EXPECT_EQ(TakeCommands(window).size(), 1u);
}

TEST_F(ButtonCommands, APressCapturesAndPressesAndTheReleaseLetsGo)
{
    EXPECT_EQ(button->MessageProc(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20)), 0);
    // The capture is what brings the release to this button even when the pointer has left it.
    EXPECT_EQ(containers->GetCapture(), button);
    EXPECT_NE(button->nGetState() & QUELM_STATE_PRESSED, 0u);
    // A release outside after the press only lets go and repaints.
    EXPECT_EQ(button->MessageProc(window, WM_LBUTTONUP, 0, At(200, 150)), 0);
    EXPECT_EQ(containers->GetCapture(), nullptr);
    EXPECT_EQ(button->nGetState() & QUELM_STATE_PRESSED, 0u);
    EXPECT_TRUE(TakeCommands(window).empty());
    // A release outside without the capture is the framework's.
    EXPECT_EQ(button->MessageProc(window, WM_LBUTTONUP, 0, At(200, 150)), 0);
    EXPECT_TRUE(TakeCommands(window).empty());
}

TEST_F(ButtonCommands, ADisabledButtonSwallowsPressAndRelease)
{
    // Being grayed stops the button before it takes the capture or the pressed flag, so the
    // release has nothing to undo and nothing to fire.
    button->SetStateFlagOn(QUELM_STATE_GRAYED);
    button->nSetControlID(3);
    EXPECT_EQ(Click(button, 20, 20), 0);
    EXPECT_EQ(containers->GetCapture(), nullptr);
    EXPECT_EQ(button->nGetState() & QUELM_STATE_PRESSED, 0u);
    EXPECT_TRUE(TakeCommands(window).empty());
}

TEST_F(ButtonCommands, InEditStyleOrEditModeThePressIsTheFrameworksAndNothingIsCaptured)
{
    // The template style on the button and mode 0x2 on its container are two separate ways into
    // editing. Each is set alone, so that either one is shown to be enough.
    button->SetStyleFlagOn(QUELM_STYLE_TEMPLATE);
    button->MessageProc(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    EXPECT_EQ(containers->GetCapture(), nullptr);
    EXPECT_EQ(button->nGetState() & QUELM_STATE_PRESSED, 0u);
    button->SetStyleFlagOff(QUELM_STYLE_TEMPLATE);
    panel->nSetMode(0x2);
    button->MessageProc(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    EXPECT_EQ(containers->GetCapture(), nullptr);
    EXPECT_EQ(button->nGetState() & QUELM_STATE_PRESSED, 0u);
    panel->nSetMode(0);
}

TEST_F(ButtonCommands, AButtonWithItsOwnWindowWorksInThatWindow)
{
    HWND own = CreateWindowExA(0, "ShellTestWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, window, nullptr,
                               nullptr, nullptr);
    auto* parent = new NotingContainer(QK_CLASSID_CONTAINER, host, nullptr, manager);
    parent->hwndSetObject(window);
    QuelmButton* inner = NewControl(parent, 16, "Own", RECT{10, 10, 50, 30}, RECT{10, 10, 50, 30}, 4);
    inner->SetStyleFlagOn(QUELM_STYLE_OWNWINDOW);
    inner->nSetResponderMessage(WM_USER + 3);
    parent->noted.clear();
    // The messages carry the button's own window, as they would if Windows had delivered them
    // there.
    inner->MessageProc(own, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    inner->MessageProc(own, WM_LBUTTONUP, 0, At(20, 20));
    ASSERT_FALSE(parent->noted.empty());
    EXPECT_EQ(parent->noted.back().message, WM_USER + 3);
    // The responder message names the window the click came through, while the command is still
    // posted to the container's window, as the next check shows.
    EXPECT_EQ(parent->noted.back().window, own);
    EXPECT_EQ(TakeCommands(window).size(), 1u);
    parent->hwndSetObject(nullptr);
    delete parent;
    DestroyWindow(own);
}

TEST_F(ButtonCommands, ADropPostsTheDropCommandWithTheSourceContainer)
{
    auto* source = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", host, nullptr));
    QuelmObject* dragged = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", source, nullptr);
    AcceptingButton target(16, panel, nullptr, manager);
    // A drop posts the ID plus 1, and 30000 more when the ID is above 10000: 5 gives 6, 10000
    // gives 10001, 10001 gives 40002. There is no upper limit as there is for a click, so 40000
    // gives 70001, where a click posts 40000.
    const struct {
        UINT id;
        WPARAM posted;
    } cases[] = {{5, 6}, {10000, 10001}, {10001, 40002}, {40000, 70001}};
    POINT point{20, 20};
    ULONG effect = 0;
    // Without a dragged object nothing is posted.
    target.nSetControlID(5);
    EXPECT_EQ(target.Drop(nullptr, 0, &point, &effect), 0);
    EXPECT_TRUE(TakeCommands(window).empty());
    drags->pSetDraggedObject(dragged);
    for (const auto& c : cases) {
        target.nSetControlID(c.id);
        EXPECT_EQ(target.Drop(nullptr, 0, &point, &effect), 0);
        const auto commands = TakeCommands(window);
        ASSERT_EQ(commands.size(), 1u) << c.id;
        EXPECT_EQ(commands[0].first, c.posted) << c.id;
        // The lParam is the address of the container the dragged object came from, so the receiver
        // can find the source without asking the drag manager.
        EXPECT_EQ(commands[0].second, reinterpret_cast<LPARAM>(source)) << c.id;
    }
    // A plain button follows the framework's answer, which takes the dragged object, and a
    // disabled one refuses.
    button->nSetControlID(5);
    EXPECT_EQ(button->Drop(nullptr, 0, &point, &effect), 0);
    const auto plain = TakeCommands(window);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].first, 6u);
    button->SetStateFlagOn(QUELM_STATE_GRAYED);
    EXPECT_EQ(button->WillIAcceptTheDraggedObjects(), 0);
    EXPECT_EQ(button->Drop(nullptr, 0, &point, &effect), 0);
    EXPECT_TRUE(TakeCommands(window).empty());
    // The drag manager still points at the dragged object, so the pointer is cleared before the
    // test ends.
    drags->pSetDraggedObject(nullptr);
}

TEST_F(ButtonCommands, MovesAndPaintsAreAnsweredWithoutTheFramework)
{
    EXPECT_EQ(button->MessageProc(window, WM_MOUSEMOVE, 0, At(20, 20)), 0);
    EXPECT_EQ(button->MessageProc(window, WM_PAINT, 0, 0), 0);
    // A button without a parent has no container to paint through, and a paint message must still
    // be answered with 0.
    QuelmButton loose(16, nullptr, nullptr, manager);
    EXPECT_EQ(loose.MessageProc(nullptr, WM_PAINT, 0, 0), 0);
}

}  // namespace
