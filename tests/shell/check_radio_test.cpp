// Check boxes turn over on each click that lands on them; radio buttons check
// themselves and clear the checked radio buttons of their group.
#include "shell/QuelmCheckBox.h"
#include "shell/QuelmRadioButton.h"
#include "SessionFixture.h"

namespace {

// A radio button that counts the paints asked of it.
class CountingRadio : public QuelmRadioButton {
public:
    using QuelmRadioButton::QuelmRadioButton;
    void RequestPaint(UINT request, int mode, HDC dc, RECT* rect) override
    {
        // The request is noted and then passed on, so the button still paints as a plain radio
        // button does.
        requests.push_back({request, mode});
        QuelmRadioButton::RequestPaint(request, mode, dc, rect);
    }
    std::vector<std::pair<UINT, int>> requests;
};

class CheckAndRadio : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        panel = NewPanel();
        window = panel->hwndGetObject();
        DropCommands();
    }
    // Takes the base class, so the same helper serves check boxes, radio buttons and their clones.
    static bool Checked(QuelmObject* o) { return (o->nGetState() & QUELM_STATE_CHECKED) != 0; }
    QuelmContainer* panel = nullptr;
    HWND window = nullptr;
};

TEST_F(CheckAndRadio, TheFactoryMakesEachClass)
{
    EXPECT_NE(dynamic_cast<QuelmRadioButton*>(factory->NewObject(QK_CLASSID_RADIO_BUTTON, "", panel, nullptr)),
              nullptr);
    EXPECT_NE(dynamic_cast<QuelmCheckBox*>(factory->NewObject(QK_CLASSID_CHECK_BOX, "", panel, nullptr)), nullptr);
    // With class ID 0 the factory goes by the class name instead.
    EXPECT_NE(dynamic_cast<QuelmRadioButton*>(factory->NewObject(0, "QuelmRadioButton", panel, nullptr)), nullptr);
    EXPECT_NE(dynamic_cast<QuelmCheckBox*>(factory->NewObject(0, "QuelmCheckBox", panel, nullptr)), nullptr);
}

TEST_F(CheckAndRadio, TwoClicksOnACheckBoxLeaveItAsItWasAndFireTwice)
{
    auto* box = NewControl<QuelmCheckBox>(panel, 8210, "Sound", RECT{10, 10, 23, 23}, RECT{26, 10, 90, 23}, 10005);
    EXPECT_EQ(Click(box, 15, 15), 0);
    EXPECT_TRUE(Checked(box));
    // The title counts as part of the control, so this second click turns the box off again. Both
    // clicks fire the same command, 10005 + 30000 = 40005, so the receiver has to read the new
    // state from the box.
    EXPECT_EQ(Click(box, 40, 15), 0);  // on the title
    EXPECT_FALSE(Checked(box));
    const auto commands = TakeCommands(window);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first, 40005u);
    EXPECT_EQ(commands[1].first, 40005u);
    // A release that misses turns nothing over and fires nothing.
    box->MessageProc(window, WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    // The press alone must not turn the box over; only a release that lands on it does.
    box->MessageProc(window, WM_LBUTTONUP, 0, At(150, 150));
    EXPECT_FALSE(Checked(box));
    EXPECT_TRUE(TakeCommands(window).empty());
}

TEST_F(CheckAndRadio, AClickOnADisabledCheckBoxChangesNothing)
{
    auto* box = NewControl<QuelmCheckBox>(panel, 8210, "Off", RECT{10, 10, 23, 23}, RECT{26, 10, 90, 23}, 3);
    // The box starts checked, so a click that wrongly turned it over would show as a cleared flag.
    // The radio button below starts unchecked for the same reason, since a click could only check
    // it.
    box->SetStateFlagOn(QUELM_STATE_GRAYED | QUELM_STATE_CHECKED);
    EXPECT_EQ(Click(box, 15, 15), 0);
    EXPECT_TRUE(Checked(box));
    EXPECT_EQ(box->nGetState() & QUELM_STATE_PRESSED, 0u);
    EXPECT_TRUE(TakeCommands(window).empty());
    auto* radio = NewControl<QuelmRadioButton>(panel, 8209, "Off", RECT{10, 30, 23, 43}, RECT{26, 30, 90, 43}, 4);
    radio->SetStateFlagOn(QUELM_STATE_GRAYED);
    EXPECT_EQ(Click(radio, 15, 35), 0);
    EXPECT_FALSE(Checked(radio));
    EXPECT_TRUE(TakeCommands(window).empty());
}

