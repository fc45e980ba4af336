/*
 * Turns the text of an input script into a list of checked commands and plays that list into a
 * window through the win32 layer's test input calls. ParseInputScript cuts the text into lines,
 * CommandWords cuts a line into words and ParseLine fills one ScriptCommand from them; a single
 * bad line withholds the whole script. CheckScriptPoints is a step of its own, because the parser
 * does not know the window's size and Play does not call it: a caller runs it between parsing and
 * playing. ScriptPlayer then runs the commands in order and stops at the first that fails, with
 * pumping and snapshots left to its hooks.
 */
#include "host/InputScript.h"

#include "host/StandInBrowser.h"

#include <win32/testing.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

namespace host {

namespace {

struct KeyName {
    const char* name;
    int vk;
};

// Names are in upper case because VirtualKeyOf raises the given name before it compares. Several
// names may share one key, as CTRL and CONTROL do. The plus key goes by the name PLUS, since the
// sign itself separates the keys of a combination.
constexpr KeyName kKeyNames[] = {
    {"UP", VK_UP},         {"DOWN", VK_DOWN},       {"LEFT", VK_LEFT},         {"RIGHT", VK_RIGHT},
    {"SHIFT", VK_SHIFT},   {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},      {"ALT", VK_MENU},
    {"MENU", VK_MENU},     {"SPACE", VK_SPACE},     {"RETURN", VK_RETURN},     {"ENTER", VK_RETURN},
    {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},      {"TAB", VK_TAB},           {"BACK", VK_BACK},
    {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE},  {"INSERT", VK_INSERT},     {"HOME", VK_HOME},
    {"END", VK_END},       {"PRIOR", VK_PRIOR},     {"PAGEUP", VK_PRIOR},      {"NEXT", VK_NEXT},
    {"PAGEDOWN", VK_NEXT}, {"PAUSE", VK_PAUSE},     {"CAPITAL", VK_CAPITAL},   {"ADD", VK_ADD},
    {"SUBTRACT", VK_SUBTRACT}, {"MULTIPLY", VK_MULTIPLY}, {"DIVIDE", VK_DIVIDE}, {"DECIMAL", VK_DECIMAL},
    {"PLUS", VK_OEM_PLUS}, {"MINUS", VK_OEM_MINUS}, {"COMMA", VK_OEM_COMMA},   {"PERIOD", VK_OEM_PERIOD},
};

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 0x7F may have.
std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The words are views into the line and copy nothing, so the script's text must outlive them. Only
// blanks and tabs separate words.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of a line leave start equal to i. Skipping that case means no word is
        // empty, and the callers rely on it when they read a word's first character unchecked.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The words of a line up to a comment: a word that begins with '#' starts one and ends the
// line, save the character that `char` takes (char # types it).
std::vector<std::string_view> CommandWords(std::string_view line)
{
    std::vector<std::string_view> words = Words(line);
    const bool typesCharacter = !words.empty() && Upper(words[0]) == "CHAR";
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Only the word right after `char` is spared: "char # # note" keeps "char" and the first
        // "#", while "key press A #note" keeps three words. "char #x" keeps "#x" as well, and
        // ParseLine then refuses it for its length.
        if (words[i][0] == '#' && !(typesCharacter && i == 1)) {
            words.resize(i);
            break;
        }
    }
    return words;
}

// A whole decimal number from `low` to `high`, or false.
bool Number(std::string_view word, long low, long high, long& value)
{
    // Twelve characters bound the sum below 10^12, so a 64-bit long cannot overflow in the loop,
    // however long a word the script holds.
    if (word.empty() || word.size() > 12)
        return false;
    // A lone "-" has no digits and is refused. A leading "+" fails in the loop like other
    // characters that are not digits.
    std::size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size())
        return false;
    long v = 0;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return false;
        v = v * 10 + (word[i] - '0');
    }
    if (word[0] == '-')
        v = -v;
    if (v < low || v > high)
        return false;
    // The result is written only on success, so a caller's preset value survives a refused word.
    value = v;
    return true;
}

