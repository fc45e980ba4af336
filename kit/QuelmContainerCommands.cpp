// The commands of a container window: a table from command ID to member, and where a
// command without a row goes.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerInputFlags.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmInputContext.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"
#include "kit/QuelmWindowProc.h"

namespace {

using quelm_input::DefaultProcessing;

constexpr UINT kRequestFocusFrame = 0x20;
// Deepest chain of responder objects a command travels along.
constexpr int kMaxResponderDepth = 16;
// Texts posted on with a command stay alive for this many later posts.
constexpr size_t kKeptPostedTexts = 64;

// Copies of the texts of posted commands, kept past the sender's own buffer.
const char* KeepPostedText(const char* text)
{
    // The slots form a ring shared by all callers. After slot 63, next wraps to 0, so the 65th
    // text overwrites the first, and a pointer returned for that slot no longer leads to its old
    // text. Neither kept nor next is guarded, so calls have to come from one thread.
    static std::array<std::string, kKeptPostedTexts> kept;
    static size_t next = 0;
    std::string& slot = kept[next];
    next = (next + 1) % kKeptPostedTexts;
    slot = text;
    return slot.c_str();
}

// A text argument as a writable, terminated buffer for the operations that take char*.
std::vector<char> TextArgument(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    // A null argument becomes an empty string, so the buffer holds at least the terminator and
    // data() can be handed on without a check. The caller has to keep the vector in a local until
    // the operation using it has returned.
    const std::string copy = text ? text : "";
    std::vector<char> buffer(copy.begin(), copy.end());
    buffer.push_back('\0');
    return buffer;
}

// Counts the PassCommandOn calls now nested inside each other, across all containers. Responders
// that point at one another in a circle would otherwise recurse until the stack ran out.
int g_responderDepth = 0;

}  // namespace

// Child handlers see the command first, and a broadcast result of 0 sends it straight to default
// processing. Otherwise the table is searched by ID: a matching row runs its member and ends the
// command with 0, and anything else goes to PassCommandOn.
LRESULT QuelmContainer::CommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One member can serve several IDs, as value becomes its second argument: the QK_CMD_SORT_URL
    // row calls OnSortCommand with 2, the QK_CMD_CUT row calls OnCopyCommand with 1.
    struct Row {
        UINT id;
        void (QuelmContainer::*run)(InputContext&, int);
        int value;
        bool windowCommandOnly;  // as the command message it is passed on
    };
    using C = QuelmContainer;
    // The search stops at the first row with the ID, so a second row for the same ID would never
    // run. Apart from that the order of the rows has no effect.
    static constexpr Row kCommands[] = {
        {QK_CMD_DELETE, &C::OnDeleteCommand, 0, false},
        {QK_CMD_SHOW_TEXT_SMALL, &C::OnShowTextCommand, 1, false},
        {QK_CMD_SHOW_TEXT_HEADER, &C::OnShowTextCommand, 2, false},
        {QK_CMD_RENAME, &C::OnShowTextCommand, 0, false},
        {QK_CMD_SHOW_ICONS_LARGE, &C::OnShowIconsCommand, 2, false},
        {QK_CMD_SHOW_ICONS_SMALL, &C::OnShowIconsCommand, 1, false},
        {QK_CMD_SORT_DESCRIPTION, &C::OnSortCommand, 1, false},
        {QK_CMD_SORT_5, &C::OnSortCommand, 5, false},
        {QK_CMD_SORT_4, &C::OnSortCommand, 4, false},
        {QK_CMD_SORT_3, &C::OnSortCommand, 3, false},
        {QK_CMD_AUTO_ARRANGE, &C::OnAutoArrangeCommand, 0, false},
        {QK_CMD_NEW_FOLDER, &C::OnNewFolderCommand, 0, false},
        {QK_CMD_SMALL_ICONS, &C::OnIconsCommand, 1, false},
        {QK_CMD_DETAILS, &C::OnDetailsCommand, 0, false},
        {QK_CMD_TREE, &C::OnTreeCommand, 0, false},
        {QK_CMD_PALETTE, &C::OnPaletteCommand, 0, false},
        {QK_CMD_NEW_WORLD, &C::OnNewWorldCommand, 0, false},
        {QK_CMD_NO_ICONS, &C::OnShowIconsCommand, 0, false},
        {QK_CMD_PASTE, &C::OnPasteCommand, 0, false},
        {QK_CMD_SORT_URL, &C::OnSortCommand, 2, false},
        {QK_CMD_LARGE_ICONS, &C::OnIconsCommand, 2, false},
        {QK_CMD_LIST, &C::OnListCommand, 0, false},
        {QK_CMD_CUT, &C::OnCopyCommand, 1, false},
        {QK_CMD_COPY, &C::OnCopyCommand, 0, false},
        {QK_CMD_ARRANGE, &C::OnArrangeCommand, 0, false},
        {QK_CMD_ARRANGE_2, &C::OnArrangeCommand, 0, false},
        {QK_CMD_GRAY_CHILD, &C::OnGrayCommand, 1, false},
        {QK_CMD_UNGRAY_CHILD, &C::OnGrayCommand, 0, false},
        {QK_CMD_OPEN_CONTAINER, &C::OnOpenContainerCommand, 0, false},
        {QK_CMD_RETRIEVE_URL, &C::OnURLCommand, 1, true},
        {QK_CMD_SHOW_URL, &C::OnURLCommand, 0, true},
        {QK_CMD_CLICK_REPORT, &C::OnWorldReport, 0, false},
        {QK_CMD_CAMERA_REPORT, &C::OnWorldReport, 0, false},
    };

    if (BroadcastToChildMessageHandlers(window, message, wParam, lParam) == 0)
        return DefaultProcessing(this, window, message, wParam, lParam);

    InputContext in(window, message, wParam, lParam);
    // These pointers may be null; the members test the one they need before using it.
    in.containers = pGetQuelmContainerMgr();
    in.drags = pGetQuelmDragDropMgr();
    in.resources = pGetQuelmResourceMgr();
    const Row* row =
        std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Row& r) { return r.id == in.command; });
    // QK_CMD_RETRIEVE_URL and QK_CMD_SHOW_URL run here for WM_COMMAND alone. In any other message
    // they fall through to PassCommandOn, which can turn the command message into a posted
    // WM_COMMAND.
    if (row != std::end(kCommands) && (!row->windowCommandOnly || message == WM_COMMAND)) {
        (this->*row->run)(in, row->value);
        return 0;
    }
    return PassCommandOn(in);
}

