/*
 * Checks a container from construction to deletion: its defaults, accessor widths, search specs,
 * cloning, initializing, closing, handlers and absorbing. The tests share the fixture's managers,
 * which hold the global state a container registers with: the container count, brush table, app
 * window and session container. Most tests build containers, drive one operation, then read the
 * result back through getters or manager lookups. Ownership is the recurring theme, so the order
 * of the deletes matters: a container takes its children, window, brush and handler container with
 * it, while partners and the manager merely forget it.
 */
#include <cstring>

#include "SessionFixture.h"

namespace {

using Container = KitSessionTest;

TEST_F(Container, StartsWithItsDefaults)
{
    // The count is compared with this baseline, so containers that already exist do not disturb
    // the result.
    const int before = containers->nGetContainerCount();
    QuelmContainer* c = NewContainer();
    EXPECT_EQ(containers->nGetContainerCount(), before + 1);
    EXPECT_EQ(c->nGetClassID(), QK_CLASSID_CONTAINER);
    EXPECT_EQ(c->nGetVersion(), 6);
    EXPECT_EQ(c->nGetWindowType(), QK_WINDOW_TOP_LEVEL);
    EXPECT_EQ(c->nGetViewType(), QK_VIEW_ICONS);
    EXPECT_EQ(c->nGetShowIcons(), 2);
    EXPECT_EQ(c->nGetShowText(), 1);
    EXPECT_EQ(c->nGetFont(), 1);
    EXPECT_EQ(c->bGetFocusable(), 1);
    EXPECT_EQ(c->bGetMultipleSelection(), 1);
    // 15 is the window colour, the same value a clone falls back to when the brush table is full.
    EXPECT_EQ(c->nGetBackgroundColor(), 15);
    EXPECT_EQ(c->nGetTotalObjects(), 0);
    EXPECT_EQ(c->nGetFilterStrIndex(), 0);
    EXPECT_EQ(c->nGetContainerClassFlags(), 0u);
    EXPECT_EQ(c->nGetBackgroundType(), 0);
    EXPECT_EQ(c->nGetSortType(), QK_SORT_NONE);
    EXPECT_EQ(c->nGetBorderStyle(), 0);
    EXPECT_EQ(c->nGetTotalSearchSpecs(), 0);
    EXPECT_EQ(c->nGetCellHeight(), 0);
    EXPECT_EQ(c->nGetVscrollPos(), 0);
    EXPECT_EQ(c->ptGetDrop()->x, 0);
    EXPECT_EQ(c->hGetContainerViewMemoryDC(), nullptr);
    EXPECT_EQ(c->pGetConnectedContainer(), nullptr);
    EXPECT_EQ(c->pGetHandlerContainer(), nullptr);
    EXPECT_EQ(c->pGetFind(), nullptr);
    EXPECT_EQ(c->pGetCurrentObject(), nullptr);
    EXPECT_EQ(c->nGetObjectMenuID(), 108);
    char menu[16] = {};
    c->GetObjectMenuFile(menu);
    EXPECT_STREQ(menu, "MNFLR.FLR");
    delete c;
    // Deleting must take the container out of the count again, or later baselines would drift.
    EXPECT_EQ(containers->nGetContainerCount(), before);
}

TEST_F(Container, AccessorsKeepTheirWidths)
{
    QuelmContainer* c = NewContainer();
    c->nSetBottomMargin(-3);
    EXPECT_EQ(c->nGetBottomMargin(), -3);
    c->nSetViewType(0xF0);
    EXPECT_EQ(c->nGetViewType(), -16);  // signed byte, sign-extended
    // 200 does not fit a signed byte either: 200 - 256 = -56.
    c->nSetFont(200);
    EXPECT_EQ(c->nGetFont(), -56);
    // The flag set here is read back through nGetBorderStyle, so the two names reach one value.
    c->bSetShowObjectBorders(1);
    EXPECT_EQ(c->nGetBorderStyle(), 1);
    // Only the low byte of the paint mode is kept, and it comes back unsigned: 0x1234 becomes
    // 0x34.
    c->uSetContainerPaintMode(0x1234);
    EXPECT_EQ(c->uGetContainerPaintMode(), 0x34u);
    // Both calls work on the given bits and leave the others alone: 0x6 switched on, then 0x2
    // switched off, leaves 0x4.
    c->SetContainerClassFlagOn(0x6);
    c->SetContainerClassFlagOff(0x2);
    EXPECT_EQ(c->nGetContainerClassFlags(), 0x4u);
    // While the rows style is on, the setter leaves the position at 0; with the style off the same
    // call stores 7.
    c->SetStyleFlagOn(QUELM_STYLE_ROWS);
    c->nSetVscrollPos(7);  // row positions are not set this way
    EXPECT_EQ(c->nGetVscrollPos(), 0);
    c->SetStyleFlagOff(QUELM_STYLE_ROWS);
    c->nSetVscrollPos(7);
    EXPECT_EQ(c->nGetVscrollPos(), 7);
    delete c;
}

TEST_F(Container, CountsItsChildrenAndDeletesThemFirst)
{
    QuelmContainer* c = NewContainer();
    QuelmContainer* inner = NewContainer(c);
    NewChild(c, "a");
    NewChild(inner, "b");
    // The total covers direct children: "b" counts for inner, so c has two objects and not three.
    EXPECT_EQ(c->nGetTotalObjects(), 2);
    EXPECT_EQ(inner->nGetTotalObjects(), 1);
    // Taken while both containers exist. Deleting c takes inner along, hence two fewer; "a" and
    // "b" are plain objects and do not enter this count.
    const int before = containers->nGetContainerCount();
    delete c;
    EXPECT_EQ(containers->nGetContainerCount(), before - 2);
}

TEST_F(Container, SearchSpecsCountTheSlotsInUse)
{
    QuelmContainer* c = NewContainer();
    // The kind decides whether a slot is in use. Slots 0, 2 and 4 have kind 0 and do not count
    // despite their texts, which leaves slots 1 and 3 and a total of 2.
    c->SetSearchSpecs((char*)"a", 0, (char*)"*.flr", 5, (char*)"c", 0, (char*)"*.wrl", 7, (char*)"e", 0);
    EXPECT_EQ(c->nGetTotalSearchSpecs(), 2);
    // Filled with junk so that reading an unused slot has to write an empty string, not just leave
    // the buffer alone.
    char text[QK_STRING_COPY_SIZE] = "junk";
    EXPECT_EQ(c->GetSearchSpec(1, text), 5);
    EXPECT_STREQ(text, "*.flr");
    EXPECT_EQ(c->GetSearchSpec(0, text), 0);
    EXPECT_STREQ(text, "");
    // Slots keep their places while the total is the limit for reading: slot 3 was given kind 7,
    // but 3 is not below the total of 2, so kind 0 and an empty text come back.
    EXPECT_EQ(c->GetSearchSpec(3, text), 0);  // beyond the total
    EXPECT_STREQ(text, "");
    // The text buffer is optional; with null the kind is still returned.
    EXPECT_EQ(c->GetSearchSpec(1, nullptr), 5);
    // Replaces the text alone: slot 1 keeps kind 5, and the total does not change.
    c->SetSearchSpec(1, "*.zem");
    EXPECT_EQ(c->GetSearchSpec(1, text), 5);
    EXPECT_STREQ(text, "*.zem");
    EXPECT_EQ(c->nGetTotalSearchSpecs(), 2);
    c->SetSearchSpec(4, "ignored");
    c->SetFilter("*.*");
    c->GetFilter(text);
    EXPECT_STREQ(text, "*.*");
    delete c;
}

TEST_F(Container, CloneCopiesTheViewButOwnsNothingOfTheSource)
{
    HWND window = NewWindow();
    QuelmContainer* source = NewContainer();
    QuelmContainer* header = NewContainer();
    source->hwndSetObject(window);
    source->nSetViewType(QK_VIEW_LIST);
    source->nSetCellHeight(20);
    source->nSetBackgroundColor(4);
    source->SetSearchSpecs((char*)"*.wrl", 7, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    source->SetFilter("*.flr");
    source->pSetConnectedContainer(header);
    source->SetStyleFlagOn(QUELM_STYLE_INCREMENTAL);
    NewChild(source, "kid");
    // Gives the source a current object among its own children. A clone that copied this pointer
    // would refer to an object it does not hold.
    source->pSetCurrentObject(source->pGetFirstChild());
    source->AddHandler("handler");

    QuelmContainer* clone = QkAsContainer(source->Clone(nullptr, nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->nGetViewType(), QK_VIEW_LIST);
    EXPECT_EQ(clone->nGetCellHeight(), 20);
    EXPECT_EQ(clone->nGetBackgroundColor(), 4);
    char text[QK_STRING_COPY_SIZE] = {};
    EXPECT_EQ(clone->GetSearchSpec(0, text), 7);
    EXPECT_STREQ(text, "*.wrl");
    clone->GetFilter(text);
    EXPECT_STREQ(text, "*.flr");
    // The texts are equal but the string indexes differ, so each container can free its own filter
    // without taking the other's.
    EXPECT_NE(clone->nGetFilterStrIndex(), source->nGetFilterStrIndex());
    // From here on come the things a clone must not take over: children, window, connected
    // container, current object, handler container and the incremental style.
    EXPECT_EQ(clone->nGetTotalObjects(), 0);
    EXPECT_EQ(clone->pGetFirstChild(), nullptr);
    EXPECT_EQ(clone->hwndGetObject(), nullptr);
    EXPECT_EQ(clone->pGetConnectedContainer(), nullptr);
    EXPECT_EQ(clone->pGetCurrentObject(), nullptr);
    EXPECT_EQ(clone->pGetHandlerContainer(), nullptr);
    EXPECT_EQ(clone->nGetStyle() & QUELM_STYLE_INCREMENTAL, 0u);

    delete clone;
    EXPECT_TRUE(IsWindow(window));  // the source's window is not the clone's
    // Deleting a container destroys the window it holds, so the window is detached first and
    // destroyed by the test itself at the end.
    source->hwndSetObject(nullptr);
    delete source;
    delete header;
    DestroyWindow(window);
}

TEST_F(Container, CloneMakesItsOwnBrushForAContainerColour)
{
    QuelmContainer* source = NewContainer();
    const int brush = resources->CreateABrush(RGB(10, 20, 30));
    ASSERT_GE(brush, QK_FIXED_BRUSH_COUNT);
    // From here the brush belongs to the container, which gives it back when it is deleted.
    source->nSetBackgroundColor(brush);

    QuelmContainer* clone = QkAsContainer(source->Clone(nullptr, nullptr));
    ASSERT_NE(clone, nullptr);
    // A new index with the same colour proves a copy. With a shared index, deleting one container
    // would take the brush from the other.
    const int own = clone->nGetBackgroundColor();
    EXPECT_NE(own, brush);
    EXPECT_GE(own, QK_FIXED_BRUSH_COUNT);
    EXPECT_EQ(resources->GetBrushColor(own), RGB(10, 20, 30));

    // Each gives back only its own brush.
    delete source;
    EXPECT_EQ(resources->hGetBrush(brush), nullptr);
    EXPECT_NE(resources->hGetBrush(own), nullptr);
    delete clone;
    EXPECT_EQ(resources->hGetBrush(own), nullptr);

    // With the table full the clone keeps the window colour instead of sharing.
    QuelmContainer* full = NewContainer();
    // This brush has to be made before the loop below uses up the table.
    full->nSetBackgroundColor(resources->CreateABrush(RGB(1, 2, 3)));
    // CreateABrush returns a negative value once there is no room, which ends the loop.
    while (resources->CreateABrush(RGB(0, 0, 0)) >= 0) {
    }
    QuelmContainer* second = QkAsContainer(full->Clone(nullptr, nullptr));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->nGetBackgroundColor(), 15);
    delete second;
    delete full;
}

// A new container is focusable, so a 0 here is the work of InitializeContainer. The last three
// cases check that other views keep their focus.
TEST_F(Container, InitializeMakesMenuViewsUnfocusable)
{
    struct Case {
        int viewType;
        char focusable;
    } cases[] = {{QK_VIEW_TEXT, 0},  {QK_VIEW_NONE, 0}, {QK_VIEW_EQUAL_COLUMNS, 0},
                 {QK_VIEW_ICONS, 1}, {QK_VIEW_LIST, 1}, {QK_VIEW_TREE, 1}};
    for (const Case& c : cases) {
        QuelmContainer* container = NewContainer();
        container->nSetViewType(c.viewType);
        container->InitializeContainer();
        EXPECT_EQ(container->bGetFocusable(), c.focusable) << c.viewType;
        delete container;
    }
}

// Initializing form looks up the control ID each child names as its responder. The target is a
// sibling of form, so the search has to reach beyond form's own children. A plain object gets just
// the responder, while a container also gets the target as its connected container.
TEST_F(Container, InitializeConnectsResponders)
{
    QuelmContainer* session = NewContainer();
    manager->pSetSessionContainer(session);
    QuelmContainer* form = NewContainer(session);
    QuelmContainer* target = NewContainer(session);
    target->nSetControlID(77);
    QuelmObject* button = NewChild(form, "button");
    button->nSetResponderControlID(77);
    QuelmContainer* panel = NewContainer(form);
    panel->nSetResponderControlID(77);
    form->InitializeContainer();
    EXPECT_EQ(button->pGetResponderObject(), target);
    EXPECT_EQ(panel->pGetResponderObject(), target);
    EXPECT_EQ(panel->pGetConnectedContainer(), target);
}

TEST_F(Container, CloseEndsLayoutEditMode)
{
    QuelmContainer* c = NewContainer();
    c->nSetSavedBackgroundColor(9);
    c->nSetBackgroundColor(1);
    c->nSetSnapGrid(10);
    // Closing clears 0x2, restores the saved colour and zeroes the snap grid; 0x8 is unrelated and
    // stays. Since 0x2 is then gone, the second close does not bring colour 9 back over 3.
    c->nSetMode(0x2 | 0x8);
    c->Close();
    EXPECT_EQ(c->nGetBackgroundColor(), 9);
    EXPECT_EQ(c->nGetSnapGrid(), 0);
    EXPECT_EQ(c->nGetMode(), 0x8u);
    c->nSetBackgroundColor(3);
    c->Close();  // a second close changes nothing
    EXPECT_EQ(c->nGetBackgroundColor(), 3);
    delete c;
}

// The icon carries the open flag on behalf of the container opened from it, so closing that
// container has to clear the flag on the icon.
TEST_F(Container, CloseForgetsTheObjectItWasOpenedFrom)
{
    QuelmContainer* folder = NewContainer();
    QuelmObject* icon = NewChild(folder, "icon");
    icon->SetStateFlagOn(QUELM_STATE_OPEN);
    QuelmContainer* opened = NewContainer();
    opened->pSetObjectOpenedFrom(icon);
    opened->Close();
    EXPECT_EQ(icon->nGetState() & QUELM_STATE_OPEN, 0u);
    delete opened;
    delete folder;
}

TEST_F(Container, InitHeaderBarShowsAndHidesADetailsHeader)
{
    QuelmContainer* c = NewContainer();
    QuelmContainer* header = NewContainer();
    header->nSetViewType(QK_VIEW_HEADER_BAR);
    header->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    c->pSetConnectedContainer(header);
    // Text mode 2 shows the header and mode 1 hides it again.
    c->nSetShowText(2);
    c->InitHeaderBar();
    EXPECT_EQ(header->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u);
    c->nSetShowText(1);
    c->InitHeaderBar();
    EXPECT_NE(header->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u);

    // The header is still hidden from the step before. With another view type it does not count as
    // a header bar, so even text mode 2 leaves it hidden.
    header->nSetViewType(QK_VIEW_ICONS);
    c->nSetShowText(2);
    c->InitHeaderBar();
    EXPECT_NE(header->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u);
    delete c;
    delete header;
}

TEST_F(Container, DestructionLeavesNoReferenceBehind)
{
    HWND window = NewWindow();
    QuelmContainer* c = NewContainer();
    QuelmContainer* partner = NewContainer();
    c->hwndSetObject(window);
    resources->hwndSetAppWindow(window);
    c->pSetConnectedContainer(partner);
    // The link runs both ways, so partner would be left pointing at a deleted container if the
    // destructor did not clear it.
    partner->pSetConnectedContainer(c);
    const int brush = resources->CreateABrush(RGB(1, 2, 3));
    c->nSetBackgroundColor(brush);
    c->SetSearchSpecs((char*)"x", 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
    c->SetFilter("*.*");
    manager->pSetSessionContainer(c);

    delete c;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(resources->hwndGetAppWindow(), nullptr);
    EXPECT_EQ(partner->pGetConnectedContainer(), nullptr);
    EXPECT_EQ(manager->pGetSessionContainer(), nullptr);
    EXPECT_EQ(resources->hGetBrush(brush), nullptr);
    delete partner;
}

TEST_F(Container, HandlerContainerIsOwnedAndForgottenWhenItGoesFirst)
{
    QuelmContainer* session = NewContainer();
    manager->pSetSessionContainer(session);
    QuelmContainer* frame = NewContainer(session);
    QuelmObject* handler = frame->AddHandler("QUELMNETSCAPECOMMUNICATIONS");
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->nGetClassID(), QK_CLASSID_MESSAGE_HANDLER);
    char title[QK_TITLE_SIZE] = {};
    handler->GetTitle(title);
    EXPECT_STREQ(title, "QUELMNETSCAPECOMMUNICATIONS");
    QuelmContainer* handlers = frame->pGetHandlerContainer();
    ASSERT_NE(handlers, nullptr);
    EXPECT_EQ(handlers->pGetParentContainer(), session);
    // The first AddHandler made the handler container, under the session and not under frame; the
    // second reuses it.
    EXPECT_EQ(frame->AddHandler("second")->pGetParentContainer(), handlers);

    // The session container deletes its children in order: the handler container
    // may go before the frame that owns it.
    handlers->MoveAfter(nullptr);
    frame->MoveAfter(nullptr);
    // The frame owns this container, so the pointer must be cleared here, or deleting the frame
    // would delete it a second time.
    delete handlers;
    EXPECT_EQ(frame->pGetHandlerContainer(), nullptr);
    delete frame;
}

TEST_F(Container, AbsorbingReleasesWhatTheContainerHeldAndIgnoresItself)
{
    QuelmContainer* session = NewContainer();
    manager->pSetSessionContainer(session);
    QuelmContainer* source = NewContainer(session);
    source->SetFilter("*.wrl");
    source->SetSearchSpecs("*.flr", 13, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);

    QuelmContainer* target = NewContainer(session);
    target->SetFilter("*.txt");
    target->SetSearchSpecs("a*.*", 13, "b*.*", 13, nullptr, 0, nullptr, 0, nullptr, 0);
    ASSERT_NE(target->AddHandler("QUELMCOMMUNICATIONS"), nullptr);
    // Counts the string handles that still convert to a text, starting at 1. The difference
    // between two counts shows strings leaked or freed.
    auto liveStrings = [] {
        int live = 0;
        for (int handle = 1; handle < HandleArray->nGetCapacity(); ++handle)
            live += ConvertStringHandle(handle) ? 1 : 0;
        return live;
    };
    QuelmContainer* handlers = target->pGetHandlerContainer();
    ASSERT_NE(handlers, nullptr);
    const int containersBefore = containers->nGetContainerCount();

    // Absorbing from itself changes nothing.
    target->AbsorbAttributes(target, 0);
    char text[QK_SEARCH_SPEC_SIZE];
    target->GetFilter(text);
    EXPECT_STREQ(text, "*.txt");
    EXPECT_EQ(target->pGetHandlerContainer(), handlers);

    // Counted after the self-absorb, so the difference below belongs to the real one alone.
    const int stringsBefore = liveStrings();
    target->AbsorbAttributes(source, 0);
    target->GetFilter(text);
    EXPECT_STREQ(text, "*.wrl");
    EXPECT_EQ(target->GetSearchSpec(0, text), 13);
    EXPECT_STREQ(text, "*.flr");
    EXPECT_EQ(target->nGetTotalSearchSpecs(), 1);
    // The three old texts and the handler's title are freed, two new texts made; the
    // handler container the target owned is gone, not left behind its future dead owner.
    EXPECT_EQ(liveStrings(), stringsBefore - 3 - 1 + 2);
    EXPECT_EQ(target->pGetHandlerContainer(), nullptr);
    EXPECT_EQ(containers->nGetContainerCount(), containersBefore - 1);
    // Compares addresses without reading through handlers, which is already deleted.
    for (QuelmObject* child = session->pGetFirstChild(); child; child = child->pGetNextSibling())
        EXPECT_NE(child, handlers);
    delete target;
    delete source;
}

}  // namespace
