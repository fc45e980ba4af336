// The thread's message queue: sent messages as direct calls, posted messages, then input,
// then WM_PAINT and WM_TIMER made only when nothing else waits. Also invalid regions,
// timers and the clock.
#include "common/Reset.h"
#include "UserState.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/testing.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace win32 {

// Peek turns to this once no posted message and no pending quit matches. A true return ends the
// search there, so painting and timers wait until input has run out.
bool NextInputMessage(HWND filter, UINT min, UINT max, bool remove, MSG* out);

// ---------------------------------------------------------------------------------------
// Clock

static uint64_t RealNow()
{
    using namespace std::chrono;
    // Fixed on the first call, so the clock counts from about zero. A steady clock is used because
    // a change of the system time must not make timers fire early or late.
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// Timers, message times and GetTickCount read the time here, so switching to the manual clock
// moves them together. The 64-bit value keeps due times comparable after the 32-bit tick count has
// wrapped.
uint64_t Now()
{
    UserState& s = State();
    return s.manualClock ? s.manualNow : RealNow();
}

// ---------------------------------------------------------------------------------------
// Filters

static bool RangeMatches(UINT msg, UINT min, UINT max)
{
    // Zero for both bounds means no filter, as in the Win32 calls.
    if (min == 0 && max == 0)
        return true;
    if (min <= max)
        return msg >= min && msg <= max;
    // With min above max the range wraps around: min 0x200 and max 0x100 accept 0x0F and 0x201 but
    // reject WM_TIMER, 0x113.
    return msg >= min || msg <= max;
}

static bool WindowMatches(HWND msgHwnd, HWND filter)
{
    if (!filter)
        return true;
    // The filter -1 asks for messages that belong to no window, such as those from
    // PostThreadMessageA.
    if (filter == reinterpret_cast<HWND>(-1))
        return msgHwnd == nullptr;
    return msgHwnd == filter;
}

// ---------------------------------------------------------------------------------------
// Update regions: disjoint rectangles in client coordinates.

static void SubtractFrom(const RECT& a, const RECT& cut, std::vector<RECT>& out)
{
    // Cuts a into at most four pieces around the overlap: full-width strips above and below, then
    // what is left beside it. With a = (0,0,10,10) and cut = (3,3,6,6) these are (0,0,10,3),
    // (0,6,10,10), (0,3,3,6) and (6,3,10,6), an area of 91, which is 100 less the 9 cut out. The
    // pieces do not overlap, and a cut covering a adds nothing to out.
    RECT in;
    if (!IntersectRect(&in, &a, &cut)) {
        out.push_back(a);
        return;
    }
    if (a.top < in.top)
        out.push_back(RECT{a.left, a.top, a.right, in.top});
    if (in.bottom < a.bottom)
        out.push_back(RECT{a.left, in.bottom, a.right, a.bottom});
    if (a.left < in.left)
        out.push_back(RECT{a.left, in.top, in.left, in.bottom});
    if (in.right < a.right)
        out.push_back(RECT{in.right, in.top, a.right, in.bottom});
}

// Keeps the rectangles disjoint by adding just the parts of r that no existing entry covers. With
// (0,0,10,10) present, adding (5,0,15,10) stores (10,0,15,10). If nothing of r is left, the region
// stays as it was.
static void AddToRegion(std::vector<RECT>& region, const RECT& r)
{
    std::vector<RECT> pieces{r};
    for (const RECT& e : region) {
        std::vector<RECT> next;
        for (const RECT& p : pieces)
            SubtractFrom(p, e, next);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    region.insert(region.end(), pieces.begin(), pieces.end());
    // A long list of slivers is kept as its bounds: painting a little more is harmless.
    if (region.size() > 64) {
        RECT b = region.front();
        for (const RECT& e : region)
            UnionRect(&b, &b, &e);
        region.assign(1, b);
    }
}

// Cutting a hole can lengthen the list, since one rectangle may become four. The limit on the
// list's length is applied when adding, not here.
static void RemoveFromRegion(std::vector<RECT>& region, const RECT& r)
{
    std::vector<RECT> out;
    for (const RECT& e : region)
        SubtractFrom(e, r, out);
    region.swap(out);
}

static RECT ClientBox(const WindowRecord& w)
{
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// Adds a client rectangle to the update region and passes it down to visible children. A window
// not shown on screen records nothing, so it has to be invalidated again once it appears. A null
// rect means the whole client area; other rectangles are clipped to it, and an empty result
// changes nothing, the erase flag included.
void InvalidateClientRect(HWND hwnd, const RECT* rect, bool erase)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !IsShownOnScreen(hwnd))
        return;
    RECT box = ClientBox(*w);
    RECT r = box;
    if (rect && !IntersectRect(&r, rect, &box))
        return;
    if (IsRectEmpty(&r))
        return;
    AddToRegion(w->update, r);
    if (erase)
        w->erase = true;
    if (w->style & WS_CLIPCHILDREN)
        return;
    // Children under the rectangle are invalidated too unless the parent clips them.
    for (HWND c : std::vector<HWND>(w->children)) {
        WindowRecord* cw = FindWindowRecord(c);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        RECT in;
        if (!IntersectRect(&in, &r, &cw->rect))
            continue;
        // The child's client area in the parent's client coordinates, because client is stored
        // relative to the window's own corner. A child at (10,10,110,60) with client (2,2,98,48)
        // gives (12,12,108,58). If r is (0,0,50,50), the overlap (10,10,50,50) reaches outside
        // that, so the frame is marked dirty as well.
        RECT cc{cw->rect.left + cw->client.left, cw->rect.top + cw->client.top, cw->rect.left + cw->client.right,
            cw->rect.top + cw->client.bottom};
        if (!EqualRect(&in, &cc) && (in.left < cc.left || in.top < cc.top || in.right > cc.right || in.bottom > cc.bottom))
            cw->frameDirty = true;
        // Moves the overlap into the child's client coordinates: (10,10,50,50) becomes
        // (-2,-2,38,38), which the recursive call clips to (0,0,38,38).
        OffsetRect(&in, -cc.left, -cc.top);
        InvalidateClientRect(c, &in, erase);
    }
}

// Hands out the window's own list, not a copy. Do not hold the reference across anything that may
// invalidate, validate or destroy the window. An unknown window yields a shared empty list.
const std::vector<RECT>& UpdateRects(HWND hwnd)
{
    static const std::vector<RECT> none;
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->update : none;
}

RECT UpdateBounds(HWND hwnd)
{
    // UnionRect ignores empty rectangles, so starting from zeros does not pull the bounds towards
    // the origin. With no region the result is the empty rectangle.
    RECT b{0, 0, 0, 0};
    for (const RECT& r : UpdateRects(hwnd))
        UnionRect(&b, &b, &r);
    return b;
}

// Reads and clears in one step, so the background is erased once for each time it was requested.
bool TakeEraseFlag(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return false;
    bool e = w->erase;
    w->erase = false;
    return e;
}

// Also drops a due frame paint, which ValidateRect leaves standing.
void ValidateWhole(HWND hwnd)
{
    if (WindowRecord* w = FindWindowRecord(hwnd)) {
        w->update.clear();
        w->erase = false;
        w->frameDirty = false;
    }
}

bool HasPaintPending(const WindowRecord& w)
{
    return !w.update.empty() || w.frameDirty;
}

void SendNcPaintIfDue(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->frameDirty)
        return;
    // Cleared before the call, so a frame invalidated while WM_NCPAINT runs stays marked. The
    // procedure may also destroy the window, so w is not touched afterwards and callers look the
    // window up again.
    w->frameDirty = false;
    RECT wr = w->rect, cr{w->rect.left + w->client.left, w->rect.top + w->client.top, w->rect.left + w->client.right,
                            w->rect.top + w->client.bottom};
    // Equal rectangles mean the window has no frame, and then the flag is dropped without a
    // message. The wParam 1 stands for the whole frame.
    if (!EqualRect(&wr, &cr))
        CallWindowProcedure(hwnd, WM_NCPAINT, 1, 0);
}