// A command without a row, or a window command only that came as the command message: the
// command message goes to the responder or is posted to the application window; the
// rest reaches default processing.
LRESULT QuelmContainer::PassCommandOn(InputContext& in)
{
    if (in.message == QK_WM_COMMAND_MESSAGE) {
        QuelmObject* responder = pGetResponderObject();
        // A container that is its own responder must not forward to itself, since the command
        // would come straight back here. It goes on to the application window instead.
        if (responder && responder != this) {
            // With 16 forwards already nested, the command is dropped and reported as 0.
            if (g_responderDepth >= kMaxResponderDepth)
                return 0;
            ++g_responderDepth;
            const LRESULT result =
                responder->MessageProc(responder->hwndGetPaintWindow(), in.message, in.wParam, in.lParam);
            --g_responderDepth;
            return result;
        }
        if (HWND application = in.resources ? in.resources->hwndGetAppWindow() : nullptr) {
            LPARAM argument = in.lParam;
            // PostMessageA returns before the message is handled, when the sender's text may be
            // gone, so these two commands carry a kept copy. Other commands pass lParam on
            // unchanged, so a pointer in it has to outlive the post by itself.
            if ((in.command == QK_CMD_RETRIEVE_URL || in.command == QK_CMD_SHOW_URL) && in.lParam)
                argument = reinterpret_cast<LPARAM>(KeepPostedText(reinterpret_cast<const char*>(in.lParam)));
            PostMessageA(application, WM_COMMAND, in.command, argument);
            return 0;
        }
    }
    // The application window's default processing gets the message as it came. For every other
    // window type it is presented as WM_COMMAND, whatever message brought it.
    if (nGetWindowType() == QK_WINDOW_APPLICATION)
        return DefaultProcessing(this, in.window, in.message, in.wParam, in.lParam);
    return DefaultProcessing(this, in.window, WM_COMMAND, in.wParam, in.lParam);
}

// ---------------------------------------------------------------------------------------
// Steps the commands share.

