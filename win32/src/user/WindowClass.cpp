// Window classes: registration, lookup by name or atom (local, global and the layer's own
// classes, as Win32 searches them), and the class longs.
#include "common/CodePage.h"
#include "UserState.h"
#include "win32/kernel.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace win32 {

// Keeps the registered window classes in State().classes and serves registration, lookup, removal
// and class longs from that list. An atom is first turned into the name of the record holding it,
// and names are then compared without regard to case, so the instance still decides among records
// that share a name. RegisterClassA, RegisterClassExA and RegisterSystemClass all end in AddClass.
// Windows point straight at their class record, so a class long set through one window changes it
// for every window of that class, and a record may go only when no window uses it.
static std::string ClassKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name)) {
        ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
        for (auto& c : State().classes)
            if (c->atom == atom)
                return c->name;
        return std::string();
    }
    return name;
}

// The instance's own class is returned at once, while other matches are only remembered until the
// loop ends, so list order cannot put a global or system class ahead of it.
WindowClass* FindClassRecord(LPCSTR name, HINSTANCE instance)
{
    if (!name)
        return nullptr;
    std::string key = ClassKey(name);
    // Empty for an atom that no record holds, and for an empty name.
    if (key.empty())
        return nullptr;
    WindowClass* global = nullptr;
    WindowClass* system = nullptr;
    WindowClass* any = nullptr;
    for (auto& c : State().classes) {
        if (strcasecmp(c->name.c_str(), key.c_str()) != 0)
            continue;
        // Tested before the instance, so a system class registered under the caller's own instance
        // still ranks below a global one.
        if (c->system)
            system = c.get();
        else if (c->instance == instance)
            return c.get();
        else if (c->style & CS_GLOBALCLASS)
            global = c.get();
        else
            any = c.get();
    }
    if (global)
        return global;
    if (system)
        return system;
    // Another module's private class is given only to a null instance: with "Foo" registered by A,
    // a lookup from B gets null.
    return instance ? nullptr : any;
}

static ATOM AddClass(const WNDCLASSEXA& wc, bool system)
{
    UserState& s = State();
    // Extra sizes from 0 to 40000 pass. A negative one would become a huge size_t when the class's
    // extra bytes are allocated below.
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 40000
        || wc.cbWndExtra > 40000) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = ClassKey(wc.lpszClassName);
    if (name.empty()) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (auto& c : s.classes) {
        if (strcasecmp(c->name.c_str(), name.c_str()) != 0)
            continue;
        // System and program classes clash only among themselves, so a program may register its
        // own "button" beside the system "BUTTON", and its lookups then find its own. Between
        // program classes, the same instance or an existing global class makes a duplicate.
        if (c->system == system && (system || c->instance == wc.hInstance || (c->style & CS_GLOBALCLASS))) {
            SetError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->atom = s.nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSm = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // An integer ID is not a pointer to text and must not be read as one; 101 is kept as "#101".
    if (wc.lpszMenuName)
        c->menuName = IS_INTRESOURCE(wc.lpszMenuName)
            ? "#" + std::to_string(reinterpret_cast<uintptr_t>(wc.lpszMenuName))
            : std::string(wc.lpszMenuName);
    c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    c->system = system;
    // Read before the move, which leaves c null.
    ATOM atom = c->atom;
    s.classes.push_back(std::move(c));
    return atom;
}

// WNDCLASSA has no small icon, so hIconSm stays null from the zeroed ex.
static WNDCLASSEXA ExOf(const WNDCLASSA& wc)
{
    WNDCLASSEXA ex{};
    ex.cbSize = sizeof ex;
    ex.style = wc.style;
    ex.lpfnWndProc = wc.lpfnWndProc;
    ex.cbClsExtra = wc.cbClsExtra;
    ex.cbWndExtra = wc.cbWndExtra;
    ex.hInstance = wc.hInstance;
    ex.hIcon = wc.hIcon;
    ex.hCursor = wc.hCursor;
    ex.hbrBackground = wc.hbrBackground;
    ex.lpszMenuName = wc.lpszMenuName;
    ex.lpszClassName = wc.lpszClassName;
    return ex;
}

ATOM RegisterSystemClass(const WNDCLASSA& wc)
{
    return AddClass(ExOf(wc), true);
}

}  // namespace win32

using namespace win32;

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (!wc) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return AddClass(ExOf(*wc), false);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    // The exact size is required before AddClass reads the other fields.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return AddClass(*wc, false);
}