TEST_F(CheckAndRadio, ARadioClickClearsOnlyTheCheckedRadiosOfItsGroup)
{
    CountingRadio* radios[4];
    // Three radios share group 1, and the fourth is alone in group 2 and must keep its check.
    const int groups[4] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        radios[i] = new CountingRadio(QK_CLASSID_RADIO_BUTTON, panel, nullptr, manager);
        // Each radio has a row of its own: number 1 reaches from y 30 to 42, so the click at (15,
        // 35) lands on it and on no other.
        RECT image{10, 10 + 20 * i, 22, 22 + 20 * i};
        RECT title{26, 10 + 20 * i, 90, 22 + 20 * i};
        radios[i]->rcSetImageArea(&image);
        radios[i]->rcSetTitleArea(&title);
        radios[i]->nSetGroupID(groups[i]);
        radios[i]->nSetControlID(static_cast<UINT>(20 + i));
    }
    auto* box = NewControl<QuelmCheckBox>(panel, 8210, "Same group", RECT{10, 90, 23, 103}, RECT{26, 90, 90, 103});
    // The box is in group 1 and checked, yet it must stay so, because only radio buttons are
    // cleared by their group.
    box->nSetGroupID(1);
    box->SetStateFlagOn(QUELM_STATE_CHECKED);
    radios[0]->SetStateFlagOn(QUELM_STATE_CHECKED);
    radios[3]->SetStateFlagOn(QUELM_STATE_CHECKED);
    // Paints asked for while the states were being set up are dropped, so only those caused by the
    // click remain.
    for (CountingRadio* r : radios)
        r->requests.clear();

    EXPECT_EQ(Click(radios[1], 15, 35), 0);
    EXPECT_FALSE(Checked(radios[0]));
    EXPECT_TRUE(Checked(radios[1]));
    EXPECT_FALSE(Checked(radios[2]));
    EXPECT_TRUE(Checked(radios[3]));
    EXPECT_TRUE(Checked(box));
    // The radio that loses its check is asked to paint once. Number 2 is in the same group but was
    // not checked, so it has nothing to repaint and gets no request.
    EXPECT_EQ(radios[0]->requests, (std::vector<std::pair<UINT, int>>{{2, 8}}));
    EXPECT_TRUE(radios[2]->requests.empty());
    EXPECT_TRUE(radios[3]->requests.empty());
    const auto commands = TakeCommands(window);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 21u);
    // Clicked again it stays checked and fires again.
    Click(radios[1], 15, 35);
    // A radio button does not turn over as a check box does, so a second click cannot leave the
    // group without a checked button.
    EXPECT_TRUE(Checked(radios[1]));
    EXPECT_EQ(TakeCommands(window).size(), 1u);
}

TEST_F(CheckAndRadio, SelectRadioButtonChecksWithoutRepaintingItself)
{
    // Neither button is given a group, so both have the same default one and count as a group
    // together.
    auto* first = new CountingRadio(QK_CLASSID_RADIO_BUTTON, panel, nullptr, manager);
    auto* second = new CountingRadio(QK_CLASSID_RADIO_BUTTON, panel, nullptr, manager);
    first->SetStateFlagOn(QUELM_STATE_CHECKED);
    second->SelectRadioButton();
    EXPECT_TRUE(Checked(second));
    EXPECT_FALSE(Checked(first));
    // The caller has to repaint the newly checked button itself, as a click on it does.
    EXPECT_TRUE(second->requests.empty());
    // Without a parent it only checks itself.
    QuelmRadioButton loose(8209, nullptr, nullptr, manager);
    loose.SelectRadioButton();
    EXPECT_TRUE(Checked(&loose));
}

TEST_F(CheckAndRadio, ClonesAreOfTheirOwnClassAndUnchecked)
{
    auto* box = NewControl<QuelmCheckBox>(panel, 8210, "Copy me", RECT{10, 10, 23, 23}, RECT{26, 10, 90, 23}, 9);
    box->SetStateFlagOn(QUELM_STATE_CHECKED);
    // Only the name is set and no bitmap is loaded, so the clone must have copied the name itself.
    box->SetNormalName(const_cast<char*>("CHECKCLR"));
    QuelmObject* boxClone = box->Clone(panel, nullptr);
    ASSERT_NE(dynamic_cast<QuelmCheckBox*>(boxClone), nullptr);
    // The dynamic_cast proves the C++ class and the class ID is checked apart from it, since the
    // two are set separately in a constructor that takes the ID.
    EXPECT_EQ(boxClone->nGetClassID(), QK_CLASSID_CHECK_BOX);
    EXPECT_FALSE(Checked(boxClone));
    char name[1024];
    static_cast<QuelmCheckBox*>(boxClone)->GetNormalName(name);
    EXPECT_STREQ(name, "CHECKCLR");
    auto* radio = NewControl<QuelmRadioButton>(panel, 8209, "Copy me", RECT{10, 30, 23, 43}, RECT{26, 30, 90, 43});
    radio->SetStateFlagOn(QUELM_STATE_CHECKED);
    QuelmObject* radioClone = radio->Clone(panel, nullptr);
    ASSERT_NE(dynamic_cast<QuelmRadioButton*>(radioClone), nullptr);
    EXPECT_FALSE(Checked(radioClone));
}

}  // namespace

namespace {

// Through the container's window: the press reaches the box under the pointer, the
// release goes to the object holding the kit's capture.
TEST_F(CheckAndRadio, AClickThroughTheContainersWindowTurnsTheBoxOverAndFires)
{
    auto* box = NewControl<QuelmCheckBox>(panel, 8210, "Sound", RECT{10, 10, 23, 23}, RECT{26, 10, 90, 23}, 10007);
    // SendMessageA returns only after the window has handled the message, so the capture can be
    // checked on the next line without a message loop.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    EXPECT_EQ(containers->GetCapture(), box);
    SendMessageA(window, WM_LBUTTONUP, 0, At(15, 15));
    EXPECT_TRUE(Checked(box));
    // Once the release is handled the capture must be free, or the next click in this window would
    // go to the box wherever it landed.
    EXPECT_EQ(containers->GetCapture(), nullptr);
    const auto commands = TakeCommands(window);
    ASSERT_EQ(commands.size(), 1u);
    // 10007 is above 10000, so it is posted as 40007, the same as when the button is clicked
    // directly.
    EXPECT_EQ(commands[0].first, 40007u);
}

}  // namespace
