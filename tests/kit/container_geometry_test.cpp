/*
 * Checks how objects convert points and rectangles between their own, client and screen
 * coordinates, and where a row layout puts its children. The Geometry fixture builds a chain of
 * three containers in which only the outermost has a window, so each windowless level below it
 * adds its origin on the way to client coordinates. RowLayout uses one windowless container whose
 * children get their areas from their row number, the cell height and the scroll position. The
 * fixtures delete just the root container and never the children. The last test needs no container
 * at all.
 */
#include "SessionFixture.h"

namespace {

class Geometry : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        window = NewWindow();
        SetWindowPos(window, nullptr, 200, 100, 300, 250, SWP_NOZORDER);
        outer = NewContainer();
        // Only outer gets a window, so conversions from the levels below have to climb to it.
        outer->hwndSetObject(window);
        middle = NewContainer(outer);
        RECT at{100, 50, 180, 90};
        middle->rcSetImageArea(&at);
        inner = NewContainer(middle);
        // Relative to middle: objects inside inner are shifted by 100 + 10 and 50 + 20 in all.
        RECT deeper{10, 20, 40, 40};
        inner->rcSetImageArea(&deeper);
        child = NewChild(inner, "child");
        plain = NewChild(middle, "plain");
    }
    void TearDown() override
    {
        // The window belongs to the fixture, so it is detached before outer goes and destroyed
        // afterwards.
        outer->hwndSetObject(nullptr);
        delete outer;
        DestroyWindow(window);
        KitSessionTest::TearDown();
    }
    HWND window = nullptr;
    QuelmContainer* outer = nullptr;
    QuelmContainer* middle = nullptr;
    QuelmContainer* inner = nullptr;
    QuelmObject* child = nullptr;
    QuelmObject* plain = nullptr;
};

TEST_F(Geometry, WindowlessContainersShiftObjectCoordinates)
{
    POINT p{5, 5};
    plain->ObjectToClient(&p);
    EXPECT_EQ(p.x, 105);
    EXPECT_EQ(p.y, 55);
    plain->ClientToObject(&p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);

    // Two windowless levels add both origins.
    RECT r{1, 2, 3, 4};
    child->ObjectToClient(&r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 72);
    EXPECT_EQ(r.right, 113);
    EXPECT_EQ(r.bottom, 74);
    child->ClientToObject(&r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);

    // A child of the windowed container is already in client coordinates.
    POINT q{7, 8};
    middle->ObjectToClient(&q);
    // The origin of middle itself, (100, 50), is not added, since its coordinates are already
    // those of its parent.
    EXPECT_EQ(q.x, 7);
    EXPECT_EQ(q.y, 8);
}

TEST_F(Geometry, ScreenConversionsGoThroughTheWindowedAncestor)
{
    // Expected values start from the real client origin, so window borders do not matter.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    POINT p{5, 5};
    plain->ObjectToScreen(&p);
    EXPECT_EQ(p.x, origin.x + 105);
    EXPECT_EQ(p.y, origin.y + 55);
    plain->ScreenToObject(&p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(child->hwndGetPaintWindow(), window);
    EXPECT_EQ(child->hwndGetParent(), window);
}

TEST_F(Geometry, AnObjectWithoutParentOrWindowStaysPut)
{
    // No container holds this object, so the test deletes it itself.
    QuelmObject* lone = NewChild(nullptr, "lone");
    POINT p{3, 4};
    lone->ObjectToScreen(&p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(lone->hwndGetPaintWindow(), nullptr);
    EXPECT_EQ(lone->hwndGetParent(), nullptr);
    EXPECT_EQ(lone->IsObjectInViewPort(), 0);
    RECT area{10, 10, 70, 40};
    lone->rcSetImageArea(&area);
    // Without a window the client size comes from the image area: 70 - 10 and 40 - 10.
    EXPECT_EQ(lone->nGetClientWidth(), 60);
    EXPECT_EQ(lone->nGetClientHeight(), 30);
    delete lone;
}

// rcGetObjectArea returns a pointer to one rectangle that the next call on any object overwrites,
// so callers must read or copy it first. The union takes the outermost edges: left is min(10, 0) =
// 0 and bottom is max(50, 70) = 70.
TEST_F(Geometry, ObjectAreaIsOneSharedUnion)
{
    RECT image{10, 10, 50, 50};
    RECT title{0, 50, 60, 70};
    plain->rcSetImageArea(&image);
    plain->rcSetTitleArea(&title);
    RECT other{100, 100, 110, 110};
    child->rcSetImageArea(&other);
    child->rcSetTitleArea(&other);
    RECT* first = plain->rcGetObjectArea();
    EXPECT_EQ(first->left, 0);
    EXPECT_EQ(first->top, 10);
    EXPECT_EQ(first->right, 60);
    EXPECT_EQ(first->bottom, 70);
    RECT* second = child->rcGetObjectArea();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->left, 100);
}

class RowLayout : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        rows = NewContainer();
        rows->SetStyleFlagOn(QUELM_STYLE_ROWS);
        rows->nSetCellHeight(20);
        rows->nSetTopMargin(4);
        rows->nSetShowIcons(1);
        rows->nSetHscrollMax(30);
        RECT area{0, 0, 200, 100};  // a windowless container: its client size is its area
        rows->rcSetImageArea(&area);
        for (int i = 0; i < 8; ++i)
            kids[i] = NewChild(rows, "row");
    }
    void TearDown() override
    {
        delete rows;
        KitSessionTest::TearDown();
    }
    QuelmContainer* rows = nullptr;
    QuelmObject* kids[8] = {};
};

