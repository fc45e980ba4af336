// Finding the child under a point: edges, order, expand boxes, list rows, static
// objects, overlays, nested containers and disabled windows.
#include "arrange_fixture.h"

namespace {

class ChildHitTest : public ArrangedWindow {
protected:
    void SetUp() override
    {
        ArrangedWindow::SetUp();
        container->nSetWindowType(QK_WINDOW_CHILD);
        RECT area{4, 4, 404, 224};
        container->rcSetImageArea(&area);
        container->nSetViewType(QK_VIEW_ICONS);
        container->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
        window = container->hwndGetObject();
    }
    QuelmObject* Placed(const char* title, RECT image, RECT titleArea, QuelmContainer* parent = nullptr)
    {
        QuelmObject* o = NewChild(parent ? parent : container, title);
        o->rcSetImageArea(&image);
        o->rcSetTitleArea(&titleArea);
        return o;
    }
    OBJECTFROMPOINTSTRUCT At(LONG x, LONG y, unsigned int flags = 0, QuelmContainer* in = nullptr)
    {
        OBJECTFROMPOINTSTRUCT result{nullptr, -1, -1};
        POINT p{x, y};
        (in ? in : container)->ChildObjectFromPoint(&p, &result, 0, flags);
        return result;
    }
};

#define EXPECT_HIT(result, who, image, title)       \
    do {                                            \
        const OBJECTFROMPOINTSTRUCT r_ = (result);  \
        EXPECT_EQ(r_.object, (who));                \
        EXPECT_EQ(r_.onImage, (image));             \
        EXPECT_EQ(r_.onTitle, (title));             \
    } while (0)

TEST_F(ChildHitTest, EdgesAreInsideAndBackgroundIsTheContainer)
{
    QuelmObject* a = Placed("a", {10, 10, 50, 50}, {5, 53, 60, 67});
    struct Case {
        LONG x, y;
        QuelmObject* who;
        int image, title;
    } cases[] = {
        {10, 10, a, 1, 0}, {50, 50, a, 1, 0}, {30, 30, a, 1, 0}, {51, 30, container, 1, 0},
        {30, 51, container, 1, 0}, {5, 53, a, 0, 1}, {60, 67, a, 0, 1}, {61, 67, container, 1, 0},
        {300, 200, container, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_HIT(At(c.x, c.y), c.who, c.image, c.title);
    // Scrolled, the point is moved into the children's coordinates.
    container->nSetVscrollPos(100);
    container->nSetHscrollPos(5);
    QuelmObject* low = Placed("low", {10, 110, 50, 150}, {0, 0, 0, 0});
    EXPECT_HIT(At(5, 10), low, 1, 0);
    EXPECT_HIT(At(50, 10), container, 1, 0);  // 55 is right of it
    EXPECT_HIT(At(10, 0), container, 1, 0);   // a is scrolled out of reach
    container->nSetVscrollPos(0);
    container->nSetHscrollPos(0);
    // Without icons only titles are hit; without text only images.
    container->nSetShowIcons(0);
    EXPECT_HIT(At(30, 30), container, 1, 0);
    EXPECT_HIT(At(20, 60), a, 0, 1);
    container->nSetShowIcons(2);
    container->nSetShowText(0);
    EXPECT_HIT(At(20, 60), container, 1, 0);
    // Hidden children are passed over.
    container->nSetShowText(1);
    a->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    EXPECT_HIT(At(30, 30), container, 1, 0);
    a->SetStateFlagOff(QUELM_STATE_NOTSHOWN);
    a->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    EXPECT_HIT(At(30, 30), container, 1, 0);
}

TEST_F(ChildHitTest, TheChildDrawnLastIsFoundFirst)
{
    QuelmObject* under = Placed("under", {10, 10, 50, 50}, {});
    QuelmObject* over = Placed("over", {30, 30, 70, 70}, {});
    EXPECT_HIT(At(40, 40), over, 1, 0);
    EXPECT_HIT(At(40, 40, 0x4), under, 1, 0);
    // The list views always search front to back.
    container->nSetViewType(QK_VIEW_LIST);
    EXPECT_HIT(At(40, 40), under, 1, 0);
}

TEST_F(ChildHitTest, OverlaysStandOnlyWhenNothingElseIsHit)
{
    QuelmObject* item = Placed("item", {10, 10, 50, 50}, {});
    QuelmObject* overlay = Placed("overlay", {0, 0, 100, 100}, {});
    overlay->nSetClassID(36);
    EXPECT_HIT(At(20, 20), item, 1, 0);   // the overlay is met first and replaced
    EXPECT_HIT(At(80, 80), overlay, 1, 0);
}

TEST_F(ChildHitTest, StaticObjectsOnlyInLayoutEditMode)
{
    QuelmObject* label = Placed("label", {10, 10, 50, 50}, {10, 52, 60, 66});
    label->nSetClassID(8257);
    EXPECT_HIT(At(20, 20), container, 1, 0);
    EXPECT_HIT(At(20, 60), container, 1, 0);
    container->nSetMode(container->nGetMode() | 0x2);
    EXPECT_HIT(At(20, 20), container, 1, 0);  // never by its image
    EXPECT_HIT(At(20, 60), label, 0, 1);
}

TEST_F(ChildHitTest, ExpandBoxesLeftOfTreeItems)
{
    container->nSetViewType(QK_VIEW_TREE);
    container->nSetShowIcons(1);
    QuelmObject* item = Placed("item", {100, 40, 120, 60}, {});
    item->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
    // Small icons: the box spans x = 83 to 99 and y = 41 to 58.
    struct Case {
        LONG x, y;
        bool hit;
    } small[] = {{83, 50, true}, {99, 50, true}, {82, 50, false}, {90, 41, true},
                 {90, 58, true}, {90, 59, false}, {90, 40, false}};
    for (const Case& c : small)
        EXPECT_EQ(At(c.x, c.y).object == item, c.hit) << c.x << "," << c.y;
    // Large icons: from 100 + 2 - 20 = 82, 5 pixels in from the top and bottom.
    container->nSetShowIcons(2);
    EXPECT_EQ(At(82, 50).object, item);
    EXPECT_EQ(At(81, 50).object, container);
    EXPECT_EQ(At(90, 45).object, item);
    EXPECT_EQ(At(90, 44).object, container);
    EXPECT_EQ(At(90, 55).object, container);  // the bottom edge is outside
    // Without the expandable style there is no box.
    item->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
    EXPECT_EQ(At(90, 50).object, container);
}

TEST_F(ChildHitTest, WholeRowsWithTheRowFlag)
{
    QuelmObject* row = Placed("row", {10, 10, 30, 30}, {35, 10, 80, 30});
    EXPECT_HIT(At(200, 20), container, 1, 0);
    EXPECT_HIT(At(200, 20, 0x1), row, 1, 0);
    EXPECT_HIT(At(200, 31, 0x1), container, 1, 0);
}

TEST_F(ChildHitTest, RowLayoutsSearchTheVisibleRowsInWindowRows)
{
    container->nSetViewType(QK_VIEW_LIST);
    container->nSetShowIcons(1);
    for (int i = 0; i < 60; ++i)
        NewChild(container, "row");
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    container->ArrangeChildren(0, 0, 0, 0);
    const int cell = container->nGetCellHeight();
    ASSERT_GT(cell, 0);
    container->SetStyleFlagOff(QUELM_STYLE_ROWS);
    container->nSetVscrollPos(30);
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    container->pSetFirstObjectInViewPort(nullptr);
    QuelmObject* thirty = container->pGetFirstObjectInViewPort();
    // The third window row is the 33rd child, whatever the row position.
    const OBJECTFROMPOINTSTRUCT hit = At(25, 2 * cell + cell / 2);
    EXPECT_EQ(hit.object, thirty->pGetNextSibling()->pGetNextSibling());
    // Below the last child that shows, nothing is hit.
    EXPECT_EQ(At(25, 2000).object, container);
}

TEST_F(ChildHitTest, NestedContainersAreSearchedOnRequest)
{
    QuelmContainer* inner = NewContainer(container);
    RECT area{200, 100, 300, 200};
    inner->rcSetImageArea(&area);
    RECT none{};
    inner->rcSetTitleArea(&none);
    inner->nSetViewType(QK_VIEW_ICONS);
    QuelmObject* deep = Placed("deep", {10, 10, 50, 50}, {}, inner);
    EXPECT_HIT(At(215, 115), inner, 1, 0);
    EXPECT_HIT(At(215, 115, 0x8), deep, 1, 0);
    EXPECT_HIT(At(280, 180, 0x8), inner, 1, 0);  // the inner background

    // A child container with a window of its own gets the point in its own client coordinates.
    QuelmContainer* windowed = NewContainer(container);
    windowed->nSetWindowType(QK_WINDOW_CHILD);
    RECT placed{40, 120, 180, 200};
    windowed->rcSetImageArea(&placed);
    windowed->CreateObjectWindow(window, WS_VISIBLE, nullptr);
    ASSERT_NE(windowed->hwndGetObject(), nullptr);
    QuelmObject* far = Placed("far", {5, 5, 25, 25}, {}, windowed);
    POINT corner{0, 0};
    ClientToScreen(windowed->hwndGetObject(), &corner);
    ScreenToClient(window, &corner);
    EXPECT_HIT(At(corner.x + 10, corner.y + 10, 0x8), far, 1, 0);
    EXPECT_HIT(At(corner.x + 10, corner.y + 10), windowed, 1, 0);

    // A disabled window's objects are never returned; the container is.
    EnableWindow(windowed->hwndGetObject(), FALSE);
    EXPECT_HIT(At(corner.x + 10, corner.y + 10, 0x8), container, 1, 0);
    EnableWindow(window, FALSE);
    EXPECT_HIT(At(215, 115, 0x8), container, 1, 0);
    EnableWindow(window, TRUE);
}

TEST_F(ChildHitTest, TheSessionContainerSkipsChildContainers)
{
    QuelmContainer* session = NewContainer();
    manager->pSetSessionContainer(session);
    QuelmContainer* inner = NewContainer(session);
    RECT area{0, 0, 100, 100};
    inner->rcSetImageArea(&area);
    session->rcSetImageArea(&area);
    OBJECTFROMPOINTSTRUCT result{};
    POINT p{10, 10};
    session->ChildObjectFromPoint(&p, &result, 0, 0);
    EXPECT_EQ(result.object, session);
}

}  // namespace
