/*
 * Checks what an object shows and how it answers the mouse: its field texts, the drawing steps
 * chosen by its request word, the pixels of tick, bevel and focus frame, hit testing and control
 * windows. The fixture supplies a container with one child and a white 200 by 120 bitmap in a
 * memory DC. Tests set areas, flags and view settings first, then draw or query, and read single
 * pixels back from the bitmap. Date and time formats come from a win.ini that has to be read again
 * after a change.
 */
#include <win32/testing_gdi.h>

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmWindowProc.h"

namespace {

class ObjectPaint : public KitSessionTest {
protected:
    void WriteSettings() override { WriteFile("win.ini", "[intl]\nsDate=-\nsTime=.\niTime=0\nsShortDate=M/d/yy\n"); }
    void SetUp() override
    {
        // The base set-up comes first, since the lines below already use resources and the helpers
        // that make containers and children.
        KitSessionTest::SetUp();
        resources->ReadWinINI(nullptr);
        resources->LoadResources();
        parent = NewContainer();
        RECT area{0, 0, 200, 120};
        parent->rcSetImageArea(&area);
        object = NewChild(parent, "Report");
        memory = CreateCompatibleDC(nullptr);
        // The bitmap is made to match the screen DC. A new memory DC holds a monochrome bitmap, so
        // one made to match it would lose the colours the tests compare.
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, 200, 120);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(memory, bitmap);
        Clear();
    }
    void TearDown() override
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
        // first.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        delete parent;
        KitSessionTest::TearDown();
    }
    void Clear()
    {
        RECT all{0, 0, 200, 120};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    COLORREF At(int x, int y) { return Win32TestGetBitmapPixel(bitmap, x, y); }
    std::string Field(char specifier)
    {
        // The preset text shows up in a comparison if GetFieldText writes nothing. The buffer has
        // room for the longest result, 255 characters and the terminator.
        char text[300] = "unchanged";
        object->GetFieldText(specifier, text);
        return text;
    }
    QuelmContainer* parent = nullptr;
    QuelmObject* object = nullptr;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

// Packs a date into the DOS format: years since 1980 from bit 9, month from bit 5, day in the low
// five bits. January 1, 2001 is 21 * 512 + 32 + 1 = 10785.
UINT DosDate(int year, int month, int day) { return static_cast<UINT>(((year - 1980) << 9) | (month << 5) | day); }
// Hours start at bit 11 and minutes at bit 5, with the seconds left at zero. 14:05 gives 28672 +
// 160 = 28832.
UINT DosTime(int hour, int minute) { return static_cast<UINT>((hour << 11) | (minute << 5)); }

TEST_F(ObjectPaint, FieldTexts)
{
    object->uSetDate(DosDate(2001, 1, 1));
    EXPECT_EQ(Field(4), "1-1-01");
    object->uSetDate(DosDate(1996, 12, 31));
    EXPECT_EQ(Field(4), "12-31-96");
    object->uSetTime(DosTime(14, 5));
    // In 12-hour form 14 becomes 2, padded with a space to two places. Hours 0 and 12 both show as
    // 12 and differ only in AM and PM.
    EXPECT_EQ(Field(5), " 2.05 PM");
    object->uSetTime(DosTime(0, 30));
    EXPECT_EQ(Field(5), "12.30 AM");
    object->uSetTime(DosTime(12, 0));
    EXPECT_EQ(Field(5), "12.00 PM");
    object->SetAttributeFlagOn(QUELM_ATTR_READONLY | QUELM_ATTR_ARCHIVE);
    EXPECT_EQ(Field(6), "R--A");
    // The flags add to those set above, so the four fixed places, with a dash for a missing flag,
    // are now filled.
    object->SetAttributeFlagOn(QUELM_ATTR_HIDDEN | QUELM_ATTR_SYSTEM);
    EXPECT_EQ(Field(6), "RHSA");
    object->lSetSize(1234567);
    EXPECT_EQ(Field(3), "1,234,567");
    // 1 asks for the title, and values with no field of their own fall back to it. Where char is
    // signed, 200 arrives as a negative number, so the range check must hold at both ends.
    for (char specifier : {'\0', '\1', '\7', static_cast<char>(200)})
        EXPECT_EQ(Field(specifier), "Report");
    object->SetParams(const_cast<char*>("BUTTON"));
    EXPECT_EQ(Field(2), "BUTTON");

    // Long texts are cut to the field buffer.
    std::string longTitle(600, 'x');
    object->SetTitle(const_cast<char*>(longTitle.c_str()));
    EXPECT_EQ(Field(1).size(), 255u);

    // Without a parent nothing is written.
    QuelmObject* orphan = new QuelmObject(QK_CLASSID_UNKNOWN_NAME, nullptr, nullptr, manager);
    char text[16] = "unchanged";
    orphan->GetFieldText(1, text);
    EXPECT_STREQ(text, "unchanged");
    delete orphan;
}

TEST_F(ObjectPaint, TwentyFourHourTimesAndOtherDateOrders)
{
    WriteFile("win.ini", "[intl]\nsDate=/\nsTime=:\niTime=1\nsShortDate=yy/M/d\n");
    // The formats are kept from the last read, so rewriting the file has no effect until this
    // call.
    resources->ReadWinINI(nullptr);
    object->uSetTime(DosTime(14, 5));
    EXPECT_EQ(Field(5), "14:05");
    object->uSetDate(DosDate(2003, 4, 5));
    EXPECT_EQ(Field(4), "03/4/5");
    WriteFile("win.ini", "[intl]\nsDate=.\nsShortDate=d/M/yy\n");
    resources->ReadWinINI(nullptr);
    // The date was not set again: the text is formatted from the stored value on request. The
    // order comes from sShortDate, but the separator from sDate, so d/M/yy with a dot gives
    // 5.4.03.
    EXPECT_EQ(Field(4), "5.4.03");
}

TEST_F(ObjectPaint, PaintDecidesWhatToDrawFromTheRequestWord)
{
    // Replaces the four drawing steps with a log, so the test sees which ones Paint picks and in
    // which order.
    struct Probe : QuelmObject {
        using QuelmObject::QuelmObject;
        void RenderImageBackground(int, HDC, RECT*) override { calls += "ib "; }
        void RenderImage(int, HDC, RECT*) override { calls += "i "; }
        void RenderTitleBackground(int, HDC, RECT*) override { calls += "tb "; }
        void RenderTitle(int, HDC, RECT*) override { calls += "t "; }
        std::string calls;
    };
    // A request of 0 draws text and image. 0x1 asks for the image, 0x10 and 0x20 for the title
    // part, and 0x4 for both as far as the container shows them. The tabs view draws the image
    // even with icons off, and so does the palette view. 0x100 is not zero but has no low bits
    // set, so it draws nothing.
    struct Case {
        UINT request;
        int view;
        int icons;
        int text;
        const char* calls;
    } cases[] = {
        {0, QK_VIEW_ICONS, 2, 1, "tb t ib i "},  {0x1, QK_VIEW_ICONS, 2, 1, "ib i "},
        {0x20, QK_VIEW_ICONS, 2, 1, "tb t "},    {0x10, QK_VIEW_ICONS, 2, 1, "tb t "},
        {0x5, QK_VIEW_ICONS, 0, 1, "tb t "},     {0x5, QK_VIEW_ICONS, 2, 0, "ib i "},
        {0x4, QK_VIEW_TABS, 0, 1, "tb t ib i "}, {0x4, QK_VIEW_PALETTE, 0, 0, "ib i "},
        {0x1, QK_VIEW_ICONS, 0, 1, ""},          {0x100, QK_VIEW_ICONS, 2, 1, ""},
    };
    auto* probe = new Probe(QK_CLASSID_UNKNOWN_NAME, parent, nullptr, manager);
    for (const Case& c : cases) {
        // The view settings belong to the container, so Paint's choice depends on the parent as
        // well as on the request.
        parent->nSetViewType(c.view);
        parent->nSetShowIcons(c.icons);
        parent->nSetShowText(c.text);
        probe->nSetRequest(c.request);
        probe->calls.clear();
        probe->Paint(0, memory, nullptr);
        EXPECT_EQ(probe->calls, c.calls) << "request 0x" << std::hex << c.request << " view " << std::dec << c.view;
    }
    // Render draws the image first and ends the request; bits above the low byte stay.
    probe->nSetRequest(0x105);
    probe->calls.clear();
    // The last case left icons and text switched on, so both halves are drawn. The request drops
    // from 0x105 to 0x100.
    probe->Render(0, memory, nullptr);
    EXPECT_EQ(probe->calls, "ib i tb t ");
    EXPECT_EQ(probe->nGetRequest(), 0x100u);
}

TEST_F(ObjectPaint, TickMarkOfACheckedObject)
{
    parent->nSetViewType(QK_VIEW_LIST);
    RECT title{40, 20, 150, 40};
    object->rcSetTitleArea(&title);
    object->SetTitle(const_cast<char*>(""));
    object->SetStateFlagOn(QUELM_STATE_CHECKED);
    object->nSetRequest(0x4);
    object->RenderTitle(0, memory, nullptr);
    // From (30, 27) to (34, 32) to (38, 22).
    EXPECT_EQ(At(30, 27), RGB(0, 0, 0));
    // About halfway along the first stroke, as (36, 27) is halfway along the second. The tick lies
    // wholly to the left of the title area, which starts at x = 40.
    EXPECT_EQ(At(32, 29), RGB(0, 0, 0));
    EXPECT_EQ(At(34, 32), RGB(0, 0, 0));
    EXPECT_EQ(At(36, 27), RGB(0, 0, 0));
    EXPECT_EQ(At(38, 22), RGB(255, 255, 255));  // the end point is not drawn
    // Inside the tick's bounding box but on neither stroke, so a filled box would fail here.
    EXPECT_EQ(At(30, 32), RGB(255, 255, 255));
}

TEST_F(ObjectPaint, BevelOfPaletteItems)
{
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    RECT r{10, 10, 50, 40};
    // The rectangle spans 10 to 50 and 10 to 40. Raised, the left and top edges have shadow at 10
    // and light at 11, while the right and bottom have shadow at 49 and 39 and the frame colour
    // one pixel further out. Pressed, left and top turn to frame and shadow, the outer right and
    // bottom lines turn light, and row 39 stays unpainted.
    struct Case {
        bool pressed;
        int x, y;
        COLORREF colour;
    } cases[] = {
        {false, 30, 11, light},  {false, 11, 25, light},  {false, 30, 39, shadow}, {false, 49, 25, shadow},
        {false, 10, 25, shadow}, {false, 30, 10, shadow}, {false, 50, 25, frame},  {false, 30, 40, frame},
        {true, 30, 11, shadow},  {true, 11, 25, shadow},  {true, 10, 25, frame},   {true, 30, 10, frame},
        {true, 50, 25, light},   {true, 30, 40, light},   {true, 30, 39, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // Without this, lines from the case before could satisfy the check for this one.
        Clear();
        if (c.pressed)
            object->SetStateFlagOn(QUELM_STATE_PRESSED);
        else
            object->SetStateFlagOff(QUELM_STATE_PRESSED);
        object->RenderBorder(memory, 14, &r);
        EXPECT_EQ(At(c.x, c.y), c.colour) << "pressed " << c.pressed << " at " << c.x << "," << c.y;
    }
    Clear();
    // The same call with 13 instead of 14 leaves the corner white.
    object->RenderBorder(memory, 13, &r);
    EXPECT_EQ(At(10, 10), RGB(255, 255, 255));
}

TEST_F(ObjectPaint, FocusMarkComesAndGoesWithoutTheText)
{
    RECT title{20, 20, 80, 36};
    object->rcSetTitleArea(&title);
    object->SetStateFlagOn(QUELM_STATE_FOCUS);
    // 0x20 goes through the title steps but changes only the focus frame, which is why the row
    // through the middle must stay white.
    object->nSetRequest(0x20);
    object->Paint(0, memory, nullptr);
    int marked = 0;
    for (int x = 20; x < 80; ++x)
        marked += At(x, 20) != RGB(255, 255, 255) ? 1 : 0;
    // The edge is 60 pixels long and dotted, so only part of it is marked. The limit leaves room
    // for the exact dot pattern.
    EXPECT_GT(marked, 20);  // a dotted frame along the top edge
    for (int x = 25; x < 75; ++x)
        EXPECT_EQ(At(x, 28), RGB(255, 255, 255)) << "no text drawn at " << x;
    // 0x10 takes the XORed frame away again.
    object->SetStateFlagOff(QUELM_STATE_FOCUS);
    // The bitmap is deliberately not cleared in between: XOR restores the white only where the
    // same frame was drawn before.
    object->nSetRequest(0x10);
    object->Paint(0, memory, nullptr);
    for (int x = 20; x < 80; ++x)
        EXPECT_EQ(At(x, 20), RGB(255, 255, 255)) << x;
}

TEST_F(ObjectPaint, HitTestWithTheExpanderBox)
{
    parent->nSetViewType(QK_VIEW_TREE);
    parent->nSetShowIcons(1);
    RECT image{40, 10, 60, 30};
    RECT title{63, 10, 150, 30};
    object->rcSetImageArea(&image);
    object->rcSetTitleArea(&title);
    // The results are 2 for the image, 4 for the title, 1 for the expander box and 0 for a miss.
    // The box lies left of the image, from x = 23 up to 39, and starts at y = 11, one pixel below
    // the image's top. Without the expandable style the same point misses.
    struct Case {
        bool expandable;
        int x, y;
        int hit;
    } cases[] = {
        {true, 45, 15, 2}, {true, 70, 15, 4}, {true, 25, 15, 1}, {true, 23, 15, 1}, {true, 22, 15, 0},
        {true, 39, 15, 1}, {true, 25, 10, 0}, {true, 25, 11, 1}, {false, 25, 15, 0}, {true, 200, 15, 0},
    };
    for (const Case& c : cases) {
        if (c.expandable)
            object->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
        else
            object->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
        EXPECT_EQ(object->HitTest(POINT{c.x, c.y}), c.hit) << c.x << "," << c.y;
    }
    // Scrolled containers move the areas.
    parent->nSetVscrollPos(10);
    // With a scroll position of 10, y = 5 in the window corresponds to 15 in the container, which
    // is inside the image area of 10 to 30.
    EXPECT_EQ(object->HitTest(POINT{45, 5}), 2);
}

TEST_F(ObjectPaint, ControlWindowsByClass)
{
    HWND host = NewWindow();
    // The control's window is created as a child of its container's window, so the container needs
    // one first.
    parent->hwndSetObject(host);
    struct Case {
        const char* cls;
        bool scrolls;
    } cases[] = {{"EDIT", true}, {"edit", true}, {"BUTTON", false}, {"STATIC", false}};
    for (const Case& c : cases) {
        QuelmObject* control = NewChild(parent, "control");
        control->SetParams(const_cast<char*>(c.cls));
        control->SetStyleFlagOn(QUELM_STYLE_OWNWINDOW);
        RECT area{5, 6, 65, 26};
        control->rcSetImageArea(&area);
        control->CreateObjectWindow(nullptr, 0, nullptr);
        HWND window = control->hwndGetObject();
        // Stops the test here on failure, since the style and parent queries below mean nothing
        // without a window.
        ASSERT_TRUE(IsWindow(window)) << c.cls;
        const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
        EXPECT_EQ((style & (WS_VSCROLL | WS_HSCROLL)) != 0, c.scrolls) << c.cls;
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_EQ(GetParent(window), host);
        EXPECT_EQ(QkObjectFromWindow(window), control);
        delete control;
        // Deleting the object must also end the lookup from its window, or the old handle would
        // lead to freed memory.
        EXPECT_EQ(QkObjectFromWindow(window), nullptr);
    }
    // Detaches the host window, so that TearDown deletes a container that no longer refers to it.
    parent->hwndSetObject(nullptr);
}

}  // namespace
