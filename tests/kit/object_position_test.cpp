// Where objects stand in their containers: free cells, image and title areas per view,
// and the docking of rectangles along edges.
#include <cstring>
#include <string>

#include "SessionFixture.h"

namespace {

class ObjectPosition : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        resources->LoadResources();
        parent = NewContainer();
        RECT area{0, 0, 400, 300};
        parent->rcSetImageArea(&area);
        parent->nSetFont(parent->GetRecommendedFontForContainer());
        lh = fonts->nGetRowHeight(parent->nGetFont());
        aw = fonts->nGetCharWidth(parent->nGetFont());
    }
    void TearDown() override
    {
        delete parent;
        KitSessionTest::TearDown();
    }
    void View(int view, int icons, int text)
    {
        parent->nSetViewType(view);
        parent->nSetShowIcons(icons);
        parent->nSetShowText(text);
    }
    int Measure(const char* text, int font)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, fonts->hGetFont(font));
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }
    QuelmContainer* parent = nullptr;
    int lh = 0;
    int aw = 0;
};

TEST_F(ObjectPosition, NewObjectsOfAnIconViewTakeTheFirstFreeCell)
{
    View(2, 2, 1);
    parent->nSetCellWidth(75);
    parent->nSetCellHeight(60);
    struct Case {
        const char* what;
        bool placed;
        bool container;
        RECT occupant;
        POINT expected;
    } cases[] = {
        {"placed child in the first cell", true, false, {5, 5, 45, 45}, {80, 5}},
        {"child that is not placed", false, false, {5, 5, 45, 45}, {5, 5}},
        {"container in the first cell", true, true, {5, 5, 45, 45}, {5, 5}},
        {"edge touching the second cell", true, false, {5, 5, 80, 45}, {155, 5}},
        {"first row full", true, false, {5, 5, 400, 45}, {5, 65}},
    };
    for (const Case& c : cases) {
        QuelmObject* occupant = c.container ? NewContainer(parent) : NewChild(parent, "x");
        RECT area = c.occupant;
        occupant->rcSetImageArea(&area);
        if (c.placed)
            occupant->SetStyleFlagOn(QUELM_STYLE_PLACED);
        QuelmObject* fresh = NewChild(parent, "New");
        fresh->Position(-1, -1);
        EXPECT_EQ(fresh->rcGetImageArea()->left, c.expected.x) << c.what;
        EXPECT_EQ(fresh->rcGetImageArea()->top, c.expected.y) << c.what;
        delete fresh;
        delete occupant;
    }
    // No room for one cell: all rows are tried and (5, 5) is taken.
    RECT narrow{0, 0, 60, 300};
    parent->rcSetImageArea(&narrow);
    QuelmObject* fresh = NewChild(parent, "New");
    fresh->Position(-1, 7);
    EXPECT_EQ(fresh->rcGetImageArea()->left, 5);
    EXPECT_EQ(fresh->rcGetImageArea()->top, 5);
}

