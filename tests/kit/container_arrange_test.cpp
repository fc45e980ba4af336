// Containers laying out their children per view type, docking child containers and
// setting their scroll bars.
#include "arrange_fixture.h"

namespace {

class ContainerArrange : public ArrangedWindow {};

// The layout's children arranged in each view type, painted and compared pixel for pixel.
TEST_F(ContainerArrange, EachViewTypeArrangedAsAPicture)
{
    ASSERT_TRUE(Load("arrange")) << "data/layouts/arrange.flr is built from tests/data/layouts/arrange.flt";
    struct View {
        const char* name;
        int view;
        int icons;
        int text;
        int method;
        int snap;
    } views[] = {
        {"large_icons", QK_VIEW_ICONS, 2, 1, QK_POSITION_CHILD, 0},
        {"small_icons", QK_VIEW_ICONS, 1, 1, QK_POSITION_CHILD, 0},
        {"list", QK_VIEW_LIST, 1, 1, QK_POSITION_CHILD, 0},
        {"tree", QK_VIEW_TREE, 1, 1, QK_POSITION_CHILD, 0},
        {"notebook", QK_VIEW_NOTEBOOK_PAGE, 2, 1, QK_POSITION_CHILD, 0},
        {"auto_arrange", QK_VIEW_AUTO_ARRANGE, 2, 1, QK_POSITION_CHILD, 0},
        {"text", QK_VIEW_TEXT, 1, 1, QK_POSITION_CHILD, 0},
        {"tabs", QK_VIEW_TABS, 0, 1, QK_POSITION_CHILD, 0},
        {"tabs_docked_left", QK_VIEW_TABS, 0, 1, QK_POSITION_DOCK_LEFT, 0},
        {"free_snapped", QK_VIEW_FREE, 2, 1, QK_POSITION_CHILD, 10},
        {"palette", QK_VIEW_PALETTE, 1, 1, QK_POSITION_CHILD, 0},
        {"text_cells", QK_VIEW_TEXT_2, 0, 1, QK_POSITION_CHILD, 0},
        {"column", QK_VIEW_STACKED_LIST, 1, 1, QK_POSITION_CHILD, 0},
        {"tree_column", QK_VIEW_STACKED_TREE, 1, 1, QK_POSITION_CHILD, 0},
    };
    // Tree levels for the indented views; a free view keeps the places the layout gave.
    Child(2)->nSetTreeLevel(1);
    Child(4)->nSetTreeLevel(1);
    Child(5)->nSetTreeLevel(2);
    // Every view starts from the places the layout gave.
    std::vector<std::pair<RECT, RECT>> places;
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling())
        places.emplace_back(*c->rcGetImageArea(), *c->rcGetTitleArea());
    SetFocus(window);
    // Each view starts from the layout's font: the turned fonts of tabs docked at a side stay
    // with those tabs.
    const int layoutFont = container->nGetFont();
    for (const View& v : views) {
        container->nSetViewType(v.view);
        container->nSetShowIcons(v.icons);
        container->nSetShowText(v.text);
        container->nSetPositionMethod(v.method);
        container->nSetSnapGrid(v.snap);
        container->nSetFont(layoutFont);
        container->nSetFont(container->GetRecommendedFontForContainer());
        for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling())
            c->AssignImage();
        size_t i = 0;
        for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling(), ++i) {
            c->rcSetImageArea(&places[i].first);
            c->rcSetTitleArea(&places[i].second);
        }
        // Views 22 and 23 keep each image's size: give them one.
        if (v.view == 22 || v.view == 23) {
            for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
                RECT r{0, 0, 20, 20};
                c->rcSetImageArea(&r);
            }
        }
        container->nSetVscrollPos(0);
        container->nSetHscrollPos(0);
        // The free view keeps its children's places, snapped; the others are forced into cells.
        container->ArrangeChildren(v.view == 12 ? 0 : 1, 0, 0, 0);
        Repaint();
        ExpectPicture(std::string("kit_arrange_") + v.name);
    }
}

