// The text form of layout files: field tables of the header and the child record, a
// tokenizer, the parser and the printer.
#include "LayoutText.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace layouttext {
namespace {

enum class Kind { Number, Numbers, Text };

// One named field of a record: numbers with their range, or a text with its field size.
template <class R>
struct Field {
    std::string name;
    Kind kind = Kind::Number;
    int count = 1;
    int64_t min = 0;
    int64_t max = 0;
    int size = 0;
    bool hex = false;
    std::function<int64_t(const R&, int)> get;
    std::function<void(R&, int, int64_t)> set;
    std::function<const char*(const R&)> text;
    std::function<char*(R&)> textField;
    // Which record versions carry the field.
    int minVersion = std::numeric_limits<int>::min();
    int maxVersion = std::numeric_limits<int>::max();
};

template <class R, class T>
Field<R> Number(const char* name, std::function<T&(R&)> member, bool hex = false)
{
    Field<R> f;
    f.name = name;
    f.min = std::numeric_limits<T>::min();
    f.max = std::numeric_limits<T>::max();
    f.hex = hex;
    f.get = [member](const R& r, int) { return static_cast<int64_t>(member(const_cast<R&>(r))); };
    f.set = [member](R& r, int, int64_t v) { member(r) = static_cast<T>(v); };
    return f;
}

template <class R, class T, size_t N>
Field<R> Numbers(const char* name, std::function<T (&(R&))[N]> member)
{
    Field<R> f;
    f.name = name;
    f.kind = Kind::Numbers;
    f.count = N;
    f.min = std::numeric_limits<T>::min();
    f.max = std::numeric_limits<T>::max();
    f.get = [member](const R& r, int i) { return static_cast<int64_t>(member(const_cast<R&>(r))[i]); };
    f.set = [member](R& r, int i, int64_t v) { member(r)[i] = static_cast<T>(v); };
    return f;
}

// Rectangles hold 16-bit coordinates in the file.
template <class R>
Field<R> Rect(const char* name, std::function<RECT&(R&)> member)
{
    Field<R> f;
    f.name = name;
    f.kind = Kind::Numbers;
    f.count = 4;
    f.min = std::numeric_limits<int16_t>::min();
    f.max = std::numeric_limits<int16_t>::max();
    f.get = [member](const R& r, int i) {
        const RECT& rc = member(const_cast<R&>(r));
        const LONG values[4] = {rc.left, rc.top, rc.right, rc.bottom};
        return static_cast<int64_t>(values[i]);
    };
    f.set = [member](R& r, int i, int64_t v) {
        RECT& rc = member(r);
        LONG* values[4] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
        *values[i] = static_cast<LONG>(v);
    };
    return f;
}

template <class R>
Field<R> Text(const char* name, int size, std::function<char*(R&)> member)
{
    Field<R> f;
    f.name = name;
    f.kind = Kind::Text;
    f.size = size;
    f.text = [member](const R& r) { return static_cast<const char*>(member(const_cast<R&>(r))); };
    f.textField = member;
    return f;
}

using HeaderField = Field<QkHeaderRecord>;
using ChildField = Field<QkChildRecord>;

#define HEADER_MEMBER(expr) [](QkHeaderRecord& h) -> auto& { return h.record.expr; }
#define CHILD_MEMBER(expr) [](QkChildRecord& c) -> auto& { return c.record.expr; }

const std::vector<HeaderField>& HeaderFields()
{
    static const std::vector<HeaderField> fields = [] {
        using H = QkHeaderRecord;
        std::vector<HeaderField> v;
        v.push_back(Number<H, int8_t>("version", HEADER_MEMBER(version)));
        v.push_back(Text<H>("title", QK_HEADER_TITLE_SIZE, [](H& h) { return h.record.title; }));
        v.push_back(Text<H>("secondString", QK_HEADER_STRING_SIZE, [](H& h) { return h.record.secondString; }));
        v.push_back(Text<H>("thirdString", QK_HEADER_STRING_SIZE, [](H& h) { return h.record.thirdString; }));
        v.push_back(Text<H>("filter", QK_HEADER_FILTER_SIZE, [](H& h) { return h.record.filter; }));
        v.push_back(Text<H>("imageFile", QK_HEADER_STRING_SIZE, [](H& h) { return h.record.imageFile; }));
        v.push_back(Number<H, uint8_t>("windowType", HEADER_MEMBER(windowType)));
        v.push_back(Number<H, uint8_t>("mappedToDirectory", HEADER_MEMBER(mappedToDirectory)));
        v.push_back(Number<H, int8_t>("resourceID", HEADER_MEMBER(resourceID)));
        v.push_back(Number<H, uint8_t>("viewType", HEADER_MEMBER(viewType)));
        v.push_back(Number<H, uint8_t>("showIcons", HEADER_MEMBER(showIcons)));
        v.push_back(Number<H, uint8_t>("showText", HEADER_MEMBER(showText)));
        v.push_back(Number<H, uint8_t>("sortType", HEADER_MEMBER(sortType)));
        v.push_back(Number<H, uint8_t>("borderStyle", HEADER_MEMBER(borderStyle)));
        v.push_back(Number<H, uint8_t>("sortAscending", HEADER_MEMBER(sortAscending)));
        v.push_back(Number<H, uint8_t>("replaceOnOpening", HEADER_MEMBER(replaceOnOpening)));
        // Versions 3 and later do not store the byte after replace-on-opening.
        HeaderField reserved608 = Number<H, uint8_t>("reserved608", HEADER_MEMBER(reserved608));
        reserved608.maxVersion = 2;
        v.push_back(reserved608);
        v.push_back(Number<H, uint16_t>("reserved609", HEADER_MEMBER(reserved609)));
        v.push_back(Number<H, uint16_t>("reserved611", HEADER_MEMBER(reserved611)));
        v.push_back(Number<H, int16_t>("persistentChildCount", HEADER_MEMBER(persistentChildCount)));
        v.push_back(Number<H, int16_t>("searchSpecCount", HEADER_MEMBER(searchSpecCount)));
        for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
            const std::string n = std::to_string(i + 1);
            v.push_back(Text<H>(("searchSpec" + n).c_str(), QK_HEADER_STRING_SIZE,
                                [i](H& h) { return h.record.searchSpecs[i]; }));
            v.push_back(Number<H, int8_t>(("searchSpecKind" + n).c_str(),
                                          [i](H& h) -> auto& { return h.record.searchSpecKinds[i]; }));
        }
        v.push_back(Rect<H>("imageArea", HEADER_MEMBER(imageArea)));
        v.push_back(Number<H, int16_t>("containerClassFlags", HEADER_MEMBER(containerClassFlags), true));
        v.push_back(Number<H, uint8_t>("reserved1363", HEADER_MEMBER(reserved1363)));
        v.push_back(Number<H, int16_t>("cellHeight", HEADER_MEMBER(cellHeight)));
        v.push_back(Number<H, int16_t>("cellWidth", HEADER_MEMBER(cellWidth)));
        v.push_back(Numbers<H, uint16_t, 6>("reserved1368", HEADER_MEMBER(reserved1368)));
        v.push_back(Number<H, int8_t>("bottomMargin", HEADER_MEMBER(bottomMargin)));
        v.push_back(Number<H, int8_t>("rightMargin", HEADER_MEMBER(rightMargin)));
        v.push_back(Numbers<H, uint8_t, 3>("reserved1382", HEADER_MEMBER(reserved1382)));
        v.push_back(Number<H, uint8_t>("backgroundColor", HEADER_MEMBER(backgroundColor)));
        v.push_back(Number<H, uint8_t>("font", HEADER_MEMBER(font)));
        v.push_back(Number<H, uint8_t>("focusable", HEADER_MEMBER(focusable)));
        v.push_back(Number<H, int8_t>("leftMargin", HEADER_MEMBER(leftMargin)));
        v.push_back(Number<H, int8_t>("topMargin", HEADER_MEMBER(topMargin)));
        v.push_back(Number<H, uint8_t>("backgroundType", HEADER_MEMBER(backgroundType)));
        HeaderField controlID = Number<H, uint16_t>("controlID", [](H& h) -> auto& { return h.controlID; });
        controlID.minVersion = 5;
        v.push_back(controlID);
        return v;
    }();
    return fields;
}