TEST_F(RowLayout, ChildAreasFollowTheirRow)
{
    RECT image = *kids[2]->rcGetImageArea();
    EXPECT_EQ(image.left, 0);
    // Third row: margin 4 + 2 * 20 = 44.
    EXPECT_EQ(image.top, 44);
    EXPECT_EQ(image.right, 20);
    EXPECT_EQ(image.bottom, 64);
    RECT title = *kids[2]->rcGetTitleArea();
    EXPECT_EQ(title.left, 20);
    EXPECT_EQ(title.top, 44);
    // The title runs to the client width plus the horizontal scroll range: 200 + 30.
    EXPECT_EQ(title.right, 230);
    EXPECT_EQ(title.bottom, 64);

    rows->nSetShowIcons(2);
    EXPECT_EQ(kids[2]->rcGetImageArea()->right, 40);
}

TEST_F(RowLayout, ScrolledRowsDropTheTopMargin)
{
    rows->SetStyleFlagOff(QUELM_STYLE_ROWS);
    rows->nSetVscrollPos(1);
    rows->SetStyleFlagOn(QUELM_STYLE_ROWS);
    // The first row shown is the second child; the fourth child is the third row.
    RECT image = *kids[3]->rcGetImageArea();
    // Two rows of 20 with no margin; with it the top would be 44.
    EXPECT_EQ(image.top, 40);
    EXPECT_EQ(image.bottom, 60);
}

TEST_F(RowLayout, RowsOutOfSightMoveAway)
{
    // 100 / 20 + 1 = 6 rows are counted as visible.
    EXPECT_EQ(rows->nGetChildViewPortIndex(kids[5]), 6);
    // Indexes count from 1, and 0 means the child is not among the visible rows.
    EXPECT_EQ(rows->nGetChildViewPortIndex(kids[6]), 0);
    RECT image = *kids[6]->rcGetImageArea();
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 32767);
    EXPECT_EQ(image.right, 0);
    EXPECT_EQ(image.bottom, 32767);
    EXPECT_EQ(kids[6]->rcGetTitleArea()->top, 32767);
    EXPECT_EQ(kids[6]->IsObjectInViewPort(), 1);  // not among the rows counts as in view
    // 20 * 5 = 100 does not exceed the height; the top margin of 4 is left out of this sum.
    EXPECT_EQ(kids[4]->IsObjectInViewPort(), 1);
    EXPECT_EQ(kids[5]->IsObjectInViewPort(), 0);  // 20 * 6 > 100
}

TEST_F(RowLayout, ChildContainersKeepTheirAreas)
{
    QuelmContainer* box = NewContainer(rows);
    RECT area{5, 6, 7, 8};
    box->rcSetImageArea(&area);
    EXPECT_EQ(box->rcGetImageArea()->top, 6);
}

TEST_F(RowLayout, AZeroCellHeightCountsNoRows)
{
    // The visible row count divides by the cell height, so zero needs its own path: every child
    // then counts as out of sight.
    rows->nSetCellHeight(0);
    EXPECT_EQ(rows->nGetChildViewPortIndex(kids[0]), 0);
    EXPECT_EQ(kids[0]->rcGetImageArea()->top, 32767);
}

using ImageFormats = KitSessionTest;

TEST_F(ImageFormats, AreToldByCaseSensitiveExtensions)
{
    // The extension may stand anywhere in the name, as "x.png.txt" shows, and all-lower or
    // all-upper spelling passes while "Gif" does not.
    struct Case {
        const char* name;
        int supported;
    } cases[] = {
        {"a.bmp", 1}, {"A.BMP", 1}, {"x.gif", 1}, {"x.Gif", 0}, {"x.png.txt", 1},
        {"x.jpg", 1}, {"x.jpeg", 0}, {"x.RAS", 1}, {"x.rgb", 1}, {"x.wrl", 0},
    };
    QuelmObject* object = NewChild(nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(object->IsImageFormatSupported(const_cast<char*>(c.name)), c.supported) << c.name;
    EXPECT_EQ(object->IsImageFormatSupported(nullptr), 0);
    delete object;
}

}  // namespace