bool Button(std::string_view word, int& button)
{
    const std::string name = Upper(word);
    if (name == "LEFT")
        button = VK_LBUTTON;
    else if (name == "RIGHT")
        button = VK_RBUTTON;
    else if (name == "MIDDLE")
        button = VK_MBUTTON;
    else
        return false;
    return true;
}

// A plain file name ending in .png: no folder, no leading dot, a small set of characters.
bool SnapName(std::string_view name)
{
    // More than four characters means at least one before the ending: "a.png" passes and ".png"
    // does not. With no slash among the accepted characters, the name cannot lead out of the
    // output folder.
    if (name.size() <= 4 || name.size() > 128 || name[0] == '.' || name[0] == '-')
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return Upper(name.substr(name.size() - 4)) == ".PNG";
}

// Parses one line into `command`; answers the reason when the line is bad.
std::string ParseLine(const std::vector<std::string_view>& w, ScriptCommand& command)
{
    using Kind = ScriptCommand::Kind;
    // Expects at least one word; ParseInputScript skips lines without words before it calls. The
    // verb is compared in upper case, and args counts the words after it.
    const std::string verb = Upper(w[0]);
    const std::size_t args = w.size() - 1;
    // Reads w[at] and w[at + 1] without a bounds check, so each caller checks the number of
    // arguments first. The point is set only when both numbers are good, and an empty string means
    // success.
    auto point = [&](std::size_t at, POINT& p) -> std::string {
        long x = 0, y = 0;
        if (!Number(w[at], 0, SCRIPT_LARGEST_COORDINATE - 1, x) || !Number(w[at + 1], 0, SCRIPT_LARGEST_COORDINATE - 1, y))
            return "a point is two whole numbers from 0 to " + std::to_string(SCRIPT_LARGEST_COORDINATE - 1) +
                   " (got " + std::string(w[at]) + " " + std::string(w[at + 1]) + ")";
        p.x = static_cast<LONG>(x);
        p.y = static_cast<LONG>(y);
        return "";
    };

    if (verb == "KEY") {
        if (args != 2)
            return "key takes down, up or press and a key (key down UP)";
        const std::string how = Upper(w[1]);
        if (how == "DOWN")
            command.kind = Kind::KeyDown;
        else if (how == "UP")
            command.kind = Kind::KeyUp;
        else if (how == "PRESS")
            command.kind = Kind::KeyPress;
        else
            return "key takes down, up or press, not " + std::string(w[1]);
        std::string_view keys = w[2];
        std::size_t start = 0;
        while (true) {
            const std::size_t plus = keys.find('+', start);
            // Without a further plus sign the count is npos, which makes substr take the rest.
            // SHIFT+F gives "SHIFT" from 0 to the plus at 5, then "F" from 6.
            const std::string_view part = keys.substr(start, plus == std::string_view::npos ? plus : plus - start);
            const int vk = VirtualKeyOf(std::string(part));
            // A stray plus sign, as in "A+", leaves an empty part that has no virtual key. The
            // message then names the whole combination, since an empty name would tell the reader
            // nothing.
            if (!vk)
                return "unknown key " + std::string(part.empty() ? keys : part);
            // Keys are compared by virtual key and not by name, so CTRL+CONTROL counts as a repeat
            // too.
            if (std::find(command.keys.begin(), command.keys.end(), vk) != command.keys.end())
                return "key " + std::string(part) + " named twice in " + std::string(keys);
            command.keys.push_back(vk);
            if (plus == std::string_view::npos)
                break;
            start = plus + 1;
        }
        // For key down and key up the player sends only the first key, so a combination there
        // would lose the others.
        if (command.keys.size() > 1 && command.kind != Kind::KeyPress)
            return "a combination of keys goes only with key press";
        return "";
    }
    if (verb == "CHAR") {
        command.kind = Kind::Char;
        if (args != 1)
            return "char takes one character (char a, char SPACE)";
        // Blanks separate words, so the space character can only be given by name.
        if (Upper(w[1]) == "SPACE") {
            command.character = ' ';
            return "";
        }
        // The range 0x21 to 0x7E is printable ASCII without the space. Reading the first character
        // before the length test is sound because words are never empty.
        const unsigned char c = static_cast<unsigned char>(w[1][0]);
        if (w[1].size() != 1 || c < 0x21 || c > 0x7E)
            return "char takes one printable character, not " + std::string(w[1]);
        command.character = static_cast<char>(c);
        return "";
    }
    if (verb == "MOVE") {
        command.kind = Kind::Move;
        if (args != 2)
            return "move takes a point (move X Y)";
        return point(1, command.from);
    }
    if (verb == "PRESS" || verb == "RELEASE" || verb == "CLICK" || verb == "DBLCLICK") {
        command.kind = verb == "PRESS"     ? Kind::Press
                       : verb == "RELEASE" ? Kind::Release
                       : verb == "CLICK"   ? Kind::Click
                                           : Kind::DoubleClick;
        std::string lower = verb;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (args != 3)
            return lower + " takes a button and a point (" + lower + " left X Y)";
        if (!Button(w[1], command.button))
            return "the button is left, right or middle, not " + std::string(w[1]);
        return point(2, command.from);
    }
    if (verb == "DRAG") {
        command.kind = Kind::Drag;
        if (args != 5 && args != 6)
            return "drag takes a button, two points and maybe steps (drag left X1 Y1 X2 Y2 [STEPS])";
        if (!Button(w[1], command.button))
            return "the button is left, right or middle, not " + std::string(w[1]);
        // The start point is in words 2 and 3, the end point in 4 and 5, and the optional step
        // count in 6.
        if (std::string bad = point(2, command.from); !bad.empty())
            return bad;
        if (std::string bad = point(4, command.to); !bad.empty())
            return bad;
        // With five arguments Number is not called and the default number of steps stands.
        long steps = SCRIPT_DEFAULT_DRAG_STEPS;
        if (args == 6 && !Number(w[6], 1, SCRIPT_MOST_DRAG_STEPS, steps))
            return "drag steps are a number from 1 to " + std::to_string(SCRIPT_MOST_DRAG_STEPS) + " (got " +
                   std::string(w[6]) + ")";
        command.steps = static_cast<int>(steps);
        return "";
    }
    if (verb == "TICK") {
        command.kind = Kind::Tick;
        if (args != 1 || !Number(w[1], 1, SCRIPT_MOST_TICKS, command.ticks))
            return "tick takes a number of ticks from 1 to " + std::to_string(SCRIPT_MOST_TICKS);
        return "";
    }
    if (verb == "SNAP") {
        command.kind = Kind::Snap;
        if (args != 1)
            return "snap takes a file name (snap NAME.png)";
        if (!SnapName(w[1]))
            return "a snap is a plain file name of letters, digits, '.', '_' and '-' ending in .png, not " +
                   std::string(w[1]);
        command.name = std::string(w[1]);
        return "";
    }
    return "unknown command " + std::string(w[0]);
}

} // namespace

