// The "EDIT" control: single-line and multi-line text with selection, keyboard and mouse
// editing, scrolling (and word wrap for multi-line fields without ES_AUTOHSCROLL), the EN_
// notifications and the EM_ messages of Win32.
#include "ControlPaint.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/ui.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace win32 {
namespace {

// What a user may type before EM_LIMITTEXT says otherwise; text set by the program is not cut.
constexpr size_t kDefaultLimit = 32767;
// EM_LIMITTEXT with 0 selects this value, and larger requests are capped to it.
constexpr size_t kMaxLimit = 0x7FFFFFFE;
// Pixels kept free at the left and right edges only; rows start at the very top of the client
// area. Wrapping, alignment, scrolling and EM_GETRECT all rely on the same value.
constexpr int kMargin = 2;

// What an edit control holds: its text, selection, scrolling and undo step.
struct EditState {
    std::string text;
    // Both ends are character indexes in 0..text.size(), and anchor may lie after caret. Code that
    // needs the range takes the min and max of the two; equal ends mean no selection.
    size_t anchor = 0; // the fixed end of the selection
    size_t caret = 0;  // the moving end
    // Only ReplaceSelection applies this; WM_SETTEXT stores its text whole.
    size_t limit = kDefaultLimit;
    bool modified = false;
    bool focused = false;
    // True while a mouse selection is being dragged: set on button down, cleared on button up or
    // when the capture changes.
    bool tracking = false;
    // 0 shows the plain text. Multi-line fields ignore it.
    char password = 0;
    bool vScroll = false, hScroll = false; // made with WS_VSCROLL / WS_HSCROLL
    HFONT font = nullptr;
    int firstLine = 0; // top visible line (multi-line)
    int xOffset = 0;   // pixels scrolled to the left
    // A copy of the whole text from before the last undoable edit, not a difference, so there is
    // one undo step. It only counts while canUndo is set.
    std::string undoText;
    size_t undoAnchor = 0, undoCaret = 0;
    bool canUndo = false;
};

// An edit control: its state and its answer to each message.
class Edit final : public WindowControl {
public:
    Edit(HWND hwnd, EditState state) : m_hwnd(hwnd), m_state(std::move(state)) {}
    EditState& State() { return m_state; }

    void OnCreate();
    LRESULT OnGetDlgCode();
    LRESULT OnSetText(LPARAM text);
    LRESULT OnGetText(WPARAM max, LPARAM out);
    LRESULT OnGetTextLength() const { return static_cast<LRESULT>(m_state.text.size()); }
    void OnPaint();
    void OnSetFont(HFONT font, bool redraw);
    HFONT OnGetFont() const { return m_state.font; }
    void OnSetFocus();
    void OnKillFocus();
    void OnSize();
    void OnChar(WPARAM ch);
    void OnKeyDown(WPARAM vk);
    void OnLButtonDown(WPARAM keys, POINT p);
    void OnMouseMove(POINT p);
    void OnLButtonUp();
    void OnLButtonDblClk(POINT p);
    // The capture can leave without a button-up message, so the drag must end here too; otherwise
    // later mouse moves would still count as part of it.
    void OnCaptureChanged() { m_state.tracking = false; }
    void OnScroll(bool vertical, WPARAM wParam);
    void OnClear();
    LRESULT OnUndo();
    LRESULT OnCanUndo() const { return m_state.canUndo; }
    void OnEmptyUndoBuffer();
    LRESULT OnGetSel(WPARAM start, LPARAM end) const;
    void OnSetSel(WPARAM start, LPARAM end);
    void OnReplaceSel(WPARAM undoable, LPARAM text);
    void OnLimitText(WPARAM limit);
    LRESULT OnGetLimitText() const { return static_cast<LRESULT>(m_state.limit); }
    LRESULT OnGetModify() const { return m_state.modified; }
    void OnSetModify(bool modified) { m_state.modified = modified; }
    LRESULT OnSetReadOnly(bool readOnly);
    void OnSetPasswordChar(WPARAM ch);
    LRESULT OnGetPasswordChar() const { return static_cast<unsigned char>(m_state.password); }
    LRESULT OnGetLineCount();
    LRESULT OnGetFirstVisibleLine();
    LRESULT OnLineQuery(UINT msg, WPARAM wParam, LPARAM lParam); // EM_LINEINDEX, _LINELENGTH, _LINEFROMCHAR, EM_GETLINE
    LRESULT OnLineScroll(WPARAM columns, LPARAM lines);
    LRESULT OnEmScroll(WPARAM code);
    LRESULT OnScrollCaret();
    void OnGetRect(LPARAM out);

private:
    HWND m_hwnd;
    EditState m_state;
};

// Looks the state up afresh, giving null when the window has no control attached. Code that has
// just sent a message uses this instead of an older pointer, because the receiver may have
// destroyed the field.
EditState* StateOf(HWND hwnd)
{
    Edit* edit = ControlOf<Edit>(hwnd);
    return edit ? &edit->State() : nullptr;
}

// A window without a record reads as style 0, which the rest of the code treats as a plain
// single-line field.
DWORD StyleOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->style : 0;
}

bool Multi(HWND hwnd)
{
    return (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

// Sends synchronously, so the parent's handler runs before this returns and may change or destroy
// the field. Callers either send as their last step or look the state up again afterwards.
void Notify(HWND hwnd, WORD code)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->parent)
        return;
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), reinterpret_cast<LPARAM>(hwnd));
}

