// Layout files written by hand, byte by byte at the offsets of the file format, so
// that the record code is checked against the format rather than against itself.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace layoutbytes {

// Appends little-endian fields.
class Bytes {
public:
    Bytes& U8(int v)
    {
        m_data += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& U16(int v) { return U8(v).U8(v >> 8); }
    Bytes& U32(int64_t v) { return U16(static_cast<int>(v & 0xFFFF)).U16(static_cast<int>((v >> 16) & 0xFFFF)); }
    Bytes& Rect(int l, int t, int r, int b) { return U16(l).U16(t).U16(r).U16(b); }
    Bytes& Fill(int count, int v = 0)
    {
        m_data.append(static_cast<size_t>(count), static_cast<char>(v));
        return *this;
    }
    // A counted string: its length byte and its characters.
    Bytes& Counted(const std::string& s)
    {
        U8(static_cast<int>(s.size()));
        m_data += s;
        return *this;
    }
    // The long form: 255, then 1023 bytes holding the string, a zero and filler.
    Bytes& Long(const std::string& s, int filler = 0)
    {
        U8(255);
        std::string block = s.substr(0, 1023);
        if (block.size() < 1023) {
            block += '\0';
            block.append(1023 - block.size(), static_cast<char>(filler));
        }
        m_data += block;
        return *this;
    }
    Bytes& Raw(const std::string& s)
    {
        m_data += s;
        return *this;
    }
    const std::string& str() const { return m_data; }
    size_t size() const { return m_data.size(); }

private:
    std::string m_data;
};

// The 70-byte header of versions 3 and later with a distinct value in every field.
// Bytes the readers skip hold `unread`; a file meant to be written back holds 0 there.
inline Bytes VariableHeader(int version, int childCount, int unread = 0x77, int viewType = 3, int focusable = 0)
{
    Bytes b;
    b.U8(version).U8(5).U8(1).U8(0xFE /* resource ID -2 */).U8(viewType).U8(2).U8(1).U8(4).U8(1).U8(1);
    b.U8(unread).U8(1).U8(unread).U8(9 /* carried */).U8(0xFD /* bottom -3 */).U8(7);
    b.U8(1).U8(2).U8(3).U8(12 /* colour */).U8(3 /* font */).U8(focusable).U8(0xFC /* left -4 */).U8(6).U8(2);
    b.U8(1).U8(0).U8(0).U8(0).U8(0);       // search-spec kinds
    b.U16(0x1234).U16(0x5678);              // carried words
    b.U16(childCount).U16(1);               // persistent child count, search-spec count
    b.U16(40).U16(0xFFB0 /* cell width -80 */);
    b.U16(1).U16(2).U16(3).U16(4).U16(5).U16(6);
    b.Rect(10, 20, 330, 0xFF38 /* -200 */);
    b.Fill(6, unread);
    b.U16(0xFFF0);                          // class flags -16
    return b;
}

// The ten header strings.
inline Bytes HeaderStrings(const std::string& title = "Hand made")
{
    Bytes b;
    b.Counted(title).Counted("second").Counted("").Counted("*.TXT").Counted("C:\\PICS\\BACK.BMP");
    b.Counted("C:\\DATA\\*.*").Counted("").Counted("").Counted("").Counted("");
    return b;
}

// The 81-byte child record with a distinct value in every field.
inline Bytes VariableChild(int classID, int controlID = 101, int unread = 0xBEEF)
{
    Bytes b;
    b.U16(classID).U16(unread).U16(controlID).U16(0xFFFE /* group -2 */).U16(0x4CA);
    b.U16(0x0005 /* state */).U16(0x8104 /* style */).U16(202).U16(3 /* icon */).U16(9 /* group order */);
    b.U16(0 /* default paths */).U16(700).U16(0x21 /* alignment */).U8('T').U8(4);
    b.U32(-5).U32(0x12345678);
    b.Rect(1, 2, 33, 34).Rect(0, 36, 40, 50).Rect(0xFFF6 /* -10 */, 20, 22, 52).Rect(4, 54, 60, 70);
    b.Rect(9, 8, 7, 6);                     // reserved rectangle
    b.U8(0x11).U8(0x22).U8(0x33);           // reserved bytes
    b.U8(0xFF /* open -1 */).U8(3);
    return b;
}

// The seven object strings.
inline Bytes ObjectStrings(const std::string& title, const std::string& file = "")
{
    Bytes b;
    b.Counted(title).Counted(file).Counted("-p").Counted("C:\\WORK").Counted("IMG.BMP").Counted("link").Counted("s.wav");
    return b;
}

// A version 6 file: a header with three children; the first carries an extension
// block of 500 bytes, the second a negative count without a block, the third is a
// child container whose header and own child follow inline.
// `canonical` leaves every byte that readers skip at 0, so the file is written back
// exactly as it stands.
inline std::string HandWrittenV6(bool canonical = false)
{
    const int unread8 = canonical ? 0 : 0x77;
    const int unread16 = canonical ? 0 : 0xBEEF;
    Bytes b;
    b.Raw(VariableHeader(6, 3, unread8).str()).U16(0x9001 /* control ID */).Raw(HeaderStrings().str());
    b.Raw(VariableChild(267, 101, unread16).str()).U16(0x8008 /* restricted */);
    b.Raw(ObjectStrings("First", "C:\\A.TXT").str()).U16(canonical ? 1 : 40).Fill(500, canonical ? 0 : 0x5A);
    b.Raw(VariableChild(1, 102, unread16).str()).U16(0).Raw(ObjectStrings("Second").str()).U16(0xFFFF);
    b.Raw(VariableChild(32, 103, unread16).str()).U16(0).Raw(ObjectStrings("Inner").str()).U16(0);
    b.Raw(VariableHeader(6, 1, unread8).str()).U16(5).Raw(HeaderStrings("Inner header").str());
    b.Raw(VariableChild(267, 104, unread16).str()).U16(0).Raw(ObjectStrings("Deep").str()).U16(0);
    return b.str();
}

// Places values at offsets of a fixed record.
class Fixed {
public:
    explicit Fixed(size_t size) : m_data(size, '\0') {}
    Fixed& U8(size_t at, int v)
    {
        m_data[at] = static_cast<char>(v & 0xFF);
        return *this;
    }
    Fixed& U16(size_t at, int v) { return U8(at, v).U8(at + 1, v >> 8); }
    Fixed& U32(size_t at, int64_t v) { return U16(at, static_cast<int>(v & 0xFFFF)).U16(at + 2, static_cast<int>((v >> 16) & 0xFFFF)); }
    Fixed& Rect(size_t at, int l, int t, int r, int b) { return U16(at, l).U16(at + 2, t).U16(at + 4, r).U16(at + 6, b); }
    Fixed& Text(size_t at, const std::string& s)
    {
        std::memcpy(&m_data[at], s.data(), s.size());
        return *this;
    }
    const std::string& str() const { return m_data; }

private:
    std::string m_data;
};

inline std::string FixedHeader(int version, int childCount)
{
    Fixed f(1391);
    f.U8(0, version).Text(1, "Old layout").Text(147, "two").Text(292, "three").Text(437, "*.*").Text(452, "BACK.BMP");
    f.U8(597, 5).U8(598, 1).U8(599, 0xFF).U8(600, 11).U8(601, 2).U8(602, 1).U8(603, 4).U8(604, 1).U8(605, 1);
    f.U8(607, 1).U8(608, 8).U16(609, 0x1111).U16(611, 0x2222).U16(613, childCount).U16(615, 1);
    f.Text(617, "C:\\*.*").U8(1342, 1).U8(1343, 9);
    f.Rect(1347, 5, 6, 205, 106).U16(1361, 0x0003).U8(1363, 0x44).U16(1364, 24).U16(1366, 80);
    f.U16(1368, 7).U16(1378, 8).U8(1380, 2).U8(1381, 0xFE).U8(1382, 1).U8(1384, 3);
    f.U8(1385, 20).U8(1386, 4).U8(1387, 0).U8(1388, 0xFB).U8(1389, 9).U8(1390, 1);
    return f.str();
}

inline std::string FixedChild(int classID, const std::string& title)
{
    Fixed f(1935);
    f.U16(2, classID).U16(4, 0xFFFF).U16(6, 0xFFFD).U16(8, 0x4CA).U32(10, 77).U32(14, -9);
    f.Rect(18, 1, 2, 3, 4).Text(26, "obj-link").Text(155, "ding.wav").Rect(276, 5, 6, 7, 8).U8(284, 0x11);
    f.U16(285, 0x0010).U16(287, 0x0904).U16(289, 5).U8(291, 0x22).Text(292, title).Text(437, "README.TXT");
    f.Text(582, "params here").Text(1606, "C:\\WORK").Text(1751, "ICON.BMP").U16(1896, 0xFFFF);
    f.Rect(1898, 10, 11, 42, 43).Rect(1906, 0, 44, 52, 60).Rect(1914, 1, 1, 1, 1).U16(1922, 3).U16(1924, 4);
    f.U16(1926, 65000).U16(1928, 0x24).U8(1930, 'D').U8(1931, 2).U8(1932, 0x33).U8(1933, 18).U8(1934, 0xF4);
    return f.str();
}

// A version 2 file with three complete fixed child records.
inline std::string HandWrittenV2()
{
    return FixedHeader(2, 3) + FixedChild(267, "one") + FixedChild(1, "two") + FixedChild(256, "three");
}

}  // namespace layoutbytes
