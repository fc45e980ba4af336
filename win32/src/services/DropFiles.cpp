// Dropped files: the DROPFILES block in global memory behind an HDROP.
#include "win32/kernel.h"
#include "win32/shell.h"
#include "win32/testing_services.h"
#include "win32/user.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads and builds the memory block behind a drop handle and delivers test drops to windows. A
// block is a header of five four-byte fields, 20 bytes in all, followed by a list of names. The
// query calls parse the whole block anew each time and keep nothing between calls. A test drop is
// built, posted with WM_DROPFILES to a window that accepts files, and from then on belongs to the
// receiver, who frees it with DragFinish.
constexpr DWORD kHeaderSize = 20;

// The names of a block, read within its size: each name ends at its terminator (or the
// block's end), the list at an empty name.
bool ReadDrop(HDROP drop, std::vector<std::string>& names, DROPFILES& header)
{
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
    SIZE_T size = GlobalSize(memory);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(memory));
    if (!bytes)
        return false;
    // A block too short for the header is refused before any field is read, though it is still
    // unlocked below.
    bool ok = size >= kHeaderSize;
    if (ok) {
        // Builds each field from single bytes, lowest first, so the read depends on neither
        // alignment nor struct layout: 14 00 00 00 in hex gives 20.
        auto dword = [&](size_t at) {
            return static_cast<DWORD>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                      (static_cast<DWORD>(bytes[at + 3]) << 24));
        };
        header.pFiles = dword(0);
        header.pt.x = static_cast<LONG>(dword(4));
        header.pt.y = static_cast<LONG>(dword(8));
        header.fNC = static_cast<BOOL>(dword(12));
        header.fWide = static_cast<BOOL>(dword(16));
        // The list starts where the header says. An offset at or past the end gives no names, yet
        // the read still succeeds.
        size_t at = header.pFiles;
        while (at < size) {
            std::string name;
            if (header.fWide) {
                // UTF-16 names: characters outside the ANSI range become '?'.
                for (; at + 1 < size; at += 2) {
                    WORD c = static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
                    if (!c)
                        break;
                    name += c < 0x100 ? static_cast<char>(c) : '?';
                }
                at += 2;
            } else {
                for (; at < size && bytes[at]; ++at)
                    name += static_cast<char>(bytes[at]);
                ++at;
            }
            if (name.empty())
                break;
            names.push_back(std::move(name));
        }
    }
    GlobalUnlock(memory);
    return ok;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept)
{
    if (!IsWindow(window))
        return;
    LONG style = GetWindowLongA(window, GWL_EXSTYLE);
    LONG wanted = accept ? (style | WS_EX_ACCEPTFILES) : (style & ~static_cast<LONG>(WS_EX_ACCEPTFILES));
    // The style is written only when it changes, so repeated calls do not touch the window.
    if (wanted != style)
        SetWindowLongA(window, GWL_EXSTYLE, wanted);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size)
{
    std::vector<std::string> names;
    DROPFILES header;
    if (!ReadDrop(drop, names, header))
        return 0;
    // This index asks for the number of files, so it must be tested before the range check, which
    // would reject it.
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(names.size());
    if (index >= names.size())
        return 0;
    const std::string& name = names[index];
    if (!buffer)
        return static_cast<UINT>(name.size());
    // Must come before the subtraction below, since size - 1 would wrap round to a huge count.
    if (size == 0)
        return 0;
    // Cuts the name to leave room for the terminator: "report.txt" with size 5 gives "repo" and
    // returns 4.
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP drop, LPPOINT point)
{
    std::vector<std::string> names;
    DROPFILES header;
    if (!point || !ReadDrop(drop, names, header))
        return FALSE;
    *point = header.pt;
    // FALSE also reports a drop outside the client area; the point has been filled in even then.
    return !header.fNC;
}

void DragFinish(HDROP drop)
{
    GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}

HDROP Win32TestCreateDrop(const char* files, POINT point, BOOL nonClient)
{
    std::string list;
    if (files)
        for (const char* p = files; *p; p += std::strlen(p) + 1) {
            list += p;
            list += '\0';
        }
    list += '\0';
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, kHeaderSize + list.size());
    auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
    if (!bytes)
        return nullptr;
    auto put = [&](size_t at, DWORD v) {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<BYTE>(v >> (8 * k));
    };
    put(0, kHeaderSize);
    put(4, static_cast<DWORD>(point.x));
    put(8, static_cast<DWORD>(point.y));
    put(12, nonClient ? 1 : 0);
    put(16, 0);
    std::memcpy(bytes + kHeaderSize, list.data(), list.size());
    GlobalUnlock(memory);
    return reinterpret_cast<HDROP>(memory);
}

HWND Win32TestDropFiles(const char* files, POINT screenPoint)
{
    HWND target = WindowFromPoint(screenPoint);
    // Climbs from the window under the point to the nearest ancestor that accepts files, giving up
    // at the first window that is neither accepting nor a child.
    while (target && !(GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) {
        if (!(GetWindowLongA(target, GWL_STYLE) & WS_CHILD))
            return nullptr;
        target = GetParent(target);
    }
    if (!target)
        return nullptr;
    POINT client = screenPoint;
    ScreenToClient(target, &client);
    RECT rc;
    GetClientRect(target, &rc);
    // The right and bottom edges lie outside: in a client area 100 wide, x = 99 is in and x = 100
    // is not.
    bool inClient = client.x >= rc.left && client.x < rc.right && client.y >= rc.top && client.y < rc.bottom;
    // A drop in the non-client area carries the screen point, as Win32 gives it.
    HDROP drop = Win32TestCreateDrop(files, inClient ? client : screenPoint, !inClient);
    if (!drop || !PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        // No window received the block, so it is freed here; after a successful post it must not
        // be.
        DragFinish(drop);
        return nullptr;
    }
    return target;
}