// The marks that Delete and Cut set are for the erasing alone: the children it leaves
// would otherwise count as dragged in every later drop test.
void QuelmContainer::ClearDragMarks()
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling())
        child->SetStateFlagOff(QUELM_STATE_DRAGGED);
}

// A view switch lays out the children it has: reading them again would lose those added
// since the layout was loaded, and the save before it writes none of them.
void QuelmContainer::ReloadView()
{
    SortChildren(0);
    ArrangeChildren(1, 0, 0, 0);
}

void QuelmContainer::SelectFirstChild()
{
    if (QuelmObject* first = pGetFirstChild()) {
        SelectSingleObject(first, 0, 0);
        pSetCurrentObject(first);
    }
}

void QuelmContainer::ShowIconsOrList(int showIcons, int viewType)
{
    // The three settings come before InitHeaderBar and ReloadView so that both work with the new
    // view, and StreamOut comes last, after the change.
    nSetShowIcons(showIcons);
    nSetShowText(1);
    nSetViewType(viewType);
    InitHeaderBar();
    ReloadView();
    SelectFirstChild();
    Paint(9, nullptr, nullptr);
    StreamOut(nullptr);
}

// ---------------------------------------------------------------------------------------
// The commands.

void QuelmContainer::OnDeleteCommand(InputContext& in, int)
{
    // Marking and erasing are separate passes, because erasing a child inside this loop would pull
    // away the sibling link the walk needs next.
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetState() & QUELM_STATE_SELECTED)
            child->SetStateFlagOn(QUELM_STATE_DRAGGED);
    }
    EraseMarkedChildren(this, 0);
    ClearDragMarks();
    ArrangeChildren(1, 0, 0, 0);
    Paint(9, nullptr, nullptr);
    // Fetched after the erasing, so that no pointer obtained earlier can be left aimed at an
    // erased child.
    if (QuelmObject* focused = in.containers ? in.containers->GetFocusedObject() : nullptr) {
        SelectSingleObject(focused, 0, 0);
        focused->RequestPaint(kRequestFocusFrame, 0, nullptr, nullptr);
    }
}

void QuelmContainer::OnShowTextCommand(InputContext&, int showText)
{
    // Here StreamOut precedes the new setting, as it does for show icons, auto arrange and
    // palette. The icons, list, details and tree commands call it after their change.
    StreamOut(nullptr);
    nSetShowText(showText);
    InitHeaderBar();
    ReloadView();
    Paint(9, nullptr, nullptr);
}

void QuelmContainer::OnShowIconsCommand(InputContext&, int showIcons)
{
    StreamOut(nullptr);
    nSetShowIcons(showIcons);
    ReloadView();
    Paint(9, nullptr, nullptr);
}

void QuelmContainer::OnSortCommand(InputContext&, int sortType)
{
    nSetSortType(sortType);
    SortChildren(0);
    ArrangeChildren(1, 0, 0, 0);
    Paint(9, nullptr, nullptr);
}

void QuelmContainer::OnAutoArrangeCommand(InputContext&, int)
{
    StreamOut(nullptr);
    nSetViewType(QK_VIEW_AUTO_ARRANGE);
    ReloadView();
    Paint(9, nullptr, nullptr);
}

void QuelmContainer::OnNewFolderCommand(InputContext&, int)
{
    if (QuelmObject* folder = InstantiateObject(QK_CLASSID_FILE_CONTAINER, nullptr, nullptr, nullptr))
        folder->EditTitle();
}

void QuelmContainer::OnIconsCommand(InputContext&, int showIcons) { ShowIconsOrList(showIcons, QK_VIEW_ICONS); }

void QuelmContainer::OnListCommand(InputContext&, int) { ShowIconsOrList(1, QK_VIEW_LIST); }

void QuelmContainer::OnDetailsCommand(InputContext&, int)
{
    // Details and List share QK_VIEW_LIST and differ in the text setting: 2 here, the value the
    // QK_CMD_SHOW_TEXT_HEADER row passes, against 1 for List. InitHeaderBar has to follow that
    // setting.
    nSetViewType(QK_VIEW_LIST);
    nSetShowIcons(1);
    nSetShowText(2);
    InitHeaderBar();
    ReloadView();
    SelectFirstChild();
    Paint(9, nullptr, nullptr);
    StreamOut(nullptr);
}

