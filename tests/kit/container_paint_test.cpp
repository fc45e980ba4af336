/*
 * Checks what containers draw, either as whole windows compared with stored pictures or as single
 * pixels read back from a memory bitmap. ContainerPaint builds a host, a container with a real
 * window and some children, then repaints and compares. Background starts without a window: Resize
 * makes a black canvas, Draw renders the background into it and At reads the result, so a pixel
 * that is still black was not painted. A test must therefore call Resize again whenever it needs a
 * clean canvas. Later tests on the same fixture look at paint modes and flags, or record the mode
 * each child is rendered with.
 */
#include <win32/testing_gdi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "tests/TestPicture.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmWindowProc.h"
#include "picture/QuelmPicture.h"

namespace {


// Painted as a user sees it: over a session started as an application starts one.
class ContainerPaint : public KitSessionTest {
protected:
    bool StartsARealSession() const override { return true; }
    void SetUp() override
    {
        KitSessionTest::SetUp();
        ASSERT_NE(manager, nullptr);
        top = CreateWindowExA(0, "KitContTestWindow", "Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 440, 300,
                              nullptr, nullptr, nullptr, nullptr);
        host = NewContainer();
        host->hwndSetObject(top);
        container = NewContainer(host);
        // Window type and area are set before the window is created. The area is 400 by 220 pixels
        // and lies inside the 440 by 300 top window.
        container->nSetWindowType(QK_WINDOW_CHILD);
        RECT area{4, 4, 404, 224};
        container->rcSetImageArea(&area);
        container->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
        window = container->hwndGetObject();
    }
    void TearDown() override
    {
        // The host lets go of the top window before it is deleted, because the fixture created
        // that window and destroys it itself. The inner container is a child of the host and is
        // not deleted separately.
        host->hwndSetObject(nullptr);
        delete host;
        DestroyWindow(top);
        KitSessionTest::TearDown();
    }
    QuelmObject* Child(const char* title, const char* icon, int level = 0)
    {
        QuelmObject* child = NewChild(container, title);
        child->hSetImage(LoadIconA(QkGetKitModule(), icon));
        child->nSetTreeLevel(level);
        return child;
    }
    void Repaint()
    {
        // Paint may leave work to a paint message, and UpdateWindow has any pending one handled
        // before it returns. The pixels are therefore complete when the picture is compared.
        container->Paint(QK_PAINT_FULL, nullptr, nullptr);
        UpdateWindow(window);
    }
    // The window's pixels against tests/data/expected/<name>.png; the actual picture is
    // written beside it on a mismatch, and over it with VOK_UPDATE_EXPECTED=1.
    void ExpectPicture(const std::string& name) { ExpectWindowPicture(window, name); }
    HWND top = nullptr;
    HWND window = nullptr;
    QuelmContainer* host = nullptr;
    QuelmContainer* container = nullptr;
};

TEST_F(ContainerPaint, EachViewTypeAsAPicture)
{
    struct View {
        const char* name;
        int view;
        int icons;
        int text;
        int method;
    } views[] = {
        {"large_icons", QK_VIEW_ICONS, 2, 1, QK_POSITION_CHILD},
        {"small_icons", QK_VIEW_ICONS, 1, 1, QK_POSITION_CHILD},
        {"list", QK_VIEW_LIST, 1, 1, QK_POSITION_CHILD},
        {"tree", QK_VIEW_TREE, 1, 1, QK_POSITION_CHILD},
        {"tabs", QK_VIEW_TABS, 0, 1, QK_POSITION_CHILD},
        {"palette", QK_VIEW_PALETTE, 0, 1, QK_POSITION_CHILD},
        {"text", QK_VIEW_TEXT, 0, 1, QK_POSITION_CHILD},
        {"auto_arrange", QK_VIEW_AUTO_ARRANGE, 2, 1, QK_POSITION_CHILD},
        {"notebook", QK_VIEW_NOTEBOOK_PAGE, 2, 1, QK_POSITION_CHILD},
        {"tabs_docked_left", QK_VIEW_TABS, 0, 1, QK_POSITION_DOCK_LEFT},
        {"tabs_docked_right", QK_VIEW_TABS, 0, 1, QK_POSITION_DOCK_RIGHT},
    };
    QuelmObject* folder = Child("Folder", "QUELMFOLDER");
    QuelmObject* report = Child("Report.txt", "QUELMDATA", 1);
    QuelmObject* world = Child("A world of its own", "QUELMWORLD", 1);
    QuelmObject* last = Child("Notes", "QUELMDOCUMENT");
    // Folder is expanded over the two level 1 children, while Notes can expand but is not
    // expanded, so the tree picture holds both kinds of node. One child is selected and another
    // has the focus, so both marks are covered as well.
    folder->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
    folder->SetStateFlagOn(QUELM_STATE_EXPANDED);
    last->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
    report->SetStateFlagOn(QUELM_STATE_SELECTED);
    world->SetStateFlagOn(QUELM_STATE_FOCUS);
    // Selections show as they do in the window with the keyboard focus.
    SetFocus(window);
    // Each view starts from the container's own font: the turned fonts of tabs docked at a
    // side stay with those tabs.
    const int ownFont = container->nGetFont();
    for (const View& v : views) {
        container->nSetViewType(v.view);
        container->nSetShowIcons(v.icons);
        container->nSetShowText(v.text);
        container->nSetPositionMethod(v.method);
        container->nSetFont(ownFont);
        // The recommended font is asked for only after the view type, icons, text and position are
        // set, so that the container answers for the view about to be drawn.
        container->nSetFont(container->GetRecommendedFontForContainer());
        // The same container serves all the views, so the margins are cleared to keep one layout
        // from shifting the next.
        container->nSetLeftMargin(0);
        container->nSetTopMargin(0);
        const bool small = v.icons == 1;
        folder->hSetImage(LoadIconA(QkGetKitModule(), small ? "QUELMMFOLDER" : "QUELMFOLDER"));
        report->hSetImage(LoadIconA(QkGetKitModule(), small ? "QUELMMDATA" : "QUELMDATA"));
        world->hSetImage(LoadIconA(QkGetKitModule(), small ? "QUELMMWORLD" : "QUELMWORLD"));
        last->hSetImage(LoadIconA(QkGetKitModule(), small ? "QUELMMDOC" : "QUELMDOCUMENT"));
        // Arranging comes after the font and images are chosen and before the repaint, so the
        // positions belong to the view being compared.
        container->ArrangeChildren(1, 0, 0, 0);
        Repaint();
        ExpectPicture(std::string("kit_view_") + v.name);
    }
    // Icons from LoadIconA are shared and must not be destroyed by their users, so the children
    // give them up before TearDown deletes the host.
    for (QuelmObject* o : {folder, report, world, last})
        o->hSetImage(nullptr);
}

// Background drawing into a memory bitmap of the container's client size.
class Background : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        resources->LoadResources();
        container = NewContainer();
        Resize(300, 200);
    }
    void TearDown() override
    {
        // The fixture owns the picture bitmaps and deletes them below, so the container drops its
        // image first. Release also runs before the deletions, so that the canvas and its device
        // context are gone.
        container->hSetImage(nullptr);
        Release();
        delete container;
        for (HBITMAP b : bitmaps)
            DeleteObject(b);
        KitSessionTest::TearDown();
    }
    // Gives the container a new client size and a fresh canvas of the same size. It can be called
    // repeatedly because it releases the previous canvas first, and settings such as scroll
    // positions are not touched here.
    void Resize(int width, int height)
    {
        Release();
        RECT area{0, 0, width, height};
        container->rcSetImageArea(&area);
        memory = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        // The bitmap is made from the screen's device context. A new memory context holds a
        // one-pixel monochrome bitmap, and a bitmap made compatible with that would have no
        // colours.
        canvas = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(memory, canvas);
        RECT all{0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    void Release()
    {
        if (!memory)
            return;
        // GDI does not delete a bitmap that is still selected, so the original one is put back
        // first. Clearing memory afterwards makes a second call do nothing.
        SelectObject(memory, previous);
        DeleteObject(canvas);
        DeleteDC(memory);
        memory = nullptr;
    }
    // A bitmap of one colour with a marker pixel at its top-left corner.
    HBITMAP Picture(int width, int height, COLORREF colour, COLORREF marker)
    {
        HDC screen = GetDC(nullptr);
        HBITMAP b = CreateCompatibleBitmap(screen, width, height);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, b);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SetPixel(dc, 0, 0, marker);
        // A bitmap can be selected into only one device context at a time, so it has to leave this
        // one before the container can draw from it.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        // The fixture keeps every handle until TearDown, so a test may replace the container's
        // image without deleting the old one.
        bitmaps.push_back(b);
        return b;
    }
    COLORREF At(int x, int y) { return Win32TestGetBitmapPixel(canvas, x, y); }
    void Draw() { container->RenderImageBackground(1, memory, nullptr); }
    QuelmContainer* container = nullptr;
    HDC memory = nullptr;
    HBITMAP canvas = nullptr;
    HGDIOBJ previous = nullptr;
    std::vector<HBITMAP> bitmaps;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

TEST_F(Background, PlacedBitmapsAndTheFillAroundThem)
{
    container->hSetImage(Picture(100, 50, kRed, kRed));
    const COLORREF fill = resources->GetBrushColor(container->nGetBackgroundColor());
    // The picture is 100 by 50 in a 300 by 200 area. Type 12 centres it at x = (300 - 100) / 2 =
    // 100 and y = (200 - 50) / 2 = 75, so it covers 100 to 199 and 75 to 124. Types 18 to 21 put
    // it in the corners. Scrolling moves it left and up: type 18 at 30, 20 ends at x = 69 and y =
    // 29, and type 12 at 10, 0 covers x = 90 to 189.
    struct Case {
        int type;
        int hpos, vpos;
        POINT inside;
        POINT outside;
    } cases[] = {
        {12, 0, 0, {100, 75}, {99, 75}},  {12, 0, 0, {199, 124}, {200, 124}},
        {18, 0, 0, {0, 0}, {100, 0}},     {19, 0, 0, {200, 0}, {199, 0}},
        {20, 0, 0, {0, 150}, {0, 149}},   {21, 0, 0, {299, 199}, {199, 199}},
        {18, 30, 20, {69, 29}, {70, 29}}, {12, 10, 0, {90, 75}, {190, 75}},
    };
    for (const Case& c : cases) {
        Resize(300, 200);
        container->nSetBackgroundType(c.type);
        container->nSetHscrollPos(c.hpos);
        container->nSetVscrollPos(c.vpos);
        Draw();
        EXPECT_EQ(At(c.inside.x, c.inside.y), kRed) << "type " << c.type;
        EXPECT_EQ(At(c.outside.x, c.outside.y), fill) << "type " << c.type;
    }
    // Without mode bit 0x1 nothing is drawn.
    Resize(300, 200);
    container->RenderImageBackground(0, memory, nullptr);
    // The last case left type 12 scrolled by 10, whose picture covers this point. Black therefore
    // means that nothing was drawn, not that the point was missed.
    EXPECT_EQ(At(150, 100), RGB(0, 0, 0));
}

TEST_F(Background, TilesCoverTheWholeClientAreaWhereverItIsScrolled)
{
    container->nSetBackgroundType(14);
    // The green marker sits at the top-left of each tile, so finding green shows exactly where a
    // tile begins.
    container->hSetImage(Picture(64, 64, kRed, kGreen));
    Resize(200, 100);
    Draw();
    for (int x : {0, 64, 128, 192}) {
        for (int y : {0, 64})
            EXPECT_EQ(At(x, y), kGreen) << x << "," << y;
    }
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(199, 99), kRed);

    // Scrolled far beyond one tile: still covered to the right and bottom edges, and the
    // tile grid follows the scroll positions.
    container->nSetHscrollPos(1000);
    container->nSetVscrollPos(700);
    Resize(200, 100);
    Draw();
    // A step of 7 shares no factor with the tile size of 64, so the samples fall at varying places
    // within the tiles.
    for (int y = 0; y < 100; y += 7) {
        for (int x = 0; x < 200; x += 7)
            ASSERT_NE(At(x, y), RGB(0, 0, 0)) << x << "," << y;
    }
    // 1000 = 15 * 64 + 40, 700 = 10 * 64 + 60.
    EXPECT_EQ(At(24, 4), kGreen);
    // The first tile corner inside the area is at x = 64 - 40 = 24 and y = 64 - 60 = 4, so x = 23
    // is still the last column of the tile before it.
    EXPECT_EQ(At(23, 4), kRed);

    // A one-pixel bitmap over a large window covers every pixel.
    container->nSetHscrollPos(0);
    container->nSetVscrollPos(0);
    container->hSetImage(Picture(1, 1, kGreen, kGreen));
    Resize(1200, 900);
    Draw();
    for (int y = 0; y < 900; y += 37) {
        for (int x = 0; x < 1200; x += 41)
            ASSERT_EQ(At(x, y), kGreen) << x << "," << y;
    }
    // The loops stop at x = 1189 and y = 888, so the far corner needs a check of its own.
    EXPECT_EQ(At(1199, 899), kGreen);
}

