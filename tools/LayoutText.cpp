// The text form of layout files: the fields of the header and the child record, made
// from the record tables of kit/QuelmRecordFields.h, a tokenizer, the parser and the printer.
#include "LayoutText.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/QuelmRecordFields.h"

namespace layouttext {
namespace {

// Converts layout text into QkLayout records and back again. Parsing and printing both walk the
// same Field lists, built from the record tables, so a table row supplies the name, number range,
// version span and accessors to both directions. Tokenizer delivers one token at a time to Parser,
// which descends from container to child to inline container while holding one token ahead. Errors
// found in the text are thrown as Failure and become a "line: reason" message in Parse. Print
// emits the version and loadClassID before the children because the parser depends on that order.
enum class Kind { Number, Numbers, Text };

// One named field of a record: numbers with their range, or a text with its field size.
template <class R>
struct Field {
    // The parser and the printer only ask whether this is Text. A single number is simply a field
    // with a count of 1 and takes the same loop as an array or a rectangle.
    std::string name;
    Kind kind = Kind::Number;
    int count = 1;
    int64_t min = 0;
    int64_t max = 0;
    // Bytes of the char array including the terminating zero, so a text may have at most size - 1
    // characters. Stays 0 for numbers.
    int size = 0;
    bool hex = false;
    // The int is the index within the field, from 0 to count - 1; a single number ignores it. get
    // and set are filled for number fields, text and textField for Text, and calling one from the
    // other pair would throw because it is empty.
    std::function<int64_t(const R&, int)> get;
    std::function<void(R&, int, int64_t)> set;
    std::function<const char*(const R&)> text;
    std::function<char*(R&)> textField;
    // Which record versions carry the field.
    int minVersion = std::numeric_limits<int>::min();
    int maxVersion = std::numeric_limits<int>::max();
};

// A field of the record `R` for the value that `at` reaches: texts, rectangles (16-bit
// coordinates in the file), numbers and arrays of numbers, each range from its type.
template <class R, class At>
Field<R> MakeField(std::string name, At at, QkShow show, int minVersion, int maxVersion)
{
    using T = std::remove_cvref_t<decltype(at(std::declval<R&>()))>;
    Field<R> f;
    f.name = std::move(name);
    f.hex = show == QkShow::Hex;
    f.minVersion = minVersion;
    f.maxVersion = maxVersion;
    // The char array has to be tested before the general array case further down, which would
    // match it as well and turn a text into a list of small numbers.
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char>) {
        f.kind = Kind::Text;
        f.size = static_cast<int>(sizeof(T));
        // `at` takes a mutable record so that one accessor can serve reading and writing. The
        // getters cast the const away for that reason alone and must not write through the result.
        f.text = [at](const R& r) -> const char* { return at(const_cast<R&>(r)); };
        f.textField = [at](R& r) -> char* { return at(r); };
    } else if constexpr (std::is_same_v<T, RECT>) {
        f.kind = Kind::Numbers;
        f.count = 4;
        // The range comes from int16_t and not from LONG, the type in memory. A coordinate of
        // 40000 would fit the member but is refused with "out of range -32768..32767".
        f.min = std::numeric_limits<int16_t>::min();
        f.max = std::numeric_limits<int16_t>::max();
        f.get = [at](const R& r, int i) {
            const RECT& rc = at(const_cast<R&>(r));
            // The text gives the edges as left, top, right, bottom. The setter below lists its
            // pointers in the same order; if the two differed, a printed rectangle would be read
            // back with its edges swapped.
            const LONG values[4] = {rc.left, rc.top, rc.right, rc.bottom};
            return static_cast<int64_t>(values[i]);
        };
        f.set = [at](R& r, int i, int64_t v) {
            RECT& rc = at(r);
            LONG* values[4] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
            *values[i] = static_cast<LONG>(v);
        };
    } else if constexpr (std::is_array_v<T>) {
        using E = std::remove_extent_t<T>;
        f.kind = Kind::Numbers;
        f.count = static_cast<int>(std::extent_v<T>);
        f.min = std::numeric_limits<E>::min();
        f.max = std::numeric_limits<E>::max();
        f.get = [at](const R& r, int i) { return static_cast<int64_t>(at(const_cast<R&>(r))[i]); };
        f.set = [at](R& r, int i, int64_t v) { at(r)[i] = static_cast<E>(v); };
    } else {
        f.min = std::numeric_limits<T>::min();
        f.max = std::numeric_limits<T>::max();
        // The index is ignored, as count keeps its default of 1 here.
        f.get = [at](const R& r, int) { return static_cast<int64_t>(at(const_cast<R&>(r))); };
        f.set = [at](R& r, int, int64_t v) { at(r) = static_cast<T>(v); };
    }
    return f;
}

// The fields of a record table that memory keeps, in table order; a group's elements
// are named one by one ("searchSpec1", "searchSpecKind1", "searchSpec2", ...).
template <class R, class Record, class Table>
void AddRecordFields(std::vector<Field<R>>& fields, Record R::*record, const Table& table)
{
    QkForEachRow(table, [&](const auto& row) {
        if constexpr (QkIsEach<std::decay_t<decltype(row)>>) {
            using First = std::remove_cvref_t<decltype(std::declval<Record&>().*std::get<0>(row.fields).memory)>;
            // The first member's array length sets the number of rounds for the whole group, so
            // the other members need at least as many elements. The index is the outer loop, which
            // interleaves the names: two members of length 2 give a1, b1, a2, b2.
            for (size_t i = 0; i < std::extent_v<First>; ++i) {
                QkForEachRow(row.fields, [&](const auto& element) {
                    // The member pointer and the index are captured by value because the accessor
                    // is stored in the Field and used long after this loop has ended.
                    auto at = [record, member = element.memory, i](R& r) -> auto& { return ((r.*record).*member)[i]; };
                    fields.push_back(MakeField<R>(element.name + std::to_string(i + 1), at, element.show,
                                                  QkFirstVersion(element), QkLastVersion(element)));
                });
            }
        } else if constexpr (QkIsStored<decltype(row.memory)>) {
            // Rows without a place in memory fail the test above and get no field, so their names
            // are unknown to the parser and are not printed.
            auto at = [record, member = row.memory](R& r) -> auto& { return (r.*record).*member; };
            fields.push_back(MakeField<R>(row.name, at, row.show, QkFirstVersion(row), QkLastVersion(row)));
        }
    });
}

// Adds a value that sits directly in `R` beside the table-driven record, hence one member pointer
// here instead of the two used above.
template <class R, class T>
void AddWord(std::vector<Field<R>>& fields, const QkWord<R, T>& word)
{
    auto at = [member = word.member](R& r) -> auto& { return r.*member; };
    fields.push_back(MakeField<R>(word.name, at, word.show, word.firstVersion, word.lastVersion));
}

using HeaderField = Field<QkHeaderRecord>;
using ChildField = Field<QkChildRecord>;

const std::vector<HeaderField>& HeaderFields()
{
    // Built on the first call and left unchanged from then on. The parser keeps pointers to the
    // elements while it reads a container, so the vector must not grow or be rebuilt later.
    static const std::vector<HeaderField> fields = [] {
        std::vector<HeaderField> v;
        AddRecordFields(v, &QkHeaderRecord::record, QK_CONTAINER_FIELDS);
        AddWord(v, QK_HEADER_CONTROL_ID);
        return v;
    }();
    return fields;
}

const std::vector<ChildField>& ChildFields()
{
    static const std::vector<ChildField> fields = [] {
        std::vector<ChildField> v;
        AddRecordFields(v, &QkChildRecord::record, QK_OBJECT_FIELDS);
        AddWord(v, QK_CHILD_RESTRICTED_OP);
        AddWord(v, QK_CHILD_EXTENSION_COUNT);
        return v;
    }();
    return fields;
}

// Tokens of the text, each with its line.
struct Token {
    // End is the default type, so a token returned untouched at the end of the text already means
    // the end, however often Next is called.
    enum Type { Word, Integer, String, Open, Close, End } type = End;
    std::string text;
    int64_t value = 0;
    int line = 0;
};

// Thrown by the tokenizer and the parser alike, and caught in Parse at the bottom. The line counts
// from 1 and is the one shown to the user.
class Failure {
public:
    Failure(int line, std::string reason) : line(line), reason(std::move(reason)) {}
    int line;
    std::string reason;
};

// Keeps a reference to the text, which therefore has to outlive the tokenizer.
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
        // Has to come before the word test, since IsWordChar accepts digits too. A word can thus
        // contain digits but not begin with one: "searchSpec1" is a word, "1st" a malformed
        // number.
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
                // Stops in front of the newline and leaves it to the next round, which counts the
                // line. Skipping it here would make later line numbers one too small for each
                // comment.
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // Called with m_pos on the opening quote. A string cannot run over a line end, so the token's
    // starting line is right for the errors thrown here.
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
                // Exactly two digits belong to the escape: \x412 is the byte 4 * 16 + 1 = 65, "A",
                // followed by a plain "2". The bounds are tested for each digit, so an escape cut
                // off by the end of the text counts as a missing digit.
                const int hi = m_pos < m_text.size() ? HexDigit(m_text[m_pos]) : -1;
                const int lo = m_pos + 1 < m_text.size() ? HexDigit(m_text[m_pos + 1]) : -1;
                if (hi < 0 || lo < 0)
                    throw Failure(t.line, "\\x wants two hex digits");
                const char byte = static_cast<char>(hi * 16 + lo);
                // The fields are zero-terminated, so a zero byte inside would cut the text short
                // when it is read or printed.
                if (byte == '\0')
                    throw Failure(t.line, "a string cannot hold a zero byte");
                t.text += byte;
                m_pos += 2;
            } else {
                throw Failure(t.line, std::string("unknown escape \\") + e + " (use \\\\, \\\" or \\xHH)");
            }
        }
    }

    // Reads an optional minus, then decimal digits or 0x with hex digits of either case, so -0x10
    // gives -16. The narrower range of a field is checked later by Parser::Integer.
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
            // Tested after each digit, so the value is at most 2^40 before the next
            // multiplication. Even times 16 it stays far below the limit of uint64_t, and the
            // later conversion to int64_t and its negation cannot overflow.
            if (value > (1ULL << 40))
                throw Failure(t.line, "number too large");
            ++digits;
            ++m_pos;
        }
        // Without this, "12ab" would split into the number 12 and the word "ab", and the error
        // would turn up later as an odd field name. The message quotes up to the first wrong
        // character, here '12a'.
        if (m_pos < m_text.size() && IsWordChar(m_text[m_pos]))
            throw Failure(t.line, "malformed number '" + m_text.substr(start, m_pos - start + 1) + "'");
        // Catches a lone "-" and a "0x" with nothing after it.
        if (digits == 0)
            throw Failure(t.line, "malformed number '" + m_text.substr(start, m_pos - start) + "'");
        t.type = Token::Integer;
        t.value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        // The spelling is kept so that a range error can show the number as it was written, hex
        // included.
        t.text = m_text.substr(start, m_pos - start);
        return t;
    }

    const std::string& m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