// Tries single characters, function keys and numpad digits before the table. A lone "F" is
// therefore the letter, and only a longer name can be a function key.
int VirtualKeyOf(const std::string& name)
{
    const std::string key = Upper(name);
    // The virtual keys of letters and digits equal their upper-case ASCII codes, so the character
    // is itself the answer.
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
        return key[0];
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        long n = 0;
        // F5 gives n = 5 and so VK_F1 + 4. The test of key[1] refuses a leading zero, so F05 is no
        // key although its number is in range.
        if (Number(std::string_view(key).substr(1), 1, 12, n) && key[1] != '0')
            return VK_F1 + static_cast<int>(n) - 1;
    }
    if (key.size() == 7 && key.compare(0, 6, "NUMPAD") == 0 && key[6] >= '0' && key[6] <= '9')
        return VK_NUMPAD0 + (key[6] - '0');
    for (const KeyName& k : kKeyNames)
        if (key == k.name)
            return k.vk;
    return 0;
}

// The size limit and the zero byte are judged for the whole text and end the parse at once. After
// that, errors are gathered line by line, so one run can report many of them.
Result<InputScript> ParseInputScript(const std::string& text, const std::string& fileName)
{
    InputScript script;
    script.fileName = fileName;
    std::vector<std::string> errors;
    std::size_t errorCount = 0;
    std::map<std::string, int> snaps; // name, case aside, to the line that takes it
    // Each error is counted but only the first SCRIPT_MOST_REPORTED_ERRORS are kept, which bounds
    // the message for a file that is not a script at all.
    auto fail = [&](int line, const std::string& reason) {
        ++errorCount;
        if (errors.size() < SCRIPT_MOST_REPORTED_ERRORS)
            errors.push_back(fileName + ":" + std::to_string(line) + ": " + reason);
    };

    if (text.size() > SCRIPT_LARGEST_FILE)
        return Error{fileName + ": a script is at most " + std::to_string(SCRIPT_LARGEST_FILE) + " bytes"};
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) {
        const std::size_t lineStart = zero == 0 ? 0 : text.find_last_of('\n', zero - 1) + 1;
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n');
        return Error{fileName + ":" + std::to_string(line) + ": not a text file (a zero byte at column " +
                     std::to_string(zero - lineStart + 1) + ")"};
    }

    long totalTicks = 0;
    bool ticksReported = false;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // The last line may lack its newline. Then at becomes one past the size and the loop ends;
        // a newline at the very end adds no empty line.
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++lineNumber;
        // Scripts with CR LF line ends parse alike, and the carriage return does not count towards
        // the line's length.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > SCRIPT_LONGEST_LINE) {
            fail(lineNumber, "line longer than " + std::to_string(SCRIPT_LONGEST_LINE) + " characters");
            continue;
        }
        const std::vector<std::string_view> words = CommandWords(line);
        if (words.empty())
            continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (std::string reason = ParseLine(words, command); !reason.empty()) {
            fail(lineNumber, reason);
            continue;
        }
        if (command.kind == ScriptCommand::Kind::Tick) {
            totalTicks += command.ticks;
            // ParseLine limits a single line and this limits the sum. With three lines of 600000
            // ticks the second is reported and the third is not, since one message about the total
            // is enough.
            if (totalTicks > SCRIPT_MOST_TICKS && !ticksReported) {
                ticksReported = true;
                fail(lineNumber, "the ticks add up to more than " + std::to_string(SCRIPT_MOST_TICKS));
                continue;
            }
        }
        if (command.kind == ScriptCommand::Kind::Snap) {
            // Names that differ only in case count as the same file. emplace keeps the first
            // entry, so a third use also points back to the line that took the name first.
            const auto [taken, fresh] = snaps.emplace(Upper(command.name), lineNumber);
            if (!fresh) {
                fail(lineNumber, command.name + " is snapped already on line " + std::to_string(taken->second));
                continue;
            }
        }
        script.commands.push_back(std::move(command));
    }
    if (errorCount) {
        std::string message;
        for (const std::string& e : errors)
            message += (message.empty() ? "" : "\n") + e;
        // With 23 bad lines the message holds 20 reasons and then "and 3 more bad lines".
        if (errorCount > errors.size())
            message += "\n" + fileName + ": and " + std::to_string(errorCount - errors.size()) + " more bad lines";
        return Error{message};
    }
    return script;
}

