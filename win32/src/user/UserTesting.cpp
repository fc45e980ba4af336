// Test interface of the window manager: windows of other programs, pumping, and the reset.
#include "common/Reset.h"
#include "UserState.h"
#include "win32/testing.h"

#include <algorithm>

namespace win32 {

// Classes of other programs are theirs: each foreign window has a class record of its own.
static std::vector<std::unique_ptr<WindowClass>>& ForeignClasses()
{
    // Owns the class records, to which the window records hold plain pointers; they must stay here
    // as long as such a window exists.
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

static void ResetUser()
{
    // The windows go before their classes, because each foreign window record points into
    // ForeignClasses.
    ResetQueue();
    ResetInput();
    ResetWindows();
    ForeignClasses().clear();
}

static ResetHook s_reset(&ResetUser);

}  // namespace win32

using namespace win32;

HWND Win32TestCreateForeignWindow(
    LPCSTR className, LPCSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy, HWND parent, WNDPROC proc)
{
    UserState& s = State();
    if (!className)
        return nullptr;
    WindowRecord* pw = nullptr;
    // A null parent makes a top-level window; a handle that finds no record fails.
    if (parent && !(pw = FindWindowRecord(parent)))
        return nullptr;
    auto cls = std::make_unique<WindowClass>();
    // A class given by number is named after it, so 5 becomes "#5".
    cls->name = IS_INTRESOURCE(className) ? std::string("#") + std::to_string(reinterpret_cast<uintptr_t>(className))
                                          : std::string(className);
    cls->proc = proc ? proc : DefWindowProcA;
    cls->atom = s.nextAtom++;
    auto rec = std::make_unique<WindowRecord>();
    WindowRecord* w = rec.get();
    w->cls = cls.get();
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = title ? title : "";
    // A window under a foreign parent shares that parent's process number; otherwise it gets a
    // fresh one. Nonzero is what marks a window as foreign elsewhere.
    w->process = pw && pw->process ? pw->process : s.nextForeignProcess++;
    w->created = true;
    w->rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    w->hScrollShown = (style & WS_HSCROLL) != 0;
    w->vScrollShown = (style & WS_VSCROLL) != 0;
    HWND hwnd = reinterpret_cast<HWND>(s.windows.Add(std::move(rec)));
    if (!hwnd)
        return nullptr;
    w->handle = hwnd;
    if (pw && (style & WS_CHILD)) {
        w->parent = parent;
        // A foreign child starts on top of its siblings, while CreateWindowExA puts a new child at
        // the bottom.
        pw->children.insert(pw->children.begin(), hwnd);
    } else {
        w->style &= ~WS_CHILD;
        w->owner = parent;
        auto& list = s.topLevel;
        size_t pos = 0;
        // A normal window goes below the leading topmost ones; a topmost window goes to position
        // 0.
        if (!(exStyle & WS_EX_TOPMOST))
            while (pos < list.size() && (FindWindowRecord(list[pos])->exStyle & WS_EX_TOPMOST))
                ++pos;
        list.insert(list.begin() + static_cast<long>(pos), hwnd);
    }
    RECT in;
    // The client area comes straight from the insets, without WM_NCCALCSIZE: creation sends the
    // procedure no message. The clamps below keep the client area from turning inside out in a
    // very small window.
    ComputeNonClientInsets(*w, &in);
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    w->client = RECT{in.left, in.top, std::max(static_cast<int>(in.left), width - in.right),
        std::max(static_cast<int>(in.top), height - in.bottom)};
    ForeignClasses().push_back(std::move(cls));
    return hwnd;
}

BOOL Win32TestDestroyForeignWindow(HWND hwnd)
{
    UserState& s = State();
    WindowRecord* w = FindWindowRecord(hwnd);
    // Process 0 means one of the program's own windows, which must go through DestroyWindow.
    if (!w || w->process == 0)
        return FALSE;
    // Works on a copy, since each destroyed child erases itself from the list.
    for (HWND c : std::vector<HWND>(w->children))
        Win32TestDestroyForeignWindow(c);
    ForgetWindow(hwnd);
    auto& list = w->parent ? FindWindowRecord(w->parent)->children : s.topLevel;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    w->destroyed = true;
    auto rec = s.windows.Remove(hwnd);
    // If its procedure is still on the stack, the record is parked, and CallWindowProcedure frees
    // it when the last call returns.
    if (rec && rec->running > 0)
        s.zombies.push_back(std::move(rec));
    return TRUE;
}

int Win32TestPump(int limit)
{
    int n = 0;
    MSG msg;
    while (n < limit) {
        // Looks before taking, so a WM_QUIT stays in the queue for the program's own loop.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) || msg.message == WM_QUIT)
            break;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        // The second look can return a different message than the first; a quit taken this way is
        // posted again.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++n;
    }
    return n;
}
