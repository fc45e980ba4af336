// The keyboard, the mouse and the commands of a container window.
#include "kit/QuelmContainer.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/QuelmContainerInputFlags.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"

namespace {

using quelm_input::DefaultProcessing;

constexpr int kDragThreshold = 5;
constexpr int kShowPathTree3DKeys = 99;
constexpr LONG kOutsideViewPort = 32767;
constexpr UINT kRestrictNoDragPrep = 0x40;
constexpr UINT kRestrictNoRightButton = 0x80;
constexpr UINT kModeLayoutEdit = 0x2;
constexpr UINT kRequestFocusFrame = 0x20;
// Deepest chain of responder objects a command travels along.
constexpr int kMaxResponderDepth = 16;
// Texts posted on with a command stay alive for this many later posts.
constexpr size_t kKeptPostedTexts = 64;

enum Command : UINT {
    kDelete = 60001,
    kShowTextSmall = 60002,
    kShowTextHeader = 60003,
    kRename = 60004,
    kShowIconsLarge = 60006,
    kShowIconsSmall = 60007,
    kProperties = 60008,
    kSortDescription = 60009,
    kSort5 = 60010,
    kSort4 = 60011,
    kSort3 = 60012,
    kAutoArrange = 60013,
    kNewFolder = 60014,
    kSmallIcons = 60015,
    kDetails = 60017,
    kTree = 60018,
    kPalette = 60019,
    kNewWorld = 60023,
    kNoIcons = 60024,
    kPaste = 60027,
    kSortURL = 60028,
    kLargeIcons = 60036,
    kList = 60037,
    kCut = 60038,
    kCopy = 60039,
    kArrange40 = 60040,
    kArrange42 = 60042,
    kGray = 60044,
    kUngray = 60045,
    kOpenContainer = 60051,
    kRetrieveURL = 60061,
    kOpenURL = 60062,
    kWorld1 = 62001,
    kWorld2 = 62002,
};

bool IsListView(int view) { return view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE; }
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
bool HasOwnWindow(QuelmObject* object)
{
    HWND own = object->hwndGetObject();
    return own && IsWindow(own);
}
int ClassOf(QuelmObject* object) { return object->nGetClassID(); }
bool IsContainerClass(QuelmObject* object) { return (ClassOf(object) & QK_CLASSBIT_CONTAINER) != 0; }

// Copies of the texts of posted commands, kept past the sender's own buffer.
const char* KeepPostedText(const char* text)
{
    static std::array<std::string, kKeptPostedTexts> kept;
    static size_t next = 0;
    std::string& slot = kept[next];
    next = (next + 1) % kKeptPostedTexts;
    slot = text;
    return slot.c_str();
}

// A text argument as a writable buffer for the operations that take char*.
std::vector<char> TextArgument(LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    const std::string copy = text ? text : "";
    return std::vector<char>(copy.begin(), copy.end());
}

int g_responderDepth = 0;

}  // namespace

// ---------------------------------------------------------------------------------------
// Commands.