// First window, parents before children and in z-order, that is shown and needs painting.
static HWND FindPaintWindow(const std::vector<HWND>& list, HWND filter)
{
    for (HWND h : list) {
        WindowRecord* w = FindWindowRecord(h);
        // A hidden window, or one with a nonzero process, is passed over together with everything
        // below it.
        if (!w || !(w->style & WS_VISIBLE) || w->process != 0)
            continue;
        // When a window does not match the filter its children are still searched, so a filter can
        // find a window at any depth.
        if (HasPaintPending(*w) && WindowMatches(h, filter))
            return h;
        if (HWND c = FindPaintWindow(w->children, filter))
            return c;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Timers

static Timer* FindTimer(HWND hwnd, UINT_PTR id)
{
    for (Timer& t : State().timers)
        if (t.hwnd == hwnd && t.id == id)
            return &t;
    return nullptr;
}

void KillWindowTimers(HWND hwnd)
{
    auto& v = State().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }), v.end());
}

// Picks the timer that has been due longest. Equal due times go to the one armed least recently,
// and since taking a WM_TIMER renews order, timers with the same period take turns.
static Timer* DueTimer(HWND filter, uint64_t now)
{
    Timer* best = nullptr;
    for (Timer& t : State().timers) {
        if (t.due > now || !WindowMatches(t.hwnd, filter))
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.order < best->order))
            best = &t;
    }
    return best;
}

