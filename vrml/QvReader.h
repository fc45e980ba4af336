// The input side of the parser: characters from one kit stream through a buffer, the
// header line, white space and comments, and the tokens (identifiers, strings,
// integers, reals), with put-back of one character or one whole token. It also
// carries the DEF table of the file, the container and window of the progress gauge
// and the count of nodes created.
#pragma once

#include <windows.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "vrml/QvAtom.h"
#include "vrml/QvHashTable.h"
#include "vrml/QvText.h"

class QvNode;

class QK_EXPORT QvReader {
public:
    static constexpr int kDefTableSize = 251;
    static constexpr int kMaxIdentifier = 255;
    static constexpr int kMaxHeaderLine = 255;
    static constexpr int kMaxNumberText = 31;
    // A string token keeps at most this many characters; the rest of it is read and
    // dropped, so one endless string cannot take all memory.
    static constexpr int kMaxString = 1 << 20;
    // Nodes nest no deeper than this, in the text or through USE; a deeper node fails
    // like a malformed one.
    static constexpr int kMaxNodeDepth = 500;

    QvReader();
    ~QvReader();
    QvReader(const QvReader&) = delete;
    QvReader& operator=(const QvReader&) = delete;

    void setStream(QuelmStream* stream);
    QuelmStream* getStream() const { return m_stream; }

    bool get(char& c)
    {
        int value = getRaw();
        m_lastWasEnd = value < 0;
        c = static_cast<char>(value < 0 ? 255 : value);
        return value >= 0;
    }
    void putBack(char c);
    void putBack(const char* token);
    bool eof();
    bool skipWhiteSpace()
    {
        // Most calls find a token at once, or after spaces and line feeds.
        if (m_putBackIndex < 0 && m_headerRead) {
            int lines = 0;
            const char* p = skipPlainWhiteSpace(m_pos, lines);
            m_lineNumber += lines;
            m_pos = p;
            unsigned char b = static_cast<unsigned char>(*p);
            if (b >= 33 && b < 127 && b != '#')
                return true;
        }
        return skipWhiteSpaceSlow();
    }
    // The next character after white space, left in the input; -1 at the end.
    int peek()
    {
        if (!skipWhiteSpace())
            return -1;
        if (m_putBackIndex < 0 && m_pos < m_end)
            return static_cast<unsigned char>(*m_pos);
        int c = getRaw();
        ungetRaw(c);
        return c;
    }
    bool checkHeader();
    static float isASCIIHeader(const char* line);

    bool read(char& c)
    {
        if (!skipWhiteSpace()) {
            c = static_cast<char>(255);
            return false;
        }
        return get(c);
    }
    bool read(QvText& text);
    bool read(QvAtom& name, bool validIdentifier);
    bool read(short& value);
    bool read(int32_t& value)
    {
        if (skipWhiteSpace() && canScanInPlace() && readIntegerInPlace(value))
            return true;
        return readIntegerSlow(value);
    }
    bool read(float& value)
    {
        double real;
        if (skipWhiteSpace() && canScanInPlace() && readRealInPlace(real)) {
            value = narrow(real);
            return true;
        }
        return readFloatSlow(value);
    }
    bool readInteger(int32_t& value);
    bool readReal(double& value);
    // Reads whole values of PerValue numbers (float or int32_t) straight from the buffer
    // into `out`, at most `room` of them, each with the comma after it while another
    // value follows it: what reading each number, the comma and a peek would do. Answers
    // how many. Anything else (the end of the list, a comment, other white space, the end
    // of the buffer, a number not read in place) stops it before that value, which is
    // then read piece by piece.
    template <typename T, int PerValue>
    int readPlainValues(T* out, int room);
    // Collects the text of an unsigned integer (decimal, 0 octal, 0x hexadecimal);
    // FALSE without digits or when the text does not fit.
    bool readUnsignedInteger(char* text, int size);
    // Collect digits into text (at most size - 1 and a terminator); every digit is
    // consumed and counted.
    int readDigits(char* text, int size);
    int readHexDigits(char* text, int size);
    bool readChar(char& c, char expected);

    void addReference(const QvAtom& name, QvNode* node);
    QvNode* findReference(const QvAtom& name) const;
    // Forgets a name whose node is being freed.
    void removeReference(const QvAtom& name, QvNode* node);
    // Forgets every name: after a failed read the nodes of failed subtrees are gone.
    void clearReferences() { m_defTable.clear(); }

    // The name of what is read (a file or a URL), for the messages about it.
    void setFileName(const char* name) { m_fileName = name ? name : ""; }
    const char* getFileName() const { return m_fileName.c_str(); }

