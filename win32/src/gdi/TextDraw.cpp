// TextOutA, ExtTextOutA and DrawTextA.
#include "Font.h"
#include "TextRun.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace win32;

namespace {

// Shared by TextOutA and ExtTextOutA: fills the optional rectangle, draws the run, then moves the
// current position. With TA_UPDATECP the text starts at the current position, and x and y are
// ignored.
BOOL Output(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, int length, const INT* dx)
{
    Canvas canvas(hdc);
    // Null text is accepted with length 0, so a call can serve just to fill the opaque rectangle.
    if (!canvas || length < 0 || (!text && length > 0))
        return FALSE;
    DcRecord& dc = canvas.Dc();
    SizedFont& font = RealizedFont(dc);
    FontObject& object = SelectedFont(dc);
    bool updateCp = (dc.state.textAlign & TA_UPDATECP) != 0;
    POINT ref = updateCp ? canvas.ToSurface(dc.state.position.x, dc.state.position.y) : canvas.ToSurface(x, y);

    RECT box{};
    if (rect) {
        POINT a = canvas.ToSurface(rect->left, rect->top);
        POINT b = canvas.ToSurface(rect->right, rect->bottom);
        // A mapping with a flipped axis can swap the corners, so they are sorted after conversion.
        box = NormalRect(a.x, a.y, b.x, b.y);
        if (options & ETO_OPAQUE) {
            Pattern bk;
            bk.SetSolid(canvas.Pixel(dc.state.bkColor));
            // Code 0xF0 writes the pattern itself, so the box takes the background colour whatever
            // the background mode.
            canvas.FillRect(box, 0xF0, &bk);
        }
    }
    TextRun run;
    run.text = text;
    run.length = length;
    run.advances = dx;
    int quadrant = QuadrantOf(object.log.lfEscapement);
    // Advances are logical lengths along the baseline, which runs vertically in quadrants 1 and 3.
    std::vector<INT> deviceAdvances;
    // Under an identity mapping the caller's array is used as it is. The converted copy is
    // declared outside this block because run.advances points into it until DrawRun returns.
    if (dx && !IsIdentityMapping(dc.state)) {
        deviceAdvances.resize(size_t(length));
        for (int i = 0; i < length; ++i) {
            int d = LengthToDevice(dc.state, dx[i], quadrant % 2 != 0);
            // The sign of the logical advance is applied after its length is converted, so a
            // negative advance still moves backwards.
            deviceAdvances[size_t(i)] = dx[i] < 0 ? -d : d;
        }
        run.advances = deviceAdvances.data();
    }
    int width = DrawRun(canvas, font, run, ref.x, ref.y, dc.state.textAlign, quadrant, object.log.lfUnderline != 0,
                        dc.state.bkMode == OPAQUE, rect && (options & ETO_CLIPPED) ? &box : nullptr);
    if (updateCp && quadrant == 0) {
        // The current position moves along the text for left-aligned text; right-aligned
        // text grows leftwards from it; centred text leaves it.
        UINT h = dc.state.textAlign & TA_CENTER;
        // TA_CENTER contains the TA_RIGHT bit, so the whole field is masked and compared; testing
        // TA_RIGHT alone would also match centred text.
        if (h == TA_LEFT)
            dc.state.position.x += LengthToLogical(dc.state, width, false);
        else if (h == TA_RIGHT)
            dc.state.position.x -= LengthToLogical(dc.state, width, false);
    }
    return TRUE;
}

// One output line or paragraph. marks runs parallel to text, one flag per character, and must be
// cut at the same places; width is in device pixels.
struct Line {
    std::string text;
    std::vector<bool> marks;
    int width = 0;
};

void Measure(SizedFont& font, int tabWidth, Line& line)
{
    TextRun run;
    run.text = line.text.data();
    run.length = int(line.text.size());
    run.tabWidth = tabWidth;
    line.width = RunWidth(font, run);
}

bool IsBreakSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Measures s[from, to) as a piece that starts pen pixels into the line. Wrap adds the result to
// its running width, so it stands for the piece alone.
int MeasureFrom(SizedFont& font, int tabWidth, const std::string& s, size_t from, size_t to, int pen)
{
    TextRun run;
    run.text = s.data() + from;
    run.length = int(to - from);
    run.tabWidth = tabWidth;
    return RunWidth(font, run, pen);
}

// Greedy word wrapping: a line takes words while they fit; a word wider than the line stands
// alone. Widths grow word by word, so a paragraph is measured once.
void Wrap(SizedFont& font, int tabWidth, int maxWidth, const Line& paragraph, std::vector<Line>& out)
{
    const std::string& s = paragraph.text;
    size_t n = s.size();
    size_t lineStart = 0, lineEnd = 0; // [lineStart, lineEnd) holds the line's text so far
    int full = 0;                      // its width, trailing spaces included
    int inked = 0;                     // its width without trailing spaces
    bool hasWord = false;
    // Trailing spaces are cut from the text and marks, which is why the line takes inked, not
    // full, as its width.
    auto emit = [&](size_t end) {
        Line line;
        size_t e = end;
        while (e > lineStart && IsBreakSpace(s[e - 1]))
            --e;
        line.text.assign(s, lineStart, e - lineStart);
        line.marks.assign(paragraph.marks.begin() + long(lineStart), paragraph.marks.begin() + long(e));
        line.width = inked;
        out.push_back(std::move(line));
    };
    size_t i = 0;
    while (i < n) {
        // Each pass takes a run of spaces and the word after it; at the end of the text the word
        // may be empty.
        size_t spaceEnd = i;
        while (spaceEnd < n && IsBreakSpace(s[spaceEnd]))
            ++spaceEnd;
        size_t wordEnd = spaceEnd;
        while (wordEnd < n && !IsBreakSpace(s[wordEnd]))
            ++wordEnd;
        int spaces = MeasureFrom(font, tabWidth, s, i, spaceEnd, full);
        int word = MeasureFrom(font, tabWidth, s, spaceEnd, wordEnd, full + spaces);
        bool isWord = wordEnd > spaceEnd;
        // hasWord lets the first word through however wide it is. With maxWidth 100, words of 60
        // and a space of 10, the second word would reach 130, so the first line is emitted with
        // width 60.
        if (isWord && hasWord && full + spaces + word > maxWidth) {
            emit(lineEnd);
            // The new line starts at the word; the spaces before it are dropped.
            lineStart = spaceEnd;
            // Measured again from 0, because the word now starts a line instead of following other
            // text.
            full = MeasureFrom(font, tabWidth, s, spaceEnd, wordEnd, 0);
            inked = full;
            lineEnd = wordEnd;
            i = wordEnd;
            continue;
        }
        full += spaces + word;
        // Spaces at the end of the text widen full but not inked, so they do not shift centred or
        // right-aligned lines.
        if (isWord) {
            inked = full;
            hasWord = true;
        }
        lineEnd = wordEnd;
        i = wordEnd;
    }
    // The last line is emitted even when it is empty, so a blank paragraph still takes up one
    // line.
    emit(lineEnd);
}

}  // namespace

