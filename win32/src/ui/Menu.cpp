// Menus: records, the item calls, menu bars, loading from the resource tables, and tracking
// pop-ups without a modal loop: an answerer stands in for the user and every shown menu is logged.
#include "Menu.h"

#include "common/HandleTable.h"
#include "common/Reset.h"
#include "user/Resources.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/testing_ui.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#ifndef ERROR_CHILD_WINDOW_MENU
#    define ERROR_CHILD_WINDOW_MENU 1436L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#    define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif

namespace win32 {

namespace {

// Nested pop-ups deeper than this are refused; walks stop there too.
constexpr int kMaxMenuDepth = 32;

// texts[i] is the label of items[i]. The strings live here because the item record hands out only
// a pointer, which Win32TestGetShownMenuItem sets on reading.
struct ShownMenu {
    Win32ShownMenu header{};
    std::vector<std::string> texts;
    std::vector<Win32ShownMenuItem> items;
};

struct MenuState {
    HandleTable<MenuRecord> menus;
    Win32MenuAnswerer answerer = nullptr;
    void* answererContext = nullptr;
    std::deque<UINT> choices;
    // Held by pointer so that an entry keeps its address while the vector grows; TrackMenu keeps
    // one across messages during which another menu may open.
    std::vector<std::unique_ptr<ShownMenu>> shown;
};

// Built on first use, so a call made while other globals are still being constructed finds it
// ready.
MenuState& Menus()
{
    static MenuState state;
    return state;
}

// Frees the log too, so text pointers handed out by Win32TestGetShownMenuItem end here.
void ResetMenus()
{
    MenuState& s = Menus();
    s.menus.Clear();
    s.answerer = nullptr;
    s.answererContext = nullptr;
    s.choices.clear();
    s.shown.clear();
}

ResetHook g_reset(&ResetMenus);

// Lookup for the public calls, which must leave an error code for a bad handle. Internal walks use
// FindMenu, which sets none.
MenuRecord* LiveMenu(HMENU menu)
{
    MenuRecord* m = FindMenu(menu);
    if (!m)
        SetError(ERROR_INVALID_MENU_HANDLE);
    return m;
}

// A found item. The pointer and index hold only until the menu is edited or destroyed, so code
// that sends messages in between must look the handle up again.
struct ItemRef {
    MenuRecord* menu = nullptr;
    HMENU handle = nullptr;
    size_t index = 0;
};

// Searches depth first in item order, so the contents of a pop-up are tried before the items after
// it. With a pop-up holding command 7 followed by a plain item 7, the inner one is found.
bool FindByCommand(HMENU handle, UINT id, ItemRef* out, int depth)
{
    MenuRecord* m = FindMenu(handle);
    // A submenu destroyed elsewhere leaves a stale handle in its parent; it counts as holding
    // nothing.
    if (!m || depth > kMaxMenuDepth)
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.popup()) {
            if (FindByCommand(it.sub, id, out, depth + 1))
                return true;
            // A pop-up answers to its own handle value as a command too.
            if (static_cast<UINT>(reinterpret_cast<UINT_PTR>(it.sub)) == id) {
                *out = ItemRef{m, handle, i};
                return true;
            }
        } else if (!(it.flags & MF_SEPARATOR) && static_cast<UINT>(it.id) == id) {
            *out = ItemRef{m, handle, i};
            return true;
        }
    }
    return false;
}

// The item that uPosition names under flags (MF_BYPOSITION or MF_BYCOMMAND).
bool Locate(HMENU handle, UINT position, UINT flags, ItemRef* out)
{
    MenuRecord* m = FindMenu(handle);
    if (!m)
        return false;
    // A position counts within this menu only, while a command is looked for in the pop-ups below
    // as well. MF_BYCOMMAND is zero, so it is the case without the bit.
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size())
            return false;
        *out = ItemRef{m, handle, position};
        return true;
    }
    return FindByCommand(handle, position, out, 0);
}

// True when sub is menu itself or lies somewhere below it.
bool Contains(HMENU menu, HMENU sub, int depth)
{
    if (menu == sub)
        return true;
    MenuRecord* m = FindMenu(menu);
    if (!m || depth > kMaxMenuDepth)
        return false;
    for (const MenuItem& it : m->items)
        if (it.popup() && Contains(it.sub, sub, depth + 1))
            return true;
    return false;
}