TEST_F(ObjectPosition, ImageAndTitleAreasPerView)
{
    const int cw = 400;
    struct Case {
        int view, icons, text;
        RECT image;  // -2 in a coordinate: not checked
        RECT title;
    } cases[] = {
        // Icons with their titles below, fitted by DrawText (checked separately).
        {QK_VIEW_ICONS, 2, 1, {10, 20, 50, 60}, {10, 63, -2, -2}},
        {QK_VIEW_ICONS, 3, 0, {10, 20, 50, 60}, {0, 0, 0, 0}},
        // The details row: the image is 7 average characters wide and a cell high;
        // the title starts one small icon to the right of x.
        {QK_VIEW_LIST, 1, 2, {10, 20, 10 + 7 * aw, 20 + 18}, {30, 20, cw - 4, 20 + 18}},
        // Text view: the icon goes to the right edge.
        {QK_VIEW_TEXT, 1, 1, {cw - 24, 21, cw - 4, 41}, {10, 20, cw - 4, 38}},
        // Tree rows are one cell high, their titles as wide as their text.
        {QK_VIEW_TREE, 1, 1, {10, 20, 30, 38}, {33, 20, -2, 38}},
        // Large icons beside their titles: one line centred on the icon...
        {QK_VIEW_PALETTE, 2, 1, {10, 20, 50, 60}, {53, 40 - lh / 2, -2, 40 - lh / 2 + lh}},
        // ...and in the notebook, where the title is then fitted to its text.
        {QK_VIEW_NOTEBOOK_PAGE, 2, 1, {10, 20, 50, 60}, {53, 40 - lh / 2, -2, -2}},
        // Palettes and tabs without icons.
        {QK_VIEW_PALETTE, 0, 1, {10, 20, 10 + 95, 20 + lh + 10}, {10, 20, 10 + 125, 38}},
        {QK_VIEW_TABS, 0, 1, {10, 20, 10 + 95, 20 + lh + 10}, {14, 26, 10 + 93, 20 + lh + 9}},
        // Text cells.
        {QK_VIEW_TEXT_2, 0, 1, {10, 20, -2, 38}, {10, 20, 10 + 77, 38}},
    };
    parent->nSetRightMargin(4);
    parent->nSetCellWidth(77);
    parent->nSetCellHeight(18);
    parent->nSetGridWidth(2);
    QuelmObject* object = NewChild(parent, "Report");
    NewChild(parent, "Other");
    for (const Case& c : cases) {
        View(c.view, c.icons, c.text);
        object->Position(10, 20);
        const RECT* image = object->rcGetImageArea();
        const RECT* title = object->rcGetTitleArea();
        const std::string at = std::to_string(c.view) + "/" + std::to_string(c.icons) + "/" + std::to_string(c.text);
        auto check = [&](LONG expected, LONG got, const char* field) {
            if (expected != -2) {
                EXPECT_EQ(got, expected) << at << " " << field;
            }
        };
        check(c.image.left, image->left, "image left");
        check(c.image.top, image->top, "image top");
        check(c.image.right, image->right, "image right");
        check(c.image.bottom, image->bottom, "image bottom");
        check(c.title.left, title->left, "title left");
        check(c.title.top, title->top, "title top");
        check(c.title.right, title->right, "title right");
        check(c.title.bottom, title->bottom, "title bottom");
    }
    // The tree title is as wide as its text plus 2; list titles plus 1.
    View(14, 1, 1);
    object->Position(10, 20);
    EXPECT_EQ(object->rcGetTitleArea()->right, 33 + Measure("Report", parent->nGetFont()) + 2);
    View(3, 1, 1);
    object->Position(10, 20);
    EXPECT_EQ(object->rcGetTitleArea()->right, 33 + Measure("Report", parent->nGetFont()) + 1);
    // Under an icon the title is fitted to its wrapped text.
    View(2, 2, 1);
    object->Position(10, 20);
    EXPECT_EQ(object->rcGetTitleArea()->right - object->rcGetTitleArea()->left, Measure("Report", parent->nGetFont()));
    const int lines = object->rcGetTitleArea()->bottom - object->rcGetTitleArea()->top;
    EXPECT_GT(lines, 0);
    EXPECT_LE(lines, lh);  // one line
}

TEST_F(ObjectPosition, NotebookTitlesShareTheWidthByTheGrid)
{
    View(4, 2, 1);
    parent->nSetCellHeight(43);
    QuelmObject* only = NewChild(parent, "Only");
    only->Position(10, 20);
    // One child: the title reaches at most to the tab width, fitted to its text.
    EXPECT_EQ(only->rcGetTitleArea()->right, 53 + Measure("Only", parent->nGetFont()));
    EXPECT_LE(only->rcGetTitleArea()->right, 95);
    QuelmObject* second = NewChild(parent, "A long title that wraps");
    parent->nSetGridWidth(4);
    second->Position(10, 20);
    const RECT* title = second->rcGetTitleArea();
    EXPECT_LE(title->right, 10 + 400 / 4 - 2);
    EXPECT_GT(title->bottom - title->top, lh);  // wrapped onto more lines
    // Before the first arrangement the grid may be 0 columns: one column then.
    parent->nSetGridWidth(0);
    second->Position(10, 20);
    EXPECT_LE(second->rcGetTitleArea()->right, 10 + 400 - 2);
}

TEST_F(ObjectPosition, PaletteItemsDockedAtASideStandOnTheirVerticalLabels)
{
    View(16, 0, 1);
    parent->nSetPositionMethod(QK_POSITION_DOCK_LEFT);
    QuelmObject* item = NewChild(parent, "Colours");
    item->Position(3, 4);
    fonts->MakeQuelmFont(nullptr, 22, 0, 0, 0, 0, 0);
    const RECT* image = item->rcGetImageArea();
    EXPECT_EQ(image->left, 3);
    EXPECT_EQ(image->top, 4);
    EXPECT_EQ(image->right, 3 + lh + 10);
    EXPECT_EQ(image->bottom, 4 + Measure("Colours", 22) + 20);
}