    QuelmContainer* getContainer() const { return m_container; }
    void setContainer(QuelmContainer* container) { m_container = container; }
    HWND getWindow() const { return m_window; }
    void setWindow(HWND window) { m_window = window; }
    int getNodeCount() const { return m_nodeCount; }
    void countNode() { ++m_nodeCount; }
    int getLineNumber() const { return m_lineNumber; }
    float getVersion() const { return m_version; }
    bool isHeaderOK() const { return m_headerOK; }

    // The position in the stream of the next character the parser will see.
    LONG tell() const;
    // Leaves the stream at the parser's position (the reader reads ahead in blocks).
    void syncStream();
    // Ends the input: every later request sees the end.
    void stop();
    bool isStopped() const { return m_stopped; }

    // The nodes whose bodies are being read, outermost first; a USE of one of them
    // would make a node its own descendant.
    void pushOpenNode(QvNode* node) { m_openNodes.push_back(node); }
    void popOpenNode() { m_openNodes.pop_back(); }
    bool isOpenNode(const QvNode* node) const;
    int getOpenDepth() const { return static_cast<int>(m_openNodes.size()); }

private:
    static constexpr size_t kBlockSize = 64 * 1024;
    // Past the zero that ends the data: the white-space scan reads eight bytes at a time.
    static constexpr size_t kBlockSlack = 8;