// Recursive descent with one token of lookahead: m_token is the next token not yet consumed. The
// constructor reads the first one and can already throw, so it belongs inside the try block as
// well.
class Parser {
public:
    explicit Parser(const std::string& text) : m_tokens(text) { Advance(); }

    void ParseLayout(QkLayout* layout, int* loadClassID)
    {
        // The default has to be in place before the container is parsed, because children are
        // compared with this class while they are being read.
        Expect(Token::Word, "container", "a layout begins with 'container {'");
        *loadClassID = kDefaultLoadClassID;
        ParseContainer(layout, loadClassID, 0, true);
        if (m_token.type != Token::End)
            throw Failure(m_token.line, "text after the container block");
    }

private:
    void Advance() { m_token = m_tokens.Next(); }

    // Consumes a token of the given type, or fails with `reason` at that token's line. A null
    // `word` accepts any text of that type.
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
        // Compared as int64_t before the setter narrows the value to the member's type, so nothing
        // is cut off silently. Advancing comes last so that the error names the number's own line.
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
            // Clearing the whole field supplies the terminating zero and removes bytes of an
            // earlier, longer text. The size check above leaves room for that zero: a char[32]
            // takes at most 31 characters.
            std::memset(field, 0, f.size);
            std::memcpy(field, m_token.text.data(), m_token.text.size());
            Advance();
            return;
        }
        // The numbers follow one another separated by blanks, and exactly count of them are
        // wanted; too few fail on the next token, which is then no number.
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
        // Bounds the recursion through ParseChild. The outermost container has depth 0, so depths
        // up to and including QK_LAYOUT_MAX_DEPTH are accepted.
        if (depth > QK_LAYOUT_MAX_DEPTH)
            throw Failure(m_token.line, "containers nested deeper than " + std::to_string(QK_LAYOUT_MAX_DEPTH));
        const int open = m_token.line;
        Expect(Token::Open, nullptr, "'{' expected after 'container'");
        // The header is reset, while children are only appended, so the layout passed in should
        // have none yet. Version 6 applies when the text names no version.
        layout->header = {};
        layout->header.record.version = 6;
        layout->childrenInline = childrenInline;
        std::set<std::string> seen;
        // The version line may come after other fields of the container, so their version checks
        // wait until the closing brace. The line of each field is kept for the message.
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
                // The class is passed as it stands at this point, so a loadClassID line has to
                // precede the children that are to be compared with it.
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
            // ParseChild takes the version from this header and checks its fields against it at
            // once, so a change after a child would leave that child checked against the wrong
            // one.
            if (name == "version" && !layout->children.empty())
                throw Failure(line, "version comes before the first child");
            // With inline children the count is set below from the blocks. Without them no blocks
            // can be given, so the text has to state the number itself.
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
            // The count is stored as int16_t, so 32767 children are the most a header can record;
            // one more would not survive the cast.
            if (layout->children.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
                throw Failure(open, "more children than a header counts");
            layout->header.record.persistentChildCount = static_cast<int16_t>(layout->children.size());
        }
    }

    // Reads a child block and appends it to the parent once it is complete, so a failing child is
    // not added. `parentClassID` is the class of the container around it and decides whether an
    // inline container may list children of its own.
    void ParseChild(QkLayout* parent, int parentClassID, int depth)
    {
        const int open = m_token.line;
        Expect(Token::Open, nullptr, "'{' expected after 'child'");
        QkLayoutChild entry;
        std::set<std::string> seen;
        const int version = parent->header.record.version;
        // Line of the inline container, and also the flag that there was one: lines start at 1, so
        // 0 means none yet.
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
                // The container is parsed on the spot and needs the class to know whether its
                // children are inline, so classID must have been read by now. The check further
                // down keeps it from changing afterwards.
                if (!(entry.child.record.classID & QK_CLASS_CONTAINER_BIT))
                    throw Failure(line, "an inline container needs a child classID with bit 0x20, given before it");
                entry.inlineContainer = std::make_unique<QkLayout>();
                // A copy for the nested call, which compares the grandchildren with it. A
                // loadClassID line is refused below depth 0, so the nested call does not write to
                // it.
                int classID = entry.child.record.classID;
                // Children are inline only if the classes match. In a layout of class 33, a child
                // container of class 33 may hold child blocks, while one of class 34 may not and
                // gives persistentChildCount instead.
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
            // Can be checked straight away, unlike the container's fields, because the parent's
            // version is settled before its first child.
            CheckVersion(*f, version, line);
            ParseValue(*f, entry.child);
            fields.emplace_back(f, line);
        }
        Advance();
        // Asked only after the closing brace, since fields that bear on the answer may follow the
        // container block. The block must be present exactly when the record calls for a header.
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