BOOL UnregisterClassA(LPCSTR name, HINSTANCE instance)
{
    UserState& s = State();
    WindowClass* c = FindClassRecord(name, instance);
    // A null instance can find another module's private class; comparing instances here keeps that
    // class from being removed.
    if (!c || c->system || (c->instance != instance && !(c->style & CS_GLOBALCLASS))) {
        SetError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    bool used = false;
    // Windows already marked destroyed do not hold the class, but records in zombies do, since
    // their cls still points at it.
    s.windows.ForEach([&](uintptr_t, WindowRecord& w) { used |= w.cls == c && !w.destroyed; });
    for (auto& z : s.zombies)
        used |= z->cls == c;
    if (used) {
        SetError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    // Erasing the list entry frees the record, so c is dangling from here on.
    s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [c](auto& p) { return p.get() == c; }),
        s.classes.end());
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR name, LPWNDCLASSA out)
{
    WindowClass* c = FindClassRecord(name, instance);
    if (!c || !out) {
        SetError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // The menu and class names point into the record, not to copies, so they last only as long as
    // the class stays registered.
    out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    out->lpszClassName = c->name.c_str();
    return c->atom;
}

int GetClassNameA(HWND hwnd, LPSTR buf, int max)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A max of 0 or less must not reach the cast, where a negative value would become a huge size.
    return max > 0 ? static_cast<int>(CopyCut(w->cls->name, buf, static_cast<size_t>(max))) : 0;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass* c = w->cls;
    switch (index) {
    case GCL_STYLE:
        return c->style;
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c->iconSm);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(c->clsExtra);
    case GCW_ATOM:
        return c->atom;
    case GCLP_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(c->menuName.empty() ? nullptr : c->menuName.c_str());
    default:
        // Any index without a case above is taken as a byte offset into the extra bytes, and
        // ExtraRange has to accept it before the copy.
        if (!ExtraRange(c->extra, index, sizeof(ULONG_PTR)))
            return 0;
        ULONG_PTR v;
        // Copied bytewise because the offset need not be aligned for a ULONG_PTR.
        std::memcpy(&v, c->extra.data() + index, sizeof v);
        return v;
    }
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass* c = w->cls;
    // Fetched before the switch overwrites it, as the caller gets the previous value.
    ULONG_PTR old = GetClassLongPtrA(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c->style = static_cast<UINT>(value);
        break;
    case GCLP_HBRBACKGROUND:
        c->background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        c->cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        c->icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c->iconSm = reinterpret_cast<HICON>(value);
        break;
    case GCLP_WNDPROC:
        // Changes the class only; the proc in each existing WindowRecord is left as it is.
        c->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCLP_HMODULE:
        // Lookups match on this field, so the class now belongs to the new instance.
        c->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    default:
        if (!ExtraRange(c->extra, index, sizeof(LONG_PTR)))
            return 0;
        std::memcpy(c->extra.data() + index, &value, sizeof value);
        break;
    }
    return old;
}

DWORD GetClassLongA(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // Extra bytes are handled here in 4-byte units, because the pointer-sized version would need 8
    // bytes at the offset in a 64-bit build. Negative indexes and unknown windows go on to
    // GetClassLongPtrA, which also sets the error.
    if (w && index >= 0) {
        if (!ExtraRange(w->cls->extra, index, 4))
            return 0;
        DWORD v;
        std::memcpy(&v, w->cls->extra.data() + index, 4);
        return v;
    }
    return static_cast<DWORD>(GetClassLongPtrA(hwnd, index));
}

DWORD SetClassLongA(HWND hwnd, int index, LONG value)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (w && index >= 0) {
        if (!ExtraRange(w->cls->extra, index, 4))
            return 0;
        DWORD old;
        std::memcpy(&old, w->cls->extra.data() + index, 4);
        std::memcpy(w->cls->extra.data() + index, &value, 4);
        return old;
    }
    // The value is sign-extended to LONG_PTR on the way in, and the old one is cut to 32 bits on
    // the way out.
    return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}

WORD GetClassWord(HWND hwnd, int index)
{
    // The atom is the one named field served here; every other index is an offset to two extra
    // bytes.
    if (index == GCW_ATOM)
        return static_cast<WORD>(GetClassLongPtrA(hwnd, index));
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!ExtraRange(w->cls->extra, index, 2))
        return 0;
    WORD v;
    std::memcpy(&v, w->cls->extra.data() + index, 2);
    return v;
}