// Builds an item from the arguments of AppendMenuA and friends.
bool MakeItem(HMENU owner, UINT flags, UINT_PTR id, LPCSTR text, MenuItem* out)
{
    // Built in a local, so a refused item leaves *out as it was.
    MenuItem it;
    // These bits say how a call addresses or edits a menu; only the type and state bits belong to
    // the stored item.
    it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(id);
        // A menu may not hold itself at any depth, or the tree would become a ring. If A holds B,
        // appending A to B gives owner B and sub A; Contains finds B below A and the call is
        // refused.
        if (!FindMenu(sub) || Contains(sub, owner, 0)) {
            SetError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
        it.sub = sub;
        it.id = id;
    } else {
        it.id = id;
    }
    if (flags & MF_SEPARATOR) {
        // A separator wins over MF_POPUP. popup() reads the flag, so it must be cleared for walks
        // not to follow the null submenu.
        it.flags &= ~(MF_POPUP);
        it.sub = nullptr;
    } else if (!(flags & (MF_BITMAP | MF_OWNERDRAW)) && text) {
        // For bitmap and owner-drawn items Win32 passes a handle or application data in this
        // argument, so it is read as a string only for the other kinds.
        it.text = text;
    }
    *out = std::move(it);
    return true;
}

// Only a menu attached by SetMenu has a window, so editing a pop-up below the bar leaves the frame
// alone.
void MarkBarDirty(MenuRecord* m)
{
    if (m && m->window)
        if (WindowRecord* w = FindWindowRecord(m->window))
            w->frameDirty = true;
}

// Destroys a menu and every pop-up below it, however deep: a worklist, not recursion, and a
// pop-up reached twice is found gone the second time.
void DestroyTree(HMENU handle, int)
{
    std::vector<HMENU> pending{handle};
    while (!pending.empty()) {
        HMENU h = pending.back();
        pending.pop_back();
        // Taken out of the table before its items are read; rec then owns them until the children
        // are queued. For a bar holding A then B the order is bar, B, A.
        std::unique_ptr<MenuRecord> rec = Menus().menus.Remove(h);
        if (!rec)
            continue;
        for (const MenuItem& it : rec->items)
            if (it.popup())
                pending.push_back(it.sub);
    }
}