TEST_F(Background, StretchedAndRuledBackgrounds)
{
    container->nSetBackgroundType(13);
    container->hSetImage(Picture(10, 10, kRed, kRed));
    Draw();
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(299, 199), kRed);

    container->hSetImage(nullptr);
    container->nSetBackgroundType(10);
    Resize(400, 500);
    Draw();
    const COLORREF blue = RGB(0, 0, 192);
    const COLORREF red = RGB(192, 0, 0);
    // The 34 rules are 11 rows apart, from y = 56 to 56 + 11 * 33 = 419. The next would be at y =
    // 430, still inside the 500-row canvas, so its absence is a real limit and not clipping. The
    // check at y = 57 shows that a rule is one pixel thick.
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(At(200, 56 + 11 * i), blue) << i;
    EXPECT_NE(At(200, 57), blue);
    EXPECT_NE(At(200, 56 + 11 * 34), blue);
    // Row 10 lies above the first rule at y = 56, so the red margin line is read where no blue
    // line crosses it.
    EXPECT_EQ(At(62, 10), red);
    EXPECT_NE(At(61, 10), red);
}

TEST_F(Background, TornLeftEdgeRepeatsEverySixtyRows)
{
    container->nSetBorderStyle(8);
    Resize(100, 100);
    Draw();
    HBITMAP rip = resources->hGetRipBitmap();
    ASSERT_NE(rip, nullptr);
    // The first 40 rows are compared twice, at y = 0 and y = 60. The second copy ends at row 99,
    // which is the last row of the 100-pixel canvas.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 10; ++x) {
            const COLORREF colour = Win32TestGetBitmapPixel(rip, x, y);
            EXPECT_EQ(At(x, y), colour) << x << "," << y;
            EXPECT_EQ(At(x, y + 60), colour) << x << "," << y + 60;
        }
    }
}