// Drops posted messages alone. Timers are removed separately by KillWindowTimers.
void RemoveWindowFromQueue(HWND hwnd)
{
    UserState& s = State();
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
        s.posted.end());
}

// ---------------------------------------------------------------------------------------
// Taking messages

static bool Peek(MSG* out, HWND filter, UINT min, UINT max, bool remove)
{
    UserState& s = State();
    // The oldest matching message wins. Messages that fail the filter keep their places for a
    // later call.
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (WindowMatches(it->hwnd, filter) && RangeMatches(it->message, min, max)) {
            *out = *it;
            if (remove)
                s.posted.erase(it);
            return true;
        }
    }
    // The quit comes after matching posted messages, and the window filter is not applied to it,
    // so a loop filtering on one window still sees it. Only the message range can hold it back.
    if (s.quitPending && RangeMatches(WM_QUIT, min, max)) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, static_cast<DWORD>(Now()), s.cursorPos};
        if (remove)
            s.quitPending = false;
        return true;
    }
    if (NextInputMessage(filter, min, max, remove, out))
        return true;
    if (RangeMatches(WM_PAINT, min, max)) {
        // The bound ends the loop if painting frames keeps making other frames dirty; after 256
        // rounds the search goes on to timers.
        for (int guard = 0; guard < 256; ++guard) {
            HWND h = FindPaintWindow(s.topLevel, filter);
            if (!h)
                break;
            WindowRecord* w = FindWindowRecord(h);
            if (w->update.empty()) {
                // Only the frame is invalid: it is painted now, without a WM_PAINT.
                SendNcPaintIfDue(h);
                // A procedure that marks its own frame dirty again would be found at once in the
                // next round, so the flag is cleared here. The new lookup is needed because the
                // call may have destroyed the window.
                if ((w = FindWindowRecord(h)))
                    w->frameDirty = false;
                continue;
            }
            *out = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(Now()), s.cursorPos};
            // WM_PAINT is not taken off, whatever remove says. It comes back on each call until
            // the window's update region is emptied.
            return true;
        }
    }
    if (RangeMatches(WM_TIMER, min, max)) {
        uint64_t now = Now();
        if (Timer* t = DueTimer(filter, now)) {
            *out = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), static_cast<DWORD>(now),
                s.cursorPos};
            // Looking without removing leaves the timer due. When taken, missed periods are
            // dropped: with a period of 100, due at 1000 and taken at 1350, the next is due at
            // 1450.
            if (remove) {
                // One WM_TIMER however late: the next is due a full period from now.
                t->due = now + t->elapse;
                t->order = ++s.timerOrder;
            }
            return true;
        }
    }
    return false;
}