WINAPI_DECL BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length)
{
    return Output(hdc, x, y, 0, nullptr, text, length, nullptr);
}

WINAPI_DECL BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                             const INT* dx)
{
    // A larger count would turn negative in the conversion to int.
    if (length > 0x7FFFFFFF)
        return FALSE;
    return Output(hdc, x, y, options, rect, text, int(length), dx);
}

// Splits the text into paragraphs, turns those into measured lines, then either reports the size
// (DT_CALCRECT) or draws each line. Layout is done in surface pixels; the returned height is
// converted back to logical units.
WINAPI_DECL int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format)
{
    Canvas canvas(hdc);
    if (!canvas || !rect || !text)
        return 0;
    // A negative length means the text ends at its terminating null.
    if (length < 0)
        length = int(std::strlen(text));
    DcRecord& dc = canvas.Dc();
    SizedFont& font = RealizedFont(dc);
    const TEXTMETRICA& tm = font.Metrics();
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int tabWidth = 0;
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // The tab size takes the high byte of the low word, where other flags would be.
        tabChars = std::max(1, int((format >> 8) & 0xFF));
        // The byte must not be read again as flags: a tab size of 4 sets bit 0x400, which is
        // DT_CALCRECT, and the text would be measured instead of drawn.
        format &= ~UINT(0xFF00);
    }
    if (format & DT_EXPANDTABS)
        tabWidth = tabChars * tm.tmAveCharWidth;

    // The rectangle in surface pixels.
    POINT a = canvas.ToSurface(rect->left, rect->top);
    POINT b = canvas.ToSurface(rect->right, rect->bottom);
    RECT box = NormalRect(a.x, a.y, b.x, b.y);
    int boxWidth = box.right - box.left;

    // Paragraphs, with '&' prefixes turned into underline marks.
    std::vector<Line> paragraphs(1);
    bool single = (format & DT_SINGLELINE) != 0;
    bool prefixes = !(format & DT_NOPREFIX);
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (!single && (c == '\r' || c == '\n')) {
            // A CR LF pair counts as one break; a lone CR or LF also ends the paragraph.
            if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
                ++i;
            paragraphs.emplace_back();
            continue;
        }
        bool mark = false;
        if (prefixes && c == '&') {
            // An '&' with nothing after it is dropped.
            if (i + 1 >= length)
                break;
            c = text[++i];
            // "&File" gives "File" with F marked, while "&&" gives one unmarked '&'.
            mark = c != '&';
            if (!single && (c == '\r' || c == '\n')) {
                // Steps back so that the next pass sees the line break and handles it as usual;
                // the '&' before it disappears.
                --i;
                continue;
            }
        }
        paragraphs.back().text.push_back(c);
        paragraphs.back().marks.push_back(mark);
    }
    std::vector<Line> lines;
    for (Line& p : paragraphs) {
        // DT_SINGLELINE overrides word breaking, so the paragraph stays one line even when it is
        // wider than the box.
        if ((format & DT_WORDBREAK) && !single) {
            Wrap(font, tabWidth, boxWidth, p, lines);
        } else {
            Measure(font, tabWidth, p);
            lines.push_back(p);
        }
    }
    int maxWidth = 0;
    for (const Line& l : lines)
        maxWidth = std::max(maxWidth, l.width);
    int textHeight = int(lines.size()) * lineHeight;
    // Empty text still leaves one empty paragraph and so one line; without this it would report a
    // full line height.
    if (length == 0) {
        maxWidth = 0;
        textHeight = 0;
    }

    if (format & DT_CALCRECT) {
        // box is in surface pixels, so the DC origin is taken off before converting. The rectangle
        // keeps its left and top and grows by the logical difference of the two corners; nothing
        // is drawn.
        POINT lt = DeviceToLogical(dc.state, box.left - dc.origin.x, box.top - dc.origin.y);
        POINT rb = DeviceToLogical(dc.state, box.left + maxWidth - dc.origin.x, box.top + textHeight - dc.origin.y);
        auto grow = [](LONG from, int64_t by) { return LONG(std::clamp<int64_t>(from + by, INT32_MIN, INT32_MAX)); };
        rect->right = grow(rect->left, int64_t(rb.x) - lt.x);
        rect->bottom = grow(rect->top, int64_t(rb.y) - lt.y);
        return int(std::clamp<int64_t>(int64_t(rb.y) - lt.y, INT32_MIN, INT32_MAX));
    }

    int y = box.top;
    // Vertical alignment applies to single-line text alone. A 20-pixel line in a box from 0 to 100
    // starts at 40 when centred and at 80 at the bottom.
    if (single && (format & DT_VCENTER))
        y = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = box.bottom - lineHeight;
    int top = y;
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &box;
    FontObject& object = SelectedFont(dc);
    for (const Line& line : lines) {
        int x = box.left;
        // A line wider than the box gets a negative offset and overhangs both sides; the clip cuts
        // it unless DT_NOCLIP is set.
        if (format & DT_CENTER)
            x = box.left + (boxWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - line.width;
        TextRun run;
        run.text = line.text.data();
        run.length = int(line.text.size());
        run.marks = &line.marks;
        run.tabWidth = tabWidth;
        DrawRun(canvas, font, run, x, y, TA_LEFT | TA_TOP, 0, object.log.lfUnderline != 0, dc.state.bkMode == OPAQUE,
                clip);
        y += lineHeight;
    }
    int height = textHeight;
    // For centred or bottom text the height runs from the top of the box to the bottom of the
    // line: 40 + 20 = 60 in the centred case above.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        height = top - box.top + lineHeight;
    return LengthToLogical(dc.state, height, true);
}