TEST_F(Background, TreeLinesSkipHiddenChildren)
{
    container->nSetViewType(QK_VIEW_TREE);
    container->nSetShowIcons(1);
    container->nSetCellHeight(20);
    // Places a child by hand as a tree layout would: 15 pixels to the right for each level and 20
    // down for each row. Level 1 in row 3, for example, gives an image from 45, 60 to 65, 80.
    auto place = [&](QuelmObject* o, int level, int row) {
        o->nSetTreeLevel(level);
        RECT image{30 + level * 15, row * 20, 50 + level * 15, row * 20 + 20};
        o->rcSetImageArea(&image);
    };
    QuelmObject* node = NewChild(container, "node");
    QuelmObject* first = NewChild(container, "first");
    QuelmObject* second = NewChild(container, "second");
    QuelmObject* hidden = NewChild(container, "hidden");
    QuelmObject* next = NewChild(container, "next");
    place(node, 0, 0);
    place(first, 1, 1);
    place(second, 1, 2);
    place(hidden, 1, 3);
    place(next, 0, 4);
    node->SetStateFlagOn(QUELM_STATE_EXPANDED);
    hidden->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    container->nSetBackgroundColor(0);
    const COLORREF fill = resources->GetBrushColor(0);
    Draw();
    // a = 8, g = 7: the vertical line at x = 23 from y = 9 to the last shown child, y = 49.
    auto dotted = [&](int x, int y0, int y1) {
        int marks = 0;
        for (int y = y0; y < y1; ++y)
            marks += At(x, y) == RGB(128, 128, 128) ? 1 : 0;
        return marks;
    };
    // The line is dotted, so only some of the 38 pixels can be grey; more than 10 is enough to
    // prove it is there. Below y = 52 none may be left, as the line must not run on towards the
    // hidden child in row 3.
    EXPECT_GT(dotted(23, 10, 48), 10);
    EXPECT_EQ(dotted(23, 52, 100), 0);
    // The hidden child gets no connector.
    int marks = 0;
    for (int x = 0; x < 40; ++x)
        marks += At(x, 68) == RGB(128, 128, 128) ? 1 : 0;
    EXPECT_EQ(marks, 0);
    EXPECT_EQ(At(0, 68), fill);
}

