/*
 * Checks values a container works out from its own settings: fonts, background brush, greyed
 * children, scrolled coordinates, the area to restore after maximising, and search specs. Tests
 * build containers through the session's factory and delete them before returning, because the
 * fixture does not track them. Several tests change a setting and ask again on the same container,
 * so the order of their steps matters. Shared managers that a test swaps out must be put back
 * before the fixture's tear-down.
 */
#include "SessionFixture.h"
#include "kit/QuelmStringCache.h"

// RECT has no comparison of its own. This one sits in the global namespace, where RECT lives, so
// that the lookup inside the EXPECT_EQ templates can find it.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

class ContainerSettings : public KitSessionTest {};

// Each row gives the font number to return and the full set of fonts that may have been created.
// Tabs docked left with font 1 return 20 and create 20, 22 and 23; as a child window with font 22
// they return 1 and create only that.
TEST_F(ContainerSettings, RecommendedFontsByDockingEdge)
{
    struct Case {
        int view;
        int position;
        int font;
        int expected;
        std::vector<int> made;
    } cases[] = {
        {QK_VIEW_TABS, QK_POSITION_DOCK_LEFT, 1, 20, {20, 22, 23}},
        {QK_VIEW_TABS, QK_POSITION_SIZE_LEFT, 3, 20, {20, 22, 23}},
        {QK_VIEW_TABS, QK_POSITION_DOCK_RIGHT, 1, 21, {21, 22, 23}},
        {QK_VIEW_TABS, QK_POSITION_SIZE_RIGHT, 1, 21, {21, 22, 23}},
        {QK_VIEW_TABS, QK_POSITION_CHILD, 22, 1, {1}},
        {QK_VIEW_TABS, QK_POSITION_DOCK_TOP, 19, 19, {19}},
        {QK_VIEW_ICONS, QK_POSITION_DOCK_LEFT, 22, 22, {22}},
        {QK_VIEW_LIST, QK_POSITION_DOCK_RIGHT, 7, 7, {7}},
    };
    for (const Case& c : cases) {
        // A new font manager per case starts without fonts, so whatever exists afterwards was made
        // by this one call.
        QuelmFontMgr fresh(manager);
        manager->pSetQuelmFontMgr(&fresh);
        QuelmContainer* container = NewContainer();
        container->nSetViewType(c.view);
        container->nSetPositionMethod(c.position);
        container->nSetFont(c.font);
        EXPECT_EQ(container->GetRecommendedFontForContainer(), c.expected) << c.view << "/" << c.position;
        // The recommendation is only returned; the container's own font number must stay as it
        // was.
        EXPECT_EQ(container->nGetFont(), c.font);
        for (int n = 0; n < 50; ++n) {
            const bool made = std::find(c.made.begin(), c.made.end(), n) != c.made.end();
            EXPECT_EQ(fresh.hGetFont(n) != nullptr, made) << "font " << n << " for " << c.view << "/" << c.position;
        }
        // Container first, then the fixture's manager goes back: fresh dies at the end of this
        // pass, and the session must not be left pointing to it.
        delete container;
        manager->pSetQuelmFontMgr(fonts);
    }
}

// Comparing handles shows that the container hands out the resource manager's own brush rather
// than making another.
TEST_F(ContainerSettings, BackgroundBrushIsTheBrushOfTheColourNumber)
{
    QuelmContainer* container = NewContainer();
    for (int colour : {0, 4, 15}) {
        container->nSetBackgroundColor(colour);
        EXPECT_EQ(container->GetRecommendedBackgroundBrushForContainer(), resources->hGetBrush(colour));
    }
    EXPECT_NE(container->GetRecommendedBackgroundBrushForContainer(), nullptr);
    delete container;
}

class Greying : public QuelmObject {
public:
    using QuelmObject::QuelmObject;
    void Paint(int mode, HDC, RECT*) override { painted.push_back(mode); }
    std::vector<int> painted;
};

// The child sits two levels down, so the search has to recurse. The result is 1 when the control
// ID was found and 0 otherwise, and both greying and ungreying paint with mode 1.
TEST_F(ContainerSettings, GreysAChildByControlIDAnywhereBelow)
{
    QuelmContainer* container = NewContainer();
    QuelmContainer* inner = NewContainer(container);
    auto* child = new Greying(QK_CLASSID_UNKNOWN_NAME, inner, nullptr, manager);
    child->nSetControlID(4711);
    EXPECT_EQ(container->GrayChildState(4711, 1), 1);
    EXPECT_TRUE(child->nGetState() & QUELM_STATE_GRAYED);
    EXPECT_EQ(container->GrayChildState(4711, 0), 1);
    EXPECT_FALSE(child->nGetState() & QUELM_STATE_GRAYED);
    EXPECT_EQ(child->painted, (std::vector<int>{1, 1}));
    EXPECT_EQ(container->GrayChildState(4712, 1), 0);
    delete container;
}