LRESULT QuelmContainer::CommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (BroadcastToChildMessageHandlers(window, message, wParam, lParam) == 0)
        return DefaultProcessing(this, window, message, wParam, lParam);

    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const UINT id = LOWORD(wParam);

    auto arrange = [this] { ArrangeChildren(1, 0, 0, 0); };
    auto repaint = [this](int mode) { Paint(mode, nullptr, nullptr); };
    auto save = [this] { StreamOut(nullptr); };
    // The marks that Delete and Cut set are for the erasing alone: the children it leaves
    // would otherwise count as dragged in every later drop test.
    auto clearMarks = [this] {
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling())
            child->SetStateFlagOff(QUELM_STATE_DRAGGED);
    };
    // A view switch lays out the children it has: reading them again would lose those
    // added since the layout was loaded, and the save before it writes none of them.
    auto reload = [this] {
        SortChildren(0);
        ArrangeChildren(1, 0, 0, 0);
    };
    auto selectFirst = [this] {
        if (QuelmObject* first = pGetFirstChild()) {
            SelectSingleObject(first, 0, 0);
            pSetCurrentObject(first);
        }
    };
    auto sortBy = [&](int type) {
        nSetSortType(type);
        SortChildren(0);
        arrange();
        repaint(9);
    };
    auto copyFocused = [&](bool cut) {
        if (drags)
            drags->ClearCopyPasteClipboard();
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (!(child->nGetState() & QUELM_STATE_FOCUS))
                continue;
            if (drags)
                drags->CopyToClipboard(child);
            if (cut)
                child->SetStateFlagOn(QUELM_STATE_DRAGGED);
        }
        if (cut) {
            EraseMarkedChildren(this, 0);
            clearMarks();
        }
        arrange();
        repaint(9);
    };

    switch (id) {
    case kDelete: {
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child->nGetState() & QUELM_STATE_SELECTED)
                child->SetStateFlagOn(QUELM_STATE_DRAGGED);
        }
        EraseMarkedChildren(this, 0);
        clearMarks();
        arrange();
        repaint(9);
        if (QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr) {
            SelectSingleObject(focused, 0, 0);
            focused->RequestPaint(kRequestFocusFrame, 0, nullptr, nullptr);
        }
        return 0;
    }
    case kShowTextSmall:
    case kShowTextHeader:
    case kRename:
        save();
        nSetShowText(id == kShowTextSmall ? 1 : id == kShowTextHeader ? 2 : 0);
        InitHeaderBar();
        reload();
        repaint(9);
        return 0;
    case kShowIconsLarge:
    case kShowIconsSmall:
    case kNoIcons:
        save();
        nSetShowIcons(id == kShowIconsLarge ? 2 : id == kShowIconsSmall ? 1 : 0);
        reload();
        repaint(9);
        return 0;
    case kSortDescription:
        sortBy(1);
        return 0;
    case kSort5:
        sortBy(5);
        return 0;
    case kSort4:
        sortBy(4);
        return 0;
    case kSort3:
        sortBy(3);
        return 0;
    case kSortURL:
        sortBy(2);
        return 0;
    case kAutoArrange:
        save();
        nSetViewType(5);
        reload();
        repaint(9);
        return 0;
    case kNewFolder:
        if (QuelmObject* folder = InstantiateObject(QK_CLASSID_FILE_CONTAINER, nullptr, nullptr, nullptr))
            folder->EditTitle();
        return 0;
    case kSmallIcons:
    case kList:
    case kLargeIcons:
    case kDetails:
        if (id == kDetails) {
            nSetViewType(3);
            nSetShowIcons(1);
            nSetShowText(2);
        } else {
            nSetShowIcons(id == kLargeIcons ? 2 : 1);
            nSetShowText(1);
            nSetViewType(id == kList ? 3 : 2);
        }
        InitHeaderBar();
        reload();
        selectFirst();
        repaint(9);
        save();
        return 0;
    case kTree:
        nSetViewType(14);
        nSetShowIcons(1);
        reload();
        selectFirst();
        repaint(9);
        save();
        return 0;
    case kPalette:
        save();
        nSetViewType(16);
        reload();
        repaint(1);
        return 0;
    case kNewWorld: {
        char title[] = "New World";
        char file[] = "newworld.wrl";
        if (QuelmObject* world = InstantiateObject(QK_CLASSID_URL, nullptr, title, file)) {
            if (containers)
                containers->SetChosenObject(world);
            HWND application = resources ? resources->hwndGetAppWindow() : nullptr;
            PostMessageA(application, WM_COMMAND, kProperties, reinterpret_cast<LPARAM>(world));
        }
        return 0;
    }
    case kPaste:
        if (drags)
            drags->PasteFromClipboard(this);
        arrange();
        repaint(9);
        return 0;
    case kCut:
    case kCopy:
        copyFocused(id == kCut);
        return 0;
    case kArrange40:
    case kArrange42:
        arrange();
        repaint(9);
        return 0;
    case kGray:
    case kUngray: {
        QuelmObject* child = ChildObjectFromControlID(static_cast<UINT>(lParam));
        if (!child)
            return 0;
        const bool grayed = (child->nGetState() & QUELM_STATE_GRAYED) != 0;
        if (id == kGray && !grayed) {
            child->SetStateFlagOn(QUELM_STATE_GRAYED);
            child->Paint(9, nullptr, nullptr);
        } else if (id == kUngray && grayed) {
            child->SetStateFlagOff(QUELM_STATE_GRAYED);
            child->Paint(9, nullptr, nullptr);
        }
        return 0;
    }
    case kOpenContainer: {
        QuelmSessionMgr* session = pGetSessionMgr();
        if (!session || !lParam)
            return 0;
        std::vector<char> file = TextArgument(lParam);
        file.push_back('\0');
        char empty1[] = "";
        char empty2[] = "";
        session->CreateContainer(QK_CLASSID_CONTAINER, empty1, nullptr, nullptr, file.data(), empty2, nullptr, 6, 1, 0,
                                 5, nullptr, nullptr, 5, 1, 0, nullptr);
        return 0;
    }
    case kRetrieveURL:
    case kOpenURL:
        if (message == WM_COMMAND) {
            std::vector<char> url = TextArgument(lParam);
            url.push_back('\0');
            if (id == kRetrieveURL)
                RetrieveURL(url.data());
            else
                OpenURL(url.data());
            return 0;
        }
        break;
    case kWorld1:
    case kWorld2:
        return 0;
    default:
        break;
    }

    // Travelling on.
    if (message == QUELM_WM_COMMAND_CARRIER) {
        QuelmObject* responder = pGetResponderObject();
        if (responder && responder != this) {
            if (g_responderDepth >= kMaxResponderDepth)
                return 0;
            ++g_responderDepth;
            const LRESULT result = responder->MessageProc(responder->hwndGetPaintWindow(), message, wParam, lParam);
            --g_responderDepth;
            return result;
        }
        if (HWND application = resources ? resources->hwndGetAppWindow() : nullptr) {
            LPARAM argument = lParam;
            if ((id == kRetrieveURL || id == kOpenURL) && lParam)
                argument = reinterpret_cast<LPARAM>(KeepPostedText(reinterpret_cast<const char*>(lParam)));
            PostMessageA(application, WM_COMMAND, id, argument);
            return 0;
        }
    }
    if (nGetWindowType() == 9)
        return DefaultProcessing(this, window, message, wParam, lParam);
    return DefaultProcessing(this, window, WM_COMMAND, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Keyboard.

namespace {

// The rectangle the arrow keys compare: the title area of a class-0 object, else the image area.
RECT KeyArea(QuelmObject* object)
{
    return ClassOf(object) == 0 ? *object->rcGetTitleArea() : *object->rcGetImageArea();
}

bool ReachableByKeys(QuelmObject* object)
{
    const int id = ClassOf(object);
    return !(id & QK_CLASSBIT_CONTAINER) && !(id & QK_CLASSBIT_STATIC) && id != static_cast<int>(QK_CLASSID_MESSAGE_HANDLER) &&
           id != static_cast<int>(QK_CLASSID_HIDDEN_TEXT);
}

QuelmContainerMgr* ContainersOf(QuelmContainer* c) { return c->pGetQuelmContainerMgr(); }

void FocusOn(QuelmContainer* c, QuelmObject* object)
{
    c->pSetCurrentObject(object);
    if (QuelmContainerMgr* containers = ContainersOf(c))
        containers->SetFocusedObject(object, 1);
}

void Scroll(QuelmContainer* c, UINT message, WPARAM code)
{
    if (HWND own = c->hwndGetObject())
        SendMessageA(own, message, code, 0);
}

// The arrow keys and Tab.
LRESULT KeyNavigate(QuelmContainer* c, int vk, QuelmObject* f0)
{
    QuelmContainerMgr* containers = ContainersOf(c);
    QuelmResourceMgr* resources = c->pGetQuelmResourceMgr();
    const int view = c->nGetViewType();
    if (view == QK_VIEW_LIST || view == QK_VIEW_TABS || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE) {
        if (vk == VK_LEFT)
            vk = VK_UP;
        else if (vk == VK_RIGHT)
            vk = VK_DOWN;
    }
    if (view == QK_VIEW_TEXT && vk == VK_RIGHT) {
        if (f0 != c)
            c->SelectSingleObject(f0, 1, 0);
        return 0;
    }
    QuelmObject* previous = containers ? containers->GetFocusedObject() : nullptr;
    QuelmObject* f = previous ? previous : c->pGetFirstChild();
    if (!f)
        return 0;

    QuelmObject* target = nullptr;
    if (vk != VK_TAB && IsListView(view)) {
        target = vk == VK_UP ? f->pGetPreviousSibling() : f->pGetNextSibling();
    } else {
        const int iconWidth = resources ? resources->nGetLargeIconWidth() : 40;
        const int iconHeight = resources ? resources->nGetLargeIconHeight() : 40;
        const bool back = KeyHeld(VK_SHIFT);
        const RECT rF = KeyArea(f);
        RECT rR{};
        for (QuelmObject* k = c->pGetFirstChild(); k; k = k->pGetNextSibling()) {
            if (k == f || !ReachableByKeys(k))
                continue;
            const RECT rK = KeyArea(k);
            const bool hidden = (k->nGetState() & QUELM_STATE_NOTSHOWN) != 0;
            bool accepted = false;
            switch (vk) {
            case VK_TAB:
                if (k->nGetGroupID() == f->nGetGroupID() + (back ? -1 : 1))
                    target = k;
                continue;
            case VK_DOWN:
                accepted = rK.top >= rF.top && std::abs(rK.left - rF.left) < iconWidth + 20 && !hidden;
                break;
            case VK_UP:
                accepted = rK.top <= rF.top && std::abs(rK.left - rF.left) < iconWidth + 20 && !hidden;
                break;
            case VK_LEFT:
                accepted = rK.left <= rF.left && std::abs(rK.top - rF.top) < iconHeight + 20 && !hidden;
                break;
            default:
                accepted = rK.left >= rF.left && std::abs(rK.top - rF.top) < iconHeight + 20 && !hidden;
                break;
            }
            if (!accepted)
                continue;
            if (!target) {
                target = k;
                rR = rK;
                continue;
            }
            const bool better = (vk == VK_DOWN && rK.top <= rR.top) || (vk == VK_UP && rK.top >= rR.top) ||
                                (vk == VK_LEFT && rK.left >= rR.left) || (vk == VK_RIGHT && rK.left <= rR.left);
            if (better)
                target = k;
        }
    }
    if (!target)
        target = f;

    const bool rows = (c->nGetStyle() & QUELM_STYLE_ROWS) != 0;
    const int vpos = c->nGetVscrollPos();
    const int hpos = c->nGetHscrollPos();
    RECT rI = *target->rcGetImageArea();
    RECT rT = *target->rcGetTitleArea();
    if (rows) {
        for (LONG* v : {&rI.top, &rI.bottom, &rT.top, &rT.bottom}) {
            if (*v != kOutsideViewPort)
                *v += vpos;
        }
    }
    const int clientHeight = c->nGetClientHeight();
    const int clientWidth = c->nGetClientWidth();

    if (KeyHeld(VK_SHIFT) && c->bGetMultipleSelection() == 1) {
        c->ExtendSelection(c->pGetFirstObjectSelected(), target, 1);
    } else {
        int scroll = 1;
        if (vk == VK_DOWN && previous) {
            const RECT* pi = previous->rcGetImageArea();
            const RECT* pt = previous->rcGetTitleArea();
            if (pi->bottom != kOutsideViewPort && (pi->top < vpos + clientHeight || pt->top < vpos + clientHeight) &&
                (pi->bottom > vpos || pt->bottom > vpos))
                scroll = 0;
        }
        if ((c->pGetResponderObject() || c->pGetConnectedContainer()) && c->nGetShowText() != 2)
            c->SelectSingleObject(target, 1, scroll);
        else if (!containers || containers->nGetKeyboardExtendedSelectionMode() == 0)
            c->SelectSingleObject(target, 0, scroll);
    }
    FocusOn(c, target);

    switch (vk) {
    case VK_DOWN:
        if (rI.bottom != kOutsideViewPort && (rI.bottom > vpos + clientHeight || rT.bottom > vpos + clientHeight))
            Scroll(c, WM_VSCROLL, SB_LINEDOWN);
        break;
    case VK_UP:
        if (rI.top != kOutsideViewPort && vpos > rI.top)
            Scroll(c, WM_VSCROLL, SB_LINEUP);
        break;
    case VK_RIGHT:
        if (hpos + clientWidth < rT.right)
            Scroll(c, WM_HSCROLL, SB_LINERIGHT);
        break;
    case VK_LEFT:
        if (hpos > rI.left)
            Scroll(c, WM_HSCROLL, SB_LINELEFT);
        break;
    default:
        break;
    }
    c->PaintRequestedChildren(0, nullptr, nullptr);
    return 0;
}

// Page Up, Page Down, End and Home.
LRESULT KeyPage(QuelmContainer* c, int vk)
{
    QuelmContainerMgr* containers = ContainersOf(c);
    QuelmObject* ff = containers ? containers->GetFocusedObject() : nullptr;
    const int view = c->nGetViewType();
    const bool rows = (c->nGetStyle() & QUELM_STYLE_ROWS) != 0;
    auto select = [&](QuelmObject* x) {
        if (!x)
            return;
        FocusOn(c, x);
        if (KeyHeld(VK_SHIFT) && c->bGetMultipleSelection() == 1)
            c->ExtendSelection(c->pGetFirstObjectSelected(), x, 1);
        else if (!containers || containers->nGetKeyboardExtendedSelectionMode() == 0)
            c->SelectSingleObject(x, 0, 0);
    };
    switch (vk) {
    case VK_PRIOR: {
        if (!ff)
            return 0;
        const bool atTop = rows ? ff == c->pGetFirstObjectInViewPort()
                                : ff->rcGetImageArea()->top - c->nGetVscrollPos() <= c->nGetCellHeight();
        if (atTop)
            Scroll(c, WM_VSCROLL, SB_PAGEUP);
        if (view == QK_VIEW_LIST || view == QK_VIEW_TREE) {
            QuelmObject* x = nullptr;
            if (rows) {
                x = c->pGetFirstObjectInViewPort();
            } else {
                const int limit = c->nGetVscrollPos() + c->nGetCellHeight() / -3;
                for (QuelmObject* k = c->pGetFirstChild(); k && !x; k = k->pGetNextSibling()) {
                    if (k->rcGetImageArea()->top >= limit)
                        x = k;
                }
            }
            select(x);
            c->PaintRequestedChildren(0, nullptr, nullptr);
        }
        return 0;
    }
    case VK_NEXT:
        if (!ff)
            return 0;
        if (ff == c->pGetLastObjectInViewPort())
            Scroll(c, WM_VSCROLL, SB_PAGEDOWN);
        if (view == QK_VIEW_LIST || view == QK_VIEW_TREE) {
            select(c->pGetLastObjectInViewPort());
            c->PaintRequestedChildren(0, nullptr, nullptr);
        }
        return 0;
    case VK_END: {
        QuelmObject* last = c->pGetFirstChild();
        while (last && last->pGetNextSibling())
            last = last->pGetNextSibling();
        select(last);
        Scroll(c, WM_VSCROLL, SB_BOTTOM);
        return 0;
    }
    default:
        select(c->pGetFirstChild());
        Scroll(c, WM_VSCROLL, SB_TOP);
        Scroll(c, WM_HSCROLL, SB_LEFT);
        return 0;
    }
}

// The text type-ahead compares: a header bar's first field in the details view, else the title.
std::string TypeAheadText(QuelmContainer* c, QuelmObject* object)
{
    char buffer[QK_STRING_COPY_SIZE] = {};
    QuelmContainer* header = c->pGetConnectedContainer();
    if (c->nGetViewType() == QK_VIEW_LIST && c->nGetShowText() == 2 && header) {
        char field = 1;
        for (QuelmObject* column = header->pGetFirstChild(); column; column = column->pGetNextSibling()) {
            if (column->cGetFieldSpecifier() != 0) {
                field = column->cGetFieldSpecifier();
                break;
            }
        }
        object->GetFieldText(field, buffer);
    } else {
        object->GetTitle(buffer);
    }
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

LRESULT TypeAhead(QuelmContainer* c, char ch)
{
    QuelmObject* first = c->pGetFirstChild();
    if (!c->GetSelection() || !first || !first->pGetNextSibling())
        return 0;
    QuelmContainerMgr* containers = ContainersOf(c);
    QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr;
    auto matches = [&](QuelmObject* k) {
        const std::string text = TypeAheadText(c, k);
        if (text.empty())
            return false;
        const signed char initial = static_cast<signed char>(text[0]);
        const signed char key = static_cast<signed char>(ch);
        return initial == key || initial == static_cast<signed char>(key - 32);
    };
    QuelmObject* found = nullptr;
    if (focused && focused->pGetParentContainer() == c) {
        for (QuelmObject* k = focused->pGetNextSibling(); k && !found; k = k->pGetNextSibling())
            found = matches(k) ? k : nullptr;
    }
    for (QuelmObject* k = first; k && !found; k = k->pGetNextSibling())
        found = matches(k) ? k : nullptr;
    if (found) {
        c->SelectSingleObject(found, 1, 1);
        FocusOn(c, found);
        c->PaintRequestedChildren(0, nullptr, nullptr);
    }
    return 0;
}

}  // namespace

LRESULT QuelmContainer::KeyboardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr;
    const WPARAM low = LOWORD(wParam);
    const int view = nGetViewType();
    const bool multiple = bGetMultipleSelection() == 1;
    const bool extended = containers && containers->nGetKeyboardExtendedSelectionMode() != 0;

    // Keys handed to an object without a window of its own.
    auto forward = [&](QuelmObject* target) -> LRESULT {
        if (target && target != this && !HasOwnWindow(target))
            target->MessageProc(target->hwndGetPaintWindow(), message, low, lParam);
        return 0;
    };
    auto focus = [&](QuelmObject* object) {
        pSetCurrentObject(object);
        if (containers)
            containers->SetFocusedObject(object, 1);
    };
    auto route3D = [&](LRESULT& result) {
        if (bGetShowPathTree() != kShowPathTree3DKeys)
            return false;
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (ClassOf(child) == static_cast<int>(QK_CLASSID_3D_CONTAINER)) {
                result = child->MessageProc(window, message, wParam, lParam);
                return true;
            }
        }
        return false;
    };

    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        LRESULT routed = 0;
        if (route3D(routed))
            return routed;
        QuelmObject* f0 = focused ? focused : pGetFirstChild() ? pGetFirstChild() : this;
        // A control without a window of its own takes the keys itself.
        if ((ClassOf(f0) & QK_CLASSBIT_CONTROL) && f0 != this && !HasOwnWindow(f0))
            return forward(f0);
        const int vk = static_cast<int>(low);
        switch (vk) {
        case VK_TAB:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return KeyNavigate(this, vk, f0);
        case VK_ESCAPE:
            RenderTip(const_cast<char*>(""), 0);
            if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
                return 0;
            if (view == QK_VIEW_TEXT)
                delete this;
            return 0;
        case VK_SPACE: {
            if (IsContainerClass(f0))
                return 0;
            if (multiple && extended && (view == QK_VIEW_LIST || view == QK_VIEW_TREE) && f0 != this) {
                focus(f0);
                SelectAnObject(f0);
                pSetLastObjectSelected(f0);
                QuelmObject* highest = pGetHighestObjectSelected();
                QuelmObject* lowest = pGetLowestObjectSelected();
                const int at = nGetChildIndex(f0);
                const bool beforeHighest = !highest || at < nGetChildIndex(highest);
                const bool lowestBefore = lowest && nGetChildIndex(lowest) < at;
                if (beforeHighest)
                    ReplaceHighest(f0, RowIndex(f0));
                else if (lowestBefore)
                    ReplaceLowest(f0, RowIndex(f0));
                PaintRequestedChildren(0, nullptr, nullptr);
                return 0;
            }
            return forward(f0);
        }
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
            return KeyPage(this, vk);
        case VK_DELETE:
            return CommandProc(window, WM_COMMAND, kDelete, 0);
        case VK_F8:
            if (KeyHeld(VK_SHIFT) && multiple && (view == QK_VIEW_LIST || view == QK_VIEW_TREE)) {
                if (containers)
                    containers->ToggleKeyboardExtendedSelectionMode();
                return 0;
            }
            return forward(f0);
        default:
            return forward(f0);
        }
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        LRESULT routed = 0;
        if (route3D(routed))
            return routed;
        QuelmObject* fu = focused ? focused : this;
        const int vk = static_cast<int>(low);
        if (vk != VK_F1 && vk != VK_TAB && ClassOf(fu) == static_cast<int>(QK_CLASSID_EDIT_FIELD)) {
            fu->MessageProc(fu->hwndGetPaintWindow(), message, low, lParam);
            return 0;
        }
        if (vk >= VK_LEFT && vk <= VK_DOWN)
            return 0;
        if (fu != this && !HasOwnWindow(fu))
            fu->MessageProc(window, message, low, lParam);
        return 0;
    }
    case WM_CHAR: {
        char ch = static_cast<char>(low);
        // Ctrl with a letter arrives as its control character: 0x03, 0x18 and 0x16 are
        // the copy, cut and paste shortcuts as the letters with Ctrl are.
        if (low == 0x03 || low == 0x18 || low == 0x16) {
            const UINT command = low == 0x03 ? kCopy : low == 0x18 ? kCut : kPaste;
            MessageProc(window, WM_COMMAND, command, 0);
            return 0;
        }
        if (low < 32)
            return 0;
        if (focused && (ClassOf(focused) & QK_CLASSBIT_CONTROL) && focused != this && !HasOwnWindow(focused)) {
            focused->MessageProc(focused->hwndGetPaintWindow(), message, low, lParam);
            return 0;
        }
        if (KeyHeld(VK_CONTROL)) {
            UINT command = 0;
            if (ch == 'c' || ch == 'C')
                command = kCopy;
            else if (ch == 'x' || ch == 'X')
                command = kCut;
            else if (ch == 'v' || ch == 'V')
                command = kPaste;
            if (command) {
                MessageProc(window, WM_COMMAND, command, 0);
                return 0;
            }
        }
        if (HIWORD(lParam) == 0x2000 || view == QK_VIEW_TEXT) {
            if (CheckForAccelerators(ch, nullptr))
                return 0;
        }
        return TypeAhead(this, ch);
    }
    case WM_SYSCHAR: {
        QuelmObject* selection = GetSelection();
        if (selection && selection != this && !HasOwnWindow(selection))
            selection->MessageProc(selection->hwndGetPaintWindow(), message, low, lParam);
        return DefaultProcessing(this, window, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefaultProcessing(this, window, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Mouse.

LRESULT QuelmContainer::MouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr();
    const bool dragWithTitle = preferences ? preferences->DragWithTitle() != 0 : true;
    int& activated = quelm_input::ActivationFlag();
    int& doubleClicked = quelm_input::DoubleClickFlag();
    const WPARAM low = LOWORD(wParam);
    const int view = nGetViewType();
    const bool multiple = bGetMultipleSelection() == 1;
    const bool rows = (nGetStyle() & QUELM_STYLE_ROWS) != 0;
    const bool layoutEdit = (nGetMode() & kModeLayoutEdit) != 0;
    POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};

    auto objectAt = [&](POINT point, unsigned int flags) {
        OBJECTFROMPOINTSTRUCT found{};
        ChildObjectFromPoint(&point, &found, 0, flags);
        if (!found.object)
            found.object = this;
        return found;
    };
    auto passOn = [&](QuelmObject* object) {
        if (object && object != this && !HasOwnWindow(object))
            object->MessageProc(object->hwndGetPaintWindow(), message, low, lParam);
    };
    auto endGesture = [&] {
        if (drags)
            drags->pSetDragCandidate(nullptr);
        if (containers)
            containers->SetOnLeftButtonDownObject(nullptr);
    };
    auto holdsCapture = [&] { return window && GetCapture() == window; };

    switch (message) {
    case WM_MOUSEMOVE: {
        if (containers)
            containers->nSetAutoScrollDirection(0);
        QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr;
        if (focused && focused != this && ClassOf(focused) == static_cast<int>(QK_CLASSID_TEXT_FRAME) &&
            !(focused->nGetStyle() & 0x2)) {
            focused->MessageProc(nullptr, message, low, lParam);
            return DefaultProcessing(this, window, message, wParam, lParam);
        }
        if (!(wParam & MK_LBUTTON))
            return 0;
        if (QuelmObject* candidate = drags ? drags->pGetDragCandidate() : nullptr) {
            if (drags->nGetDragState() != 0)
                return 0;
            POINT screen = at;
            ClientToScreen(window, &screen);
            const POINT press = *drags->ptGetCurrentPosition();
            // Once the drag starts the press is no longer a candidate. An object that refuses
            // the drag keeps the gesture: its button release still comes here and reaches it.
            if ((std::abs(screen.x - press.x) > kDragThreshold || std::abs(screen.y - press.y) > kDragThreshold) &&
                candidate->PrepDrag(window, static_cast<USHORT>(low), &screen) == 0 &&
                drags->pGetDragCandidate() == candidate)
                drags->pSetDragCandidate(nullptr);
            return 0;
        }
        if (KeyHeld(VK_MENU) || dragWithTitle || !holdsCapture() || activated)
            return 0;
        QuelmObject* candidate = nullptr;
        int direction = 0;
        QuelmObject* last = pGetLastObjectSelected();
        QuelmObject* from = last ? last : focused;
        if (IsListView(view)) {
            POINT row{nGetLeftMargin() + 1, at.y};
            if (at.y < 0) {
                Scroll(this, WM_VSCROLL, SB_LINEUP);
                candidate = from ? from->pGetPreviousSibling() : nullptr;
                direction = 1;
            } else if (at.y > nGetClientHeight()) {
                Scroll(this, WM_VSCROLL, SB_LINEDOWN);
                candidate = from ? from->pGetNextSibling() : nullptr;
                direction = 2;
            } else {
                candidate = objectAt(row, 1).object;
            }
        } else {
            candidate = objectAt(at, 0).object;
        }
        if (containers)
            containers->nSetAutoScrollDirection(direction);
        if (!candidate || IsContainerClass(candidate) || candidate == this || candidate == last)
            return 0;
        if (!multiple)
            SelectSingleObject(candidate, 1, 0);
        else
            ExtendSelection(pGetFirstObjectSelected(), candidate, 1);
        pSetLastObjectSelected(candidate);
        FocusOn(this, candidate);
        PaintRequestedChildren(0, nullptr, nullptr);
        if (direction != 0) {
            MSG waiting{};
            if (!PeekMessageA(&waiting, window, WM_MOUSEMOVE, WM_LBUTTONUP, PM_NOREMOVE))
                PostMessageA(window, WM_MOUSEMOVE, low, lParam);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (containers)
            containers->nSetKeyboardExtendedSelectionMode(0);
        if (drags)
            drags->pSetDragCandidate(nullptr);
        activated = 0;
        if (window)
            SetCapture(window);
        if (bGetFocusable()) {
            if (window)
                SetFocus(window);
        } else if (HWND application = resources ? resources->hwndGetAppWindow() : nullptr) {
            if (IsWindow(application) && GetActiveWindow() != application)
                SetActiveWindow(application);
        }
        const OBJECTFROMPOINTSTRUCT hit = objectAt(at, 8);
        QuelmObject* object = hit.object;
        if (containers)
            containers->SetOnLeftButtonDownObject(object);
        if (!(object->nGetRestrictedOp() & kRestrictNoDragPrep) &&
            (hit.onImage || layoutEdit || view == QK_VIEW_TABS || dragWithTitle) && drags) {
            POINT screen = at;
            ClientToScreen(window, &screen);
            drags->ptSetCurrentPosition(&screen);
            drags->pSetDragCandidate(object);
            doubleClicked = 0;
        }
        if (object == this) {
            if (KeyHeld(VK_CONTROL)) {
                AnnotateContainer(&at, nullptr);
                return 0;
            }
            if (multiple && !rows)
                SetStateForAllChildren(0, QUELM_STATE_SELECTED);
        }
        const bool shift = KeyHeld(VK_SHIFT);
        const bool ctrl = KeyHeld(VK_CONTROL);
        if (object != this) {
            if (shift && ctrl && hit.onTitle && multiple) {
                ExtendSelection(pGetFirstObjectSelected(), object, 0);
            } else if (ctrl && hit.onTitle && multiple) {
                SelectAnObject(object);
                pSetFirstObjectSelected(object);
                pSetLastObjectSelected(object);
            } else if (shift && multiple) {
                ExtendSelection(pGetFirstObjectSelected(), object, 1);
            } else {
                const bool keep = (object->nGetState() & QUELM_STATE_SELECTED) && (!hit.onTitle || dragWithTitle);
                if (!keep && !IsContainerClass(object))
                    SelectSingleObject(object, 1, 0);
            }
        }
        passOn(object);
        PaintRequestedChildren(0, nullptr, nullptr);
        return 0;
    }
    case WM_LBUTTONUP: {
        activated = 0;
        if (containers)
            containers->nSetAutoScrollDirection(0);
        if (!holdsCapture()) {
            endGesture();
            return 0;
        }
        ReleaseCapture();
        if (doubleClicked) {
            doubleClicked = 0;
            endGesture();
            return 0;
        }
        QuelmObject* object = objectAt(at, 0).object;
        QuelmObject* pressed = containers ? containers->GetOnLeftButtonDownObject() : nullptr;
        if (pressed && view == QK_VIEW_LIST && dragWithTitle && multiple && !KeyHeld(VK_SHIFT) && !KeyHeld(VK_MENU) &&
            !KeyHeld(VK_CONTROL) && !IsContainerClass(pressed))
            SelectSingleObject(pressed, 0, 0);
        if (QkIsTextView(view) && !layoutEdit) {
            // A menu opens only a real child; a click on empty space just closes it.
            endGesture();
            if (object != this)
                object->Open(1, 0, 0, 0, nullptr);
            delete this;
            return 0;
        }
        passOn(object);
        endGesture();
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        QuelmObject* candidate = drags ? drags->pGetDragCandidate() : nullptr;
        if (candidate && (ClassOf(candidate) & QK_CLASSBIT_BUTTON)) {
            PostMessageA(window, WM_LBUTTONDOWN, low, lParam);
            return DefaultProcessing(this, window, message, wParam, lParam);
        }
        if (drags)
            drags->pSetDragCandidate(nullptr);
        doubleClicked = 1;
        if ((view == QK_VIEW_TEXT || view == QK_VIEW_TABS || view == QK_VIEW_TEXT_2) && !layoutEdit)
            return DefaultProcessing(this, window, message, wParam, lParam);
        if (holdsCapture())
            ReleaseCapture();
        QuelmObject* object = objectAt(at, 0).object;
        if (object != this && !HasOwnWindow(object))
            object->MessageProc(nullptr, message, low, lParam);
        return DefaultProcessing(this, window, message, wParam, lParam);
    }
    case WM_RBUTTONDOWN: {
        if (window)
            SetCapture(window);
        if (bGetFocusable() && window)
            SetFocus(window);
        if (drags)
            drags->pSetDragCandidate(nullptr);
        QuelmObject* object = objectAt(at, 8).object;
        if ((object->nGetRestrictedOp() & kRestrictNoRightButton) || object == this)
            return 0;
        if (!(object->nGetState() & QUELM_STATE_SELECTED)) {
            SelectSingleObject(object, 0, 0);
            return 0;
        }
        passOn(object);
        return 0;
    }
    case WM_RBUTTONUP: {
        if (drags)
            drags->pSetDragCandidate(nullptr);
        if (holdsCapture())
            ReleaseCapture();
        QuelmObject* object = objectAt(at, 8).object;
        passOn(object);
        POINT screen = at;
        ClientToScreen(window, &screen);
        object->OpenObjectMenu(nullptr, screen.x, screen.y, 0);
        return 0;
    }
    default:
        break;
    }
    return DefaultProcessing(this, window, message, wParam, lParam);
}
