// Buttons as their container paints them, compared pixel for pixel with expected
// pictures: check boxes, a radio group and push buttons in their states, before and
// after clicks.
#include "shell/QuelmCheckBox.h"
#include "shell/QuelmPushButton.h"
#include "shell/QuelmRadioButton.h"
#include "SessionFixture.h"

namespace {

class ButtonPictures : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        panel = NewPanel(2, 1, 300, 170);
        // The cell size is fixed here so that the positions in the pictures do not depend on the
        // panel's defaults.
        panel->nSetCellWidth(64);
        panel->nSetCellHeight(52);
        window = panel->hwndGetObject();
        // The font the panel names is made before anything is painted, because the titles are part
        // of the compared pixels.
        fonts->MakeQuelmFont(nullptr, static_cast<char>(panel->nGetFont()), 0, 0, 0, 0, 0);
    }
    // A check box or radio button with its box at (x, y) and its title to the right.
    QuelmButton* Box(UINT classID, const char* title, int x, int y, const char* list, UINT id)
    {
        // The box is 13 pixels square. The title starts 5 pixels to its right and reaches one
        // pixel above and below it.
        QuelmButton* b = NewControl(panel, classID, title, RECT{x, y, x + 13, y + 13}, RECT{x + 18, y - 1, x + 120, y + 14}, id);
        // The link has to be set first, because AssignImage reads the bitmap names from it.
        b->SetObjectLink(const_cast<char*>(list));
        b->AssignImage();
        return b;
    }
    // The title, the hint and the bitmaps are all set before Position is called. A null list makes
    // a button with a title and no bitmap.
    QuelmPushButton* Push(const char* title, int x, int y, const char* list, UINT id)
    {
        auto* p = static_cast<QuelmPushButton*>(factory->NewObject(QK_CLASSID_PUSH_BUTTON, "", panel, nullptr));
        p->SetTitle(const_cast<char*>(title));
        p->nSetControlID(id);
        p->cSetGeometryHint(0x40);
        if (list) {
            p->SetObjectLink(const_cast<char*>(list));
            p->AssignImage();
        }
        p->Position(x, y);
        return p;
    }
    void Repaint()
    {
        panel->Paint(QK_PAINT_FULL, nullptr, nullptr);
        // UpdateWindow sends a pending paint message at once, so the window is finished before its
        // pixels are compared.
        UpdateWindow(window);
    }
    QuelmContainer* panel = nullptr;
    HWND window = nullptr;
};

TEST_F(ButtonPictures, ControlsInTheirStatesAndAfterClicks)
{
    // Each bitmap is listed twice, once for the normal and once for the pressed key, and likewise
    // for the two checked keys. A press therefore does not change the box, only checking does.
    QuelmButton* sound = Box(8210, "Sound", 10, 10, "CHECKCLR;1CHECKCLR;2CHECKCHK;3CHECKCHK;4", 10001);
    QuelmButton* music = Box(8210, "Music", 10, 30, "CHECKCLR;1CHECKCLR;2CHECKCHK;3CHECKCHK;4", 10002);
    music->SetStateFlagOn(QUELM_STATE_CHECKED);
    QuelmButton* etched = Box(8210, "Etched", 10, 50, "CHKCLRET;1CHKCLRET;2CHKCHKET;3CHKCHKET;4", 10003);
    etched->SetStateFlagOn(QUELM_STATE_CHECKED);
    QuelmButton* off = Box(8210, "Disabled", 10, 70, "CHECKCLR;1CHECKCLR;2CHECKCHK;3CHECKCHK;4", 10004);
    off->SetStateFlagOn(QUELM_STATE_GRAYED);
    QuelmButton* walk = Box(8209, "Walk", 130, 10, "RADIOCLR;1RADIOCLR;2RADIOCHK;3RADIOCHK;4", 10011);
    QuelmButton* fly = Box(8209, "Fly", 130, 30, "RADIOCLR;1RADIOCLR;2RADIOCHK;3RADIOCHK;4", 10012);
    QuelmButton* point = Box(8209, "Point", 130, 50, "RADCLRET;1RADCLRET;2RADCHKET;3RADCHKET;4", 10013);
    // The three radio buttons share a group, so that checking one clears the one checked before.
    // The check boxes are given no group.
    for (QuelmButton* r : {walk, fly, point})
        r->nSetGroupID(1);
    walk->SetStateFlagOn(QUELM_STATE_CHECKED);
    QuelmPushButton* open = Push("Open", 10, 100, "QUELMFOLDER;1QUELMFOLDER;2", QK_CMD_DELETE);
    // If the folder bitmap did not load, the picture would differ for a reason hard to see, so the
    // test stops here.
    ASSERT_NE(open->hGetNormalBitmap(), nullptr);
    QuelmPushButton* save = Push("Save", 80, 100, nullptr, QK_CMD_SHOW_TEXT_SMALL);
    QuelmPushButton* quit = Push("Quit", 150, 100, nullptr, QK_CMD_SHOW_TEXT_HEADER);
    quit->SetStateFlagOn(QUELM_STATE_GRAYED);
    QuelmPushButton* left = Push("Left", 220, 100, nullptr, QK_CMD_RENAME);
    left->uSetTitleAlignment(1);
    Repaint();
    ExpectPicture(window, "shell_buttons");

    // Clicks: the first box turns on, the fly radio takes the group, and the save
    // button is held down.
    DropCommands();
    Click(sound, 15, 15);
    Click(fly, 135, 35);
    HWND w = window;
    // The press has no release yet, so the button is painted while it is held down.
    save->MessageProc(w, WM_LBUTTONDOWN, MK_LBUTTON, At(100, 120));
    Repaint();
    ExpectPicture(window, "shell_buttons_clicked");
    const auto commands = TakeCommands(window);
    // Only the two clicks have fired. The held button posts nothing until its release, which comes
    // after the picture.
    ASSERT_EQ(commands.size(), 2u);
    // The IDs 10001 and 10012 are above 10000, so 30000 is added to each, giving 40001 and 40012
    // in the order of the clicks.
    EXPECT_EQ(commands[0].first, 40001u);
    EXPECT_EQ(commands[1].first, 40012u);
    // The release falls where the press did, inside the button, and so fires its single command.
    save->MessageProc(w, WM_LBUTTONUP, 0, At(100, 120));
    const auto released = TakeCommands(window);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].first, 60002u);
}

}  // namespace
