// The children in a container's viewport: first and last, rows, places in the list,
// row updates after an insertion and the search by text.
#include <vector>

#include "arrange_fixture.h"

namespace {

class ContainerViewport : public ArrangedWindow {
protected:
    // A row-layout container without a window, `height` pixels high, of `count` children.
    QuelmContainer* Rows(int count, int height, int cellHeight = 20)
    {
        QuelmContainer* rows = NewContainer(container);
        RECT area{0, 0, 300, height};
        rows->rcSetImageArea(&area);
        rows->nSetViewType(QK_VIEW_LIST);
        rows->nSetCellHeight(cellHeight);
        for (int i = 0; i < count; ++i)
            NewChild(rows, ("row " + std::to_string(i)).c_str());
        rows->SetStyleFlagOn(QUELM_STYLE_ROWS);
        return rows;
    }
    // Row positions are kept by the row scrolling, not by the setter.
    static void RowPosition(QuelmContainer* rows, int position)
    {
        rows->SetStyleFlagOff(QUELM_STYLE_ROWS);
        rows->nSetVscrollPos(position);
        rows->SetStyleFlagOn(QUELM_STYLE_ROWS);
    }
    static QuelmObject* Nth(QuelmContainer* c, int n)  // 1-based
    {
        QuelmObject* o = c->pGetFirstChild();
        for (int i = 1; i < n && o; ++i)
            o = o->pGetNextSibling();
        return o;
    }
};

TEST_F(ContainerViewport, FirstObjectInTheViewport)
{
    QuelmContainer* rows = Rows(3, 200);
    EXPECT_EQ(rows->pGetFirstObjectInViewPort(), Nth(rows, 1));
    // Beyond the list the first child stands in.
    RowPosition(rows, 5);
    rows->pSetFirstObjectInViewPort(nullptr);
    EXPECT_EQ(rows->pGetFirstObjectInViewPort(), Nth(rows, 1));
    RowPosition(rows, 2);
    rows->pSetFirstObjectInViewPort(nullptr);
    EXPECT_EQ(rows->pGetFirstObjectInViewPort(), Nth(rows, 3));
    // A cached one is kept while the position is not 0.
    rows->pSetFirstObjectInViewPort(Nth(rows, 2));
    EXPECT_EQ(rows->pGetFirstObjectInViewPort(), Nth(rows, 2));
    RowPosition(rows, 0);
    EXPECT_EQ(rows->pGetFirstObjectInViewPort(), Nth(rows, 1));
    // The setter stores nothing in row layout.
    rows->nSetVscrollPos(7);
    EXPECT_EQ(rows->nGetVscrollPos(), 0);
    QuelmContainer* empty = Rows(0, 200);
    RowPosition(empty, 3);
    EXPECT_EQ(empty->pGetFirstObjectInViewPort(), nullptr);
    EXPECT_EQ(empty->pGetLastObjectInViewPort(), nullptr);
}

TEST_F(ContainerViewport, LastObjectCountsRowsShownAtLeastHalf)
{
    struct Case {
        int height;
        int after;  // rows after the first
    } cases[] = {{210, 10}, {205, 9}, {200, 9}, {219, 10}, {15, -1}};
    for (const Case& c : cases) {
        QuelmContainer* rows = Rows(30, c.height);
        QuelmObject* last = rows->pGetLastObjectInViewPort();
        if (c.after < 0) {
            // Less than one row: the first child is the last as well.
            EXPECT_EQ(last, Nth(rows, 1)) << c.height;
        } else {
            EXPECT_EQ(last, Nth(rows, 1 + c.after)) << c.height;
        }
        delete rows;
    }
    // A short list ends at its last child.
    QuelmContainer* few = Rows(4, 210);
    EXPECT_EQ(few->pGetLastObjectInViewPort(), few->pGetLastChild());
    // A cell height of 0 divides nothing.
    QuelmContainer* flat = Rows(4, 210, 0);
    EXPECT_EQ(flat->pGetLastObjectInViewPort(), Nth(flat, 1));
    EXPECT_EQ(flat->nGetChildViewPortIndex(Nth(flat, 1)), 0);
}

TEST_F(ContainerViewport, LastObjectOfAPixelLayoutIsTheLastTitleAboveTheLine)
{
    QuelmContainer* list = NewContainer(container);
    RECT area{0, 0, 300, 100};
    list->rcSetImageArea(&area);
    list->nSetCellHeight(30);
    for (int i = 0; i < 6; ++i) {
        QuelmObject* o = NewChild(list, "x");
        RECT title{0, i * 25, 100, i * 25 + 25};
        o->rcSetTitleArea(&title);
    }
    // The line is 0 + 30 / 3 + 100 = 110: titles ending at 25 to 100 are in.
    EXPECT_EQ(list->pGetLastObjectInViewPort(), Nth(list, 4));
}

TEST_F(ContainerViewport, RowIndicesAndListPlaces)
{
    QuelmContainer* rows = Rows(20, 200);
    EXPECT_EQ(rows->nGetChildViewPortIndex(Nth(rows, 11)), 11);  // the partly shown row counts
    EXPECT_EQ(rows->nGetChildViewPortIndex(Nth(rows, 12)), 0);
    EXPECT_EQ(rows->nGetChildViewPortIndex(nullptr), 0);
    RowPosition(rows, 4);
    rows->pSetFirstObjectInViewPort(nullptr);
    EXPECT_EQ(rows->nGetChildViewPortIndex(Nth(rows, 5)), 1);
    EXPECT_EQ(rows->nGetChildViewPortIndex(Nth(rows, 4)), 0);
    EXPECT_EQ(rows->nGetChildIndex(Nth(rows, 17)), 17);
    EXPECT_EQ(rows->nGetChildIndex(container), 0);
    rows->SetStyleFlagOff(QUELM_STYLE_ROWS);
    EXPECT_EQ(rows->nGetChildViewPortIndex(Nth(rows, 5)), 0);
}

TEST_F(ContainerViewport, RowsInsertedAboveTheViewportMoveThePositionOnly)
{
    container->nSetWindowType(QK_WINDOW_CHILD);
    RECT area{4, 4, 304, 204};
    container->rcSetImageArea(&area);
    container->nSetViewType(QK_VIEW_LIST);
    container->nSetShowIcons(1);
    container->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    window = container->hwndGetObject();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 40; ++i)
        NewChild(container, "row");
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    container->ArrangeChildren(0, 0, 0, 0);
    RowPosition(container, 9);
    container->pSetFirstObjectInViewPort(Nth(container, 10));
    QuelmObject* first = container->pGetFirstObjectInViewPort();
    QuelmObject* inserted = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", container, Nth(container, 2));
    ASSERT_EQ(container->nGetChildIndex(inserted), 3);
    ValidateRect(window, nullptr);
    EXPECT_EQ(container->UpdateViewPortList(inserted, 3), 1);
    EXPECT_EQ(container->nGetVscrollPos(), 10);
    EXPECT_EQ(container->pGetFirstObjectInViewPort(), first);
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(window, &dirty, FALSE));

    // Inserted in view: the rows below scroll down and the new row's band is repainted.
    QuelmObject* shown = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", container, Nth(container, 12));
    ValidateRect(window, nullptr);
    EXPECT_EQ(container->UpdateViewPortList(shown, 0), 1);
    EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE));
    EXPECT_EQ(container->nGetVscrollPos(), 10);

    // Nothing for a container that does not lay out in rows, or with nothing to update.
    EXPECT_EQ(container->UpdateViewPortList(nullptr, 0), 0);
    container->SetStyleFlagOff(QUELM_STYLE_ROWS);
    EXPECT_EQ(container->UpdateViewPortList(shown, 0), 0);
}