// The path also serves as the file name in the messages. The binary mode hands the bytes over
// unchanged.
Result<InputScript> ReadInputScript(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return Error{"cannot open the script " + path + ": " + std::strerror(errno)};
    std::string text;
    char block[16384];
    bool tooLarge = false;
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // Checked before the block is appended, so the text in memory never exceeds the limit,
        // however large the file.
        if (text.size() + got > SCRIPT_LARGEST_FILE) {
            tooLarge = true;
            break;
        }
        text.append(block, got);
    }
    // The error state must be read before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
        return Error{path + ": a script is at most " + std::to_string(SCRIPT_LARGEST_FILE) + " bytes"};
    if (failed)
        return Error{"cannot read the script " + path};
    return ParseInputScript(text, path);
}

Result<bool> CheckScriptPoints(const InputScript& script, int width, int height)
{
    std::string message;
    std::size_t count = 0;
    auto check = [&](const ScriptCommand& c, POINT p) {
        // Only the upper bounds need a test, as the parser accepts no negative coordinates. In a
        // window 640 wide, x = 639 is inside and x = 640 is outside.
        if (p.x < width && p.y < height)
            return;
        // Counting goes on past the limit so that the closing line can say how many points were
        // left out.
        if (++count <= SCRIPT_MOST_REPORTED_ERRORS)
            message += (message.empty() ? "" : "\n") + script.fileName + ":" + std::to_string(c.line) + ": point " +
                       std::to_string(p.x) + " " + std::to_string(p.y) + " lies outside the " + std::to_string(width) +
                       "x" + std::to_string(height) + " window";
    };
    using Kind = ScriptCommand::Kind;
    for (const ScriptCommand& c : script.commands) {
        switch (c.kind) {
        case Kind::Move:
        case Kind::Press:
        case Kind::Release:
        case Kind::Click:
        case Kind::DoubleClick:
            check(c, c.from);
            break;
        case Kind::Drag:
            // The two ends suffice for a drag, because the steps between them are interpolated.
            // One drag can thus add two errors.
            check(c, c.from);
            check(c, c.to);
            break;
        default:
            break;
        }
    }
    if (count > SCRIPT_MOST_REPORTED_ERRORS)
        message += "\n" + script.fileName + ": and " + std::to_string(count - SCRIPT_MOST_REPORTED_ERRORS) +
                   " more points outside";
    if (count)
        return Error{message};
    return true;
}