// Ownership goes to the table and callers keep only the handle. Null means that the table gave
// none.
HMENU NewMenu(bool popup)
{
    auto rec = std::make_unique<MenuRecord>();
    rec->popup = popup;
    HMENU h = reinterpret_cast<HMENU>(Menus().menus.Add(std::move(rec)));
    if (!h)
        SetError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

// Builds the tree top down and yields all of it or nothing: when a pop-up fails or lies too deep,
// each level destroys what it had built and passes null up.
HMENU BuildMenu(const std::vector<MenuTemplateItem>& items, bool popup, int depth)
{
    if (depth > kMaxMenuDepth)
        return nullptr;
    HMENU h = NewMenu(popup);
    if (!h)
        return nullptr;
    for (const MenuTemplateItem& t : items) {
        MenuItem it;
        it.flags = t.flags;
        it.text = t.text;
        if (t.flags & kMenuPopup) {
            it.sub = BuildMenu(t.items, true, depth + 1);
            if (!it.sub) {
                DestroyTree(h, 0);
                return nullptr;
            }
            // A pop-up's id repeats its handle value, the same convention MakeItem follows.
            it.id = reinterpret_cast<UINT_PTR>(it.sub);
        } else {
            it.id = t.id;
        }
        // Looked up again for each item instead of being kept across the recursive call, which
        // adds records to the same table.
        if (MenuRecord* m = FindMenu(h))
            m->items.push_back(std::move(it));
    }
    return h;
}

// Logs each pop-up directly before its own items. A menu of Open, Recent with A and B inside, and
// Exit gives the depths 0, 0, 1, 1, 0.
void WalkForLog(HMENU handle, int depth, ShownMenu& log)
{
    MenuRecord* m = FindMenu(handle);
    if (!m || depth > kMaxMenuDepth)
        return;
    for (const MenuItem& it : m->items) {
        log.texts.push_back(it.text);
        Win32ShownMenuItem rec{};
        rec.id = it.popup() ? 0xFFFFFFFFu : static_cast<UINT>(it.id);
        rec.state = it.flags;
        rec.depth = depth;
        log.items.push_back(rec);
        if (it.popup())
            WalkForLog(it.sub, depth + 1, log);
    }
}

// The path from handle down to the item with the command: each step a (menu, index).
bool PathTo(HMENU handle, UINT id, std::vector<ItemRef>& path, int depth)
{
    // Unlike FindByCommand, a pop-up itself never matches, since a user can't choose one. Greyed
    // items do match; TrackMenu turns them down later.
    MenuRecord* m = FindMenu(handle);
    if (!m || depth > kMaxMenuDepth)
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // Pushed before descending and popped when the branch fails, so on false the path is as it
        // came in. For the second item of a pop-up at index 2 it ends as (menu, 2), (sub, 1).
        path.push_back(ItemRef{m, handle, i});
        if (it.popup()) {
            if (PathTo(it.sub, id, path, depth + 1))
                return true;
        } else if (!(it.flags & MF_SEPARATOR) && static_cast<UINT>(it.id) == id) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

// Pop-ups pass as well, because TrackMenu also asks whether a pop-up on the way can be opened.
bool Usable(const MenuItem& it)
{
    return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// Without a buffer, answers the full length. Otherwise it cuts the text to fit and counts without
// the terminator: "File" with max 3 gives "Fi" and 2.
int CopyOut(const std::string& text, LPSTR out, int max)
{
    if (!out || max <= 0)
        return static_cast<int>(text.size());
    size_t n = std::min(text.size(), static_cast<size_t>(max) - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

}  // namespace

// The table owns the record; the pointer is borrowed and dies when the menu is destroyed.
MenuRecord* FindMenu(HMENU menu)
{
    return Menus().menus.Find(menu);
}

// Opens a menu for the user: the notifications Win32 sends, the answer, the log; answers the
// chosen command (0 for none). barIndex >= 0 when a pop-up of a menu bar is opened.
UINT TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner, HMENU bar, int barIndex)
{
    MenuState& s = Menus();
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessageA(owner, WM_ENTERMENULOOP, bar ? FALSE : TRUE, 0);
        // These messages go out before anything is read, so that the owner can fill or change the
        // menu first.
        SendMessageA(owner, WM_INITMENU, reinterpret_cast<WPARAM>(bar ? bar : menu), 0);
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
            MAKELPARAM(barIndex >= 0 ? barIndex : 0, FALSE));
    }
    // The owner's handlers may have destroyed the menu.
    if (!FindMenu(menu))
        return 0;
    auto log = std::make_unique<ShownMenu>();
    // Taken after the opening messages, so it shows what the owner changed in them. Nested pop-ups
    // are logged as they stand now, before their own WM_INITMENUPOPUP is sent.
    WalkForLog(menu, 0, *log);
    log->header.owner = owner;
    log->header.menu = menu;
    log->header.x = x;
    log->header.y = y;
    log->header.flags = flags;
    log->header.itemCount = static_cast<int>(log->items.size());
    // The log moves into the shared state at once; this pointer is kept to fill in the result at
    // the end.
    ShownMenu* entry = log.get();
    s.shown.push_back(std::move(log));

    UINT choice = 0;
    // Queued choices come before the answerer, and each is used up by one menu even if that menu
    // doesn't offer it. With neither, 0 stands for a menu closed without a choice.
    if (!s.choices.empty()) {
        choice = s.choices.front();
        s.choices.pop_front();
    } else if (s.answerer) {
        choice = s.answerer(menu, owner, s.answererContext);
    }

    UINT chosen = 0;
    std::vector<ItemRef> path;
    if (choice != 0 && PathTo(menu, choice, path, 0)) {
        bool ok = true;
        // The user opens each pop-up on the way; its owner may still change it.
        for (size_t i = 0; i + 1 < path.size() && ok; ++i) {
            // Found again by handle at each step, since the message sent for the previous pop-up
            // may have edited or destroyed this menu.
            MenuRecord* m = FindMenu(path[i].handle);
            if (!m || path[i].index >= m->items.size() || !Usable(m->items[path[i].index])) {
                ok = false;
                break;
            }
            // Read before sending, because m may no longer be valid once the owner has handled the
            // message.
            HMENU sub = m->items[path[i].index].sub;
            if (notify)
                SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                    MAKELPARAM(path[i].index, FALSE));
        }
        ItemRef last = path.back();
        // The last message may also have changed the item itself. It must still be there, be
        // usable and carry the chosen command; if a handler greys it, the result stays 0.
        MenuRecord* m = ok ? FindMenu(last.handle) : nullptr;
        if (m && last.index < m->items.size() && Usable(m->items[last.index]) &&
            static_cast<UINT>(m->items[last.index].id) == choice) {
            chosen = choice;
            if (notify)
                SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(choice, m->items[last.index].flags & 0xFFFF),
                    reinterpret_cast<LPARAM>(last.handle));
        }
    }
    // Logs what was accepted, so a choice that was missing or disabled shows as 0.
    entry->header.chosen = chosen;
    if (notify) {
        // Flags of 0xFFFF with a null menu are how Win32 tells the owner that the menu has closed.
        SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessageA(owner, WM_EXITMENULOOP, bar ? FALSE : TRUE, 0);
    }
    return chosen;
}

}  // namespace win32