const std::vector<ChildField>& ChildFields()
{
    static const std::vector<ChildField> fields = [] {
        using C = QkChildRecord;
        std::vector<ChildField> v;
        v.push_back(Number<C, int16_t>("classID", CHILD_MEMBER(classID)));
        v.push_back(Number<C, uint16_t>("controlID", CHILD_MEMBER(controlID)));
        v.push_back(Number<C, int16_t>("groupID", CHILD_MEMBER(groupID)));
        v.push_back(Number<C, int16_t>("responderMessage", CHILD_MEMBER(responderMessage)));
        v.push_back(Number<C, int32_t>("responderParam1", CHILD_MEMBER(responderParam1)));
        v.push_back(Number<C, int32_t>("responderParam2", CHILD_MEMBER(responderParam2)));
        v.push_back(Rect<C>("desiredImageArea", CHILD_MEMBER(desiredImageArea)));
        v.push_back(Text<C>("objectLink", QK_OBJECT_LINK_SIZE, [](C& c) { return c.record.objectLink; }));
        v.push_back(Text<C>("soundFile", QK_OBJECT_SOUNDFILE_SIZE, [](C& c) { return c.record.soundFile; }));
        v.push_back(Rect<C>("desiredTitleArea", CHILD_MEMBER(desiredTitleArea)));
        v.push_back(Number<C, uint8_t>("reserved284", CHILD_MEMBER(reserved284)));
        v.push_back(Number<C, int16_t>("state", CHILD_MEMBER(state), true));
        v.push_back(Number<C, int16_t>("style", CHILD_MEMBER(style), true));
        v.push_back(Number<C, uint16_t>("responderControlID", CHILD_MEMBER(responderControlID)));
        v.push_back(Number<C, uint8_t>("reserved291", CHILD_MEMBER(reserved291)));
        v.push_back(Text<C>("title", QK_OBJECT_TITLE_SIZE, [](C& c) { return c.record.title; }));
        v.push_back(Text<C>("file", QK_OBJECT_FILE_SIZE, [](C& c) { return c.record.file; }));
        v.push_back(Text<C>("params", QK_OBJECT_PARAMS_SIZE, [](C& c) { return c.record.params; }));
        v.push_back(Text<C>("workingDirectory", QK_OBJECT_WORKDIR_SIZE, [](C& c) { return c.record.workingDirectory; }));
        v.push_back(Text<C>("imageFile", QK_OBJECT_IMAGEFILE_SIZE, [](C& c) { return c.record.imageFile; }));
        v.push_back(Number<C, int16_t>("iconIndex", CHILD_MEMBER(iconIndex)));
        v.push_back(Rect<C>("imageArea", CHILD_MEMBER(imageArea)));
        v.push_back(Rect<C>("titleArea", CHILD_MEMBER(titleArea)));
        v.push_back(Rect<C>("reservedRect", CHILD_MEMBER(reservedRect)));
        v.push_back(Number<C, int16_t>("groupOrder", CHILD_MEMBER(groupOrder)));
        v.push_back(Number<C, int16_t>("useDefaultPaths", CHILD_MEMBER(useDefaultPaths), true));
        v.push_back(Number<C, uint16_t>("resourceID", CHILD_MEMBER(resourceID)));
        v.push_back(Number<C, uint16_t>("titleAlignment", CHILD_MEMBER(titleAlignment), true));
        v.push_back(Number<C, uint8_t>("fieldSpecifier", CHILD_MEMBER(fieldSpecifier)));
        v.push_back(Number<C, uint8_t>("geometryHint", CHILD_MEMBER(geometryHint)));
        v.push_back(Number<C, uint8_t>("reserved1932", CHILD_MEMBER(reserved1932)));
        v.push_back(Number<C, int8_t>("openMethod", CHILD_MEMBER(openMethod)));
        v.push_back(Number<C, int8_t>("positionMethod", CHILD_MEMBER(positionMethod)));
        ChildField restricted = Number<C, int16_t>("restrictedOp", [](C& c) -> auto& { return c.restrictedOp; }, true);
        restricted.minVersion = 4;
        v.push_back(restricted);
        ChildField extension = Number<C, int16_t>("extensionCount", [](C& c) -> auto& { return c.extensionCount; });
        extension.minVersion = 6;
        extension.maxVersion = 6;
        v.push_back(extension);
        return v;
    }();
    return fields;
}