    // -1 at the end of the input.
    int getRaw()
    {
        if (m_putBackIndex >= 0)
            return getPutBack();
        if (m_pos < m_end)
            return static_cast<unsigned char>(*m_pos++);
        return getSlow();
    }
    void ungetRaw(int c);
    int getPutBack();
    int getSlow();
    bool refill();
    bool skipWhiteSpaceSlow();
    // Collects characters while they pass the test, keeping at most size - 1 and a
    // terminator; every one is consumed and counted, the first other is put back.
    template <typename Test> int collectWhile(char* text, int size, Test test)
    {
        int count = 0;
        for (;;) {
            int c = getRaw();
            if (!test(c)) {
                ungetRaw(c);
                break;
            }
            if (count < size - 1)
                text[count] = static_cast<char>(c);
            ++count;
        }
        if (size > 0)
            text[count < size - 1 ? count : size - 1] = '\0';
        return count;
    }
    // Past spaces, line feeds (counted in `lines`) and indents, eight spaces at a time.
    // The buffer always ends with a zero byte, which stops the scan, and has room for
    // eight bytes read from anywhere before it.
    static const char* skipPlainWhiteSpace(const char* p, int& lines)
    {
        for (;;) {
            if (*p == ' ') {
                ++p;
            } else if (*p == '\n') {
                ++p;
                ++lines;
                for (uint64_t eight;; p += 8) {
                    std::memcpy(&eight, p, sizeof eight);
                    if (eight != 0x2020202020202020ull)
                        break;
                }
            } else {
                return p;
            }
        }
    }
    bool readIntegerSlow(int32_t& value);
    bool readFloatSlow(float& value);
    // Narrowed explicitly: a double beyond the float range is no float.
    static float narrow(double real)
    {
        if (real > FLT_MAX)
            return FLT_MAX;
        if (real < -FLT_MAX)
            return -FLT_MAX;
        return static_cast<float>(real);
    }
    // Numbers wholly in the buffer are converted in place; anything unusual goes the
    // character-by-character way, which defines the results.
    bool canScanInPlace() const { return m_putBackIndex < 0; }
    bool readIntegerInPlace(int32_t& value)
    {
        const char* after = scanInteger(m_pos, value);
        if (after)
            m_pos = after;
        return after != nullptr;
    }
    bool readRealInPlace(double& value)
    {
        const char* after = scanReal(m_pos, value);
        if (after)
            m_pos = after;
        return after != nullptr;
    }
    // A plain decimal integer or a zero alone at p: the position after it, or null when
    // it is none or goes the slow way (octal, hexadecimal, long digit runs).
    const char* scanInteger(const char* p, int32_t& value) const
    {
        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = *p++ == '-';
        if (*p == '0') {
            // A zero alone; a zero before digits or letters is octal or hexadecimal.
            const unsigned after = static_cast<unsigned char>(p[1]);
            if (after - '0' <= 9 || (after | 0x20) - 'a' <= 25 || runsOn(p + 1))
                return nullptr;
            value = 0;
            return p + 1;
        }
        if (*p < '1' || *p > '9')
            return nullptr;
        uint64_t magnitude = 0;
        const char* digits = p;
        for (unsigned d; (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
            magnitude = magnitude * 10 + d;
        if (p - digits > 18 || runsOn(p))
            return nullptr;
        if (negative)
            value = magnitude > 0x80000000ull ? INT32_MIN : static_cast<int32_t>(-static_cast<int64_t>(magnitude));
        else
            value = magnitude > 0x7FFFFFFFull ? INT32_MAX : static_cast<int32_t>(magnitude);
        return p;
    }
    // A decimal with at most 18 digits and a small exponent at p: the mantissa and the
    // power of ten are exact doubles, so one multiplication or division gives the
    // correctly rounded value, the same as the standard conversion. The position after
    // it, or null for the slow way.
    const char* scanReal(const char* p, double& result) const
    {
        static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char* const first = p;
        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = *p++ == '-';
        // The mantissa may wrap for more than 19 digits; such numbers are refused below.
        uint64_t mantissa = 0;
        const char* start = p;
        for (unsigned d; (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
            mantissa = mantissa * 10 + d;
        long digits = p - start;
        int scale = 0;
        if (*p == '.') {
            const char* fraction = ++p;
            for (unsigned d; (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p)
                mantissa = mantissa * 10 + d;
            scale = -static_cast<int>(p - fraction < 1000 ? p - fraction : 1000);
            digits += p - fraction;
        }
        if (digits == 0 || digits > 18)
            return nullptr;
        if ((*p | 0x20) == 'e') {
            ++p;
            bool negativeExponent = false;
            if (*p == '-' || *p == '+')
                negativeExponent = *p++ == '-';
            int exponent = 0;
            const char* exponentStart = p;
            for (unsigned d; (d = static_cast<unsigned char>(*p) - '0') <= 9 && p - exponentStart < 4; ++p)
                exponent = exponent * 10 + static_cast<int>(d);
            if (p == exponentStart || static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0' <= 9)
                return nullptr;
            scale += negativeExponent ? -exponent : exponent;
        }
        if (runsOn(p))
            return nullptr;
        if (p - first > kMaxNumberText || mantissa > (1ull << 53) || scale < -22 || scale > 22)
            return nullptr;
        double value = static_cast<double>(mantissa);
        value = scale < 0 ? value / kPowersOfTen[-scale] : value * kPowersOfTen[scale];
        result = negative ? -value : value;
        return p;
    }
    // Whether a number ending at p runs into the end of the buffer and may go on in the
    // next block.
    bool runsOn(const char* p) const { return p == m_end && !m_inputEnded; }

    QuelmStream* m_stream = nullptr;
    std::string m_fileName;
    QuelmContainer* m_container = nullptr;
    HWND m_window = nullptr;
    int m_nodeCount = 0;
    int m_lineNumber = 1;
    float m_version = 1.1f;
    bool m_headerRead = false;
    bool m_headerOK = true;
    bool m_inputEnded = false;
    bool m_stopped = false;
    bool m_lastWasEnd = false;

    std::unique_ptr<char[]> m_buffer;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    LONG m_bufferOrigin = 0;   // stream offset of m_buffer[0]

    QvText m_putBackText;
    int m_putBackIndex = -1;

    QvHashTable m_defTable;
    std::vector<QvNode*> m_openNodes;
};

template <typename T, int PerValue>
int QvReader::readPlainValues(T* out, int room)
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int32_t>, "lists of floats or integers");
    if (m_putBackIndex >= 0 || !m_headerRead)
        return 0;
    int got = 0;
    while (got < room) {
        const char* const start = m_pos;
        int lines = 0;
        T value[PerValue];
        const char* p = start;
        for (int k = 0; k < PerValue && p; ++k) {
            p = skipPlainWhiteSpace(p, lines);
            if constexpr (std::is_same_v<T, float>) {
                double real = 0;
                p = scanReal(p, real);
                value[k] = narrow(real);
            } else {
                p = scanInteger(p, value[k]);
            }
        }
        if (p) {
            p = skipPlainWhiteSpace(p, lines);
            if (*p == ',') {
                p = skipPlainWhiteSpace(p + 1, lines);
                // What a peek would see at once, other than the list's end.
                const unsigned next = static_cast<unsigned char>(*p) - 33u;
                if (next >= 94 || *p == '#' || *p == ']')
                    p = nullptr;
            } else {
                p = nullptr;
            }
        }
        if (!p)
            break;
        m_pos = p;
        m_lineNumber += lines;
        std::memcpy(out + static_cast<size_t>(got) * PerValue, value, sizeof value);
        ++got;
    }
    if (got > 0)
        m_lastWasEnd = false;
    return got;
}