using namespace win32;

HMENU CreateMenu(void)
{
    return NewMenu(false);
}

HMENU CreatePopupMenu(void)
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    MenuRecord* m = LiveMenu(menu);
    if (!m)
        return FALSE;
    // The window is detached first so that it isn't left with a dead handle, but only if it still
    // names this menu.
    if (m->window)
        if (WindowRecord* w = FindWindowRecord(m->window); w && w->menu == menu)
            SetWindowMenu(m->window, nullptr);
    // Pop-ups that other menus still hold lose their items there.
    DestroyTree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return FindMenu(menu) != nullptr;
}

// Inserts before the item named by position. With MF_BYPOSITION, a position past the end appends;
// without it, 0xFFFFFFFF appends and any other value is a command, whose item may sit in a
// submenu.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    MenuRecord* m = LiveMenu(menu);
    if (!m)
        return FALSE;
    MenuRecord* target = m;
    HMENU targetHandle = menu;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size())
            at = position;
    } else if (position != 0xFFFFFFFFu) {
        ItemRef ref;
        if (!FindByCommand(menu, position, &ref, 0)) {
            SetError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        target = ref.menu;
        targetHandle = ref.handle;
        at = ref.index;
    }
    // The item lands in target, which may be a submenu: that is the menu a pop-up must not hold.
    MenuItem it;
    if (!MakeItem(targetHandle, flags, id, text, &it))
        return FALSE;
    // at is no larger than the item count, and equal to it when appending, so the iterator is
    // valid in both cases.
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    MarkBarDirty(target);
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text)
{
    // With MF_BYPOSITION this position lies past the end of the menu, which InsertMenuA takes as
    // appending.
    return InsertMenuA(menu, 0xFFFFFFFFu, (flags & ~MF_BYPOSITION) | MF_BYPOSITION, id, text);
}

// flags both locates the old item and describes the new one. The item is replaced whole, so state
// bits not passed again are lost: a checked item modified with plain MF_STRING ends up unchecked.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    if (!LiveMenu(menu))
        return FALSE;
    ItemRef ref;
    if (!Locate(menu, position, flags, &ref)) {
        SetError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    MenuItem it;
    // Made before the old item is touched, so a refused item leaves the menu unchanged.
    if (!MakeItem(ref.handle, flags, id, text, &it))
        return FALSE;
    MenuItem& old = ref.menu->items[ref.index];
    // A pop-up replaced by something else is destroyed, as Win32 does.
    HMENU dropped = old.popup() && old.sub != it.sub ? old.sub : nullptr;
    // dropped had to be read before this overwrites the old item. Its tree goes last, when this
    // item no longer names it; a pop-up passed in again is kept.
    old = std::move(it);
    MarkBarDirty(ref.menu);
    if (dropped)
        DestroyTree(dropped, 0);
    return TRUE;
}