// A DC with the control's font selected, released on scope exit.
class FontDc {
public:
    FontDc(HWND hwnd, HFONT font) : m_hwnd(hwnd), m_dc(GetDC(hwnd))
    {
        // Without a font the DC keeps its default one, and m_old stays null so that the destructor
        // has nothing to put back.
        if (m_dc && font)
            m_old = SelectObject(m_dc, font);
    }
    ~FontDc()
    {
        if (m_dc) {
            // The control's font has to be out of the DC before the DC is given back.
            if (m_old)
                SelectObject(m_dc, m_old);
            ReleaseDC(m_hwnd, m_dc);
        }
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// Width in pixels of n characters starting at from. Without a DC the answer is 0, so text then
// measures as if it fits.
int TextWidth(HDC dc, const std::string& s, size_t from, size_t n)
{
    if (!dc || n == 0)
        return 0;
    SIZE sz{0, 0};
    GetTextExtentPoint32A(dc, s.data() + from, static_cast<int>(n), &sz);
    return sz.cx;
}

// The answer is above zero even when the metrics fail, which matters because callers divide by it
// to turn heights into rows.
int LineHeight(HDC dc)
{
    TEXTMETRICA tm{};
    if (!dc || !GetTextMetricsA(dc, &tm) || tm.tmHeight <= 0)
        return 16;
    return tm.tmHeight;
}

// What is displayed: the text, or password characters.
std::string Shown(const EditState& e, bool multi)
{
    // The mask is exactly as long as the text, so caret, selection and line indexes work unchanged
    // on either string.
    if (e.password && !multi)
        return std::string(e.text.size(), e.password);
    return e.text;
}

struct Line {
    size_t start = 0;  // index of the first character
    size_t length = 0; // without the line break
};

// Lines as shown: split at "\r\n" (or "\n"), and wrapped at word boundaries when the field
// is multi-line without ES_AUTOHSCROLL.
std::vector<Line> LinesOf(HWND hwnd, const EditState& e, HDC dc)
{
    std::vector<Line> lines;
    DWORD style = StyleOf(hwnd);
    // A single-line field is one line whatever it holds, line breaks included.
    if (!(style & ES_MULTILINE)) {
        lines.push_back(Line{0, e.text.size()});
        return lines;
    }
    bool wrap = !(style & ES_AUTOHSCROLL);
    RECT r;
    GetClientRect(hwnd, &r);
    // A field narrower than its margins still gets a width of 1, so the wrapping below has a
    // positive width to compare with.
    int width = std::max<int>(1, r.right - r.left - 2 * kMargin);
    const std::string& t = e.text;
    size_t i = 0;
    for (;;) {
        size_t end = t.find('\n', i);
        size_t stop = end == std::string::npos ? t.size() : end;
        // A '\r' is dropped from the line only when a '\n' follows it. For "ab\r\ncd" the lines
        // are {0, 2} and {4, 2}; a lone '\r' at the end of the text stays part of its line.
        size_t lineEnd = stop > i && t[stop - 1] == '\r' && end != std::string::npos ? stop - 1 : stop;
        size_t s = i;
        // Without a DC nothing can be measured, so no wrapping takes place.
        while (wrap && dc && lineEnd > s && TextWidth(dc, t, s, lineEnd - s) > width) {
            // The longest head that fits, broken after a space when there is one.
            size_t lo = 1, hi = lineEnd - s, fit = 1;
            // Binary search for the longest prefix no wider than the field. fit starts at 1, so
            // even a character wider than the field is consumed and the outer loop moves forward.
            while (lo <= hi) {
                size_t mid = (lo + hi) / 2;
                if (TextWidth(dc, t, s, mid) <= width) {
                    fit = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
            size_t brk = fit;
            // With "hello world" and room for 8 characters, the search back from "hello wo" finds
            // the space and breaks at 6: "hello " stays and "world" goes to the next row. Without
            // a space the break stays at fit.
            for (size_t k = fit; k > 0; --k)
                if (t[s + k - 1] == ' ') {
                    brk = k;
                    break;
                }
            lines.push_back(Line{s, brk});
            // A wrapped row has no break characters, so its end index equals the start index of
            // the next row. Code that maps an index to a row has to choose between the two.
            s += brk;
        }
        // Pushed even when empty, so the result has at least one line and callers may index it
        // without a check. Text ending in '\n' gets a final empty line: "a\n" gives {0, 1} and {2,
        // 0}.
        lines.push_back(Line{s, lineEnd - s});
        if (end == std::string::npos)
            break;
        i = end + 1;
    }
    return lines;
}

size_t LineOfChar(const std::vector<Line>& lines, size_t index)
{
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].start <= index)
            return i;
    return 0;
}

int LineX(HWND hwnd, int lineWidth)
{
    RECT r;
    GetClientRect(hwnd, &r);
    DWORD style = StyleOf(hwnd);
    int room = r.right - r.left - 2 * kMargin;
    if (style & ES_RIGHT)
        return kMargin + std::max(0, room - lineWidth);
    if (style & ES_CENTER)
        return kMargin + std::max(0, (room - lineWidth) / 2);
    return kMargin;
}

// The character index nearest to a client point.
size_t IndexAt(HWND hwnd, EditState& e, POINT p)
{
    FontDc fd(hwnd, e.font);
    std::vector<Line> lines = LinesOf(hwnd, e, fd.dc());
    int lh = LineHeight(fd.dc());
    // Points above the field count as its first visible row, and the clamp below sends points
    // under the text to the last line. Both occur while the mouse is captured.
    int row = Multi(hwnd) ? e.firstLine + std::max(0, static_cast<int>(p.y) / lh) : 0;
    row = std::clamp(row, 0, static_cast<int>(lines.size()) - 1);
    const Line& l = lines[row];
    std::string shown = Shown(e, Multi(hwnd));
    // This must be the same x as Paint uses, or clicks would land beside the drawn characters.
    int x0 = LineX(hwnd, TextWidth(fd.dc(), shown, l.start, l.length)) - e.xOffset;
    size_t best = l.start;
    // Walks the characters and stops at the first whose midpoint lies right of the point. With
    // characters 10 wide from x0 = 2, a click at 6 is left of 7 and gives index 0; a click at 8
    // passes 7, is left of 17 and gives index 1. Past the end, the line's end is taken.
    for (size_t k = 0; k <= l.length; ++k) {
        int x = x0 + TextWidth(fd.dc(), shown, l.start, k);
        int next = k < l.length ? x0 + TextWidth(fd.dc(), shown, l.start, k + 1) : x;
        best = l.start + k;
        if (p.x < (x + next) / 2 || k == l.length)
            break;
    }
    return best;
}

// Scrolls so that the caret is in view (when the styles let the field scroll), and updates
// the field's own scroll bars.
void ShowCaretPlace(HWND hwnd, EditState& e)
{
    FontDc fd(hwnd, e.font);
    std::vector<Line> lines = LinesOf(hwnd, e, fd.dc());
    RECT r;
    GetClientRect(hwnd, &r);
    int lh = LineHeight(fd.dc());
    int rows = std::max(1, static_cast<int>(r.bottom - r.top) / lh);
    size_t line = LineOfChar(lines, e.caret);
    DWORD style = StyleOf(hwnd);
    if (style & ES_MULTILINE) {
        if (static_cast<int>(line) < e.firstLine)
            e.firstLine = static_cast<int>(line);
        else if (static_cast<int>(line) >= e.firstLine + rows)
            e.firstLine = static_cast<int>(line) - rows + 1;
        // Also pulls the view back when the text has become shorter than the old scroll position.
        e.firstLine = std::clamp(e.firstLine, 0, std::max(0, static_cast<int>(lines.size()) - 1));
    }
    if ((style & ES_AUTOHSCROLL) || !(style & ES_MULTILINE)) {
        const Line& l = lines[line];
        std::string shown = Shown(e, Multi(hwnd));
        int x = LineX(hwnd, 0) + TextWidth(fd.dc(), shown, l.start, e.caret - l.start);
        int room = r.right - r.left - kMargin;
        // Scrolls a quarter of the width further than needed, so that typing at the edge does not
        // scroll on every character. In a left-aligned field 100 wide, room is 98; a caret at x =
        // 110 with no offset gives 110 - 98 + 25 = 37 and appears at 73.
        if (x - e.xOffset > room)
            e.xOffset = x - room + (r.right - r.left) / 4;
        else if (x - e.xOffset < kMargin)
            e.xOffset = std::max(0, x - kMargin - (r.right - r.left) / 4);
    } else {
        // Wrapped rows are made to fit the width, so an offset left over from elsewhere is
        // dropped.
        e.xOffset = 0;
    }
    // The field's bars stay shown, disabled while there is nothing to scroll.
    if (e.vScroll) {
        // With a page size of 0 the thumb can reach the range's maximum, which is the last line
        // index. This is the same range firstLine is clamped to.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
            std::max(0, static_cast<int>(lines.size()) - 1), 0, e.firstLine, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        EnableScrollBar(hwnd, SB_VERT, lines.size() > 1 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    }
    if (e.hScroll) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 100, 0, std::min(100, e.xOffset), 0};
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
}

// The common end of every text change; the state must be complete when it is called. The text is
// copied to the window record first, so the parent finds the new text there. EN_UPDATE goes out
// before the repaint is requested and EN_CHANGE after it. Nothing reads e once EN_UPDATE is sent,
// since the parent may have destroyed the field.
void Changed(HWND hwnd, bool notify)
{
    EditState* e = StateOf(hwnd);
    if (!e)
        return;
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->text = e->text;
    ShowCaretPlace(hwnd, *e);
    if (notify)
        Notify(hwnd, EN_UPDATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify)
        Notify(hwnd, EN_CHANGE);
}

// Whether the text would still fit a field that cannot scroll.
bool Fits(HWND hwnd, EditState& e, const std::string& candidate)
{
    DWORD style = StyleOf(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    FontDc fd(hwnd, e.font);
    // Without a DC nothing can be measured, so the text is accepted.
    if (!fd.dc())
        return true;
    // A single-line field with ES_AUTOHSCROLL can scroll to any length; without it the whole text
    // must fit between the margins.
    if (!(style & ES_MULTILINE))
        return (style & ES_AUTOHSCROLL) || TextWidth(fd.dc(), candidate, 0, candidate.size()) <= r.right - r.left - 2 * kMargin;
    if (style & ES_AUTOVSCROLL)
        return true;
    // Lays out a copy of the state holding the candidate text, so the field itself is unchanged if
    // the answer is no. In a field 50 high with rows of 16, three lines fit and a fourth is
    // refused.
    EditState probe = e;
    probe.text = candidate;
    int rows = std::max(1, static_cast<int>(r.bottom - r.top) / LineHeight(fd.dc()));
    return static_cast<int>(LinesOf(hwnd, probe, fd.dc()).size()) <= rows;
}

// Replaces the selection with s, as typing or EM_REPLACESEL does. Answers false when the
// limit or the field's room refuses it (EN_MAXTEXT goes out then).
bool ReplaceSelection(HWND hwnd, const std::string& in, bool undoable, bool notify)
{
    EditState* e = StateOf(hwnd);
    if (!e)
        return false;
    std::string s = in;
    DWORD style = StyleOf(hwnd);
    // Only the part before the first line break goes into a single-line field: "a\r\nb" inserts
    // "a".
    if (!(style & ES_MULTILINE)) {
        size_t brk = s.find_first_of("\r\n");
        if (brk != std::string::npos)
            s.resize(brk);
    }
    if (style & ES_UPPERCASE)
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t a = std::min(e->anchor, e->caret), b = std::max(e->anchor, e->caret);
    // The selected characters are about to go, so they do not count against the limit. With limit
    // 10, 9 characters and 3 of them selected, 6 remain and 4 may be inserted. The comparison
    // comes first because the unsigned subtraction would wrap when the text is already over the
    // limit.
    size_t room = e->limit > e->text.size() - (b - a) ? e->limit - (e->text.size() - (b - a)) : 0;
    bool cut = s.size() > room;
    if (cut)
        s.resize(room);
    std::string next = e->text.substr(0, a) + s + e->text.substr(b);
    // Checked before any state changes, so a refusal leaves text, selection and undo step as they
    // were.
    if (!Fits(hwnd, *e, next)) {
        Notify(hwnd, EN_MAXTEXT);
        return false;
    }
    // Has to run before the text is moved in below, as it saves the text and selection from before
    // the edit.
    if (undoable) {
        e->undoText = e->text;
        e->undoAnchor = e->anchor;
        e->undoCaret = e->caret;
        e->canUndo = true;
    }
    e->text = std::move(next);
    // The caret ends up behind the inserted text with nothing selected.
    e->anchor = e->caret = a + s.size();
    e->modified = true;
    Changed(hwnd, notify);
    if (cut)
        Notify(hwnd, EN_MAXTEXT);
    // False also covers a partial insertion: what fitted under the limit is in the text by now.
    return !cut;
}

// Clamps both ends to the text, then scrolls to the caret and repaints. The order of the ends is
// kept, so a selection can grow to the left of its anchor.
void SetSelection(HWND hwnd, EditState& e, size_t anchor, size_t caret)
{
    e.anchor = std::min(anchor, e.text.size());
    e.caret = std::min(caret, e.text.size());
    ShowCaretPlace(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Steps over a "\r\n" pair as one character.
size_t StepLeft(const std::string& t, size_t i)
{
    if (i == 0)
        return 0;
    // Keeps the caret from stopping between '\r' and '\n', so Backspace, which uses this step,
    // removes both.
    if (i >= 2 && t[i - 1] == '\n' && t[i - 2] == '\r')
        return i - 2;
    return i - 1;
}

// The counterpart of StepLeft for Right and Delete; at the end of the text it returns the end,
// which callers read as nothing to step over.
size_t StepRight(const std::string& t, size_t i)
{
    if (i >= t.size())
        return t.size();
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

void KeyDown(HWND hwnd, EditState& e, WPARAM vk)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    size_t caret = e.caret;
    FontDc fd(hwnd, e.font);
    std::vector<Line> lines = LinesOf(hwnd, e, fd.dc());
    size_t line = LineOfChar(lines, caret);
    // With Shift the anchor stays and the selection grows or shrinks; without it both ends go to
    // the new place.
    auto moveTo = [&](size_t to) { SetSelection(hwnd, e, shift ? e.anchor : to, to); };
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an existing selection collapses to its left edge instead of moving one
        // character on. VK_RIGHT does the same with the right edge.
        if (!shift && e.anchor != e.caret)
            moveTo(std::min(e.anchor, e.caret));
        else
            moveTo(StepLeft(e.text, caret));
        break;
    case VK_RIGHT:
        if (!shift && e.anchor != e.caret)
            moveTo(std::max(e.anchor, e.caret));
        else
            moveTo(StepRight(e.text, caret));
        break;
    case VK_HOME:
        moveTo(ctrl ? 0 : lines[line].start);
        break;
    case VK_END:
        moveTo(ctrl ? e.text.size() : lines[line].start + lines[line].length);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        // With only one line, Up and Page Up act as a step left, Down and Page Down as a step
        // right.
        if (!Multi(hwnd)) {
            moveTo(vk == VK_UP || vk == VK_PRIOR ? StepLeft(e.text, caret) : StepRight(e.text, caret));
            break;
        }
        RECT r;
        GetClientRect(hwnd, &r);
        int rows = std::max(1, static_cast<int>(r.bottom - r.top) / LineHeight(fd.dc()));
        int step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_PRIOR ? -rows : rows;
        int target = std::clamp(static_cast<int>(line) + step, 0, static_cast<int>(lines.size()) - 1);
        // The column is counted in characters, not pixels, and is not remembered between keys.
        // From column 12 to a line of length 5 the caret goes to 5, and the next move starts from
        // there.
        size_t column = caret - lines[line].start;
        moveTo(lines[target].start + std::min(column, lines[target].length));
        break;
    }
    case VK_DELETE:
        if (StyleOf(hwnd) & ES_READONLY)
            break;
        // With nothing selected, the next character is selected first and then removed like any
        // selection. At the end of the text the step goes nowhere, so no edit and no notification
        // follow.
        if (e.anchor == e.caret)
            e.caret = StepRight(e.text, e.caret);
        if (e.anchor != e.caret)
            ReplaceSelection(hwnd, "", true, true);
        break;
    default:
        break;
    }
}

void Char(HWND hwnd, EditState& e, WPARAM ch)
{
    DWORD style = StyleOf(hwnd);
    if (style & ES_READONLY)
        return;
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == VK_BACK) {
        // Backspace selects the character before the caret by moving the anchor, then shares the
        // removal path with Delete.
        if (e.anchor == e.caret)
            e.anchor = StepLeft(e.text, e.caret);
        if (e.anchor != e.caret)
            ReplaceSelection(hwnd, "", true, true);
        return;
    }
    // Either character is stored as the pair "\r\n", which the stepping code treats as one
    // character.
    if (c == '\r' || c == '\n') {
        if (style & ES_MULTILINE)
            ReplaceSelection(hwnd, "\r\n", true, true);
        else
            MessageBeep(0);
        return;
    }
    if (c == '\t') {
        if (style & ES_MULTILINE)
            ReplaceSelection(hwnd, "\t", true, true);
        return;
    }
    if (c < 0x20 || c == 0x7F)
        return; // control characters (no clipboard here)
    // This filters typed characters only; EM_REPLACESEL and WM_SETTEXT do not pass through here.
    if ((style & ES_NUMBER) && !std::isdigit(c)) {
        MessageBeep(0);
        return;
    }
    ReplaceSelection(hwnd, std::string(1, static_cast<char>(c)), true, true);
}

void Paint(HWND hwnd, HDC dc)
{
    EditState* e = StateOf(hwnd);
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!e || !w)
        return;
    RECT r;
    GetClientRect(hwnd, &r);
    bool enabled = !(w->style & WS_DISABLED);
    bool readOnly = (w->style & ES_READONLY) != 0;
    HBRUSH back = nullptr;
    // The parent may set colours in the DC and answers with the background brush. Read-only and
    // disabled fields ask as static text does, so they can look different from editable ones.
    if (w->parent)
        back = reinterpret_cast<HBRUSH>(SendMessageA(w->parent, readOnly || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
            reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    // The parent's handler has just run, so the state is looked up again before use.
    if (!(e = StateOf(hwnd)))
        return;
    if (!back) {
        back = GetSysColorBrush(readOnly || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    // Fills the entire client area, since WM_ERASEBKGND is answered without drawing anything.
    FillRect(dc, &r, back);
    HGDIOBJ oldFont = e->font ? SelectObject(dc, e->font) : nullptr;
    // Read after the parent has answered, so a text colour it set is used; a disabled field is
    // grey regardless.
    COLORREF ink = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    int mode = SetBkMode(dc, TRANSPARENT);
    std::vector<Line> lines = LinesOf(hwnd, *e, dc);
    std::string shown = Shown(*e, Multi(hwnd));
    int lh = LineHeight(dc);
    size_t a = std::min(e->anchor, e->caret), b = std::max(e->anchor, e->caret);
    // The selection stays hidden without focus unless ES_NOHIDESEL is set.
    bool showSel = (e->focused || (w->style & ES_NOHIDESEL)) && a != b;
    int first = Multi(hwnd) ? e->firstLine : 0;
    for (int row = first, y = 0; row < static_cast<int>(lines.size()) && y < r.bottom; ++row, y += lh) {
        const Line& l = lines[row];
        int x = LineX(hwnd, TextWidth(dc, shown, l.start, l.length)) - e->xOffset;
        // Set again for each row, because drawing a selection leaves the highlight colour in the
        // DC.
        SetTextColor(dc, ink);
        TextOutA(dc, x, y, shown.data() + l.start, static_cast<int>(l.length));
        // The selection covers a up to but not including b and is cut to this row. For a row
        // starting at 4 with length 5 and a selection of 6 to 12, the highlighted part is 6 to 9.
        if (showSel && b > l.start && a < l.start + l.length) {
            size_t s0 = std::max(a, l.start), s1 = std::min(b, l.start + l.length);
            int x0 = x + TextWidth(dc, shown, l.start, s0 - l.start);
            int x1 = x + TextWidth(dc, shown, l.start, s1 - l.start);
            RECT sel{x0, y, x1, y + lh};
            FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            // The selected part is drawn a second time, over the highlight just filled.
            TextOutA(dc, x0, y, shown.data() + s0, static_cast<int>(s1 - s0));
        }
        // The caret is a line drawn as part of painting, so moving it needs a repaint. At a wrap
        // boundary the index is both the end of one row and the start of the next; the LineOfChar
        // test lets just one of them draw it.
        if (e->focused && a == b && e->caret >= l.start && e->caret <= l.start + l.length &&
            LineOfChar(lines, e->caret) == static_cast<size_t>(row)) {
            int cx = x + TextWidth(dc, shown, l.start, e->caret - l.start);
            DrawLine(dc, cx, y, cx, y + lh, ink);
        }
    }
    SetBkMode(dc, mode);
    if (oldFont)
        SelectObject(dc, oldFont);
}

// Serves the scroll bar messages as well as EM_LINESCROLL and EM_SCROLL. thumb is an absolute
// position, read only for the two SB_THUMB codes: a line index vertically, pixels horizontally.
// The caret does not move.
void Scroll(HWND hwnd, EditState& e, bool vertical, WORD code, int thumb)
{
    FontDc fd(hwnd, e.font);
    RECT r;
    GetClientRect(hwnd, &r);
    if (vertical) {
        int count = static_cast<int>(LinesOf(hwnd, e, fd.dc()).size());
        int rows = std::max(1, static_cast<int>(r.bottom - r.top) / LineHeight(fd.dc()));
        int first = e.firstLine;
        switch (code) {
        case SB_LINEUP: first -= 1; break;
        case SB_LINEDOWN: first += 1; break;
        case SB_PAGEUP: first -= rows; break;
        case SB_PAGEDOWN: first += rows; break;
        case SB_TOP: first = 0; break;
        case SB_BOTTOM: first = count - 1; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: first = thumb; break;
        default: return;
        }
        first = std::clamp(first, 0, std::max(0, count - 1));
        // A request that changes nothing, such as SB_LINEUP at the top, causes neither a repaint
        // nor a notification.
        if (first != e.firstLine) {
            e.firstLine = first;
            if (e.vScroll)
                SetScrollPos(hwnd, SB_VERT, first, TRUE);
            InvalidateRect(hwnd, nullptr, TRUE);
            // Sent last, because e may be gone once the parent has handled it.
            Notify(hwnd, EN_VSCROLL);
        }
        return;
    }
    int x = e.xOffset;
    // A horizontal page is half the client width, so part of the old view stays visible.
    int page = std::max(1, static_cast<int>(r.right - r.left) / 2);
    switch (code) {
    case SB_LINELEFT: x -= 8; break;
    case SB_LINERIGHT: x += 8; break;
    case SB_PAGELEFT: x -= page; break;
    case SB_PAGERIGHT: x += page; break;
    case SB_LEFT: x = 0; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = thumb; break;
    default: return;
    }
    x = std::max(0, x);
    if (x != e.xOffset) {
        e.xOffset = x;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, EN_HSCROLL);
    }
}

LRESULT CopyOut(const std::string& s, size_t max, char* out)
{
    if (!out || max == 0)
        return 0;
    // max includes the terminating zero. "hello" with max 4 copies "hel" and returns 3.
    size_t n = std::min(s.size(), max - 1);
    std::memcpy(out, s.data(), n);
    out[n] = 0;
    return static_cast<LRESULT>(n);
}

void Edit::OnCreate()
{
    // Brings the scroll bars in line with the text the field was created with.
    ShowCaretPlace(m_hwnd, m_state);
}

LRESULT Edit::OnGetDlgCode()
{
    // DLGC_HASSETSEL tells the dialog manager that the field understands EM_SETSEL.
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (Multi(m_hwnd))
        code |= DLGC_WANTALLKEYS;
    // Enter and Escape in a single-line field are the dialog's.
    return code;
}

// Replaces everything without consulting the limit or the field's room. The selection goes to the
// start, and the old text cannot be brought back with undo.
LRESULT Edit::OnSetText(LPARAM text)
{
    std::string s = text ? reinterpret_cast<const char*>(text) : "";
    if (StyleOf(m_hwnd) & ES_UPPERCASE)
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (StyleOf(m_hwnd) & ES_LOWERCASE)
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_state.text = std::move(s);
    m_state.anchor = m_state.caret = 0;
    m_state.firstLine = 0;
    m_state.xOffset = 0;
    m_state.modified = false;
    m_state.canUndo = false;
    // Win32 sends no EN_CHANGE for multi-line fields set through WM_SETTEXT.
    Changed(m_hwnd, !Multi(m_hwnd));
    return TRUE;
}

LRESULT Edit::OnGetText(WPARAM max, LPARAM out)
{
    return CopyOut(m_state.text, max, reinterpret_cast<char*>(out));
}

void Edit::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    Paint(m_hwnd, dc);
    EndPaint(m_hwnd, &ps);
}

// The handle is stored but never deleted here, so it must stay valid while the field uses it. A
// new font changes widths and row heights, hence the fresh scroll calculation.
void Edit::OnSetFont(HFONT font, bool redraw)
{
    m_state.font = font;
    ShowCaretPlace(m_hwnd, m_state);
    if (redraw)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Edit::OnSetFocus()
{
    // The flag is set before the repaint because Paint draws the caret, and normally the
    // selection, only while it is true.
    m_state.focused = true;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    Notify(m_hwnd, EN_SETFOCUS);
}

void Edit::OnKillFocus()
{
    m_state.focused = false;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    Notify(m_hwnd, EN_KILLFOCUS);
}

void Edit::OnSize()
{
    // A new width can wrap the text differently and a new height shows another number of rows, so
    // the scroll position is worked out again.
    ShowCaretPlace(m_hwnd, m_state);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void Edit::OnChar(WPARAM ch)
{
    Char(m_hwnd, m_state, ch);
}

void Edit::OnKeyDown(WPARAM vk)
{
    KeyDown(m_hwnd, m_state, vk);
}

void Edit::OnLButtonDown(WPARAM keys, POINT p)
{
    HWND hwnd = m_hwnd;
    SetFocus(hwnd);
    // SetFocus runs focus handlers, including the parent's, which may destroy the field. From here
    // on the code uses the local hwnd and a fresh lookup instead of members.
    EditState* e = StateOf(hwnd);
    if (!e)
        return;
    size_t at = IndexAt(hwnd, *e, p);
    SetSelection(hwnd, *e, (keys & MK_SHIFT) ? e->anchor : at, at);
    e->tracking = true;
    SetCapture(hwnd);
}

void Edit::OnMouseMove(POINT p)
{
    // Both conditions are needed: a drag must have begun in this field and the capture must still
    // be its own.
    if (m_state.tracking && GetCapture() == m_hwnd) {
        size_t at = IndexAt(m_hwnd, m_state, p);
        // Skips the scroll and repaint while the mouse stays nearest to the same character.
        if (at != m_state.caret)
            SetSelection(m_hwnd, m_state, m_state.anchor, at);
    }
}

void Edit::OnLButtonUp()
{
    if (m_state.tracking) {
        m_state.tracking = false;
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }
}

void Edit::OnLButtonDblClk(POINT p)
{
    EditState& e = m_state;
    size_t at = IndexAt(m_hwnd, e, p);
    // A word is a run of characters that are not white space, so punctuation belongs to it. The
    // bounds check also stops the search to the right at the end of the text. In "foo bar", index
    // 5 selects 4 to 7.
    auto word = [&](size_t i) { return i < e.text.size() && !std::isspace(static_cast<unsigned char>(e.text[i])); };
    size_t a = at, b = at;
    while (a > 0 && word(a - 1))
        --a;
    while (word(b))
        ++b;
    SetSelection(m_hwnd, e, a, b);
}

void Edit::OnScroll(bool vertical, WPARAM wParam)
{
    // The thumb position is the signed high word of wParam, so it carries 16 bits.
    Scroll(m_hwnd, m_state, vertical, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
}

void Edit::OnClear()
{
    if (!(StyleOf(m_hwnd) & ES_READONLY) && m_state.anchor != m_state.caret)
        ReplaceSelection(m_hwnd, "", true, true);
}

LRESULT Edit::OnUndo()
{
    EditState& e = m_state;
    if (!e.canUndo || (StyleOf(m_hwnd) & ES_READONLY))
        return FALSE;
    // Text and selection are swapped with the saved ones and canUndo stays set, so a second undo
    // brings the edit back.
    std::swap(e.text, e.undoText);
    std::swap(e.anchor, e.undoAnchor);
    std::swap(e.caret, e.undoCaret);
    e.modified = true;
    Changed(m_hwnd, true);
    return TRUE;
}

void Edit::OnEmptyUndoBuffer()
{
    m_state.canUndo = false;
    m_state.undoText.clear();
}

LRESULT Edit::OnGetSel(WPARAM start, LPARAM end) const
{
    DWORD a = static_cast<DWORD>(std::min(m_state.anchor, m_state.caret));
    DWORD b = static_cast<DWORD>(std::max(m_state.anchor, m_state.caret));
    // Either pointer may be null; the caller then relies on the return value.
    if (start)
        *reinterpret_cast<DWORD*>(start) = a;
    if (end)
        *reinterpret_cast<DWORD*>(end) = b;
    // The start is in the low word and the end in the high word. A position above 65535 does not
    // fit, so -1 is returned, while the pointers still receive the full values.
    return (a > 0xFFFF || b > 0xFFFF) ? -1 : MAKELRESULT(a, b);
}

void Edit::OnSetSel(WPARAM wParam, LPARAM lParam)
{
    EditState& e = m_state;
    // Narrowing to int makes -1 recognisable whether or not the caller extended it to the full
    // width of the parameter.
    int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
    size_t n = e.text.size();
    if (start == -1) {
        SetSelection(m_hwnd, e, e.caret, e.caret); // -1 takes the selection away
        return;
    }
    // Negative values other than a start of -1 mean the end of the text, so 0 and -1 select
    // everything.
    size_t a = start < 0 ? n : std::min(static_cast<size_t>(start), n);
    size_t b = end < 0 ? n : std::min(static_cast<size_t>(end), n);
    SetSelection(m_hwnd, e, a, b);
}

void Edit::OnReplaceSel(WPARAM undoable, LPARAM text)
{
    // A null text counts as empty and so deletes the selection. ES_READONLY is not consulted on
    // this path.
    ReplaceSelection(m_hwnd, text ? reinterpret_cast<const char*>(text) : "", undoable != 0, true);
}

void Edit::OnLimitText(WPARAM limit)
{
    size_t n = static_cast<size_t>(static_cast<DWORD>(limit));
    // Text already longer than the new limit is left alone; it only leaves no room for more.
    m_state.limit = n == 0 ? kMaxLimit : std::min(n, kMaxLimit);
}

LRESULT Edit::OnSetReadOnly(bool readOnly)
{
    // The style bit is the only record of the read-only state, and typing, deleting and painting
    // look at it each time.
    if (WindowRecord* w = FindWindowRecord(m_hwnd))
        w->style = readOnly ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return TRUE;
}

void Edit::OnSetPasswordChar(WPARAM ch)
{
    if (Multi(m_hwnd))
        return;
    // The character decides what is shown; the style bit is kept in step with it for code that
    // looks at the style.
    m_state.password = static_cast<char>(ch);
    if (WindowRecord* w = FindWindowRecord(m_hwnd))
        w->style = ch ? (w->style | ES_PASSWORD) : (w->style & ~ES_PASSWORD);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

LRESULT Edit::OnGetLineCount()
{
    FontDc fd(m_hwnd, m_state.font);
    // Counts rows as shown, wrapped ones included, and is at least 1 even for empty text.
    return static_cast<LRESULT>(LinesOf(m_hwnd, m_state, fd.dc()).size());
}

LRESULT Edit::OnGetFirstVisibleLine()
{
    return Multi(m_hwnd) ? m_state.firstLine : 0;
}

LRESULT Edit::OnLineQuery(UINT msg, WPARAM wParam, LPARAM lParam)
{
    EditState* e = &m_state;
    FontDc fd(m_hwnd, e->font);
    std::vector<Line> lines = LinesOf(m_hwnd, *e, fd.dc());
    int arg = static_cast<int>(wParam);
    if (msg == EM_LINEFROMCHAR)
        return static_cast<LRESULT>(LineOfChar(lines, arg < 0 ? e->caret : std::min<size_t>(arg, e->text.size())));
    if (msg == EM_LINELENGTH) {
        if (arg < 0) {
            // The unselected rest of the lines the selection touches.
            size_t a = std::min(e->anchor, e->caret), b = std::max(e->anchor, e->caret);
            const Line& la = lines[LineOfChar(lines, a)];
            const Line& lb = lines[LineOfChar(lines, b)];
            // With lines {0, 5} and {7, 6} and a selection of 2 to 9, this is 2 characters before
            // it plus 13 - 9 = 4 after it, so 6. The min keeps the unsigned subtraction from
            // wrapping when b lies inside the line break.
            return static_cast<LRESULT>((a - la.start) + (lb.start + lb.length - std::min(b, lb.start + lb.length)));
        }
        // For EM_LINELENGTH the argument is a character index, not a line number.
        return static_cast<LRESULT>(lines[LineOfChar(lines, std::min<size_t>(arg, e->text.size()))].length);
    }
    // For the two remaining messages the argument is a line number, and a negative one means the
    // caret's line.
    size_t line = arg < 0 ? LineOfChar(lines, e->caret) : static_cast<size_t>(arg);
    if (line >= lines.size())
        return msg == EM_LINEINDEX ? -1 : 0;
    if (msg == EM_LINEINDEX)
        return static_cast<LRESULT>(lines[line].start);
    // EM_GETLINE: the buffer's first WORD gives its size; the copy is not terminated.
    char* out = reinterpret_cast<char*>(lParam);
    if (!out)
        return 0;
    WORD size;
    // The size has to be read before the text overwrites it. Copying it out avoids relying on the
    // buffer's alignment.
    std::memcpy(&size, out, sizeof(size));
    size_t n = std::min<size_t>(size, lines[line].length);
    std::memcpy(out, e->text.data() + lines[line].start, n);
    return static_cast<LRESULT>(n);
}

LRESULT Edit::OnLineScroll(WPARAM columns, LPARAM lines)
{
    HWND hwnd = m_hwnd;
    if (Multi(hwnd)) {
        // Turns the relative amount into an absolute position; Scroll clamps it to the existing
        // lines.
        Scroll(hwnd, m_state, true, SB_THUMBPOSITION, m_state.firstLine + static_cast<int>(lines));
        // The vertical scroll may have notified the parent, so the state is looked up again before
        // the horizontal one. A column counts as 8 pixels, the same step as SB_LINERIGHT.
        EditState* e = StateOf(hwnd);
        if (e && columns)
            Scroll(hwnd, *e, false, SB_THUMBPOSITION, e->xOffset + static_cast<int>(columns) * 8);
    }
    return TRUE;
}

LRESULT Edit::OnEmScroll(WPARAM code)
{
    HWND hwnd = m_hwnd;
    if (Multi(hwnd)) {
        int before = m_state.firstLine;
        Scroll(hwnd, m_state, true, LOWORD(code), 0);
        if (EditState* e = StateOf(hwnd))
            return MAKELRESULT(static_cast<WORD>(e->firstLine - before), TRUE);
    }
    return 0;
}

LRESULT Edit::OnScrollCaret()
{
    ShowCaretPlace(m_hwnd, m_state);
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return TRUE;
}

void Edit::OnGetRect(LPARAM out)
{
    if (out) {
        RECT r;
        GetClientRect(m_hwnd, &r);
        *reinterpret_cast<RECT*>(out) = RECT{r.left + kMargin, r.top, r.right - kMargin, r.bottom};
    }
}

// A new field takes its text from the window, in the case its styles ask for.
EditState InitialState(HWND hwnd)
{
    EditState st;
    WindowRecord* w = FindWindowRecord(hwnd);
    if (w) {
        st.text = w->text;
        if (w->style & ES_PASSWORD)
            st.password = '*';
        // Read once at creation; ShowCaretPlace goes by these flags, not by the current style.
        st.vScroll = (w->style & WS_VSCROLL) != 0;
        st.hScroll = (w->style & WS_HSCROLL) != 0;
        // A field of the right case from the start.
        if (w->style & (ES_UPPERCASE | ES_LOWERCASE))
            for (char& c : st.text)
                c = static_cast<char>((w->style & ES_UPPERCASE) ? std::toupper(static_cast<unsigned char>(c))
                                                                : std::tolower(static_cast<unsigned char>(c)));
        // Written back so the window record and the control start with the same text.
        w->text = st.text;
    }
    return st;
}

POINT PointOf(LPARAM lParam)
{
    // The coordinates are signed: during a captured drag the mouse may be left of or above the
    // field.
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // The control is attached only after default processing, since InitialState reads its text
        // and styles from the window record.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        AttachControl(hwnd, std::make_unique<Edit>(hwnd, InitialState(hwnd)));
        return r;
    }
    Edit* e = ControlOf<Edit>(hwnd);
    // Covers messages that arrive while no control is attached, before WM_NCCREATE has finished or
    // after EndControl.
    if (!e)
        return msg == WM_CREATE ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        // The pointer e is not used after this call; only the handle goes on to default
        // processing.
        EndControl(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE: e->OnCreate(); return 0;
    case WM_GETDLGCODE: return e->OnGetDlgCode();
    case WM_SETTEXT: return e->OnSetText(lParam);
    case WM_GETTEXT: return e->OnGetText(wParam, lParam);
    case WM_GETTEXTLENGTH: return e->OnGetTextLength();
    case WM_PAINT: e->OnPaint(); return 0;
    // Answers that the background is done, because Paint fills it; erasing here as well would only
    // add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: e->OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e->OnGetFont());
    case WM_SETFOCUS: e->OnSetFocus(); return 0;
    case WM_KILLFOCUS: e->OnKillFocus(); return 0;
    // Paint reads the disabled bit from the style, so a repaint is all that is needed.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SIZE: e->OnSize(); return 0;
    case WM_CHAR: e->OnChar(wParam); return 0;
    case WM_KEYDOWN: e->OnKeyDown(wParam); return 0;
    case WM_LBUTTONDOWN: e->OnLButtonDown(wParam, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: e->OnMouseMove(PointOf(lParam)); return 0;
    case WM_LBUTTONUP: e->OnLButtonUp(); return 0;
    case WM_LBUTTONDBLCLK: e->OnLButtonDblClk(PointOf(lParam)); return 0;
    case WM_CAPTURECHANGED: e->OnCaptureChanged(); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: e->OnScroll(msg == WM_VSCROLL, wParam); return 0;
    case WM_CLEAR: e->OnClear(); return 0;
    case WM_UNDO:
    case EM_UNDO: return e->OnUndo();
    case EM_CANUNDO: return e->OnCanUndo();
    case EM_EMPTYUNDOBUFFER: e->OnEmptyUndoBuffer(); return 0;
    case EM_GETSEL: return e->OnGetSel(wParam, lParam);
    case EM_SETSEL: e->OnSetSel(wParam, lParam); return 0;
    case EM_REPLACESEL: e->OnReplaceSel(wParam, lParam); return 0;
    case EM_LIMITTEXT: e->OnLimitText(wParam); return 0;
    case EM_GETLIMITTEXT: return e->OnGetLimitText();
    case EM_GETMODIFY: return e->OnGetModify();
    case EM_SETMODIFY: e->OnSetModify(wParam != 0); return 0;
    case EM_SETREADONLY: return e->OnSetReadOnly(wParam != 0);
    case EM_SETPASSWORDCHAR: e->OnSetPasswordChar(wParam); return 0;
    case EM_GETPASSWORDCHAR: return e->OnGetPasswordChar();
    case EM_GETLINECOUNT: return e->OnGetLineCount();
    case EM_GETFIRSTVISIBLELINE: return e->OnGetFirstVisibleLine();
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE: return e->OnLineQuery(msg, wParam, lParam);
    case EM_LINESCROLL: return e->OnLineScroll(wParam, lParam);
    case EM_SCROLL: return e->OnEmScroll(wParam);
    case EM_SCROLLCARET: return e->OnScrollCaret();
    case EM_GETRECT: e->OnGetRect(lParam); return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The constructor of the global object below registers the class during static initialisation, so
// no explicit call is needed.
struct Registration {
    Registration()
    {
        WNDCLASSA wc{};
        // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and selecting a word by
        // double click would not work.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &EditProc;
        wc.lpszClassName = "EDIT";
        RegisterSystemClass(wc);
    }
} g_registration;

} // namespace
} // namespace win32