TEST_F(Background, DeferredPaintingNestsAndSaturates)
{
    container->DeferPaint();
    container->DeferPaint();
    EXPECT_EQ(container->EndDeferPaint(0), 0);
    EXPECT_NE(container->IsInDeferPaint(), 0);
    EXPECT_EQ(container->EndDeferPaint(0), 1);
    EXPECT_EQ(container->IsInDeferPaint(), 0);
    EXPECT_EQ(container->uGetContainerPaintMode(), 9u);
    // One call more than there were deferrals still returns 1, so the count stops at zero and does
    // not wrap round.
    EXPECT_EQ(container->EndDeferPaint(0), 1);
    // The count stops at 255, so 45 of the 300 calls leave no trace. 254 ends return 0 because
    // painting is still deferred, and the 255th returns 1.
    for (int i = 0; i < 300; ++i)
        container->DeferPaint();
    EXPECT_EQ(container->IsInDeferPaint(), 255);
    for (int i = 0; i < 254; ++i)
        EXPECT_EQ(container->EndDeferPaint(0), 0);
    EXPECT_EQ(container->EndDeferPaint(0), 1);
}

TEST_F(Background, PaintWithOnlyTitleWorkStoresTheMode)
{
    container->nSetRequest(0x4);
    container->Paint(QK_PAINT_ERASE, nullptr, nullptr);
    EXPECT_EQ(container->uGetContainerPaintMode(), 1u);
}