TEST_F(ContainerArrange, GridCellsSkipHiddenChildrenAndChildContainers)
{
    ASSERT_TRUE(Load("arrange"));
    container->nSetViewType(QK_VIEW_AUTO_ARRANGE);
    container->nSetLeftMargin(5);
    container->nSetTopMargin(5);
    QuelmContainer* inner = NewContainer(container);
    RECT innerArea{300, 150, 700, 500};
    inner->rcSetImageArea(&innerArea);
    inner->nSetPositionMethod(QK_POSITION_CHILD);
    container->ArrangeChildren(1, 3, 100, 50);
    struct Place {
        UINT id;
        LONG x, y;
    } places[] = {{1, 5, 5}, {2, 105, 5}, {4, 205, 5}, {5, 5, 55}, {6, 105, 55}};
    for (const Place& p : places) {
        EXPECT_EQ(Child(p.id)->rcGetImageArea()->left, p.x) << p.id;
        EXPECT_EQ(Child(p.id)->rcGetImageArea()->top, p.y) << p.id;
    }
    EXPECT_EQ(container->nGetGridWidth(), 3);
    EXPECT_EQ(container->nGetCellWidth(), 100);
    EXPECT_EQ(container->nGetCellHeight(), 50);
    // The child container keeps its place, and its area counts toward the extents.
    EXPECT_EQ(inner->rcGetImageArea()->left, 300);
    EXPECT_EQ(container->xGetRightMostObject(), 700 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(container->yGetBottomMostObject(), 500 + GetSystemMetrics(SM_CYHSCROLL));
    // Docked elsewhere, it counts for nothing.
    inner->nSetPositionMethod(QK_POSITION_DOCK_TOP);
    container->ArrangeChildren(1, 3, 100, 50);
    EXPECT_LT(container->xGetRightMostObject(), 700);
    EXPECT_EQ(container->nGetHscrollMax(), 0);
}

TEST_F(ContainerArrange, FreeViewsKeepTheirPlacesSnappedUnlessACellIsAskedFor)
{
    ASSERT_TRUE(Load("arrange"));
    container->nSetViewType(QK_VIEW_FREE);
    container->nSetSnapGrid(10);
    Child(6)->SetRequestFlagOn(QUELM_REQUEST_GRIDPLACE);
    container->ArrangeChildren(0, 2, 100, 60);
    EXPECT_EQ(Child(4)->rcGetImageArea()->left, 20);
    EXPECT_EQ(Child(4)->rcGetImageArea()->top, 40);
    EXPECT_EQ(Child(5)->rcGetImageArea()->left, 0);  // -7 truncates toward zero
    EXPECT_EQ(Child(5)->rcGetImageArea()->top, 10);
    // The fifth cell child asked for its cell (column 0 of row 2), then forgets it.
    EXPECT_EQ(Child(6)->rcGetImageArea()->left, 0);
    EXPECT_EQ(Child(6)->rcGetImageArea()->top, 120);
    EXPECT_FALSE(Child(6)->nGetRequest() & QUELM_REQUEST_GRIDPLACE);

    // The icon view without force moves nothing; only the extents follow the children.
    container->nSetViewType(QK_VIEW_ICONS);
    container->nSetSnapGrid(0);
    RECT far{500, 600, 540, 640};
    Child(6)->rcSetImageArea(&far);
    container->ArrangeChildren(0, 0, 0, 0);
    EXPECT_EQ(Child(6)->rcGetImageArea()->left, 500);
    EXPECT_GE(container->yGetBottomMostObject(), 640 + GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(ContainerArrange, TreesIndentByLevelAndRowLayoutsPlaceNothing)
{
    ASSERT_TRUE(Load("arrange"));
    container->nSetViewType(QK_VIEW_TREE);
    container->nSetShowIcons(1);
    container->nSetLeftMargin(0);
    Child(5)->nSetTreeLevel(2);
    container->ArrangeChildren(1, 1, 200, 20);
    EXPECT_EQ(Child(5)->rcGetImageArea()->left, 30);
    EXPECT_EQ(Child(1)->rcGetImageArea()->left, 0);
    // Without force the list views keep their places and extents.
    const int bottom = container->yGetBottomMostObject();
    RECT moved{100, 100, 120, 120};
    Child(1)->rcSetImageArea(&moved);
    container->ArrangeChildren(0, 1, 200, 20);
    EXPECT_EQ(Child(1)->rcGetImageArea()->left, 100);
    EXPECT_EQ(container->yGetBottomMostObject(), bottom);
    // Rows: force is ignored, nothing is placed.
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    container->ArrangeChildren(1, 1, 200, 20);
    container->SetStyleFlagOff(QUELM_STYLE_ROWS);
    EXPECT_EQ(Child(1)->rcGetImageArea()->left, 100);
}

TEST_F(ContainerArrange, ListViewsKeepTheFirstChildInTheViewport)
{
    ASSERT_TRUE(Load("arrange"));
    container->nSetViewType(QK_VIEW_LIST);
    container->nSetShowIcons(1);
    container->nSetTopMargin(0);
    container->ArrangeChildren(1, 1, 300, 100);  // rows at 0, 100, (hidden), 200, 300, 400
    container->nSetVscrollPos(250);  // the viewport starts in the row of child 4
    container->pSetFirstObjectInViewPort(Child(6));
    container->ArrangeChildren(1, 1, 300, 100);
    ASSERT_EQ(container->nGetVscrollPos(), 250);
    EXPECT_EQ(container->pGetFirstObjectInViewPort(), Child(4));
    // Scrolled back up by pixels, without an arrangement: the rows above are found again.
    container->nSetVscrollPos(120);
    EXPECT_EQ(container->pGetFirstObjectInViewPort(), Child(2));
    container->nSetVscrollPos(0);
    EXPECT_EQ(container->pGetFirstObjectInViewPort(), Child(1));
}

TEST_F(ContainerArrange, ScrollRangesInPixelsAndInRows)
{
    ASSERT_TRUE(Load("arrange"));
    const int width = container->nGetClientWidth();
    const int height = container->nGetClientHeight();
    ASSERT_GT(height, 100);

    // Pixels: the extents less the client size, positions cut to the new maximum.
    container->nSetViewType(QK_VIEW_LIST);
    container->ySetBottomMostObject(height - 50);
    container->xSetRightMostObject(width + 70);
    container->nSetVscrollPos(30);
    container->nSetHscrollPos(90);
    container->SetObjectWindowScrollBars();
    EXPECT_EQ(container->nGetVscrollMax(), 0);
    EXPECT_EQ(container->nGetVscrollPos(), 0);
    EXPECT_EQ(container->nGetHscrollMax(), 70);
    EXPECT_EQ(container->nGetHscrollPos(), 70);
    int low = -1;
    int high = -1;
    GetScrollRange(window, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 70);
    GetScrollRange(window, SB_VERT, &low, &high);
    EXPECT_EQ(high, 0);

    // Rows: the child count less the rows that fit.
    QuelmContainer* rows = NewContainer(container);
    RECT area{0, 0, 300, 200};
    rows->rcSetImageArea(&area);
    rows->SetStyleFlagOn(QUELM_STYLE_ROWS);
    rows->nSetViewType(QK_VIEW_LIST);
    for (int i = 0; i < 50; ++i)
        NewChild(rows, "row");
    rows->nSetCellHeight(20);
    rows->ArrangeChildren(0, 1, 300, 20);
    EXPECT_EQ(rows->nGetVscrollMax(), 40);
    // A row position beyond the end comes back to it, the viewport with it.
    rows->SetStyleFlagOff(QUELM_STYLE_ROWS);
    rows->nSetVscrollPos(45);
    rows->SetStyleFlagOn(QUELM_STYLE_ROWS);
    rows->SetObjectWindowScrollBars();
    EXPECT_EQ(rows->nGetVscrollPos(), 40);
    EXPECT_EQ(rows->pGetFirstObjectInViewPort(), [&] {
        QuelmObject* c = rows->pGetFirstChild();
        for (int i = 0; i < 40; ++i)
            c = c->pGetNextSibling();
        return c;
    }());
    // A cell height of 0 divides nothing: every child is a row to scroll to.
    rows->ArrangeChildren(0, 1, 300, 0);
    EXPECT_EQ(rows->nGetVscrollMax(), 50);

    // Window type 1 and the bar-less views have no ranges at all.
    for (int view : {9, 11, 13, 18, 19, 25}) {
        container->nSetViewType(view);
        container->xSetRightMostObject(5000);
        container->SetObjectWindowScrollBars();
        EXPECT_EQ(container->nGetHscrollMax(), 0) << view;
    }
}

TEST_F(ContainerArrange, DetailsScrollTheirHeaderBarSideways)
{
    ASSERT_TRUE(Load("arrange"));
    QuelmContainer* header = NewContainer(host);
    header->nSetViewType(QK_VIEW_HEADER_BAR);
    container->pSetConnectedContainer(header);
    container->nSetShowText(2);
    container->nSetViewType(QK_VIEW_LIST);
    container->xSetRightMostObject(container->nGetClientWidth() + 40);
    container->nSetHscrollPos(25);
    container->SetObjectWindowScrollBars();
    EXPECT_EQ(header->nGetHscrollPos(), 25);
    EXPECT_EQ(header->nGetHscrollMax(), 40);
    container->pSetConnectedContainer(nullptr);
    delete header;
}

TEST_F(ContainerArrange, EqualColumnsAndHeaderColumns)
{
    QuelmContainer* columns = NewContainer(container);
    RECT area{0, 0, 300, 30};
    columns->rcSetImageArea(&area);
    columns->nSetViewType(QK_VIEW_EQUAL_COLUMNS);
    columns->nSetShowIcons(4);  // the children's own faces: Position keeps their areas
    for (int i = 0; i < 3; ++i)
        NewChild(columns, "c");
    columns->ArrangeChildren(0, 0, 0, 0);
    LONG x = 0;
    for (QuelmObject* c = columns->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        EXPECT_EQ(c->rcGetImageArea()->left, x);
        EXPECT_EQ(c->rcGetImageArea()->right, x + 101);
        EXPECT_EQ(c->rcGetDesiredImageArea()->right - c->rcGetDesiredImageArea()->left, 101);
        x += 100;
    }

    // Header columns side by side, dividers removed, the last one stretched to the end.
    QuelmContainer* header = NewContainer(container);
    RECT bar{0, 0, 400, 20};
    header->rcSetImageArea(&bar);
    header->nSetViewType(QK_VIEW_HEADER_BAR);
    header->nSetShowIcons(3);
    header->pSetConnectedContainer(columns);
    QuelmObject* name = NewChild(header, "Name");
    QuelmObject* divider = factory->NewObject(QK_CLASSID_DIVIDER, "", header, nullptr);
    QuelmObject* size = NewChild(header, "Size");
    ASSERT_NE(divider, nullptr);
    header->ArrangeChildren(0, 0, 0, 0);
    EXPECT_EQ(header->nGetTotalObjects(), 2);
    EXPECT_EQ(name->rcGetImageArea()->left, 0);
    EXPECT_EQ(size->rcGetImageArea()->left, name->rcGetImageArea()->right);
    EXPECT_EQ(size->rcGetDesiredImageArea()->right, 400 - header->nGetRightMargin());
    header->pSetConnectedContainer(nullptr);
}

TEST_F(ContainerArrange, DockingFrameDocksEdgesAndFillsTheRest)
{
    QuelmContainer* frame = NewContainer(host);
    frame->nSetWindowType(QK_WINDOW_CHILD);
    RECT area{0, 0, 400, 300};
    frame->rcSetImageArea(&area);
    frame->nSetViewType(QK_VIEW_DOCKING_FRAME);
    QuelmContainer* bar = NewContainer(frame);
    bar->nSetPositionMethod(QK_POSITION_DOCK_TOP);
    RECT barArea{0, 0, 50, 30};
    bar->rcSetImageArea(&barArea);
    QuelmContainer* side = NewContainer(frame);
    side->nSetPositionMethod(QK_POSITION_DOCK_RIGHT);
    RECT sideArea{0, 0, 60, 10};
    side->rcSetImageArea(&sideArea);
    QuelmContainer* hidden = NewContainer(frame);
    hidden->nSetPositionMethod(QK_POSITION_DOCK_LEFT);
    hidden->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    QuelmContainer* client = NewContainer(frame);
    client->nSetPositionMethod(QK_POSITION_CHILD);
    frame->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    const int w = frame->nGetClientWidth();
    const int h = frame->nGetClientHeight();
    frame->nSetLeftMargin(0);
    frame->nSetTopMargin(0);
    frame->nSetRightMargin(0);
    frame->nSetBottomMargin(0);
    frame->AlignChildContainers();
    RECT expectBar{0, 0, w + 1, 30};
    EXPECT_TRUE(EqualRect(bar->rcGetImageArea(), &expectBar));
    RECT expectSide{w + 1 - 60, 30, w + 1, h};
    EXPECT_TRUE(EqualRect(side->rcGetImageArea(), &expectSide));
    RECT expectClient{0, 30, w + 1 - 60, h};
    EXPECT_TRUE(EqualRect(client->rcGetImageArea(), &expectClient));
    EXPECT_TRUE(IsRectEmpty(hidden->rcGetImageArea()));
    // A client with a window gets one a pixel narrower than its area.
    client->nSetWindowType(QK_WINDOW_CHILD);
    client->CreateObjectWindow(frame->hwndGetObject(), WS_VISIBLE, nullptr);
    frame->AlignChildContainers();
    RECT r{};
    GetWindowRect(client->hwndGetObject(), &r);
    EXPECT_EQ(r.right - r.left, w + 1 - 60 - 1);
    delete frame;
}

// Containers whose scroll bars arrange another container: the guard stops it.
class GuardedContainer : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    void SetObjectWindowScrollBars() override
    {
        if (other)
            other->ArrangeChildren(1, 1, 10, 10);
        QuelmContainer::SetObjectWindowScrollBars();
    }
    QuelmContainer* other = nullptr;
};

TEST_F(ContainerArrange, OneArrangeGuardForTheWholeProcess)
{
    QuelmContainer* other = NewContainer(container);
    other->nSetViewType(QK_VIEW_AUTO_ARRANGE);
    QuelmObject* child = NewChild(other, "x");
    GuardedContainer* guarded = new GuardedContainer(QK_CLASSID_CONTAINER, container, nullptr, manager);
    guarded->other = other;
    guarded->ArrangeChildren(0, 0, 0, 0);
    EXPECT_EQ(other->nGetCellWidth(), 0);  // never arranged
    EXPECT_TRUE(IsRectEmpty(child->rcGetImageArea()));
    other->ArrangeChildren(1, 1, 10, 10);  // the guard is clear again
    EXPECT_EQ(other->nGetCellWidth(), 10);
    delete guarded;
}

TEST_F(ContainerArrange, ShowingTheHeaderBarArrangesTheParentAgain)
{
    ASSERT_TRUE(Load("arrange"));
    QuelmContainer* details = NewContainer(container);
    QuelmContainer* header = NewContainer(container);
    header->nSetViewType(QK_VIEW_HEADER_BAR);
    header->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    details->pSetConnectedContainer(header);
    details->nSetShowText(2);
    container->nSetViewType(QK_VIEW_AUTO_ARRANGE);
    container->nSetCellWidth(0);
    details->InitHeaderBar();
    EXPECT_FALSE(header->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    EXPECT_GT(container->nGetCellWidth(), 0);  // the parent was arranged
    details->pSetConnectedContainer(nullptr);
}

}  // namespace

namespace {

// A docking frame with tab strips along its top and left, a palette along its bottom
// and a folder view filling the rest, each a child container in a window of its own.
TEST_F(ContainerArrange, DockingFrameAsAPicture)
{
    container->nSetWindowType(QK_WINDOW_CHILD);
    RECT area{4, 4, 404, 224};
    container->rcSetImageArea(&area);
    container->nSetViewType(QK_VIEW_DOCKING_FRAME);
    container->nSetShowIcons(0);
    container->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    window = container->hwndGetObject();
    ASSERT_NE(window, nullptr);
    auto part = [&](int view, int icons, int method, RECT size, std::initializer_list<const char*> titles) {
        QuelmContainer* c = NewContainer(container);
        c->nSetWindowType(QK_WINDOW_CHILD);
        c->nSetViewType(view);
        c->nSetShowIcons(icons);
        c->nSetShowText(1);
        c->nSetPositionMethod(method);
        c->rcSetImageArea(&size);
        c->nSetFont(c->GetRecommendedFontForContainer());
        for (const char* t : titles)
            NewChild(c, t);
        c->CreateObjectWindow(window, WS_VISIBLE, nullptr);
        return c;
    };
    QuelmContainer* tabs = part(11, 0, 6, {0, 0, 10, 30}, {"General", "Views", "Links"});
    QuelmContainer* side = part(11, 0, 4, {0, 0, 30, 10}, {"One", "Two"});
    QuelmContainer* palette = part(16, 1, 7, {0, 0, 10, 26}, {"Red", "Green"});
    QuelmContainer* client = part(5, 2, 2, {0, 0, 10, 10}, {"Folder", "Report.txt", "Notes"});
    container->nSetLeftMargin(0);
    container->nSetTopMargin(0);
    container->nSetRightMargin(0);
    container->nSetBottomMargin(0);
    container->ArrangeChildren(0, 0, 0, 0);
    const int h = container->nGetClientHeight();
    const int w = container->nGetClientWidth();
    // The client's window is a pixel narrower than the rest, and its area follows its window.
    RECT expected[] = {{0, 0, w + 1, 30}, {0, 30, 30, h}, {30, h - 26, w + 1, h}, {30, 30, w, h - 26}};
    QuelmContainer* parts[] = {tabs, side, palette, client};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(EqualRect(parts[i]->rcGetImageArea(), &expected[i])) << i;
    for (QuelmContainer* c : parts) {
        for (QuelmObject* o = c->pGetFirstChild(); o; o = o->pGetNextSibling())
            o->AssignImage();
        c->ArrangeChildren(1, 0, 0, 0);
    }
    Repaint();
    for (QuelmContainer* c : parts) {
        c->Paint(QK_PAINT_FULL, nullptr, nullptr);
        UpdateWindow(c->hwndGetObject());
    }
    ExpectPicture("kit_arrange_docking_frame");
}

}  // namespace