#undef HEADER_MEMBER
#undef CHILD_MEMBER

// Tokens of the text, each with its line.
struct Token {
    enum Type { Word, Integer, String, Open, Close, End } type = End;
    std::string text;
    int64_t value = 0;
    int line = 0;
};

class Failure {
public:
    Failure(int line, std::string reason) : line(line), reason(std::move(reason)) {}
    int line;
    std::string reason;
};

class Tokenizer {
public:
    explicit Tokenizer(const std::string& text) : m_text(text) {}

    Token Next()
    {
        SkipBlanks();
        Token t;
        t.line = m_line;
        if (m_pos >= m_text.size())
            return t;
        const char c = m_text[m_pos];
        if (c == '{' || c == '}') {
            ++m_pos;
            t.type = c == '{' ? Token::Open : Token::Close;
            t.text = c;
            return t;
        }
        if (c == '"')
            return QuotedString(t);
        if (c == '-' || (c >= '0' && c <= '9'))
            return IntegerToken(t);
        if (IsWordChar(c)) {
            while (m_pos < m_text.size() && IsWordChar(m_text[m_pos]))
                t.text += m_text[m_pos++];
            t.type = Token::Word;
            return t;
        }
        throw Failure(m_line, std::string("unexpected character '") + c + "'");
    }

private:
    static bool IsWordChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (c == '#') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    Token QuotedString(Token t)
    {
        ++m_pos;
        t.type = Token::String;
        while (true) {
            if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                throw Failure(t.line, "string without its closing quote");
            const char c = m_text[m_pos++];
            if (c == '"')
                return t;
            if (c != '\\') {
                t.text += c;
                continue;
            }
            if (m_pos >= m_text.size())
                throw Failure(t.line, "string without its closing quote");
            const char e = m_text[m_pos++];
            if (e == '\\' || e == '"') {
                t.text += e;
            } else if (e == 'x') {
                const int hi = m_pos < m_text.size() ? HexDigit(m_text[m_pos]) : -1;
                const int lo = m_pos + 1 < m_text.size() ? HexDigit(m_text[m_pos + 1]) : -1;
                if (hi < 0 || lo < 0)
                    throw Failure(t.line, "\\x wants two hex digits");
                const char byte = static_cast<char>(hi * 16 + lo);
                if (byte == '\0')
                    throw Failure(t.line, "a string cannot hold a zero byte");
                t.text += byte;
                m_pos += 2;
            } else {
                throw Failure(t.line, std::string("unknown escape \\") + e + " (use \\\\, \\\" or \\xHH)");
            }
        }
    }