// Earliest time at which a timer matching the filter becomes due, or 0 with none.
static uint64_t NextTimerDue(HWND filter)
{
    // Zero is kept for "no timer", so a due time of 0 is reported as 1.
    uint64_t best = 0;
    for (const Timer& t : State().timers)
        if (WindowMatches(t.hwnd, filter) && (best == 0 || t.due < best))
            best = t.due ? t.due : 1;
    return best;
}

}  // namespace win32

using namespace win32;

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove)
{
    UserState& s = State();
    if (!msg)
        return FALSE;
    // A window filter must name an existing window; null and -1 are filters of their own and skip
    // the check.
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !FindWindowRecord(hwnd)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Peek fills a local first, so the caller's structure stays unchanged when nothing matches.
    MSG m{};
    if (!Peek(&m, hwnd, min, max, (remove & PM_REMOVE) != 0))
        return FALSE;
    *msg = m;
    // Just looking at a message must not change what GetMessageTime and GetMessagePos report.
    if (remove & PM_REMOVE) {
        s.lastMessageTime = m.time;
        s.lastMessagePos = m.pt;
    }
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max)
{
    if (!msg) {
        SetError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !FindWindowRecord(hwnd)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    for (;;) {
        if (PeekMessageA(msg, hwnd, min, max, PM_REMOVE))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        // Single-threaded: only a timer on the real clock can still bring a message.
        uint64_t due = RangeMatches(WM_TIMER, min, max) ? NextTimerDue(hwnd) : 0;
        // With no matching timer, or with a clock that only a test moves, waiting would last
        // forever. The call fails with -1 instead, which is not zero, so a loop that tests only
        // for zero would keep running.
        if (State().manualClock || due == 0) {
            *msg = MSG{};
            SetError(ERROR_TIMEOUT);
            return -1;
        }
        uint64_t now = Now();
        // The timer may have come due since the peek. Without the test the unsigned subtraction
        // would wrap to an enormous wait.
        if (due > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(due - now));
    }
}

BOOL WaitMessage()
{
    MSG m;
    // Nothing is taken off, but this can still send WM_NCPAINT, because Peek paints windows whose
    // frame alone is dirty.
    if (Peek(&m, nullptr, 0, 0, false))
        return TRUE;
    uint64_t due = NextTimerDue(nullptr);
    if (State().manualClock || due == 0) {
        SetError(ERROR_TIMEOUT);
        return FALSE;
    }
    uint64_t now = Now();
    if (due > now)
        std::this_thread::sleep_for(std::chrono::milliseconds(due - now));
    return TRUE;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UserState& s = State();
    if (hwnd == HWND_BROADCAST) {
        // Goes to top-level windows with process 0 only; SendMessageA has no such limit on a
        // broadcast.
        for (HWND h : s.topLevel)
            if (WindowRecord* w = FindWindowRecord(h); w && w->process == 0)
                s.posted.push_back(MSG{h, msg, wParam, lParam, static_cast<DWORD>(Now()), s.cursorPos});
        return TRUE;
    }
    if (hwnd) {
        WindowRecord* w = Live(hwnd);
        if (!w)
            return FALSE;
        if (w->process != 0) {
            // Another program's queue: it takes the message at once.
            CallWindowProcedure(hwnd, msg, wParam, lParam);
            return TRUE;
        }
    }
    s.posted.push_back(MSG{hwnd, msg, wParam, lParam, static_cast<DWORD>(Now()), s.cursorPos});
    return TRUE;
}

BOOL PostThreadMessageA(DWORD thread, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (thread != 1) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PostMessageA(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int code)
{
    // The quit is a flag, not a queue entry. Messages posted after this call are still delivered
    // before it, and a second call before it is taken replaces the exit code.
    UserState& s = State();
    s.quitPending = true;
    s.quitCode = code;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UserState& s = State();
    if (hwnd == HWND_BROADCAST) {
        // Works on a copy of the list, because a procedure may create or destroy top-level windows
        // during the loop.
        for (HWND h : std::vector<HWND>(s.topLevel))
            CallWindowProcedure(h, msg, wParam, lParam);
        return 1;
    }
    if (!Live(hwnd))
        return 0;
    return CallWindowProcedure(hwnd, msg, wParam, lParam);
}

BOOL InSendMessage()
{
    return FALSE;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return proc(hwnd, msg, wParam, lParam);
    // Counts the calls in progress on this window, so that a record destroyed during one stays in
    // zombies and w can still be used after proc returns. With one call nested in another the
    // count reaches 2; the inner return leaves 1, and the outer one reaches 0 and frees the
    // record.
    ++w->running;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    UserState& s = State();
    if (--w->running == 0 && w->destroyed) {
        auto it = std::find_if(s.zombies.begin(), s.zombies.end(), [w](auto& z) { return z.get() == w; });
        if (it != s.zombies.end())
            s.zombies.erase(it);
    }
    return r;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only the procedure a live timer was set with is called.
        for (const Timer& t : State().timers)
            if (t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
                // Copied out because the procedure may set or kill timers, which can move or erase
                // t. For the same reason the loop is left straight after the call.
                TIMERPROC proc = t.proc;
                proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
                return 0;
            }
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    if (!Live(msg->hwnd))
        return 0;
    if (msg->message == WM_PAINT) {
        SendNcPaintIfDue(msg->hwnd);
        // Painting the frame ran the window's procedure, which may have destroyed the window.
        if (!FindWindowRecord(msg->hwnd))
            return 0;
    }
    return CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos()
{
    POINT p = State().lastMessagePos;
    // Packs x into the low word and y into the high word. Negative positions survive as 16-bit
    // values: (5,-1) gives 0xFFFF0005.
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LONG GetMessageTime()
{
    return static_cast<LONG>(State().lastMessageTime);
}

DWORD GetQueueStatus(UINT flags)
{
    UserState& s = State();
    DWORD st = 0;
    if (!s.posted.empty() || s.quitPending)
        st |= QS_POSTMESSAGE;
    for (const InputEvent& e : s.input)
        st |= e.kind == InputEvent::Key ? QS_KEY : (e.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    if (FindPaintWindow(s.topLevel, nullptr))
        st |= QS_PAINT;
    if (DueTimer(nullptr, Now()))
        st |= QS_TIMER;
    // Both halves carry the same bits, since no record is kept of what is new since the last call.
    // A lone posted message, asked for with QS_POSTMESSAGE, gives 0x00080008.
    return (st & flags) | ((st & flags) << 16);
}

BOOL GetInputState()
{
    return !State().input.empty();
}

// ---------------------------------------------------------------------------------------
// Invalid regions (calls)

static void ForEachTopLevel(void (*f)(HWND))
{
    for (HWND h : std::vector<HWND>(State().topLevel))
        f(h);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // With no window, or the desktop, rect is ignored and the whole of each shown top-level window
    // with process 0 is marked.
    if (!hwnd || hwnd == State().desktop) {
        // Every window, frames included.
        for (HWND h : std::vector<HWND>(State().topLevel)) {
            if (WindowRecord* w = FindWindowRecord(h); w && w->process == 0 && IsShownOnScreen(h)) {
                w->frameDirty = true;
                InvalidateClientRect(h, nullptr, erase != FALSE);
            }
        }
        return TRUE;
    }
    if (!Live(hwnd))
        return FALSE;
    InvalidateClientRect(hwnd, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    // A null window does the opposite of validating: everything is marked invalid and then painted
    // before the call returns.
    if (!hwnd) {
        InvalidateRect(nullptr, nullptr, TRUE);
        ForEachTopLevel([](HWND h) { UpdateWindow(h); });
        return TRUE;
    }
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        w->update.clear();
        w->erase = false;
    } else {
        RemoveFromRegion(w->update, *rect);
        // The erase request lasts while any part is still invalid, and a frame that is due stays
        // due.
        if (w->update.empty())
            w->erase = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    // The bounds are taken before WM_ERASEBKGND is sent, so the caller gets the region as it stood
    // on entry.
    RECT b = UpdateBounds(hwnd);
    if (rect)
        *rect = b;
    if (w->update.empty())
        return FALSE;
    if (erase && w->erase) {
        // Cleared before the message is sent, so an erase requested by the procedure itself is
        // kept.
        w->erase = false;
        HDC dc = GetDC(hwnd);
        if (dc) {
            CallWindowProcedure(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(hwnd, dc);
        }
    }
    return TRUE;
}

// Calls the window procedure directly, ahead of all that waits in the queue. The update region is
// not emptied here; that is left to the handling of WM_PAINT.
BOOL UpdateWindow(HWND hwnd)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    if (IsShownOnScreen(hwnd) && HasPaintPending(*w)) {
        SendNcPaintIfDue(hwnd);
        if ((w = FindWindowRecord(hwnd)) && !w->update.empty())
            CallWindowProcedure(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL LockWindowUpdate(HWND hwnd)
{
    return hwnd == nullptr || FindWindowRecord(hwnd) != nullptr;
}

// ---------------------------------------------------------------------------------------
// Timers (calls)

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    UserState& s = State();
    if (hwnd) {
        WindowRecord* w = Live(hwnd);
        if (!w)
            return 0;
        if (w->process != 0) {
            SetError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    // USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM.
    elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
    // An existing timer with the same window and ID is rearmed in place with the new period,
    // procedure and due time, so there is one timer for each pair.
    Timer* t = FindTimer(hwnd, id);
    if (!hwnd && !t) {
        // A thread timer gets an ID of its own unless the ID names one that exists.
        do {
            // Generated IDs run from 1 to 0x7FFF and then start over, skipping those in use. Zero
            // is left out because it means failure to the caller.
            id = s.nextThreadTimerId++;
            if (s.nextThreadTimerId == 0 || s.nextThreadTimerId > 0x7FFF)
                s.nextThreadTimerId = 1;
        } while (FindTimer(nullptr, id));
    }
    if (!t) {
        s.timers.push_back(Timer{});
        // Taken after push_back, which may have moved the vector.
        t = &s.timers.back();
        t->hwnd = hwnd;
        t->id = id;
    }
    t->elapse = elapse;
    t->proc = proc;
    t->due = Now() + elapse;
    t->order = ++s.timerOrder;
    if (!hwnd)
        return id;
    // A window timer with ID 0 reports 1, since 0 would read as failure. The timer itself keeps ID
    // 0, and KillTimer must be given that.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& v = State().timers;
    auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) {
        SetError(hwnd && !FindWindowRecord(hwnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    v.erase(it);
    return TRUE;
}

DWORD GetTickCount()
{
    // Wraps to zero after about 49.7 days; due times are compared in 64 bits and do not.
    return static_cast<DWORD>(Now());
}

// ---------------------------------------------------------------------------------------
// Test interface: the clock

void Win32TestUseManualClock(DWORD start)
{
    UserState& s = State();
    // Due times are read as real clock times here. A timer due at 5000 with the real clock at 4000
    // and start 100 becomes due at 1100; an overdue one is due at once.
    uint64_t real = RealNow();
    s.manualClock = true;
    s.manualNow = start;
    // Timers keep the time left to them.
    for (Timer& t : s.timers)
        t.due = start + (t.due > real ? t.due - real : 0);
}

void Win32TestAdvanceClock(DWORD milliseconds)
{
    UserState& s = State();
    // The first advance switches clocks at the current reading, so time does not jump.
    if (!s.manualClock)
        Win32TestUseManualClock(static_cast<DWORD>(RealNow()));
    s.manualNow += milliseconds;
}

void Win32TestUseRealClock()
{
    UserState& s = State();
    if (!s.manualClock)
        return;
    uint64_t real = RealNow();
    // The reverse conversion, which needs manualNow and so must come before the clock is switched
    // back.
    for (Timer& t : s.timers)
        t.due = real + (t.due > s.manualNow ? t.due - s.manualNow : 0);
    s.manualClock = false;
}

void win32::ResetQueue()
{
    UserState& s = State();
    s.posted.clear();
    s.input.clear();
    s.quitPending = false;
    s.quitCode = 0;
    s.timers.clear();
    s.nextThreadTimerId = 1;
    s.manualClock = false;
    s.manualNow = 0;
    s.lastMessageTime = 0;
    s.lastMessagePos = POINT{};
}
