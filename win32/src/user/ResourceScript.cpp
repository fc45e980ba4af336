/*
 * Turns the text of a resource script into menus, dialogs, strings, version data and file
 * references in a ParsedScript. ParseResourceScript empties the result and runs a
 * recursive-descent Parser over the text. The parser holds one token at a time: Advance reads it,
 * the small helpers check and consume it, and the statement methods build templates from the
 * values. The first error stops everything, because Fail moves the reading position to the end of
 * the text and the loops then run out. What was stored before the error stays in the result, so it
 * is meaningful only when the parse succeeds.
 */
#include "ResourceScript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <strings.h>

namespace win32 {

// Brings the forms of a resource name to one shape, so that two names can be compared field by
// field. An ID may come packed in the pointer itself or as text such as "#101"; other text is a
// name. A null pointer counts as a packed ID and gives ID 0.
ResourceName ResourceName::From(LPCSTR nameOrId)
{
    ResourceName n;
    if (IS_INTRESOURCE(nameOrId)) {
        n.isId = true;
        n.id = static_cast<WORD>(reinterpret_cast<uintptr_t>(nameOrId));
        return n;
    }
    std::string s = nameOrId ? nameOrId : "";
    // At least one digit must follow and nothing but digits may. "#" alone and "#12a" therefore
    // stay names, the latter as "#12A".
    if (s.size() > 1 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        n.isId = true;
        n.id = static_cast<WORD>(std::strtoul(s.c_str() + 1, nullptr, 10));
        return n;
    }
    // Upper case makes names match whatever case the script or the caller used.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    n.name = s;
    return n;
}

namespace {

// Names the script may use in style and flag expressions.
const std::map<std::string, DWORD>& Constants()
{
    // Built on first use and shared afterwards. Keys must be upper case, because Term looks up the
    // upper-cased word. Some values are shared, such as WS_GROUP and WS_MINIMIZEBOX, both
    // 0x00020000; which is meant depends on the kind of window. Combined names hold the finished
    // sum: LBS_STANDARD is LBS_NOTIFY, LBS_SORT, WS_VSCROLL and WS_BORDER, 0xA00003.
    static const std::map<std::string, DWORD> table = {
        {"WS_OVERLAPPED", 0x00000000}, {"WS_POPUP", 0x80000000}, {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000}, {"WS_VISIBLE", 0x10000000}, {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000}, {"WS_CLIPCHILDREN", 0x02000000}, {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000}, {"WS_BORDER", 0x00800000}, {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000}, {"WS_HSCROLL", 0x00100000}, {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000}, {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_OVERLAPPEDWINDOW", 0x00CF0000}, {"WS_POPUPWINDOW", 0x80880000},
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_STATICEDGE", 0x20000},
        {"DS_ABSALIGN", 0x01}, {"DS_SYSMODAL", 0x02}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40},
        {"DS_MODALFRAME", 0x80}, {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_3DLOOK", 0x4},
        {"DS_FIXEDSYS", 0x8}, {"DS_NOFAILCREATE", 0x10}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000},
        {"BS_PUSHBUTTON", 0}, {"BS_DEFPUSHBUTTON", 1}, {"BS_CHECKBOX", 2}, {"BS_AUTOCHECKBOX", 3},
        {"BS_RADIOBUTTON", 4}, {"BS_3STATE", 5}, {"BS_AUTO3STATE", 6}, {"BS_GROUPBOX", 7},
        {"BS_USERBUTTON", 8}, {"BS_AUTORADIOBUTTON", 9}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
        {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200}, {"BS_CENTER", 0x300},
        {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00}, {"BS_PUSHLIKE", 0x1000},
        {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
        {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_MULTILINE", 4}, {"ES_UPPERCASE", 8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"SS_LEFT", 0}, {"SS_CENTER", 1}, {"SS_RIGHT", 2}, {"SS_ICON", 3}, {"SS_BLACKRECT", 4},
        {"SS_GRAYRECT", 5}, {"SS_WHITERECT", 6}, {"SS_BLACKFRAME", 7}, {"SS_GRAYFRAME", 8},
        {"SS_WHITEFRAME", 9}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD},
        {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
        {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_SUNKEN", 0x1000},
        {"LBS_NOTIFY", 1}, {"LBS_SORT", 2}, {"LBS_NOREDRAW", 4}, {"LBS_MULTIPLESEL", 8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_HASSTRINGS", 0x40}, {"LBS_USETABSTOPS", 0x80},
        {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800},
        {"LBS_DISABLENOSCROLL", 0x1000}, {"LBS_STANDARD", 0xA00003},
        {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3}, {"CBS_AUTOHSCROLL", 0x40},
        {"CBS_SORT", 0x100}, {"CBS_HASSTRINGS", 0x200},
        {"SBS_HORZ", 0}, {"SBS_VERT", 1},
        {"VS_FF_DEBUG", 1}, {"VS_FF_PRERELEASE", 2}, {"VS_FF_PATCHED", 4}, {"VS_FF_PRIVATEBUILD", 8},
        {"VS_FF_INFOINFERRED", 0x10}, {"VS_FF_SPECIALBUILD", 0x20}, {"VS_FFI_FILEFLAGSMASK", 0x3F},
        {"VOS_UNKNOWN", 0}, {"VOS_DOS", 0x10000}, {"VOS_NT", 0x40000}, {"VOS__WINDOWS16", 1},
        {"VOS__WINDOWS32", 4}, {"VOS_DOS_WINDOWS16", 0x10001}, {"VOS_DOS_WINDOWS32", 0x10004},
        {"VOS_NT_WINDOWS32", 0x40004}, {"VFT_UNKNOWN", 0}, {"VFT_APP", 1}, {"VFT_DLL", 2}, {"VFT_DRV", 3},
        {"VFT_FONT", 4}, {"VFT_STATIC_LIB", 7}, {"VFT2_UNKNOWN", 0},
    };
    return table;
}

// Word covers keywords, constants and unquoted names alike; the parser tells them apart by where
// they stand. BEGIN and END are the exception and arrive as Punct.
enum class Tok { End, Word, Number, String, Punct };

// For a string, text holds the content with quotes removed and escapes resolved. upper is filled
// for words only, and number for numbers only. line is where the token starts, for use in error
// messages.
struct Token {
    Tok kind = Tok::End;
    std::string text; // words upper-cased copy in `upper`
    std::string upper;
    long long number = 0;
    int line = 1;
};

// On entry to each parsing method m_tok is the next token not yet used, and a method that succeeds
// leaves m_tok on the first token after its own part. New methods must keep to this, or the caller
// will skip or reread a token.
class Parser {
public:
    // Reads the first token at once, so Run can look at m_tok straight away. An error in that
    // token is already recorded when Run starts, and Run then just reports it.
    Parser(const std::string& text, ParsedScript* out) : m_text(text), m_out(out) { Advance(); }

    bool Run(std::string* error)
    {
        // A statement either consumes its keyword or fails, so the loop moves forward and ends.
        while (m_ok && m_tok.kind != Tok::End)
            Statement();
        // The error text is written on failure only; after success the caller's string is as it
        // was.
        if (!m_ok && error)
            *error = m_error;
        if (m_ok) {
            // String tables may list IDs in any order and be split over several blocks. The result
            // is ordered by ID, but only when the parse succeeds.
            std::stable_sort(m_out->strings.begin(), m_out->strings.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        return m_ok;
    }

private:
    // ---- lexing
    void Advance()
    {
        // Starts from a blank token so that no text or number of the previous one is left behind.
        // Callers that still need the old token must copy it before calling.
        m_tok = Token{};
        SkipSpace();
        // Taken after the spaces and comments, so it is the line of the token itself and not of
        // the one before.
        m_tok.line = m_line;
        if (m_pos >= m_text.size()) {
            m_tok.kind = Tok::End;
            return;
        }
        char c = m_text[m_pos];
        if (c == '"') {
            m_tok.kind = Tok::String;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    Fail("unterminated string");
                    return;
                }
                char ch = m_text[m_pos++];
                if (ch == '\n') {
                    Fail("line break in string");
                    return;
                }
                if (ch == '"') {
                    // Two quotes in a row stand for one quote inside the string: "a""b" gives a"b.
                    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
                        m_tok.text += '"';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                // The backslash takes the next character with it, so an escaped quote does not end
                // the string. Characters without a meaning of their own stand for themselves,
                // which is how a double backslash becomes one.
                if (ch == '\\' && m_pos < m_text.size()) {
                    char e = m_text[m_pos++];
                    switch (e) {
                    case 'n':
                        m_tok.text += '\n';
                        break;
                    case 't':
                        m_tok.text += '\t';
                        break;
                    case 'r':
                        m_tok.text += '\r';
                        break;
                    case 'a':
                        m_tok.text += '\b';
                        break;
                    case '0':
                        // The zero character is stored in the std::string, which keeps its full
                        // length; code that reads it through c_str() stops there.
                        m_tok.text += '\0';
                        break;
                    case 'x': {
                        int v = 0, n = 0;
                        // Takes two hex digits at most, so \x41B is the character 0x41, "A",
                        // followed by a plain "B".
                        while (n < 2 && m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos]))) {
                            char h = m_text[m_pos++];
                            v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::toupper(h) - 'A' + 10));
                            ++n;
                        }
                        m_tok.text += static_cast<char>(v);
                        break;
                    }
                    default:
                        m_tok.text += e;
                        break;
                    }
                    continue;
                }
                m_tok.text += ch;
            }
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            m_tok.kind = Tok::Number;
            size_t start = m_pos;
            int base = 10;
            if (c == '0' && m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
                base = 16;
                m_pos += 2;
            }
            // Hex digits are collected for decimal numbers too, so that 12ab becomes one faulty
            // number rather than 12 followed by a word.
            while (m_pos < m_text.size() && std::isxdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            m_tok.text = m_text.substr(start, m_pos - start);
            // The base is passed explicitly, so a leading zero does not mean octal: 010 is ten.
            m_tok.number = std::strtoll(m_tok.text.c_str(), nullptr, base);
            if (base == 10 && !std::all_of(m_tok.text.begin(), m_tok.text.end(), [](char d) { return std::isdigit(static_cast<unsigned char>(d)); }))
                Fail("bad number " + m_tok.text);
            // The C suffixes L and U are accepted and have no effect on the value.
            while (m_pos < m_text.size() && (m_text[m_pos] == 'L' || m_text[m_pos] == 'l' || m_text[m_pos] == 'U' || m_text[m_pos] == 'u'))
                ++m_pos;
            // Values must fit in 32 bits. Longer digit strings are caught as well, because strtoll
            // stops at its largest value, which is also above the limit.
            if (m_tok.number > 0xFFFFFFFFLL)
                Fail("number out of range " + m_tok.text);
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
            m_tok.kind = Tok::Word;
            size_t start = m_pos;
            // A dot may stand inside a word, so an unquoted name such as app.ico is one token. The
            // # lets #101 arrive as a word that ResourceName::From turns into an ID.
            while (m_pos < m_text.size()
                && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_' || m_text[m_pos] == '.' || m_text[m_pos] == '#'))
                ++m_pos;
            m_tok.text = m_text.substr(start, m_pos - start);
            m_tok.upper = m_tok.text;
            for (char& ch : m_tok.upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // BEGIN and END become braces here, so the rest of the parser tests for braces alone.
            // A resource with one of these names has to be written in quotes.
            if (m_tok.upper == "BEGIN") {
                m_tok.kind = Tok::Punct;
                m_tok.text = "{";
            } else if (m_tok.upper == "END") {
                m_tok.kind = Tok::Punct;
                m_tok.text = "}";
            }
            return;
        }
        m_tok.kind = Tok::Punct;
        m_tok.text = std::string(1, c);
        ++m_pos;
        // A character outside this set is an error at once, so Punct tokens that reach the parser
        // are limited to these and the braces made from BEGIN and END.
        if (std::string("{},|()-+").find(c) == std::string::npos)
            Fail(std::string("unexpected character '") + c + "'");
    }

    // Skips white space and both kinds of comment, counting line breaks for the error messages.
    // Block comments do not nest: the first closing mark ends them.
    void SkipSpace()
    {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                m_pos += 2;
                while (m_pos + 1 < m_text.size() && !(m_text[m_pos] == '*' && m_text[m_pos + 1] == '/')) {
                    if (m_text[m_pos] == '\n')
                        ++m_line;
                    ++m_pos;
                }
                // A comment that is never closed runs to the end of the text. Adding 2 would then
                // pass the end, so the position is held at the size.
                m_pos = std::min(m_pos + 2, m_text.size());
            } else {
                break;
            }
        }
    }

    // Keeps the first error only, since later ones are usually its results. Parsing code may go on
    // after calling this: it sees an End token, gets default values and leaves its loops through
    // m_ok. A loop added to the parser must therefore test m_ok or stop at End.
    void Fail(const std::string& what)
    {
        if (!m_ok)
            return;
        m_ok = false;
        m_error = "line " + std::to_string(m_tok.line ? m_tok.line : m_line) + ": " + what;
        // With the position at the end, later calls to Advance produce End tokens and nothing more
        // is read.
        m_pos = m_text.size();
        m_tok.kind = Tok::End;
    }

    bool IsPunct(const char* p) const { return m_tok.kind == Tok::Punct && m_tok.text == p; }
    bool IsWord(const char* w) const { return m_tok.kind == Tok::Word && m_tok.upper == w; }

    void Expect(const char* p)
    {
        if (!IsPunct(p))
            Fail(std::string("expected '") + p + "'");
        else
            Advance();
    }

    // Commas are optional wherever this is used, so "10 20" and "10, 20" read alike. Before a
    // negative number the comma is needed, because Value takes "10 -5" as a subtraction and
    // returns 5.
    void SkipComma()
    {
        if (IsPunct(","))
            Advance();
    }

    // Returns an empty string after an error. Since a script may also contain "", an empty result
    // alone does not show that something failed.
    std::string String()
    {
        if (m_tok.kind != Tok::String) {
            Fail("expected a string");
            return std::string();
        }
        std::string s = m_tok.text;
        Advance();
        return s;
    }

    // A number, a named constant, or an expression of them with | + - and NOT.
    long long Value()
    {
        // The operators have equal rank and are applied from left to right: 1 | 3 - 1 is (1 | 3) -
        // 1 = 2, where C would give 3. Parentheses change the order.
        long long v = Term();
        while (m_ok && (IsPunct("|") || IsPunct("+") || IsPunct("-"))) {
            char op = m_tok.text[0];
            Advance();
            if (IsWord("NOT")) {
                Advance();
                // After an operator, NOT clears bits from the value so far, and the operator
                // itself does not matter. WS_CAPTION | NOT WS_BORDER is 0x00C00000 without
                // 0x00800000, which leaves 0x00400000. ORing in the complement would set nearly
                // every other bit instead.
                v &= ~Term();
                continue;
            }
            long long t = Term();
            v = op == '|' ? (v | t) : op == '+' ? v + t : v - t;
        }
        return v;
    }

    long long Term()
    {
        if (IsPunct("(")) {
            Advance();
            long long v = Value();
            Expect(")");
            return v;
        }
        if (IsPunct("-")) {
            Advance();
            // The minus applies to the next term alone, so -3 + 5 is 2.
            return -Term();
        }
        if (IsWord("NOT")) {
            Advance();
            return ~Term();
        }
        if (m_tok.kind == Tok::Number) {
            long long v = m_tok.number;
            Advance();
            return v;
        }
        if (m_tok.kind == Tok::Word) {
            // Only words in the table count as values. A misspelt style stops the parse with its
            // original spelling in the message instead of passing as 0.
            auto it = Constants().find(m_tok.upper);
            if (it == Constants().end()) {
                Fail("unknown name " + m_tok.text);
                return 0;
            }
            Advance();
            return it->second;
        }
        Fail("expected a value");
        return 0;
    }

    bool AtValue() const
    {
        return m_tok.kind == Tok::Number || IsPunct("(") || IsPunct("-")
            || (m_tok.kind == Tok::Word && (Constants().count(m_tok.upper) || m_tok.upper == "NOT"));
    }

    int Int16()
    {
        long long v = Value();
        // Allows both the signed and the unsigned reading of 16 bits. Coordinates are then cut to
        // short, where 65535 and -1 become the same, while control IDs keep the int and stay
        // different.
        if (v < -32768 || v > 65535)
            Fail("value out of range");
        return static_cast<int>(v);
    }

    // Words, strings and numbers end in the same form, so 101, #101 and "#101" name one resource,
    // and duplicates are found however they are written.
    ResourceName Name()
    {
        ResourceName n;
        if (m_tok.kind == Tok::Number) {
            if (m_tok.number < 0 || m_tok.number > 0xFFFF)
                Fail("ID out of range");
            n.isId = true;
            n.id = static_cast<WORD>(m_tok.number);
        } else if (m_tok.kind == Tok::Word || m_tok.kind == Tok::String) {
            n = ResourceName::From(m_tok.text.c_str());
            // Catches a name given as "", which would otherwise be stored as a resource with
            // neither a name nor an ID.
            if (n.name.empty() && !n.isId)
                Fail("empty name");
        } else {
            Fail("expected a name or ID");
        }
        Advance();
        return n;
    }

    // ---- statements
    void Statement()
    {
        if (m_tok.kind != Tok::Word) {
            Fail("expected a statement");
            return;
        }
        // Copied before Advance, which overwrites the current token.
        std::string kw = m_tok.upper;
        Advance();
        if (kw == "MODULE") {
            m_out->module = String();
        } else if (kw == "ICON" || kw == "CURSOR" || kw == "BITMAP" || kw == "RCDATA") {
            ScriptFileRef f;
            f.kind = kw == "ICON" ? ResourceKind::Icon
                : kw == "CURSOR" ? ResourceKind::Cursor
                : kw == "BITMAP" ? ResourceKind::Bitmap
                                 : ResourceKind::Data;
            f.name = Name();
            f.path = String();
            // Names must be unique within a kind, so ICON 1 and BITMAP 1 can stand side by side.
            for (const ScriptFileRef& e : m_out->files)
                if (e.kind == f.kind && e.name == f.name)
                    Fail("duplicate resource");
            m_out->files.push_back(f);
        } else if (kw == "STRINGTABLE") {
            StringTable();
        } else if (kw == "MENU") {
            ResourceName n = Name();
            MenuTemplate m;
            Expect("{");
            // MenuItems consumes the closing brace too, so none is expected here.
            MenuItems(&m.items, 0);
            for (auto& e : m_out->menus)
                if (e.first == n)
                    Fail("duplicate menu");
            m_out->menus.emplace_back(n, std::move(m));
        } else if (kw == "DIALOG") {
            Dialog();
        } else if (kw == "VERSIONINFO") {
            Version();
        } else {
            Fail("unknown statement " + kw);
        }
    }

    void StringTable()
    {
        Expect("{");
        while (m_ok && !IsPunct("}")) {
            long long id = Value();
            if (id < 0 || id > 0xFFFF)
                Fail("string ID out of range");
            SkipComma();
            std::string s = String();
            // Looks through the strings of all tables read so far, so an ID may not appear again
            // in a later STRINGTABLE either.
            for (auto& e : m_out->strings)
                if (e.first == static_cast<UINT>(id))
                    Fail("duplicate string " + std::to_string(id));
            m_out->strings.emplace_back(static_cast<UINT>(id), s);
        }
        Expect("}");
    }

    // Collects options in any order, with or without commas, until a word that is not one. That
    // word is left for the caller, since it normally starts the next item. Repeated options do no
    // harm, as the flags are ORed.
    UINT MenuOptions()
    {
        UINT flags = 0;
        for (;;) {
            SkipComma();
            if (IsWord("GRAYED"))
                flags |= kMenuGrayed;
            else if (IsWord("INACTIVE"))
                flags |= kMenuDisabled;
            else if (IsWord("CHECKED"))
                flags |= kMenuChecked;
            else if (IsWord("MENUBREAK"))
                flags |= kMenuBreak;
            else if (IsWord("MENUBARBREAK"))
                flags |= kMenuBarBreak;
            else if (IsWord("HELP"))
                flags |= kMenuRightJustify;
            else
                return flags;
            Advance();
        }
    }

    // Reads items up to and including the closing brace, calling itself for each popup. The menu
    // itself is at depth 0, so popups can nest 16 deep; the limit keeps a script from using up the
    // stack.
    void MenuItems(std::vector<MenuTemplateItem>* items, int depth)
    {
        if (depth > 16) {
            Fail("menus nested too deep");
            return;
        }
        while (m_ok && !IsPunct("}")) {
            MenuTemplateItem item;
            if (IsWord("MENUITEM")) {
                Advance();
                if (IsWord("SEPARATOR")) {
                    Advance();
                    // A separator has neither text nor options, so the next token must start
                    // another item or close the list.
                    item.flags = kMenuSeparator;
                } else {
                    item.text = String();
                    SkipComma();
                    long long id = Value();
                    if (id < 0 || id > 0xFFFF)
                        Fail("menu ID out of range");
                    item.id = static_cast<UINT>(id);
                    item.flags = MenuOptions();
                }
            } else if (IsWord("POPUP")) {
                Advance();
                item.text = String();
                // A popup carries no ID in the script, so item.id keeps its default.
                item.flags = kMenuPopup | MenuOptions();
                Expect("{");
                MenuItems(&item.items, depth + 1);
            } else {
                // If the script ends inside a menu, m_ok is still true and the loop is entered
                // with an End token. It gets its own message, since no keyword could be named.
                Fail(m_tok.kind == Tok::End ? "unexpected end of script" : "expected MENUITEM or POPUP");
                return;
            }
            items->push_back(std::move(item));
        }
        Expect("}");
    }

    void Rect(DialogControlTemplate* c)
    {
        c->x = static_cast<short>(Int16());
        SkipComma();
        c->y = static_cast<short>(Int16());
        SkipComma();
        c->cx = static_cast<short>(Int16());
        SkipComma();
        c->cy = static_cast<short>(Int16());
    }

    // Reads one control line. The general CONTROL form has text, ID, class, style, rectangle and
    // then an optional extended style. The short forms take the class from a table and put the
    // style after the rectangle. Both end in the same template, added to the dialog in script
    // order.
    void Control(DialogTemplate* d)
    {
        // Given to the short forms. A CONTROL line gets WS_CHILD alone and must name WS_VISIBLE
        // itself.
        const DWORD child = WS_CHILD | WS_VISIBLE;
        std::string kw = m_tok.upper;
        Advance();
        DialogControlTemplate c;
        // text tells whether the line starts with a text. For EDITTEXT, LISTBOX and SCROLLBAR it
        // does not, and the ID comes first.
        struct Short {
            const char* kw;
            const char* cls;
            DWORD style;
            bool text;
        };
        static const Short shorts[] = {
            {"LTEXT", "STATIC", 0x0 | WS_GROUP, true},
            {"RTEXT", "STATIC", 0x2 | WS_GROUP, true},
            {"CTEXT", "STATIC", 0x1 | WS_GROUP, true},
            {"PUSHBUTTON", "BUTTON", 0x0 | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "BUTTON", 0x1 | WS_TABSTOP, true},
            {"CHECKBOX", "BUTTON", 0x2 | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "BUTTON", 0x3 | WS_TABSTOP, true},
            {"RADIOBUTTON", "BUTTON", 0x4, true},
            {"AUTORADIOBUTTON", "BUTTON", 0x9, true},
            {"GROUPBOX", "BUTTON", 0x7, true},
            {"EDITTEXT", "EDIT", WS_BORDER | WS_TABSTOP, false},
            {"LISTBOX", "LISTBOX", 0x1 | WS_BORDER | WS_VSCROLL, false},
            {"SCROLLBAR", "SCROLLBAR", 0x0, false},
            {"ICON", "STATIC", 0x3, true},
        };
        if (kw == "CONTROL") {
            if (m_tok.kind == Tok::Number) {
                // A number in place of the text is stored as "#n", the spelling that
                // ResourceName::From reads as an ID.
                c.text = "#" + std::to_string(m_tok.number);
                Advance();
            } else {
                c.text = String();
            }
            SkipComma();
            c.id = Int16();
            SkipComma();
            if (m_tok.kind == Tok::String) {
                // A quoted class keeps its spelling, while an unquoted one is taken in upper case.
                c.className = String();
            } else if (m_tok.kind == Tok::Word) {
                c.className = m_tok.upper;
                Advance();
            } else {
                Fail("expected a class");
            }
            SkipComma();
            c.style = static_cast<DWORD>(Value()) | WS_CHILD;
            SkipComma();
            Rect(&c);
            if (IsPunct(",")) {
                Advance();
                c.exStyle = static_cast<DWORD>(Value());
            }
        } else {
            const Short* s = nullptr;
            for (const Short& e : shorts)
                if (kw == e.kw)
                    s = &e;
            if (!s) {
                Fail("unknown control " + kw);
                return;
            }
            c.className = s->cls;
            if (s->text) {
                if (m_tok.kind == Tok::Number) {
                    c.text = "#" + std::to_string(m_tok.number);
                    Advance();
                } else if (kw == "ICON" && m_tok.kind == Tok::Word) {
                    // An icon may be named without quotes. The original case is kept here.
                    c.text = m_tok.text;
                    Advance();
                } else {
                    c.text = String();
                }
                SkipComma();
            }
            c.id = Int16();
            SkipComma();
            if (kw == "ICON") {
                c.x = static_cast<short>(Int16());
                SkipComma();
                c.y = static_cast<short>(Int16());
                // The size of an icon is optional. A comma after y is read as the start of the
                // size, so a style can follow only when the size is given too.
                if (IsPunct(",")) {
                    Advance();
                    c.cx = static_cast<short>(Int16());
                    SkipComma();
                    c.cy = static_cast<short>(Int16());
                }
            } else {
                Rect(&c);
            }
            // The table's style and the child bits come first, and a style on the line can only
            // add to them. DEFPUSHBUTTON without one gives 0x1, WS_TABSTOP, WS_CHILD and
            // WS_VISIBLE, which is 0x50010001.
            c.style = s->style | child;
            if (IsPunct(",")) {
                Advance();
                c.style |= static_cast<DWORD>(Value());
                if (IsPunct(",")) {
                    Advance();
                    c.exStyle = static_cast<DWORD>(Value());
                }
            }
        }
        d->controls.push_back(std::move(c));
    }

    // Reads name and rectangle, then options in any order up to the opening brace, then the
    // controls. The options end by themselves there, because a brace, or BEGIN, is not a Word
    // token.
    void Dialog()
    {
        ResourceName n = Name();
        DialogTemplate d;
        d.x = static_cast<short>(Int16());
        SkipComma();
        d.y = static_cast<short>(Int16());
        SkipComma();
        d.cx = static_cast<short>(Int16());
        SkipComma();
        d.cy = static_cast<short>(Int16());
        bool styled = false;
        // Used when the script has no STYLE. A STYLE option replaces it whole, so bits such as
        // WS_POPUP must then be repeated.
        DWORD style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool caption = false;
        while (m_ok && m_tok.kind == Tok::Word) {
            std::string kw = m_tok.upper;
            Advance();
            if (kw == "STYLE") {
                style = static_cast<DWORD>(Value());
                styled = true;
            } else if (kw == "EXSTYLE") {
                d.exStyle = static_cast<DWORD>(Value());
            } else if (kw == "CAPTION") {
                d.caption = String();
                caption = true;
            } else if (kw == "FONT") {
                d.pointSize = static_cast<WORD>(Int16());
                SkipComma();
                d.faceName = String();
            } else if (kw == "MENU") {
                ResourceName m = Name();
                // Kept as one string for both cases: "#5" for ID 5, otherwise the upper-cased
                // name.
                d.menu = m.isId ? "#" + std::to_string(m.id) : m.name;
            } else if (kw == "CLASS") {
                d.className = String();
            } else {
                Fail("unknown dialog option " + kw);
            }
        }
        (void)styled;
        // Added after the loop so that a STYLE written below CAPTION does not remove it. With
        // CAPTION and FONT but no STYLE the result is 0x80880000 | 0x00C00000 | 0x40 = 0x80C80040.
        if (caption)
            style |= WS_CAPTION;
        if (d.pointSize)
            style |= 0x40; // DS_SETFONT
        d.style = style;
        Expect("{");
        while (m_ok && !IsPunct("}")) {
            // Control takes its keyword from m_tok without checking the kind, so this test has to
            // come first. It also catches a script that ends before the closing brace.
            if (m_tok.kind != Tok::Word) {
                Fail("expected a control");
                return;
            }
            Control(&d);
        }
        Expect("}");
        for (auto& e : m_out->dialogs)
            if (e.first == n)
                Fail("duplicate dialog");
        m_out->dialogs.emplace_back(n, std::move(d));
    }

    // Packs up to four parts into two DWORDs, 16 bits each. 1,2,3,4 gives 0x00010002 and
    // 0x00030004; parts left out are 0, so 1,2 gives 0x00010002 and 0.
    void VersionPair(DWORD* ms, DWORD* ls)
    {
        long long p[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4 && m_ok; ++i) {
            p[i] = Value();
            // Checked before packing, because a larger part would spill into its neighbour's bits.
            if (p[i] < 0 || p[i] > 0xFFFF)
                Fail("version part out of range");
            if (i < 3) {
                if (!IsPunct(","))
                    break;
                Advance();
            }
        }
        *ms = static_cast<DWORD>((p[0] << 16) | p[1]);
        *ls = static_cast<DWORD>((p[2] << 16) | p[3]);
    }

    void Version()
    {
        if (m_out->hasVersion) {
            Fail("second VERSIONINFO");
            return;
        }
        // Refers to the result itself, so fields are filled in while reading. Whether they are
        // complete is told by hasVersion alone.
        VersionTemplate& v = m_out->version;
        if (m_tok.kind == Tok::Number)
            Advance(); // an ID, as rc files carry; a module has one version block
        // The fixed fields may come in any order, and one given twice keeps the last value. Fields
        // not named keep the template's defaults.
        while (m_ok && m_tok.kind == Tok::Word) {
            std::string kw = m_tok.upper;
            Advance();
            if (kw == "FILEVERSION")
                VersionPair(&v.fileVersionMS, &v.fileVersionLS);
            else if (kw == "PRODUCTVERSION")
                VersionPair(&v.productVersionMS, &v.productVersionLS);
            else if (kw == "FILEFLAGSMASK")
                v.fileFlagsMask = static_cast<DWORD>(Value());
            else if (kw == "FILEFLAGS")
                v.fileFlags = static_cast<DWORD>(Value());
            else if (kw == "FILEOS")
                v.fileOS = static_cast<DWORD>(Value());
            else if (kw == "FILETYPE")
                v.fileType = static_cast<DWORD>(Value());
            else if (kw == "FILESUBTYPE")
                v.fileSubtype = static_cast<DWORD>(Value());
            else
                Fail("unknown version option " + kw);
        }
        Expect("{");
        while (m_ok && !IsPunct("}")) {
            if (!IsWord("BLOCK")) {
                Fail("expected BLOCK");
                return;
            }
            Advance();
            std::string block = String();
            Expect("{");
            if (strcasecmp(block.c_str(), "StringFileInfo") == 0) {
                while (m_ok && IsWord("BLOCK")) {
                    Advance();
                    VersionTemplate::StringBlock sb;
                    // The key of a string block is kept as text and is not compared with the
                    // translations given under VarFileInfo.
                    sb.key = String();
                    Expect("{");
                    while (m_ok && IsWord("VALUE")) {
                        Advance();
                        std::string key = String();
                        SkipComma();
                        std::string value = String();
                        // Pairs are stored in script order without a test for repeated keys.
                        sb.values.emplace_back(key, value);
                    }
                    Expect("}");
                    v.strings.push_back(std::move(sb));
                }
            } else if (strcasecmp(block.c_str(), "VarFileInfo") == 0) {
                while (m_ok && IsWord("VALUE")) {
                    Advance();
                    std::string key = String();
                    if (strcasecmp(key.c_str(), "Translation") != 0)
                        Fail("unknown VarFileInfo value " + key);
                    // Each round takes a comma and one pair of language and code page, so 0x409,
                    // 1252, 0x407, 1252 gives two translations.
                    while (m_ok && IsPunct(",")) {
                        Advance();
                        long long lang = Value();
                        SkipComma();
                        long long cp = Value();
                        v.translations.emplace_back(static_cast<WORD>(lang), static_cast<WORD>(cp));
                    }
                }
            } else {
                Fail("unknown block " + block);
            }
            Expect("}");
        }
        Expect("}");
        // Set last, so a block that broke off does not count as a version.
        m_out->hasVersion = m_ok;
    }

    // A reference, so the script text must outlive the parser.
    const std::string& m_text;
    ParsedScript* m_out;
    // Index of the first character after the current token, not of the token itself.
    size_t m_pos = 0;
    int m_line = 1;
    Token m_tok;
    // Once false it stays false, and a parser cannot be used again.
    bool m_ok = true;
    std::string m_error;
};

}  // namespace

// Whatever out held before is dropped, even if the parse then fails. On false, error holds the
// line and cause of the first problem, provided a string was passed.
bool ParseResourceScript(const std::string& text, ParsedScript* out, std::string* error)
{
    *out = ParsedScript{};
    Parser p(text, out);
    return p.Run(error);
}

}  // namespace win32