TEST_F(ContainerSettings, RelativeCoordinatesInRowAndFreeLayouts)
{
    QuelmContainer* container = NewContainer();
    container->nSetVscrollPos(3);
    container->nSetHscrollPos(40);
    RECT area{100, 200, 150, 260};
    POINT point{100, 200};
    // Free layout subtracts both scroll positions: left 100 - 40 = 60 and top 200 - 3 = 197.
    RECT* r = container->rcGetRelativeRect(&area);
    EXPECT_EQ(*r, (RECT{60, 197, 110, 257}));
    POINT* p = container->ptGetRelativePoint(&point);
    EXPECT_EQ(p->x, 60);
    EXPECT_EQ(p->y, 197);

    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    // In rows the rectangle still moves sideways but keeps its top at 200, while a point is
    // returned unchanged.
    r = container->rcGetRelativeRect(&area);
    EXPECT_EQ(*r, (RECT{60, 200, 110, 260}));
    p = container->ptGetRelativePoint(&point);
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(p->y, 200);
    // One shared rectangle for every call.
    EXPECT_EQ(container->rcGetRelativeRect(&area), r);
    delete container;
}

// The first area set while maximised saves the one before it. Later ones leave the saved area
// alone until it is emptied.
TEST_F(ContainerSettings, MaximizedWindowKeepsTheFirstNormalArea)
{
    QuelmContainer* container = NewContainer();
    HWND window = NewWindow();
    container->hwndSetObject(window);
    RECT normal{10, 10, 110, 90};
    container->rcSetImageArea(&normal);
    ShowWindow(window, SW_MAXIMIZE);
    RECT big{0, 0, 800, 600};
    container->rcSetImageArea(&big);
    RECT bigger{0, 0, 900, 700};
    container->rcSetImageArea(&bigger);
    EXPECT_EQ(*container->rcGetSavedNormalArea(), normal);
    EXPECT_EQ(*container->rcGetImageArea(), bigger);
    RECT empty{};
    container->rcSetSavedNormalArea(&empty);
    // With the saved area empty again, the area in force just before this call, bigger, is what
    // gets saved.
    container->rcSetImageArea(&big);
    EXPECT_EQ(*container->rcGetSavedNormalArea(), bigger);
    container->hwndSetObject(nullptr);
    DestroyWindow(window);
    delete container;
}

TEST_F(ContainerSettings, SearchSpecSlotAtTheTotalKeepsWhatWasThere)
{
    QuelmContainer* container = NewContainer();
    // Arguments are pairs of text and kind. Two of the five kinds are non-zero and the total is 2;
    // slot 2 then reads empty rather than "c", so a slot number is not an argument position.
    container->SetSearchSpecs("a", 0, "*.flr", 5, "c", 0, "*.wrl", 7, "e", 0);
    // Filled beforehand so that an empty result proves the buffer was written.
    char text[QK_STRING_COPY_SIZE] = "junk";
    // Slot 2 equals the total: accepted, and holds no text with kind 0.
    EXPECT_EQ(container->GetSearchSpec(2, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(container->GetSearchSpec(3, text), 0);
    EXPECT_STREQ(text, "");
    // Writing at the total stores the text but raises neither the total nor the kind, which stays
    // 0.
    container->SetSearchSpec(2, "*.txt");
    EXPECT_EQ(container->GetSearchSpec(2, text), 0);
    EXPECT_STREQ(text, "*.txt");
    EXPECT_EQ(container->nGetTotalSearchSpecs(), 2);
    EXPECT_EQ(container->GetSearchSpec(-1, text), 0);
    EXPECT_EQ(container->GetSearchSpec(5, text), 0);
    // A second call releases the first call's texts: no handle of them stays alive.
    container->SetSearchSpecs("x", 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    EXPECT_EQ(container->nGetTotalSearchSpecs(), 1);
    EXPECT_EQ(container->GetSearchSpec(1, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(container->nGetObjectMenuID(), 108);
    delete container;
}

}  // namespace