TEST_F(ObjectPosition, DefaultRowsOfListsAndTreesGoBelowTheLast)
{
    View(14, 1, 1);
    parent->nSetLeftMargin(6);
    parent->nSetTopMargin(5);
    RECT row{};
    int columns = 0;
    int rows = 0;
    parent->GetRecommendedCellArea(&row, columns, rows, parent->nGetPositionMethod(), 14, 1, 1);
    const int h = row.bottom;
    NewChild(parent, "a");
    NewChild(parent, "b");
    QuelmObject* item = NewChild(parent, "c");
    item->nSetTreeLevel(2);
    item->Position(-1, -1);
    EXPECT_EQ(item->rcGetImageArea()->left, 6 + 2 * (h / 2 + 5));
    EXPECT_EQ(item->rcGetImageArea()->top, 5 + 2 * h);
    View(3, 1, 1);
    item->Position(-1, -1);
    EXPECT_EQ(item->rcGetImageArea()->left, 6);
    // Children of row-layout containers have no stored areas.
    parent->SetStyleFlagOn(QUELM_STYLE_ROWS);
    item->Position(10, 10);
    parent->SetStyleFlagOff(QUELM_STYLE_ROWS);
    EXPECT_TRUE(IsRectEmpty(item->rcGetImageArea()));
    EXPECT_TRUE(IsRectEmpty(item->rcGetTitleArea()));
}

TEST_F(ObjectPosition, OwnWindowsMoveWithTheirImage)
{
    View(2, 2, 1);
    HWND host = NewWindow();
    QuelmObject* button = NewChild(parent, "Push");
    HWND own = CreateWindowExA(0, "KitContTestWindow", "", WS_CHILD, 0, 0, 5, 5, host, nullptr, nullptr, nullptr);
    button->hwndSetObject(own);
    button->Position(12, 14);
    RECT r{};
    GetWindowRect(own, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(host, &corner);
    EXPECT_EQ(corner.x, 12);
    EXPECT_EQ(corner.y, 14);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 32);
    button->hwndSetObject(nullptr);
    DestroyWindow(host);
    // A window that is gone is not moved, and does not stop the object placing itself.
    button->hwndSetObject(own);
    button->Position(40, 40);
    EXPECT_EQ(button->rcGetImageArea()->left, 40);
    button->hwndSetObject(nullptr);
}

TEST_F(ObjectPosition, DockingByPositionMethod)
{
    struct Case {
        int method;
        char axis;
        int docked;
        RECT a;
        RECT b;
    } cases[] = {
        {QK_POSITION_DOCK_LEFT, 0, 1, {0, 0, 30, 300}, {30, 0, 401, 300}},
        {QK_POSITION_SIZE_LEFT, 0, 1, {0, 0, 30, 300}, {30, 0, 401, 300}},
        {QK_POSITION_DOCK_RIGHT, 0, 1, {371, 0, 401, 300}, {0, 0, 371, 300}},
        {QK_POSITION_DOCK_RIGHT, 1, 1, {371, 50, 401, 70}, {0, 0, 371, 300}},
        {QK_POSITION_DOCK_TOP, 0, 1, {0, 0, 401, 20}, {0, 20, 401, 300}},
        {QK_POSITION_SIZE_TOP, 2, 1, {100, 0, 130, 20}, {0, 20, 401, 300}},
        {QK_POSITION_DOCK_BOTTOM, 0, 1, {0, 280, 401, 300}, {0, 0, 401, 280}},
        {QK_POSITION_SIZE_BOTTOM, 0, 1, {0, 280, 401, 300}, {0, 0, 401, 280}},
        {QK_POSITION_CHILD, 0, 0, {100, 50, 130, 70}, {0, 0, 401, 300}},
        {QK_POSITION_DOCKING_WINDOW, 0, 0, {100, 50, 130, 70}, {0, 0, 401, 300}},
    };
    QuelmObject* object = NewChild(parent);
    for (const Case& c : cases) {
        object->nSetPositionMethod(c.method);
        RECT a{100, 50, 130, 70};
        RECT b{0, 0, 401, 300};
        EXPECT_EQ(object->AdjustAlignedAndFloatingRects(&a, &b, c.axis), c.docked) << c.method;
        EXPECT_TRUE(EqualRect(&a, &c.a)) << c.method << "/" << int(c.axis) << " A " << a.left << "," << a.top << ","
                                         << a.right << "," << a.bottom;
        EXPECT_TRUE(EqualRect(&b, &c.b)) << c.method << "/" << int(c.axis) << " B " << b.left << "," << b.top << ","
                                         << b.right << "," << b.bottom;
    }
    POINT start{};
    RECT area{7, 9, 20, 20};
    object->rcSetImageArea(&area);
    object->GetStartingPosition(&start);
    EXPECT_EQ(start.x, 7);
    EXPECT_EQ(start.y, 9);
}

}  // namespace