static BOOL TakeItem(HMENU menu, UINT position, UINT flags, bool destroy)
{
    if (!LiveMenu(menu))
        return FALSE;
    ItemRef ref;
    if (!Locate(menu, position, flags, &ref)) {
        SetError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // A copy, because the erase below ends the original while its submenu is still needed.
    MenuItem it = ref.menu->items[ref.index];
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
    MarkBarDirty(ref.menu);
    if (destroy && it.popup())
        DestroyTree(it.sub, 0);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    // A removed pop-up stays alive, and its handle can be attached again or destroyed by the
    // caller.
    return TakeItem(menu, position, flags, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    // Destroys the pop-up along with the item, so its handle is dead afterwards.
    return TakeItem(menu, position, flags, true);
}

HMENU GetSubMenu(HMENU menu, int pos)
{
    MenuRecord* m = LiveMenu(menu);
    // A bad position or a plain item gives null without setting an error; only a bad menu handle
    // sets one.
    if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size() || !m->items[pos].popup())
        return nullptr;
    return m->items[pos].sub;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* m = LiveMenu(menu);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return m ? static_cast<int>(m->items.size()) : -1;
}

// 0xFFFFFFFF stands for a pop-up, a bad position or a bad handle; a separator gives 0.
UINT GetMenuItemID(HMENU menu, int pos)
{
    MenuRecord* m = LiveMenu(menu);
    if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size() || m->items[pos].popup())
        return 0xFFFFFFFFu;
    return m->items[pos].flags & MF_SEPARATOR ? 0 : static_cast<UINT>(m->items[pos].id);
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    if (!LiveMenu(menu))
        return 0xFFFFFFFFu;
    ItemRef ref;
    if (!Locate(menu, id, flags, &ref)) {
        SetError(ERROR_MENU_ITEM_NOT_FOUND);
        return 0xFFFFFFFFu;
    }
    const MenuItem& it = ref.menu->items[ref.index];
    if (it.popup()) {
        MenuRecord* sub = FindMenu(it.sub);
        // Pop-ups pack their item count above the low byte of the flags, capped at 255. Three
        // items under a plain MF_POPUP (0x10) give 0x310.
        UINT count = sub ? static_cast<UINT>(std::min<size_t>(sub->items.size(), 0xFF)) : 0;
        return (count << 8) | (it.flags & 0xFF);
    }
    return it.flags & 0xFFFF;
}

int GetMenuStringA(HMENU menu, UINT id, LPSTR out, int max, UINT flags)
{
    // Emptied first, so that the buffer holds a valid string on the failing paths too.
    if (out && max > 0)
        out[0] = 0;
    if (!LiveMenu(menu))
        return 0;
    ItemRef ref;
    if (!Locate(menu, id, flags, &ref)) {
        SetError(ERROR_MENU_ITEM_NOT_FOUND);
        return 0;
    }
    return CopyOut(ref.menu->items[ref.index].text, out, max);
}

// check carries both the lookup mode and the new state. Answers the previous MF_CHECKED bit, or
// 0xFFFFFFFF if there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    if (!LiveMenu(menu))
        return 0xFFFFFFFFu;
    ItemRef ref;
    if (!Locate(menu, id, check, &ref))
        return 0xFFFFFFFFu;
    MenuItem& it = ref.menu->items[ref.index];
    DWORD old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    MarkBarDirty(ref.menu);
    return old;
}