// The reverse of QuotedString: a newline comes out as \x0A and a quote as \". The text must be
// zero-terminated, as the loop runs to the first zero.
std::string Quote(const char* text)
{
    std::string out = "\"";
    static const char* digits = "0123456789ABCDEF";
    for (const char* p = text; *p; ++p) {
        // Where char is signed, a byte such as 0xE9 would be negative and its shifted value would
        // index `digits` out of bounds. As unsigned it gives \xE9.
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
    // Zero and negative values are written in decimal even for hex fields, so -1 stays "-1" and
    // does not become a row of Fs. 255 gives 0xFF, which the tokenizer reads back.
    if (hex && value > 0) {
        std::ostringstream s;
        s << "0x" << std::uppercase << std::hex << value;
        return s.str();
    }
    return std::to_string(value);
}

// Writes one line per field and leaves out zeros, empty texts and fields the version does not
// carry. Names in `always` are written even when zero or empty; those in `never` are skipped,
// which takes precedence.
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
        // An array is left out only if all its values are zero. Otherwise the full count is
        // written, zeros included, as the parser wants every value: 0 0 160 0 keeps its four
        // numbers.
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
    // Written ahead of the table fields and even when it is the default, since the parser wants it
    // before the first child. It goes into `never` below so that it does not appear twice, which
    // the parser would refuse.
    out << inner << "version " << version << '\n';
    if (depth == 0)
        out << inner << "loadClassID " << loadClassID << '\n';
    std::set<std::string> never = {"version"};
    // The parser counts inline children itself and rejects this field then; for children that are
    // not inline the number would otherwise be lost.
    if (layout.childrenInline)
        never.insert("persistentChildCount");
    PrintFields(out, HeaderFields(), layout.header, version, inner, {}, never);
    for (const QkLayoutChild& entry : layout.children) {
        out << inner << "child {\n";
        const std::string fieldIndent = inner + "    ";
        // Checked against the container's version, just as ParseChild does. classID is written
        // even when zero.
        PrintFields(out, ChildFields(), entry.child, version, fieldIndent, {"classID"}, {});
        // Two levels deeper because the child block lies between the containers: at depth 0 the
        // child stands at 4 spaces and its container at 8. A depth above 0 also suppresses the
        // loadClassID line.
        if (entry.inlineContainer)
            PrintContainer(out, *entry.inlineContainer, loadClassID, depth + 2);
        out << inner << "}\n";
    }
    out << indent << "}\n";
}

}  // namespace

// Returns false with, for instance, "3: unknown container field 'foo'" in `error`, which may be
// null and is left alone on success. After a failure the layout may be partly filled and should
// not be used. Exceptions other than Failure, such as running out of memory, pass through to the
// caller.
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