ScriptPlayer::ScriptPlayer(HWND window, std::string outputFolder, Hooks hooks)
    : m_window(window), m_outputFolder(std::move(outputFolder)), m_hooks(std::move(hooks))
{
}

// Converts at the moment of use, so a window that moves between commands still gets the point in
// its own client area.
POINT ScriptPlayer::ToScreen(POINT client) const
{
    POINT p = client;
    ClientToScreen(m_window, &p);
    return p;
}

Result<std::vector<std::string>> ScriptPlayer::Play(const InputScript& script)
{
    std::vector<std::string> snaps;
    if (!IsWindow(m_window))
        return Error{script.fileName + ": the window to play into is gone"};
    const HWND focus = GetFocus();
    // A focused child window keeps the focus, so keys still go to the control that had it.
    if (focus != m_window && !IsChild(m_window, focus))
        SetFocus(m_window);
    // Serves what the change of focus has queued before the first command's input arrives.
    if (m_hooks.pump)
        m_hooks.pump();
    for (const ScriptCommand& command : script.commands) {
        std::string error;
        // Stops at the first failure. Snapshots written by then stay on disk, but the error takes
        // the place of their paths.
        if (!Run(command, script.fileName, snaps, error))
            return Error{error};
    }
    return snaps;
}

// Cases that break share the pump at the end, while Tick and Snap do their own pumping and return.
// On failure the error begins with the file and line of the command.
bool ScriptPlayer::Run(const ScriptCommand& c, const std::string& fileName, std::vector<std::string>& snaps,
                       std::string& error)
{
    using Kind = ScriptCommand::Kind;
    const std::string where = fileName + ":" + std::to_string(c.line) + ": ";
    // Tested for each command because the pump after the previous one may have run code that
    // destroyed the window.
    if (!IsWindow(m_window)) {
        error = where + "the window is gone";
        return false;
    }
    auto pump = [&] {
        if (m_hooks.pump)
            m_hooks.pump();
    };
    switch (c.kind) {
    case Kind::KeyDown:
        Win32TestKeyDown(c.keys.front());
        break;
    case Kind::KeyUp:
        Win32TestKeyUp(c.keys.front());
        break;
    case Kind::KeyPress:
        // SHIFT+CTRL+F sends SHIFT down, CTRL down, a press of F, CTRL up and SHIFT up. The pumps
        // between let the window handle each change of a modifier before the next key.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
            Win32TestKeyDown(c.keys[i]);
            pump();
        }
        Win32TestKeyPress(c.keys.back());
        // Releases the modifiers in reverse order. The test lowers i before the body runs, so
        // three keys give 1 and 0, and a single key gives no pass.
        for (std::size_t i = c.keys.size() - 1; i-- > 0;) {
            pump();
            Win32TestKeyUp(c.keys[i]);
        }
        break;
    case Kind::Char:
        Win32TestTypeChar(c.character);
        break;
    case Kind::Move: {
        const POINT p = ToScreen(c.from);
        Win32TestMouseMove(p.x, p.y);
        break;
    }
    case Kind::Press: {
        const POINT p = ToScreen(c.from);
        Win32TestMouseDown(p.x, p.y, c.button);
        break;
    }
    case Kind::Release: {
        const POINT p = ToScreen(c.from);
        Win32TestMouseUp(p.x, p.y, c.button);
        break;
    }
    case Kind::Click: {
        const POINT p = ToScreen(c.from);
        Win32TestClick(p.x, p.y, c.button);
        break;
    }
    case Kind::DoubleClick: {
        const POINT p = ToScreen(c.from);
        Win32TestDoubleClick(p.x, p.y, c.button);
        break;
    }
    case Kind::Drag: {
        const POINT start = ToScreen(c.from);
        Win32TestMouseDown(start.x, start.y, c.button);
        for (int i = 1; i <= c.steps; ++i) {
            pump();
            // Each pump inside the drag can destroy the window too, and ToScreen needs a live one
            // for the next step.
            if (!IsWindow(m_window)) {
                error = where + "the window is gone";
                return false;
            }
            // Multiplying before dividing spreads the rounding over the path: from 10 to 50 in 8
            // steps x goes 15, 20 and so on to exactly 50. At the parser's limits the product is
            // at most 8191 * 1000, which fits a LONG.
            POINT step = {c.from.x + (c.to.x - c.from.x) * i / c.steps, c.from.y + (c.to.y - c.from.y) * i / c.steps};
            step = ToScreen(step);
            Win32TestMouseMove(step.x, step.y);
        }
        pump();
        const POINT end = ToScreen(c.to);
        Win32TestMouseUp(end.x, end.y, c.button);
        break;
    }
    case Kind::Tick:
        // The clock advances in single ticks with a pump after each, so the window can respond at
        // every 40 ms: "tick 25" is 25 steps and not one leap of a second.
        for (long i = 0; i < c.ticks; ++i) {
            Win32TestAdvanceClock(SCRIPT_TICK_MS);
            pump();
        }
        return true;
    case Kind::Snap: {
        // Serves pending messages first, so that the picture includes their effects.
        pump();
        const std::string path = m_outputFolder.empty() ? c.name : m_outputFolder + "/" + c.name;
        // A missing snap hook fails like a write that did not succeed. With an empty output folder
        // the path is the bare file name, relative to the current directory.
        if (!m_hooks.snap || !m_hooks.snap(path)) {
            error = where + "cannot write " + path;
            return false;
        }
        snaps.push_back(path);
        return true;
    }
    }
    pump();
    return true;
}

Result<std::vector<std::string>> PlayScriptInBrowser(StandInBrowser& browser, const InputScript& script,
                                                     const std::string& outputFolder)
{
    constexpr int kPumpLimit = 1000000;
    const HWND window = browser.PageWindow();
    ScriptPlayer::Hooks hooks;
    // The hooks hold the browser by reference, which is sound because the player is a temporary
    // that ends with this call.
    hooks.pump = [&browser] { browser.Pump(kPumpLimit); };
    hooks.snap = [&browser, window](const std::string& path) {
        // UpdateWindow paints a pending update region at once, without waiting for the queue; the
        // pump then serves what the painting has led to before the picture is saved.
        UpdateWindow(window);
        browser.Pump(kPumpLimit);
        return Win32TestSaveWindowPng(window, path.c_str()) != FALSE;
    };
    return ScriptPlayer(window, outputFolder, std::move(hooks)).Play(script);
}

} // namespace host