// Despite the BOOL there are more than two answers: -1 for a missing item, otherwise the earlier
// MF_GRAYED and MF_DISABLED bits, with 0 meaning enabled.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    if (!LiveMenu(menu))
        return -1;
    ItemRef ref;
    if (!Locate(menu, id, enable, &ref))
        return -1;
    MenuItem& it = ref.menu->items[ref.index];
    BOOL old = static_cast<BOOL>(it.flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together; MF_ENABLED is zero, so passing it clears them.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    MarkBarDirty(ref.menu);
    return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    if (!LiveMenu(menu))
        return FALSE;
    ItemRef a, b, c;
    // All three items must lie in the same menu, with check inside the range; otherwise nothing is
    // changed. For items 10 to 13 in order and check 12, 12 gets the mark and 10, 11 and 13 lose
    // theirs.
    if (!Locate(menu, first, flags, &a) || !Locate(menu, last, flags, &b) || !Locate(menu, check, flags, &c) ||
        a.menu != b.menu || c.menu != a.menu || a.index > b.index || c.index < a.index || c.index > b.index) {
        SetError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    for (size_t i = a.index; i <= b.index; ++i) {
        MenuItem& it = a.menu->items[i];
        if (it.popup() || (it.flags & MF_SEPARATOR))
            continue;
        if (i == c.index)
            it.flags |= MF_CHECKED | MFT_RADIOCHECK;
        else
            it.flags &= ~MF_CHECKED;
    }
    MarkBarDirty(a.menu);
    return TRUE;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name)
{
    const MenuTemplate* t = FindMenuTemplate(instance, name);
    if (!t) {
        // The error code tells a known module without such a menu from an unknown module.
        SetError(FindModuleRecord(instance) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return BuildMenu(t->items, false, 0);
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || hwnd == DesktopWindow()) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->style & WS_CHILD) {
        SetError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    MenuRecord* m = nullptr;
    // Checked before the old bar is released, so a bad handle changes nothing. A null menu is
    // allowed and takes the bar away.
    if (menu && !(m = LiveMenu(menu)))
        return FALSE;
    // The old menu is only detached, not destroyed. This comes before the new link is set, so
    // setting the same menu again still ends with it attached.
    if (MenuRecord* old = FindMenu(w->menu); old && old->window == hwnd)
        old->window = nullptr;
    if (m)
        m->window = hwnd;
    SetWindowMenu(hwnd, menu);
    // The record is looked up again after SetWindowMenu rather than trusting the earlier pointer.
    if ((w = FindWindowRecord(hwnd)))
        w->frameDirty = true;
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // In Win32 the menu argument of a child window is its control ID, so a child reports no menu.
    return (w->style & WS_CHILD) ? nullptr : w->menu;
}

BOOL DrawMenuBar(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only marks the frame; nothing is painted here.
    if (!(w->style & WS_CHILD) && w->menu)
        w->frameDirty = true;
    return TRUE;
}

static BOOL Track(HMENU menu, UINT flags, int x, int y, HWND hwnd)
{
    MenuRecord* m = LiveMenu(menu);
    if (!m)
        return FALSE;
    if (!FindWindowRecord(hwnd) || hwnd == DesktopWindow()) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    UINT chosen = TrackMenu(menu, flags, x, y, hwnd, nullptr, -1);
    // The command is the return value here and no WM_COMMAND is posted. 0 means either no choice
    // or a failed call.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // The window is looked up again because a handler may have destroyed it while the menu was
    // open.
    if (chosen && !(flags & TPM_NONOTIFY) && FindWindowRecord(hwnd))
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, const RECT*)
{
    return Track(menu, flags, x, y, hwnd);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND hwnd, LPTPMPARAMS)
{
    return Track(menu, flags, x, y, hwnd);
}

// ---------------------------------------------------------------------------------------
// Menu bar: layout, painting and clicks

namespace win32 {

// Rectangles of the bar's items in window coordinates.
static std::vector<RECT> BarLayout(HWND hwnd, HDC dc)
{
    // One rectangle per item, in item order, so that painting and clicks can pair the two by
    // index. Empty when the window or its menu is gone.
    std::vector<RECT> rects;
    WindowRecord* w = FindWindowRecord(hwnd);
    MenuRecord* m = w ? FindMenu(w->menu) : nullptr;
    if (!m)
        return rects;
    const RECT barRect = LayoutFrame(*w).menuBar;
    int height = barRect.bottom - barRect.top;
    int top = barRect.top;
    int left = barRect.left;
    int right = barRect.right;
    HDC use = dc ? dc : GetWindowDC(hwnd);
    HGDIOBJ oldFont = SelectObject(use, GetStockObject(SYSTEM_FONT));
    std::vector<int> widths;
    for (const MenuItem& it : m->items) {
        SIZE sz{0, 0};
        std::string shown;
        // Measures the label as it will be drawn: up to the tab, without single ampersands and
        // with a double one counted once. "&Save && Exit\tF2" is measured as "Save & Exit".
        for (size_t i = 0; i < it.text.size() && it.text[i] != '\t'; ++i) {
            if (it.text[i] == '&') {
                if (i + 1 < it.text.size() && it.text[i + 1] == '&')
                    shown += it.text[++i];
                continue;
            }
            shown += it.text[i];
        }
        GetTextExtentPoint32A(use, shown.c_str(), static_cast<int>(shown.size()), &sz);
        // The 16 pixels are room around the text, so a label 30 wide takes 46.
        widths.push_back(sz.cx + 16);
    }
    // Items from the first MF_HELP one on stand at the right end of the bar.
    size_t help = m->items.size();
    // MF_HELP and MF_RIGHTJUSTIFY are two names for the same bit.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].flags & MF_RIGHTJUSTIFY) {
            help = i;
            break;
        }
    int x = left;
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (i == help) {
            int rest = 0;
            for (size_t k = help; k < widths.size(); ++k)
                rest += widths[k];
            // Moves only to the right, so a narrow bar never makes items overlap. From left 0 with
            // widths 50, 60, 70 and the third flagged, a right edge of 400 gives x = 330; with 150
            // it stays at 110.
            x = std::max(x, right - rest);
        }
        rects.push_back(RECT{x, top, x + widths[i], top + height});
        x += widths[i];
    }
    // The old font goes back before a borrowed DC is released; a DC passed in stays with the
    // caller.
    SelectObject(use, oldFont);
    if (!dc)
        ReleaseDC(hwnd, use);
    return rects;
}

void PaintMenuBar(HWND hwnd, HDC dc)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || (w->style & WS_CHILD) || !w->menu)
        return;
    MenuRecord* m = FindMenu(w->menu);
    RECT bar = LayoutFrame(*w).menuBar;
    // The background is filled even if the menu has been destroyed, so the strip never keeps old
    // pixels.
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    if (!m)
        return;
    std::vector<RECT> rects = BarLayout(hwnd, dc);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = GetTextColor(dc);
    for (size_t i = 0; i < rects.size() && i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // A separator draws nothing but keeps its rectangle in the layout.
        if (it.flags & MF_SEPARATOR)
            continue;
        SetTextColor(dc, GetSysColor(it.flags & (MF_GRAYED | MF_DISABLED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        RECT r = rects[i];
        // Without a tab, find gives npos and the whole label is kept. Ampersands stay in, since
        // DrawTextA turns them into underlines itself.
        std::string text = it.text.substr(0, it.text.find('\t'));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// A top-level window takes its menu bar with it when it goes, as in Win32.
void ForgetMenuBar(HWND hwnd)
{
    // Must run while the window record still exists, because the menu handle is read from it.
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || (w->style & WS_CHILD) || !w->menu)
        return;
    if (FindMenu(w->menu))
        DestroyTree(w->menu, 0);
}

// A press on the menu bar opens the pop-up under it (or sends the command of a plain item).
void ClickMenuBar(HWND hwnd, POINT screen)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->menu)
        return;
    HMENU bar = w->menu;
    std::vector<RECT> rects = BarLayout(hwnd, nullptr);
    // The layout is in window coordinates: with the window's left edge at 100, a press at screen x
    // 130 is tested as 30.
    POINT p{screen.x - w->rect.left, screen.y - w->rect.top};
    if (w->parent)
        return;
    MenuRecord* m = FindMenu(bar);
    for (size_t i = 0; m && i < rects.size() && i < m->items.size(); ++i) {
        if (!PtInRect(&rects[i], p))
            continue;
        // A copy, so that messages handled below can't change the item under this code.
        MenuItem it = m->items[i];
        if (!Usable(it))
            return;
        if (!it.popup()) {
            SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(it.id), 0), 0);
            return;
        }
        // Opens at the lower left corner of the item, turned back into screen coordinates. Flags
        // of 0 keep the notifications on, and the index goes out with WM_INITMENUPOPUP.
        UINT chosen = TrackMenu(it.sub, 0, w->rect.left + rects[i].left, w->rect.top + rects[i].bottom, hwnd, bar,
            static_cast<int>(i));
        if (chosen && FindWindowRecord(hwnd))
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return;
    }
}

}  // namespace win32

// ---------------------------------------------------------------------------------------
// Test interface

void Win32TestSetMenuAnswerer(Win32MenuAnswerer answerer, void* context)
{
    Menus().answerer = answerer;
    Menus().answererContext = context;
}

void Win32TestQueueMenuChoice(UINT id)
{
    Menus().choices.push_back(id);
}

int Win32TestShownMenuCount(void)
{
    return static_cast<int>(Menus().shown.size());
}

BOOL Win32TestGetShownMenu(int index, Win32ShownMenu* out)
{
    auto& shown = Menus().shown;
    if (index < 0 || static_cast<size_t>(index) >= shown.size() || !out)
        return FALSE;
    *out = shown[index]->header;
    return TRUE;
}

BOOL Win32TestGetShownMenuItem(int index, int item, Win32ShownMenuItem* out)
{
    auto& shown = Menus().shown;
    if (index < 0 || static_cast<size_t>(index) >= shown.size() || !out)
        return FALSE;
    ShownMenu& s = *shown[index];
    if (item < 0 || static_cast<size_t>(item) >= s.items.size())
        return FALSE;
    *out = s.items[item];
    // Borrowed from the log; the pointer stays good until the menus are reset.
    out->text = s.texts[item].c_str();
    return TRUE;
}
