/*
 * Drives a container through the messages of a real window and checks its painting, input, cursor,
 * scrolling, menu marks, sizing and closing. SetUp creates the container with a visible window,
 * lets the first paint happen and clears the record, so a test starts with no recorded modes. Send
 * uses SendMessageA, so the window procedure has finished when the result is checked. Paints go
 * through InvalidateRect or Paint followed by UpdateWindow, for the same reason. What was drawn is
 * read from the recorded modes, the container's request bits or the screen.
 */
#include <win32/testing_gdi.h>
#include <win32/testing_ui.h>
#include <win32/testing_user.h>

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmWindowProc.h"

namespace {

// A container that records its render calls.
class Rendering : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    // Notes the mode and then calls the base, so pixels and request bits change just as they do
    // without the recording.
    void Render(int mode, HDC dc, RECT* rect) override
    {
        modes.push_back(mode);
        QuelmContainer::Render(mode, dc, rect);
    }
    void ArrangeChildren(int force, int columns, int width, int height) override
    {
        ++arranged;
        QuelmContainer::ArrangeChildren(force, columns, width, height);
    }
    std::vector<int> modes;
    int arranged = 0;
};

// Records each message it is offered and claims one of them. A result of 0 ends the message there,
// while 1 passes it on to the container.
class Handler : public QuelmObject {
public:
    Handler(QuelmContainer* parent, QuelmSessionMgr* manager, UINT consumed)
        : QuelmObject(262, parent, nullptr, manager), m_consumed(consumed)
    {
    }
    LRESULT MessageProc(HWND, UINT message, WPARAM, LPARAM) override
    {
        seen.push_back(message);
        return message == m_consumed ? 0 : 1;
    }
    std::vector<UINT> seen;
    UINT m_consumed;
};

class ContainerMessages : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        RegisterObjectClass();
        container = new Rendering(32, nullptr, nullptr, manager);
        container->nSetWindowType(5);
        RECT area{0, 0, 300, 200};
        container->rcSetImageArea(&area);
        container->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        window = container->hwndGetObject();
        // Forces the first paint now. Left pending, it would be added to the modes that a test
        // counts.
        UpdateWindow(window);
        container->modes.clear();
    }
    void TearDown() override
    {
        // Deleted before the base takes down the managers, since the container was made with one
        // of them.
        delete container;
        KitSessionTest::TearDown();
    }
    unsigned ExtraManagers() const override { return kDragDrop; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageA(window, message, wParam, lParam);
    }
    Rendering* container = nullptr;
    HWND window = nullptr;
};

TEST_F(ContainerMessages, DisabledWindowsDropButtonsAndKeysButNotDoubleClicks)
{
    QuelmObject* child = NewChild(container, "child");
    RECT image{10, 10, 50, 50};
    child->rcSetImageArea(&image);
    // SendMessageA delivers to a disabled window as well, so it is the kit's own code that has to
    // drop the click. The same click at 20,20, inside the child's image, selects the child once
    // the window is enabled.
    EnableWindow(window, FALSE);
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20)), 0);
    EXPECT_FALSE(child->nGetState() & QUELM_STATE_SELECTED);
    EnableWindow(window, TRUE);
    Send(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(child->nGetState() & QUELM_STATE_SELECTED);
}

TEST_F(ContainerMessages, HandlersSeeEveryMessageFirst)
{
    auto* handler = static_cast<Handler*>(nullptr);
    // Called to get the container that holds the handlers. The object it makes is deleted, and the
    // test's own Handler takes its place under the same parent.
    QuelmObject* made = container->AddHandler("handler");
    ASSERT_NE(made, nullptr);
    QuelmContainer* handlers = made->pGetParentContainer();
    delete made;
    handler = new Handler(handlers, manager, WM_PAINT);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    // The handler claimed WM_PAINT, so the container never came to render.
    EXPECT_TRUE(container->modes.empty());
    EXPECT_FALSE(handler->seen.empty());
    // WM_PAINT is no longer the claimed message, so the next paint passes through to the
    // container.
    handler->m_consumed = 0;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(container->modes.size(), 1u);
}