TEST_F(Background, ShowKeepsChildrenHiddenOnTheirOwn)
{
    QuelmObject* child = NewChild(container, "child");
    QuelmContainer* windowless = NewContainer(container);
    child->Show(SW_HIDE, 0);
    // The flag is set directly, not through Show, so it stays as a marker: had the container's
    // Show reached this child, the flag could have been cleared.
    windowless->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    container->Show(SW_SHOW, 0);
    EXPECT_TRUE(child->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    // With 0 as the second argument, a child hidden by its own call stays hidden; with 1 the
    // showing is passed on to it.
    container->Show(SW_SHOW, 1);
    EXPECT_FALSE(child->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    // A child container without a window is never visited.
    EXPECT_TRUE(windowless->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    container->Show(SW_HIDE, 0);
    EXPECT_TRUE(container->nGetState() & QUELM_STATE_WINDOWHIDDEN);
}

}  // namespace

namespace {

// Notes the mode of each Render call and then draws as usual. An empty list means the container
// skipped the child, and a list of one means it was drawn exactly once.
class Counting : public QuelmObject {
public:
    using QuelmObject::QuelmObject;
    void Render(int mode, HDC dc, RECT* rect) override
    {
        modes.push_back(mode);
        QuelmObject::Render(mode, dc, rect);
    }
    std::vector<int> modes;
};

TEST_F(Background, ListViewsPaintOnlyTheRowsInTheRectangle)
{
    container->nSetViewType(QK_VIEW_LIST);
    std::vector<Counting*> rows;
    for (int i = 0; i < 6; ++i) {
        auto* row = new Counting(QK_CLASSID_UNKNOWN_NAME, container, nullptr, manager);
        RECT image{5, i * 20, 25, i * 20 + 20};
        RECT title{28, i * 20, 200, i * 20 + 20};
        row->rcSetImageArea(&image);
        row->rcSetTitleArea(&title);
        rows.push_back(row);
    }
    // Rows are 20 high, so y = 25 to 45 cuts row 1 (20 to 40) and row 2 (40 to 60). Row 0 ends
    // above it and row 3 starts at 60, below it.
    RECT paint{0, 25, 300, 45};
    container->pSetFirstObjectInViewPort(nullptr);
    container->nSetVscrollPos(1);  // keeps the viewport list as set
    container->nSetVscrollPos(0);
    container->pSetFirstObjectInViewPort(rows[1]);
    container->RenderChildren(0, memory, &paint, 0);
    // Rows 1 and 2 meet the rectangle; row 3 is examined and ends the walk.
    EXPECT_TRUE(rows[0]->modes.empty());
    EXPECT_EQ(rows[1]->modes, (std::vector<int>{0}));
    EXPECT_EQ(rows[2]->modes, (std::vector<int>{0}));
    EXPECT_TRUE(rows[3]->modes.empty());
    EXPECT_TRUE(rows[4]->modes.empty());

    // Without a rectangle the scrolled client rectangle of the paint window is used.
    HWND window = NewWindow();
    container->hwndSetObject(window);
    for (Counting* row : rows)
        row->modes.clear();
    container->nSetVscrollPos(60);
    // A scroll of 60 brings row 3 to the top of the window. Row 2 ends exactly at 60, so it shares
    // no pixel with the visible part.
    container->pSetFirstObjectInViewPort(rows[3]);
    container->RenderChildren(0, memory, nullptr, 0);
    EXPECT_TRUE(rows[2]->modes.empty());
    EXPECT_FALSE(rows[3]->modes.empty());
    EXPECT_FALSE(rows[5]->modes.empty());

    // A child with a window of its own, or hidden, is never drawn by the container.
    for (Counting* row : rows)
        row->modes.clear();
    // The icon view does not start from the first viewport object, which is still row 3: row 1 is
    // drawn again here.
    container->nSetViewType(QK_VIEW_ICONS);
    container->nSetVscrollPos(0);
    rows[0]->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    container->RenderChildren(0, memory, nullptr, 0);
    EXPECT_TRUE(rows[0]->modes.empty());
    EXPECT_EQ(rows[1]->modes, (std::vector<int>{0}));
    // The container gives up the handle before the window is destroyed, so it is not left holding
    // a dead window when TearDown deletes it.
    container->hwndSetObject(nullptr);
    DestroyWindow(window);
}

TEST_F(Background, ImageOrTitleAloneAsTheRectangleMeetsThem)
{
    container->nSetViewType(QK_VIEW_ICONS);
    auto* child = new Counting(QK_CLASSID_UNKNOWN_NAME, container, nullptr, manager);
    RECT image{10, 10, 50, 50};
    RECT title{0, 53, 60, 70};
    child->rcSetImageArea(&image);
    child->rcSetTitleArea(&title);
    RECT top{0, 0, 100, 30};
    RECT bottom{0, 60, 100, 80};
    RECT both{0, 0, 100, 100};
    container->RenderChildren(1, memory, &top, 0);
    container->RenderChildren(1, memory, &bottom, 0);
    container->RenderChildren(1, memory, &both, 0);
    // The image spans y = 10 to 50 and the title 53 to 70. The rectangle from 0 to 30 meets only
    // the image and adds 0x2, the one from 60 to 80 meets only the title and adds 0x4, and the one
    // that meets both passes the mode on unchanged.
    EXPECT_EQ(child->modes, (std::vector<int>{1 | 0x2, 1 | 0x4, 1}));
}

}  // namespace
