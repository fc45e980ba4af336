/*
 * Turns a stream into characters and tokens for the parser. Bytes arrive in blocks through refill;
 * getRaw hands them out, taking pending put-back text first, and getSlow steps in when the buffer
 * is used up or the header is still unread. The read overloads skip white space and comments, then
 * collect characters until one does not belong, which goes back to the input. setStream must come
 * before reading, as it resets the position, line number, header state and put-back text that
 * these methods share.
 */
#include "vrml/QvReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "kit/QuelmStream.h"
#include "vrml/QvError.h"
#include "vrml/QvNode.h"

namespace {

struct HeaderRow {
    const char* line;
    float version;
};

// Searched from the top, and the first match wins. No row may have version 0, which stands for no
// match.
constexpr HeaderRow kHeaders[] = {
    {"#VRML V1.0 ascii", 1.0f},
    {"#VRML V1.1 utf8", 1.1f},
    {"#Inventor V1.0 ascii", 1.0f},
    {"#Inventor V2.0 ascii", 2.0f},
};

// Only this many leading characters of a row are compared, so "#VRML V2.0 utf8"
// reads as 1.0 and the second and fourth rows never match.
constexpr size_t kHeaderCompare = 4;

inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsIdentStart(int c) { return IsLetter(c) || c == '_'; }
inline bool IsIdentChar(int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
// DEL and bytes from 128 up count as blank too, so outside quotes they separate tokens. The end of
// the input, -1, would also pass, so callers test for it first.
inline bool IsBlank(int c) { return c < 33 || c >= 127; }

// The -1 for anything else, the end of the input included, is what stops the collection in
// readHexDigits.
inline int HexValue(int c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Magnitudes saturate just above the 32-bit range; the sign then picks the limit.
constexpr uint64_t kSaturated = 0x100000000ull;

}  // namespace

QvReader::QvReader()
    : m_buffer(std::make_unique<char[]>(kBlockSize + kBlockSlack))
    , m_defTable(kDefTableSize)
{
    // An empty buffer still holds its closing zero, so the scans that run over it stop at once
    // before the first block is read.
    m_pos = m_end = m_buffer.get();
    m_buffer[0] = '\0';
}

// The stream may be gone by now (the read entry points delete it first), so it is
// not touched here; QvParser::read leaves it at the parse position.
QvReader::~QvReader() = default;

// The DEF table, the open nodes and the file name are not reset here.
void QvReader::setStream(QuelmStream* stream)
{
    m_stream = stream;
    m_lineNumber = 1;
    m_version = 1.1f;
    m_headerRead = false;
    m_headerOK = true;
    m_inputEnded = false;
    m_stopped = false;
    m_lastWasEnd = false;
    m_putBackText.makeEmpty();
    m_putBackIndex = -1;
    m_container = nullptr;
    m_window = nullptr;
    m_nodeCount = 0;
    m_pos = m_end = m_buffer.get();
    m_buffer[0] = '\0';
    // The stream need not start at 0; offsets are counted from where it stands now.
    m_bufferOrigin = stream ? stream->Tell() : 0;
}

// Counts buffer bytes only; pending put-back text does not move the answer.
LONG QvReader::tell() const { return m_bufferOrigin + static_cast<LONG>(m_pos - m_buffer.get()); }

void QvReader::syncStream()
{
    // With an empty buffer and the input still open nothing has been read ahead, so the stream
    // needs no seek.
    if (m_stream && (m_end != m_buffer.get() || m_inputEnded))
        m_stream->Seek(tell(), QUELM_SEEK_SET);
}

void QvReader::stop()
{
    m_stopped = true;
    m_inputEnded = true;
    m_putBackText.makeEmpty();
    m_putBackIndex = -1;
    m_end = m_pos;
}

// Callers must have used up the buffer, m_pos having reached m_end, because the new block
// overwrites it. A block read is tried first, then single bytes.
bool QvReader::refill()
{
    if (m_inputEnded || !m_stream) {
        m_inputEnded = true;
        return false;
    }
    // Keep the last byte: one character can always be put back.
    char* base = m_buffer.get();
    size_t keep = 0;
    if (m_end > base) {
        // After a first block of 65536 bytes from offset 0 the origin becomes 65535: buffer[0]
        // holds the last old byte, and new data starts at buffer[1], which is offset 65536.
        m_bufferOrigin += static_cast<LONG>(m_end - base) - 1;
        base[0] = m_end[-1];
        keep = 1;
    }
    char* target = base + keep;
    LONG wanted = static_cast<LONG>(kBlockSize - keep);
    LONG got = 0;
    LONG size = m_stream->lGetStreamSize();
    LONG at = m_stream->Tell();
    if (size > at) {
        LONG n = std::min(size - at, wanted);
        LONG r = m_stream->StreamIn(target, static_cast<DWORD>(n));
        if (r > 0)
            got = std::min(r, n);
    }
    if (got <= 0) {
        // A stream that cannot hand out blocks is read byte by byte. Getc answers 0
        // (and -1 for a file) at the end, and 0 for a zero byte, which ends the input
        // as it does in a block.
        while (got < wanted) {
            LONG before = m_stream->Tell();
            int c = m_stream->Getc();
            if (c == 0) {
                m_inputEnded = true;
                break;
            }
            // A -1 that moved the position while the stream is not at its end is data, and is
            // stored as byte 255.
            if (c == -1 && (m_stream->Feof() || m_stream->Tell() == before))
                break;
            target[got++] = static_cast<char>(c);
        }
    }
    // A zero byte ends the input.
    if (got > 0) {
        if (const void* nul = std::memchr(target, 0, static_cast<size_t>(got))) {
            got = static_cast<LONG>(static_cast<const char*>(nul) - target);
            m_inputEnded = true;
        }
    }
    // The zero after the data stops the scans that run straight over the buffer.
    target[std::max<LONG>(got, 0)] = '\0';
    // Reading starts behind the kept byte, so ungetRaw can step back onto it even when no new data
    // came.
    m_pos = target;
    m_end = target + std::max<LONG>(got, 0);
    if (got <= 0) {
        m_inputEnded = true;
        return false;
    }
    return true;
}

// Call only while m_putBackIndex is 0 or more. The zero at the end of the text means that it is
// used up, and the buffer takes over.
int QvReader::getPutBack()
{
    unsigned char c = static_cast<unsigned char>(m_putBackText.getString()[m_putBackIndex]);
    if (c != 0) {
        ++m_putBackIndex;
        return c;
    }
    // The text is let go only on the request after its last character, so that character could
    // still be put back until now.
    m_putBackText.makeEmpty();
    m_putBackIndex = -1;
    if (m_pos < m_end)
        return static_cast<unsigned char>(*m_pos++);
    return getSlow();
}

int QvReader::getSlow()
{
    // The first request that finds the buffer empty runs the header check, so callers need not do
    // it themselves.
    if (!m_headerRead) {
        if (!checkHeader())
            return -1;
        if (m_putBackIndex >= 0)
            return getPutBack();
        if (m_pos < m_end)
            return static_cast<unsigned char>(*m_pos++);
    }
    if (refill())
        return static_cast<unsigned char>(*m_pos++);
    return -1;
}

// The character is not stored: the position only steps back, so c must be the one read last. A
// negative c is ignored, which lets callers hand back the end of the input without a test.
void QvReader::ungetRaw(int c)
{
    if (c < 0)
        return;
    if (m_putBackIndex >= 0) {
        if (m_putBackIndex > 0)
            --m_putBackIndex;
        return;
    }
    if (m_pos > m_buffer.get())
        --m_pos;
}

// A caller may put back whatever get gave it; at the end of the input that must not step back onto
// the last real character.
void QvReader::putBack(char c)
{
    // What get() answered at the end of the input is no character.
    if (m_lastWasEnd && static_cast<unsigned char>(c) == 255)
        return;
    m_lastWasEnd = false;
    ungetRaw(static_cast<unsigned char>(c));
}

// Replaces any text still pending; the token is read again from its first character, ahead of the
// buffer.
void QvReader::putBack(const char* token)
{
    m_putBackText = token;
    m_putBackIndex = 0;
    m_lastWasEnd = false;
}

// May read a block to find out. Nothing is skipped, so blanks still waiting count as input.
bool QvReader::eof()
{
    if (m_putBackIndex >= 0 && m_putBackText.getString()[m_putBackIndex] != '\0')
        return false;
    return m_pos == m_end && !refill();
}

// Answers 0 for a null line or one that matches no row, which checkHeader reports as an invalid
// header.
float QvReader::isASCIIHeader(const char* line)
{
    if (!line)
        return 0.0f;
    for (const HeaderRow& row : kHeaders)
        if (std::strncmp(line, row.line, kHeaderCompare) == 0)
            return row.version;
    return 0.0f;
}

bool QvReader::checkHeader()
{
    // Set before the first getRaw, which reaches getSlow while the buffer is empty and would
    // otherwise call this method again without end.
    m_headerRead = true;
    int c = getRaw();
    if (c != '#') {
        ungetRaw(c);
        postReadError(this, "File does not have a valid header string");
        m_headerOK = false;
        return false;
    }
    // The whole line is consumed; only its start is kept.
    char line[kMaxHeaderLine + 1];
    int length = 0;
    line[length++] = '#';
    for (;;) {
        c = getRaw();
        if (c < 0 || c == '\r')
            break;
        if (c == '\n') {
            ++m_lineNumber;
            break;
        }
        if (length < kMaxHeaderLine)
            line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    m_version = isASCIIHeader(line);
    if (m_version == 0.0f) {
        postReadError(this, "File does not have a valid header string");
        m_headerOK = false;
        return false;
    }
    return true;
}

// False means an invalid header only. At the end of the input the answer is true, so callers must
// still test the next character.
bool QvReader::skipWhiteSpaceSlow()
{
    if (!m_headerRead && !checkHeader())
        return false;
    for (;;) {
        // The common case runs straight over the buffer.
        if (m_putBackIndex < 0) {
            while (m_pos < m_end) {
                unsigned char b = static_cast<unsigned char>(*m_pos);
                if (!IsBlank(b))
                    break;
                if (b == '\n' || b == '\r')
                    ++m_lineNumber;
                ++m_pos;
            }
        }
        // When the scan above used up the block, this brings in the next one, so a run of blanks
        // may cross blocks.
        int c = getRaw();
        if (c < 0)
            return true;
        if (IsBlank(c)) {
            if (c == '\n' || c == '\r')
                ++m_lineNumber;
            continue;
        }
        if (c == '#') {
            if (m_putBackIndex < 0) {
                const void* stop = nullptr;
                while (m_pos < m_end || refill()) {
                    size_t left = static_cast<size_t>(m_end - m_pos);
                    const char* lf = static_cast<const char*>(std::memchr(m_pos, '\n', left));
                    // The search for a carriage return stops at the line feed already found, so
                    // whichever comes first ends the comment.
                    const char* cr = static_cast<const char*>(std::memchr(m_pos, '\r', lf ? static_cast<size_t>(lf - m_pos) : left));
                    stop = cr ? cr : lf;
                    if (stop) {
                        m_pos = static_cast<const char*>(stop) + 1;
                        break;
                    }
                    // No line end in this block: it is marked as used up so that refill may
                    // replace it.
                    m_pos = m_end;
                }
            } else {
                do
                    c = getRaw();
                while (c >= 0 && c != '\n' && c != '\r');
            }
            if (eof())
                postReadError(this, "EOF reached before end of comment");
            else
                ++m_lineNumber;
            continue;
        }
        ungetRaw(c);
        return true;
    }
}

// Reads a quoted string, which may span lines, or a bare word, which ends at the first byte
// outside 33 to 126. An empty quoted string succeeds with empty text.
bool QvReader::read(QvText& text)
{
    if (!skipWhiteSpace())
        return false;
    text.makeEmpty();
    int c = getRaw();
    if (c < 0)
        return false;
    bool quoted = c == '"';
    if (!quoted)
        ungetRaw(c);
    char chunk[256];
    int length = 0;
    int total = 0;
    // Characters gather in chunk and move to the text 255 at a time; the last part is appended
    // after the loop.
    auto store = [&](int ch) {
        if (total == kMaxString)
            return;
        ++total;
        if (length == 255) {
            text.append(chunk, length);
            length = 0;
        }
        chunk[length++] = static_cast<char>(ch);
    };
    for (;;) {
        c = getRaw();
        if (c < 0)
            break;
        if (quoted) {
            if (c == '"')
                break;
            // Only \" is an escape. Any other backslash is kept and the character after it goes
            // back to be judged afresh, so a\nb stays four characters and a line feed after a
            // backslash is still counted.
            if (c == '\\') {
                int next = getRaw();
                if (next == '"') {
                    store('"');
                    continue;
                }
                store('\\');
                ungetRaw(next);
                continue;
            }
            if (c == '\n')
                ++m_lineNumber;
        } else if (c < 33 || c > 126) {
            // The ending character stays in the input, so a line feed there is counted by the next
            // white-space skip.
            ungetRaw(c);
            break;
        }
        store(c);
    }
    text.append(chunk, length);
    return true;
}

// Without validIdentifier the name is any string token, quoted or bare. With it, a next character
// that cannot start an identifier stays in the input and the answer is true with an empty name, so
// callers must check for that.
bool QvReader::read(QvAtom& name, bool validIdentifier)
{
    if (!validIdentifier) {
        QvText text;
        if (!read(text))
            return false;
        name = QvAtom(text.getString(), static_cast<uint32_t>(text.getLength()));
        return true;
    }
    if (!skipWhiteSpace())
        return false;
    char buffer[kMaxIdentifier + 1];
    int length = 0;
    int c = getRaw();
    if (c >= 0 && IsIdentStart(c)) {
        buffer[length++] = static_cast<char>(c);
        for (;;) {
            c = getRaw();
            if (c < 0 || !IsIdentChar(c))
                break;
            // Characters past the limit are consumed but dropped, so names that agree in their
            // first 255 characters become the same name.
            if (length < kMaxIdentifier)
                buffer[length++] = static_cast<char>(c);
        }
    }
    ungetRaw(c);
    name = QvAtom(buffer, static_cast<uint32_t>(length));
    return true;
}

// Skips no white space. On a mismatch c is left unchanged and the character goes back, which lets
// readInteger try one sign after the other.
bool QvReader::readChar(char& c, char expected)
{
    int value = getRaw();
    if (value < 0)
        return false;
    if (value == static_cast<unsigned char>(expected)) {
        c = expected;
        return true;
    }
    ungetRaw(value);
    return false;
}

int QvReader::readDigits(char* text, int size)
{
    return collectWhile(text, size, [](int c) { return IsDigit(c); });
}

int QvReader::readHexDigits(char* text, int size)
{
    return collectWhile(text, size, [](int c) { return HexValue(c) >= 0; });
}

bool QvReader::readUnsignedInteger(char* text, int size)
{
    // The least room that holds 0x and the terminator.
    if (size < 3)
        return false;
    // The digit count must stay below room, which includes the terminator: with 32 and no prefix,
    // 31 digits pass and 32 fail.
    int room = size;
    int count = 0;
    int c = getRaw();
    if (c == '0') {
        *text++ = '0';
        --room;
        int next = getRaw();
        if (next == 'x') {
            *text++ = 'x';
            --room;
            count = readHexDigits(text, room);
            if (count == 0)
                return false;
        } else {
            ungetRaw(next);
            // No further digits are needed, since the 0 already read is a number by itself.
            count = readDigits(text, room);
        }
    } else {
        ungetRaw(c);
        count = readDigits(text, room);
        if (count == 0)
            return false;
    }
    // A text longer than the buffer is no number.
    return count < room;
}

namespace {

// strtol with automatic base, but saturating at the 32-bit limits whatever the width
// of long: 0x is hexadecimal, another leading 0 octal (stopping at an 8 or a 9).
int32_t ConvertInteger(const char* text)
{
    bool negative = *text == '-';
    if (negative)
        ++text;
    unsigned base = 10;
    if (text[0] == '0' && text[1] == 'x') {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        base = 8;
    }
    uint64_t magnitude = 0;
    for (; *text; ++text) {
        // 0x1F gives 31 and 017 gives 15, while 08 stops at the 8 and gives 0.
        int digit = HexValue(static_cast<unsigned char>(*text));
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            break;
        // Clamping at each step keeps the product within about 37 bits, so a long run of digits
        // cannot wrap around.
        magnitude = std::min<uint64_t>(magnitude * base + static_cast<unsigned>(digit), kSaturated);
    }
    // The magnitude 0x80000000 is still valid here, as it is INT32_MIN; negating in 64 bits keeps
    // that case from overflowing.
    if (negative)
        return magnitude > 0x80000000ull ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    return magnitude > 0x7FFFFFFFull ? INT32_MAX : static_cast<int32_t>(magnitude);
}

}  // namespace

// Expects to stand on the number, as no white space is skipped. The in-place attempt moves the
// position only when it succeeds, so the slow way starts at the same character.
bool QvReader::readInteger(int32_t& value)
{
    if (canScanInPlace() && readIntegerInPlace(value))
        return true;
    char text[kMaxNumberText + 1];
    int length = 0;
    char sign = 0;
    if (readChar(sign, '-'))
        text[length++] = '-';
    else
        readChar(sign, '+');
    if (!readUnsignedInteger(text + length, static_cast<int>(sizeof text) - length))
        return false;
    value = ConvertInteger(text);
    return true;
}

bool QvReader::readReal(double& value)
{
    if (canScanInPlace() && readRealInPlace(value))
        return true;
    char text[kMaxNumberText + 1];
    int length = 0;
    bool tooLong = false;
    // Characters beyond the limit are still consumed; the number is then refused as a whole and
    // not converted from a cut text.
    auto store = [&](int c) {
        if (length < kMaxNumberText)
            text[length++] = static_cast<char>(c);
        else
            tooLong = true;
    };
    auto digits = [&]() {
        int n = 0;
        for (;;) {
            int c = getRaw();
            if (!IsDigit(c)) {
                ungetRaw(c);
                return n;
            }
            store(c);
            ++n;
        }
    };

    int c = getRaw();
    // A leading plus is consumed but not stored, because from_chars does not accept one.
    if (c == '-')
        store(c);
    else if (c != '+')
        ungetRaw(c);
    int count = digits();
    c = getRaw();
    if (c == '.') {
        store(c);
        count += digits();
    } else {
        ungetRaw(c);
    }
    // The count covers both sides of the point, so 5. and .5 pass while a point alone fails.
    if (count == 0)
        return false;
    c = getRaw();
    if (c == 'e' || c == 'E') {
        store(c);
        c = getRaw();
        if (c == '-' || c == '+')
            store(c);
        else
            ungetRaw(c);
        // An e must be followed by digits; 1e fails with its characters already consumed.
        if (digits() == 0)
            return false;
    } else {
        ungetRaw(c);
    }
    if (tooLong)
        return false;
    auto result = std::from_chars(text, text + length, value);
    // from_chars leaves value untouched when the result is out of range, so it is set by hand
    // here.
    if (result.ec == std::errc::result_out_of_range) {
        // Like strtod: overflow gives an infinity, underflow zero.
        bool negative = text[0] == '-';
        const char* e = std::find_if(text, text + length, [](char ch) { return ch == 'e' || ch == 'E'; });
        // In 1e-400 a minus follows the e, giving 0; 1e400 has none and gives infinity. The length
        // test keeps e[1] inside the text.
        bool small = e < text + length - 1 && e[1] == '-';
        value = small ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    } else if (result.ec != std::errc()) {
        return false;
    }
    return true;
}

bool QvReader::readIntegerSlow(int32_t& value)
{
    if (!skipWhiteSpace())
        return false;
    return readInteger(value);
}

bool QvReader::read(short& value)
{
    int32_t full = 0;
    if (!read(full))
        return false;
    // Keeps the low 16 bits without a range check: 65535 becomes -1 and 65536 becomes 0.
    value = static_cast<short>(static_cast<uint16_t>(full & 0xFFFF));
    return true;
}

bool QvReader::readFloatSlow(float& value)
{
    if (!skipWhiteSpace())
        return false;
    double real = 0.0;
    if (!readReal(real))
        return false;
    // An infinity from readReal ends up as the largest float of its sign.
    value = narrow(real);
    return true;
}

void QvReader::addReference(const QvAtom& name, QvNode* node)
{
    m_defTable.enter(name.key(), node);
    node->setName(name);
}

QvNode* QvReader::findReference(const QvAtom& name) const
{
    void* value = nullptr;
    m_defTable.find(name.key(), value);
    return static_cast<QvNode*>(value);
}

void QvReader::removeReference(const QvAtom& name, QvNode* node)
{
    // When the name now leads to another node the entry must stay, as only this node is going
    // away.
    if (findReference(name) == node)
        m_defTable.remove(name.key());
}

bool QvReader::isOpenNode(const QvNode* node) const
{
    return std::find(m_openNodes.begin(), m_openNodes.end(), node) != m_openNodes.end();
}