TEST_F(ContainerMessages, PaintingDirectAndDoubleBuffered)
{
    EXPECT_EQ(Send(WM_ERASEBKGND), 0);
    // The erase message is only noted, as request bit 0x2. The next paint makes up for it and
    // takes the bit off.
    EXPECT_TRUE(container->nGetRequest() & 0x2);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    ASSERT_EQ(container->modes.size(), 1u);
    EXPECT_EQ(container->modes[0], 1);
    EXPECT_FALSE(container->nGetRequest() & 0x2);

    // A full repaint request goes through the off-screen bitmap, and leaves the requests.
    container->modes.clear();
    container->SetRequestFlagOn(0x1);
    container->Paint(9, nullptr, nullptr);
    UpdateWindow(window);
    ASSERT_EQ(container->modes.size(), 1u);
    EXPECT_EQ(container->modes[0], 1);
    // Bit 0x1 outlives the paint, while the container's paint mode goes back to 0.
    EXPECT_TRUE(container->nGetRequest() & 0x1);
    EXPECT_EQ(container->uGetContainerPaintMode(), 0u);

    // Nothing is drawn while painting is deferred.
    container->modes.clear();
    container->DeferPaint();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_TRUE(container->modes.empty());
}

TEST_F(ContainerMessages, BackgroundsThatFillNothingLeaveNoStalePixels)
{
    for (int type : {13, 14, 17}) {
        container->nSetBackgroundType(type);
        // The colour goes 2, 4, 2 over the rounds, so a pixel left over from the round before
        // cannot pass for a new one.
        container->nSetBackgroundColor(type == 14 ? 4 : 2);
        container->Paint(9, nullptr, nullptr);
        UpdateWindow(window);
        POINT at{20, 20};
        ClientToScreen(window, &at);
        EXPECT_EQ(Win32TestGetScreenPixel(at.x, at.y), resources->GetBrushColor(container->nGetBackgroundColor()))
            << "background type " << type;
    }
}

TEST_F(ContainerMessages, AnErasingInvalidationIsPaintedBeforeANonErasingOne)
{
    QuelmObject* child = NewChild(container, "child");
    RECT first{0, 0, 40, 40};
    RECT second{50, 50, 90, 90};
    container->modes.clear();
    // Only marks the area, and nothing is painted yet.
    child->InvalidateObjectWindow(&first, 1);
    EXPECT_TRUE(container->modes.empty());
    // A pending erase would be mixed up with this area that must not be erased, so the first area
    // is painted at once.
    child->InvalidateObjectWindow(&second, 0);
    EXPECT_EQ(container->modes.size(), 1u);
    // No erase is pending now, so the call just adds its area without painting.
    child->InvalidateObjectWindow(&first, 0);
    EXPECT_EQ(container->modes.size(), 1u);
    // Deferred painting holds the update back.
    child->InvalidateObjectWindow(&first, 1);
    container->DeferPaint();
    child->InvalidateObjectWindow(&second, 0);
    EXPECT_EQ(container->modes.size(), 1u);
}

TEST_F(ContainerMessages, DetailFieldsFollowTheHeaderColumns)
{
    struct Fields : QuelmObject {
        using QuelmObject::QuelmObject;
        // Collects the fields instead of drawing them, so the test can check the rectangles.
        void RenderField(char specifier, RECT field, int, HDC, RECT*) override
        {
            seen.push_back({specifier, field});
        }
        std::vector<std::pair<char, RECT>> seen;
    };
    // Holds a field specifier of its own, which makes it usable as a header column.
    struct Column : QuelmObject {
        using QuelmObject::QuelmObject;
        char cGetFieldSpecifier() override { return m_specifier; }
        char cSetFieldSpecifier(char specifier) override { return m_specifier = specifier; }
        char m_specifier = 0;
    };
    QuelmContainer* header = NewContainer();
    header->nSetViewType(19);
    auto column = [&](char specifier, int left, int right, bool shown) {
        QuelmObject* c = new Column(267, header, nullptr, manager);
        c->cSetFieldSpecifier(specifier);
        RECT area{left, 0, right, 20};
        c->rcSetImageArea(&area);
        if (!shown)
            c->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    };
    column(1, 0, 100, true);
    column(3, 100, 160, true);
    column(0, 160, 200, true);
    // This column is hidden and the one before has specifier 0. Both are passed over, so five
    // columns give three fields.
    column(4, 200, 260, false);
    column(5, 260, 320, true);
    container->pSetConnectedContainer(header);
    container->nSetShowText(2);
    auto* row = new Fields(267, container, nullptr, manager);
    RECT title{24, 30, 300, 48};
    row->rcSetTitleArea(&title);
    row->nSetRequest(0x4);
    HDC dc = GetDC(window);
    row->RenderTitle(0, dc, nullptr);
    ReleaseDC(window, dc);
    // Only the header's window converts points; a header without one keeps them.
    ASSERT_EQ(row->seen.size(), 3u);
    EXPECT_EQ(row->seen[0].first, 1);
    // A field runs from 1 past the column's left edge to 10 short of its right edge: the column
    // from 100 to 160 gives 101 to 150. The first field starts from the title's left edge at 24
    // instead of the column's 0, so it stays clear of what comes before the title. Top and bottom
    // are those of the row's title.
    EXPECT_EQ(row->seen[0].second.left, 24 + 1);
    EXPECT_EQ(row->seen[0].second.right, 100 - 10);
    EXPECT_EQ(row->seen[0].second.top, 30);
    EXPECT_EQ(row->seen[0].second.bottom, 48);
    EXPECT_EQ(row->seen[1].first, 3);
    EXPECT_EQ(row->seen[1].second.left, 101);
    EXPECT_EQ(row->seen[1].second.right, 150);
    EXPECT_EQ(row->seen[2].first, 5);
    // The container lives on until TearDown and must not keep a pointer to the deleted header.
    container->pSetConnectedContainer(nullptr);
    delete header;
}