    Token IntegerToken(Token t)
    {
        const size_t start = m_pos;
        bool negative = false;
        if (m_text[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        uint64_t value = 0;
        int digits = 0;
        bool hex = false;
        if (m_pos + 1 < m_text.size() && m_text[m_pos] == '0' && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
            hex = true;
            m_pos += 2;
        }
        while (m_pos < m_text.size()) {
            const int d = hex ? HexDigit(m_text[m_pos]) : (m_text[m_pos] >= '0' && m_text[m_pos] <= '9' ? m_text[m_pos] - '0' : -1);
            if (d < 0)
                break;
            value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
            if (value > (1ULL << 40))
                throw Failure(t.line, "number too large");
            ++digits;
            ++m_pos;
        }
        if (m_pos < m_text.size() && IsWordChar(m_text[m_pos]))
            throw Failure(t.line, "malformed number '" + m_text.substr(start, m_pos - start + 1) + "'");
        if (digits == 0)
            throw Failure(t.line, "malformed number '" + m_text.substr(start, m_pos - start) + "'");
        t.type = Token::Integer;
        t.value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        t.text = m_text.substr(start, m_pos - start);
        return t;
    }

    const std::string& m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

class Parser {
public:
    explicit Parser(const std::string& text) : m_tokens(text) { Advance(); }

    void ParseLayout(QkLayout* layout, int* loadClassID)
    {
        Expect(Token::Word, "container", "a layout begins with 'container {'");
        *loadClassID = kDefaultLoadClassID;
        ParseContainer(layout, loadClassID, 0, true);
        if (m_token.type != Token::End)
            throw Failure(m_token.line, "text after the container block");
    }

private:
    void Advance() { m_token = m_tokens.Next(); }

    void Expect(Token::Type type, const char* word, const char* reason)
    {
        if (m_token.type != type || (word && m_token.text != word))
            throw Failure(m_token.line, reason);
        Advance();
    }

    int64_t Integer(const std::string& field, int64_t min, int64_t max)
    {
        if (m_token.type != Token::Integer)
            throw Failure(m_token.line, field + " wants a number");
        const int64_t value = m_token.value;
        if (value < min || value > max)
            throw Failure(m_token.line, field + " " + m_token.text + " out of range " + std::to_string(min) + ".." +
                                            std::to_string(max));
        Advance();
        return value;
    }

    template <class R>
    void ParseValue(const Field<R>& f, R& record)
    {
        if (f.kind == Kind::Text) {
            if (m_token.type != Token::String)
                throw Failure(m_token.line, f.name + " wants a quoted string");
            if (m_token.text.size() > static_cast<size_t>(f.size - 1))
                throw Failure(m_token.line, f.name + " of " + std::to_string(m_token.text.size()) +
                                                " characters; the field holds " + std::to_string(f.size - 1));
            char* field = f.textField(record);
            std::memset(field, 0, f.size);
            std::memcpy(field, m_token.text.data(), m_token.text.size());
            Advance();
            return;
        }
        for (int i = 0; i < f.count; ++i)
            f.set(record, i, Integer(f.name, f.min, f.max));
    }

    template <class R>
    const Field<R>* Find(const std::vector<Field<R>>& fields, const std::string& name)
    {
        for (const Field<R>& f : fields) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }

    template <class R>
    void CheckVersion(const Field<R>& f, int version, int line)
    {
        if (version < f.minVersion || version > f.maxVersion)
            throw Failure(line, f.name + " is not stored in version " + std::to_string(version) + " records");
    }

    // The body of a container block after its opening word; `nested` tells whether its
    // children are inline.
    void ParseContainer(QkLayout* layout, int* loadClassID, int depth, bool childrenInline)
    {
        if (depth > QK_LAYOUT_MAX_DEPTH)
            throw Failure(m_token.line, "containers nested deeper than " + std::to_string(QK_LAYOUT_MAX_DEPTH));
        const int open = m_token.line;
        Expect(Token::Open, nullptr, "'{' expected after 'container'");
        layout->header = {};
        layout->header.record.version = 6;
        layout->childrenInline = childrenInline;
        std::set<std::string> seen;
        std::vector<std::pair<const HeaderField*, int>> versioned;
        while (m_token.type != Token::Close) {
            if (m_token.type == Token::End)
                throw Failure(open, "container block without its closing '}'");
            if (m_token.type != Token::Word)
                throw Failure(m_token.line, "a field name or 'child' expected");
            const std::string name = m_token.text;
            const int line = m_token.line;
            Advance();
            if (name == "child") {
                if (!childrenInline)
                    throw Failure(line, "the children of this container are not inline: its class is not the class "
                                        "of the container it is in");
                ParseChild(layout, *loadClassID, depth);
                continue;
            }
            if (!seen.insert(name).second)
                throw Failure(line, name + " given twice");
            if (name == "loadClassID") {
                if (depth != 0)
                    throw Failure(line, "loadClassID belongs to the outermost container");
                *loadClassID = static_cast<int>(Integer(name, std::numeric_limits<int16_t>::min(),
                                                        std::numeric_limits<int16_t>::max()));
                continue;
            }
            const HeaderField* f = Find(HeaderFields(), name);
            if (!f)
                throw Failure(line, "unknown container field '" + name + "'");
            if (name == "version" && !layout->children.empty())
                throw Failure(line, "version comes before the first child");
            if (name == "persistentChildCount" && childrenInline)
                throw Failure(line, "persistentChildCount is counted from the child blocks");
            ParseValue(*f, layout->header);
            versioned.emplace_back(f, line);
        }
        Advance();
        const int version = layout->header.record.version;
        for (auto [f, line] : versioned)
            CheckVersion(*f, version, line);
        if (childrenInline) {
            if (layout->children.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
                throw Failure(open, "more children than a header counts");
            layout->header.record.persistentChildCount = static_cast<int16_t>(layout->children.size());
        }
    }

    void ParseChild(QkLayout* parent, int parentClassID, int depth)
    {
        const int open = m_token.line;
        Expect(Token::Open, nullptr, "'{' expected after 'child'");
        QkLayoutChild entry;
        std::set<std::string> seen;
        const int version = parent->header.record.version;
        int containerLine = 0;
        std::vector<std::pair<const ChildField*, int>> fields;
        // The inline header is parsed once the child's class is known, so it may stand
        // anywhere in the block; its text is kept and parsed at the end.
        while (m_token.type != Token::Close) {
            if (m_token.type == Token::End)
                throw Failure(open, "child block without its closing '}'");
            if (m_token.type != Token::Word)
                throw Failure(m_token.line, "a field name or 'container' expected");
            const std::string name = m_token.text;
            const int line = m_token.line;
            Advance();
            if (name == "container") {
                if (containerLine)
                    throw Failure(line, "a child holds one inline container");
                containerLine = line;
                if (!(entry.child.record.classID & QK_CLASS_CONTAINER_BIT))
                    throw Failure(line, "an inline container needs a child classID with bit 0x20, given before it");
                entry.inlineContainer = std::make_unique<QkLayout>();
                int classID = entry.child.record.classID;
                ParseContainer(entry.inlineContainer.get(), &classID, depth + 1,
                               entry.child.record.classID == parentClassID);
                continue;
            }
            if (!seen.insert(name).second)
                throw Failure(line, name + " given twice");
            const ChildField* f = Find(ChildFields(), name);
            if (!f)
                throw Failure(line, "unknown child field '" + name + "'");
            if (containerLine && name == "classID")
                throw Failure(line, "classID comes before the inline container");
            CheckVersion(*f, version, line);
            ParseValue(*f, entry.child);
            fields.emplace_back(f, line);
        }
        Advance();
        const bool wantsHeader = QkChildHasInlineHeader(&entry.child.record);
        if (wantsHeader && !entry.inlineContainer)
            throw Failure(open, "a child container without a file is followed by its header: give it a container block");
        if (!wantsHeader && entry.inlineContainer)
            throw Failure(containerLine, "a child container with a file has no inline header");
        parent->children.push_back(std::move(entry));
    }

    Tokenizer m_tokens;
    Token m_token;
};

std::string Quote(const char* text)
{
    std::string out = "\"";
    static const char* digits = "0123456789ABCDEF";
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out + "\"";
}

std::string NumberText(int64_t value, bool hex)
{
    if (hex && value > 0) {
        std::ostringstream s;
        s << "0x" << std::uppercase << std::hex << value;
        return s.str();
    }
    return std::to_string(value);
}

template <class R>
void PrintFields(std::ostringstream& out, const std::vector<Field<R>>& fields, const R& record, int version,
                 const std::string& indent, const std::set<std::string>& always, const std::set<std::string>& never)
{
    for (const Field<R>& f : fields) {
        if (never.count(f.name) || version < f.minVersion || version > f.maxVersion)
            continue;
        if (f.kind == Kind::Text) {
            const char* text = f.text(record);
            if (text[0] || always.count(f.name))
                out << indent << f.name << ' ' << Quote(text) << '\n';
            continue;
        }
        bool zero = true;
        for (int i = 0; i < f.count; ++i)
            zero = zero && f.get(record, i) == 0;
        if (zero && !always.count(f.name))
            continue;
        out << indent << f.name;
        for (int i = 0; i < f.count; ++i)
            out << ' ' << NumberText(f.get(record, i), f.hex);
        out << '\n';
    }
}

void PrintContainer(std::ostringstream& out, const QkLayout& layout, int loadClassID, int depth)
{
    const std::string indent(4 * depth, ' ');
    const std::string inner = indent + "    ";
    out << indent << "container {\n";
    const int version = layout.header.record.version;
    out << inner << "version " << version << '\n';
    if (depth == 0)
        out << inner << "loadClassID " << loadClassID << '\n';
    std::set<std::string> never = {"version"};
    if (layout.childrenInline)
        never.insert("persistentChildCount");
    PrintFields(out, HeaderFields(), layout.header, version, inner, {}, never);
    for (const QkLayoutChild& entry : layout.children) {
        out << inner << "child {\n";
        const std::string fieldIndent = inner + "    ";
        PrintFields(out, ChildFields(), entry.child, version, fieldIndent, {"classID"}, {});
        if (entry.inlineContainer)
            PrintContainer(out, *entry.inlineContainer, loadClassID, depth + 2);
        out << inner << "}\n";
    }
    out << indent << "}\n";
}

}  // namespace

bool Parse(const std::string& text, QkLayout* layout, int* loadClassID, std::string* error)
{
    try {
        Parser parser(text);
        parser.ParseLayout(layout, loadClassID);
        return true;
    } catch (const Failure& failure) {
        if (error)
            *error = std::to_string(failure.line) + ": " + failure.reason;
        return false;
    }
}

std::string Print(const QkLayout& layout, int loadClassID)
{
    std::ostringstream out;
    PrintContainer(out, layout, loadClassID, 0);
    return out.str();
}

}  // namespace layouttext