TEST_F(ContainerViewport, FindStringWalksRoundFromTheCurrentObject)
{
    const char* titles[] = {"Alpha", "beta report", "Gamma", "Report card"};
    std::vector<QuelmObject*> children;
    for (const char* t : titles)
        children.push_back(NewChild(container, t));
    children[2]->SetFile(const_cast<char*>("C:\\GAMMA.TXT"));
    children[0]->SetParams(const_cast<char*>("EDIT"));
    struct Case {
        const char* text;
        int current;  // index, -1 none
        int direction;
        int caseSensitive;
        unsigned field;
        int expected;  // index, -1 null
    } cases[] = {
        {"report", 3, 1, 0, 1, 1},   // round past the end; the current one is never the result
        {"report", 0, 1, 0, 1, 1},
        {"report", 1, 1, 0, 1, 3},
        {"Report", 1, 1, 1, 1, 3},
        {"report", 1, 1, 1, 1, -1},  // case sensitive: only the current one has it
        {"alpha", 0, 2, 0, 1, -1},   // backward round the whole list back to the start
        {"card", 0, 2, 0, 1, 3},     // backward from the first continues with the last
        {"gamma", -1, 1, 0, 2, 2},   // files; no current object starts at the first child
        {"edi", 1, 1, 0, 4, 0},      // params
        {"alpha", 1, 1, 0, 3, -1},   // field 3 has no text
        {"", 0, 1, 0, 1, 1},         // an empty pattern is in every text
    };
    for (const Case& c : cases) {
        container->pSetCurrentObject(c.current >= 0 ? children[c.current] : nullptr);
        QuelmObject* found = container->FindStringInChild(c.text, 99, c.direction, c.caseSensitive, c.field);
        EXPECT_EQ(found, c.expected >= 0 ? children[c.expected] : nullptr) << c.text << " from " << c.current;
    }
    std::string longText(256, 'a');
    EXPECT_EQ(container->FindStringInChild(longText.c_str(), 0, 1, 0, 1), nullptr);
    EXPECT_EQ(container->FindStringInChild(nullptr, 0, 1, 0, 1), nullptr);
    for (size_t i = 1; i < children.size(); ++i)
        delete children[i];
    container->pSetCurrentObject(children[0]);
    EXPECT_EQ(container->FindStringInChild("", 0, 1, 0, 1), nullptr);  // the only child
}

}  // namespace