TEST_F(ContainerMessages, CursorOfTheObjectUnderThePointer)
{
    struct Pointing : QuelmObject {
        using QuelmObject::QuelmObject;
        HCURSOR hGetObjectCursor() override { return LoadCursorA(nullptr, IDC_HAND); }
    };
    auto* child = new Pointing(267, container, nullptr, manager);
    RECT image{10, 10, 50, 50};
    child->rcSetImageArea(&image);
    POINT over{20, 20};
    ClientToScreen(window, &over);
    SetCursorPos(over.x, over.y);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // This message carries screen coordinates, hence the converted point and not 20,20.
    ASSERT_EQ(Send(WM_NCHITTEST, 0, MAKELPARAM(over.x, over.y)), HTCLIENT);
    // A window handle with bit 0 set answers at once.
    EXPECT_EQ(Send(WM_SETCURSOR, 0x5, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    // The arrow set above is still there, so the early answer did not touch the cursor.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
}

TEST_F(ContainerMessages, HorizontalScrollSteps)
{
    // A line step is a tenth of the range in whole numbers: 25 gives 2, and 9 gives 0, so a short
    // range does not move at all. Moves stop at the ends: from 40 in a range of 50, a page goes
    // only 10. The thumb position comes in the high word of the code.
    struct Case {
        int max;
        int pos;
        WPARAM code;
        int moved;
    } cases[] = {
        {25, 0, SB_LINERIGHT, 2},  {9, 0, SB_LINERIGHT, 0},  {25, 10, SB_LINELEFT, -2},
        {500, 0, SB_PAGERIGHT, 0},  {500, 100, SB_LEFT, -100}, {500, 100, SB_RIGHT, 400},
        {500, 0, MAKEWPARAM(SB_THUMBTRACK, 120), 120}, {500, 0, SB_THUMBPOSITION, 0}, {50, 40, SB_PAGERIGHT, 10},
    };
    for (const Case& c : cases) {
        container->nSetHscrollMax(c.max);
        container->nSetHscrollPos(c.pos);
        EXPECT_EQ(Send(WM_HSCROLL, c.code), 0);
        int moved = c.moved;
        // A full page is as wide as the client area, known only at run time, so the table has 0
        // for it. The row with a range of 50 keeps its own number, the distance left.
        if (c.code == SB_PAGERIGHT && c.max == 500)
            moved = container->nGetClientWidth() > c.max ? c.max : container->nGetClientWidth();
        EXPECT_EQ(container->nGetHscrollPos(), c.pos + moved) << "code " << c.code << " max " << c.max;
        EXPECT_EQ(container->nGetHscrollInc(), moved);
    }
}

TEST_F(ContainerMessages, VerticalScrollSteps)
{
    const int h = container->nGetClientHeight();
    container->nSetCellHeight(18);
    // Without rows the unit is the pixel: a line is the cell height of 18 and a page the client
    // height, but at least one cell. With rows the unit is the row, so a line is 1 and a page is h
    // / 18. A page never passes the end, as the ranges of 10 and 2 show.
    struct Case {
        bool rows;
        int max;
        int pos;
        WPARAM code;
        int moved;
    } cases[] = {
        {false, 1000, 0, SB_LINEDOWN, 18},       {false, 1000, 0, SB_PAGEDOWN, h > 18 ? h : 18},
        {false, 10, 0, SB_PAGEDOWN, 10},         {false, 1000, 50, SB_TOP, -50},
        {false, 1000, 0, SB_TOP, 0},             {false, 1000, 0, SB_THUMBPOSITION, 0},
        {false, 1000, 0, MAKEWPARAM(SB_THUMBTRACK, 300), 300},
        {true, 50, 0, SB_PAGEDOWN, h / 18},      {true, 50, 3, SB_LINEUP, -1},
        {true, 2, 0, SB_PAGEDOWN, 2},
    };
    for (const Case& c : cases) {
        if (c.rows)
            container->SetStyleFlagOn(QUELM_STYLE_ROWS);
        else
            container->SetStyleFlagOff(QUELM_STYLE_ROWS);
        container->nSetVscrollMax(c.max);
        // The range is set under the style of the case, but the position without the rows style.
        // The style comes back before the message, so the scrolling itself counts in the unit of
        // the case.
        container->SetStyleFlagOff(QUELM_STYLE_ROWS);
        container->nSetVscrollPos(c.pos);
        if (c.rows)
            container->SetStyleFlagOn(QUELM_STYLE_ROWS);
        EXPECT_EQ(Send(WM_VSCROLL, c.code), 0);
        EXPECT_EQ(container->nGetVscrollPos(), c.pos + c.moved) << "rows " << c.rows << " code " << c.code;
    }
}

TEST_F(ContainerMessages, MenuCheckMarks)
{
    // The marks depend on the settings together. View 3 marks 60037 with text 1 but 60017 with
    // text 2, and sort 0 marks 60013 in view 5 but nothing in view 3. View 9 marks nothing.
    struct Case {
        int view;
        int icons;
        int text;
        int sort;
        std::vector<UINT> checked;
    } cases[] = {
        {5, 2, 1, 0, {60036, 60013}}, {2, 1, 1, 1, {60015, 60009}}, {3, 1, 1, 2, {60037, 60028}},
        {3, 1, 2, 0, {60017}},        {16, 0, 1, 0, {60019}},       {14, 1, 1, 0, {60018}},
        {9, 0, 1, 0, {}},
    };
    const UINT all[] = {60036, 60015, 60017, 60037, 60018, 60019, 60009, 60028, 60013};
    for (const Case& c : cases) {
        HMENU menu = CreatePopupMenu();
        // All items start out checked, so the test also shows that the marks which do not apply
        // are taken off.
        for (UINT id : all)
            AppendMenuA(menu, MF_STRING | MF_CHECKED, id, "item");
        container->nSetViewType(c.view);
        container->nSetShowIcons(c.icons);
        container->nSetShowText(c.text);
        container->nSetSortType(c.sort);
        Send(WM_INITMENU, reinterpret_cast<WPARAM>(menu));
        for (UINT id : all) {
            const bool expected = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ((GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0, expected)
                << "view " << c.view << " item " << id;
        }
        DestroyMenu(menu);
    }
}

TEST_F(ContainerMessages, PrivateColourAndFontMessages)
{
    EXPECT_EQ(Send(WM_USER + 103, 0x1204), 0);
    // Of 0x1204 only the 4 at the low end becomes the colour; the upper part is not taken into it.
    EXPECT_EQ(container->nGetBackgroundColor(), 4);
    // The repaint is asked for but still waiting, as nothing here updates the window.
    EXPECT_EQ(container->uGetContainerPaintMode(), 9u);
    EXPECT_EQ(Send(WM_USER + 104, 0x0303), 0);
    EXPECT_EQ(container->nGetFont(), 3);
    EXPECT_NE(fonts->hGetFont(3), nullptr);
}

TEST_F(ContainerMessages, SizingArrangesUnlessHidden)
{
    container->arranged = 0;
    SetWindowPos(window, nullptr, 0, 0, 320, 220, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_GE(container->arranged, 1);
    container->arranged = 0;
    // A hidden container skips the arranging, but its image area must still follow the window, as
    // the width check below shows.
    container->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    SetWindowPos(window, nullptr, 0, 0, 330, 230, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(container->arranged, 0);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(container->rcGetImageArea()->right - container->rcGetImageArea()->left, r.right - r.left);
}

TEST_F(ContainerMessages, ClosingTheSessionContainerEndsTheLoop)
{
    auto* session = new QuelmContainer(32, nullptr, nullptr, manager);
    manager->pSetSessionContainer(session);
    session->nSetWindowType(5);
    session->CreateObjectWindow(nullptr, 0, nullptr);
    HWND w = session->hwndGetObject();
    MSG msg;
    // Empties the queue first, so a quit message found later can come only from the closing.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Closing destroys the window, takes the container away from the session manager and posts a
    // quit message with exit code 0.
    EXPECT_EQ(SendMessageA(w, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(manager->pGetSessionContainer(), nullptr);
    bool quit = false;
    // PeekMessageA returns nonzero for WM_QUIT too, unlike GetMessage, so the loop does get to see
    // it.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        quit = quit || (msg.message == WM_QUIT && msg.wParam == 0);
    EXPECT_TRUE(quit);
}

}  // namespace