void QuelmContainer::OnTreeCommand(InputContext&, int)
{
    // The text setting stays as the previous view left it, and the header bar is not set up again.
    nSetViewType(QK_VIEW_TREE);
    nSetShowIcons(1);
    ReloadView();
    SelectFirstChild();
    Paint(9, nullptr, nullptr);
    StreamOut(nullptr);
}

void QuelmContainer::OnPaletteCommand(InputContext&, int)
{
    StreamOut(nullptr);
    nSetViewType(QK_VIEW_PALETTE);
    ReloadView();
    Paint(1, nullptr, nullptr);
}

void QuelmContainer::OnNewWorldCommand(InputContext& in, int)
{
    char title[] = "New World";
    char file[] = "newworld.wrl";
    if (QuelmObject* world = InstantiateObject(QK_CLASSID_URL, nullptr, title, file)) {
        if (in.containers)
            in.containers->SetChosenObject(world);
        HWND application = in.resources ? in.resources->hwndGetAppWindow() : nullptr;
        // Posted, not sent: the properties command is handled after this member has returned, so
        // the new object must still exist then.
        PostMessageA(application, WM_COMMAND, QK_CMD_PROPERTIES, reinterpret_cast<LPARAM>(world));
    }
}

void QuelmContainer::OnPasteCommand(InputContext& in, int)
{
    if (in.drags)
        in.drags->PasteFromClipboard(this);
    ArrangeChildren(1, 0, 0, 0);
    Paint(9, nullptr, nullptr);
}

// Copy and Cut take the children with the focus bit, not the selection.
void QuelmContainer::OnCopyCommand(InputContext& in, int cut)
{
    // Cleared once before the loop, so that several focused children gather on the clipboard
    // together. With no focused child the clipboard simply ends up empty.
    if (in.drags)
        in.drags->ClearCopyPasteClipboard();
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (!(child->nGetState() & QUELM_STATE_FOCUS))
            continue;
        if (in.drags)
            in.drags->CopyToClipboard(child);
        if (cut)
            child->SetStateFlagOn(QUELM_STATE_DRAGGED);
    }
    // Cut erases only after the walk, for the same reason as Delete: the loop still needs each
    // child's sibling link.
    if (cut) {
        EraseMarkedChildren(this, 0);
        ClearDragMarks();
    }
    ArrangeChildren(1, 0, 0, 0);
    Paint(9, nullptr, nullptr);
}

void QuelmContainer::OnArrangeCommand(InputContext&, int)
{
    ArrangeChildren(1, 0, 0, 0);
    Paint(9, nullptr, nullptr);
}

// The argument is a control ID; only a change of the grayed state repaints the child.
void QuelmContainer::OnGrayCommand(InputContext& in, int gray)
{
    // An ID that matches no child makes the command do nothing.
    QuelmObject* child = ChildObjectFromControlID(static_cast<UINT>(in.lParam));
    if (!child)
        return;
    const bool grayed = (child->nGetState() & QUELM_STATE_GRAYED) != 0;
    if (gray && !grayed) {
        child->SetStateFlagOn(QUELM_STATE_GRAYED);
        child->Paint(9, nullptr, nullptr);
    } else if (!gray && grayed) {
        child->SetStateFlagOff(QUELM_STATE_GRAYED);
        child->Paint(9, nullptr, nullptr);
    }
}

void QuelmContainer::OnOpenContainerCommand(InputContext& in, int)
{
    QuelmSessionMgr* session = pGetSessionMgr();
    if (!session || !in.lParam)
        return;
    // CreateContainer takes char*, so the file name and both empty strings are writable locals
    // that last until the call returns.
    std::vector<char> file = TextArgument(in.lParam);
    char empty1[] = "";
    char empty2[] = "";
    session->CreateContainer(QK_CLASSID_CONTAINER, empty1, nullptr, nullptr, file.data(), empty2, nullptr, 6, 1, 0, 5,
                             nullptr, nullptr, 5, 1, 0, nullptr);
}

void QuelmContainer::OnURLCommand(InputContext& in, int retrieve)
{
    // A null lParam arrives at RetrieveURL or OpenURL as an empty string, not as a null pointer.
    std::vector<char> url = TextArgument(in.lParam);
    if (retrieve)
        RetrieveURL(url.data());
    else
        OpenURL(url.data());
}

// The 3D world's reports mean nothing to a flat container.
void QuelmContainer::OnWorldReport(InputContext&, int) {}
