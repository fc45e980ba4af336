// Layout file records: byte forms, conversions, counted strings and whole records.
#include "kit/QuelmRecords.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "kit/QuelmRecordFields.h"
#include "kit/QuelmStream.h"

namespace {

// Little-endian fields at fixed offsets of a record: the field tables of
// kit/QuelmRecordFields.h are walked as calls io(offset, field), read or written by one
// of these two. A field's size in the file is the size of its member in the file form.
static_assert(sizeof(RECT16) == 8, "a file rectangle is four 16-bit coordinates");

// The overload picked by a member's type sets how many bytes are taken, so changing a member's
// type in a file form also changes its width in the file. The pointer is borrowed and offsets are
// not checked: the caller's buffer must reach the end of the last field in the table.
class FieldReader {
public:
    explicit FieldReader(const BYTE* bytes) : m_bytes(bytes) {}

    void operator()(int offset, uint8_t& value) const { value = m_bytes[offset]; }
    void operator()(int offset, int8_t& value) const { value = static_cast<int8_t>(m_bytes[offset]); }
    void operator()(int offset, uint16_t& value) const
    {
        value = static_cast<uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    void operator()(int offset, int16_t& value) const
    {
        // The bits are put together unsigned and then reinterpreted, so negative values survive:
        // bytes FE FF give 0xFFFE, which becomes -2.
        uint16_t bits = 0;
        (*this)(offset, bits);
        value = static_cast<int16_t>(bits);
    }
    void operator()(int offset, int32_t& value) const
    {
        uint32_t bits = 0;
        // Each byte is widened to uint32_t before the shift. Left as an int, a top byte of 0x80 or
        // more shifted by 24 would run into the sign bit.
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(m_bytes[offset + i]) << (8 * i);
        value = static_cast<int32_t>(bits);
    }
    void operator()(int offset, RECT16& r) const
    {
        (*this)(offset, r.left);
        (*this)(offset + 2, r.top);
        (*this)(offset + 4, r.right);
        (*this)(offset + 6, r.bottom);
    }
    // A fixed string field; one without a terminator is cut at the field's last byte.
    template <size_t N>
    void operator()(int offset, char (&field)[N]) const
    {
        // The search stops at N - 1, which leaves room for at least one zero in the fill below.
        // Bytes that follow a terminator in the file are dropped, not carried into the field.
        const size_t length = strnlen(reinterpret_cast<const char*>(m_bytes + offset), N - 1);
        std::memcpy(field, m_bytes + offset, length);
        std::memset(field + length, 0, N - length);
    }
    // Arrays element by element; each element takes its own size in the file.
    template <class T, size_t N>
    void operator()(int offset, T (&items)[N]) const
    {
        // A two-dimensional char array arrives here with T as a whole char array, so each row goes
        // on to the string overload above and the offset moves by the full row width.
        for (size_t i = 0; i < N; ++i)
            (*this)(offset + static_cast<int>(i * sizeof(T)), items[i]);
    }

private:
    const BYTE* m_bytes;
};

// The counterpart of FieldReader, taking const references so that a const record can be encoded.
// It touches just the bytes of the fields it is given; gaps between fields keep what the buffer
// held, which is why the encoders zero the buffer first.
class FieldWriter {
public:
    explicit FieldWriter(BYTE* bytes) : m_bytes(bytes) {}

    void operator()(int offset, const uint8_t& value) const { m_bytes[offset] = value; }
    void operator()(int offset, const int8_t& value) const { m_bytes[offset] = static_cast<uint8_t>(value); }
    void operator()(int offset, const uint16_t& value) const
    {
        // The low byte goes first whatever the byte order of the machine: 0x1234 is stored as 34
        // 12.
        m_bytes[offset] = static_cast<BYTE>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<BYTE>(value >> 8);
    }
    void operator()(int offset, const int16_t& value) const { (*this)(offset, static_cast<uint16_t>(value)); }
    void operator()(int offset, const int32_t& value) const
    {
        const auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<BYTE>(bits >> (8 * i));
    }
    void operator()(int offset, const RECT16& r) const
    {
        (*this)(offset, r.left);
        (*this)(offset + 2, r.top);
        (*this)(offset + 4, r.right);
        (*this)(offset + 6, r.bottom);
    }
    // A zero-terminated string in a fixed field: at most N - 1 characters, the rest zeros.
    template <size_t N>
    void operator()(int offset, const char (&text)[N]) const
    {
        // The field is cleared over its full width before the copy, so nothing of the buffer's
        // earlier content stays behind a shorter text.
        std::memset(m_bytes + offset, 0, N);
        std::memcpy(m_bytes + offset, text, strnlen(text, N - 1));
    }
    template <class T, size_t N>
    void operator()(int offset, const T (&items)[N]) const
    {
        for (size_t i = 0; i < N; ++i)
            (*this)(offset + static_cast<int>(i * sizeof(T)), items[i]);
    }

private:
    BYTE* m_bytes;
};

// One counted string of a child record: a length byte, then that many bytes, or 1023
// for the long form. The field keeps at most its size less one characters.
int ReadObjectString(QuelmStream* stream, char* field, int size)
{
    // Clearing first means each early return below leaves an empty string, and the copy further
    // down needs no terminator of its own.
    std::memset(field, 0, size);
    BYTE length = 0;
    if (!QkReadExactly(stream, &length, 1))
        return -1;
    if (length == 0)
        return 0;
    const int count = length == QK_LONG_STRING_MARK ? QK_LONG_STRING_SIZE : length;
    // The text is staged in a buffer large enough for the longest form, so the whole counted
    // length is consumed even when the field is smaller. Reading just what fits would leave the
    // stream in the middle of this string and the next length byte would be wrong. The extra byte
    // is for the terminator.
    char staged[QK_LONG_STRING_SIZE + 1] = {};
    const LONG got = stream->StreamIn(staged, static_cast<DWORD>(count));
    const int kept = got > 0 ? static_cast<int>(std::min<LONG>(got, count)) : 0;
    staged[kept] = '\0';
    std::memcpy(field, staged, strnlen(staged, size - 1));
    // A short read keeps the text that did arrive but still reports failure. With a length byte of
    // 10 and 4 bytes delivered, the field holds those 4 characters and the result is -1.
    return kept == count ? 0 : -1;
}

int WriteObjectString(QuelmStream* stream, const char* text, int size)
{
    const size_t length = strnlen(text, size - 1);
    // The comparison is strict because a length byte equal to the mark is read back as the long
    // form. A text of exactly that length therefore has to take the long form too.
    if (length < QK_LONG_STRING_MARK) {
        const BYTE mark = static_cast<BYTE>(length);
        if (!QkWriteExactly(stream, &mark, 1))
            return -1;
        return QkWriteExactly(stream, text, static_cast<int>(length)) ? 0 : -1;
    }
    // The long form: the first 1023 characters, or the string, a zero and zero filler.
    BYTE block[1 + QK_LONG_STRING_SIZE] = {};
    block[0] = QK_LONG_STRING_MARK;
    std::memcpy(block + 1, text, std::min<size_t>(length, QK_LONG_STRING_SIZE));
    // The long form takes 1024 bytes, mark included, however long the text is, because
    // ReadObjectString takes a fixed 1023 bytes after the mark. The zero filler is cut off again
    // there by strnlen.
    return QkWriteExactly(stream, block, sizeof block) ? 0 : -1;
}

// One counted string of a header: a length byte and that many bytes, no long form.
int ReadHeaderString(QuelmStream* stream, char* field, int size)
{
    std::memset(field, 0, size);
    BYTE length = 0;
    if (!QkReadExactly(stream, &length, 1))
        return -1;
    if (length == 0)
        return 0;
    // A length byte is at most 255, so 256 bytes hold the longest text and its terminator. As in
    // the child strings, the full length is consumed even if the field keeps less.
    char staged[256] = {};
    const LONG got = stream->StreamIn(staged, length);
    const int kept = got > 0 ? static_cast<int>(std::min<LONG>(got, length)) : 0;
    staged[kept] = '\0';
    std::memcpy(field, staged, strnlen(staged, size - 1));
    return kept == length ? 0 : -1;
}

int WriteHeaderString(QuelmStream* stream, const char* text, int size)
{
    // The length has to fit one byte, so a text of 300 characters in a large enough field is
    // written as its first 255. Without the cap the cast below would turn 300 into 44.
    const size_t length = std::min<size_t>(strnlen(text, size - 1), 255);
    const BYTE mark = static_cast<BYTE>(length);
    if (!QkWriteExactly(stream, &mark, 1))
        return -1;
    return QkWriteExactly(stream, text, static_cast<int>(length)) ? 0 : -1;
}

// On failure the target is left as it was, so callers set it to a default beforehand.
int ReadInt16(QuelmStream* stream, int16_t* value)
{
    BYTE bytes[2] = {};
    if (!QkReadExactly(stream, bytes, 2))
        return -1;
    FieldReader{bytes}(0, *value);
    return 0;
}

int WriteInt16(QuelmStream* stream, int16_t value)
{
    BYTE bytes[2];
    FieldWriter{bytes}(0, value);
    return QkWriteExactly(stream, bytes, 2) ? 0 : -1;
}

}  // namespace

// A partial read counts as failure, and the bytes already taken are not put back. A count of zero
// or less succeeds without looking at the stream, even a null one.
bool QkReadExactly(QuelmStream* stream, void* buffer, int count)
{
    if (count <= 0)
        return true;
    return stream && stream->StreamIn(buffer, static_cast<DWORD>(count)) == count;
}

// A count of zero succeeds without a call to the stream, which is what an empty counted string
// relies on: its length byte is written and then no characters.
bool QkWriteExactly(QuelmStream* stream, const void* data, int count)
{
    if (count <= 0)
        return true;
    return stream && stream->StreamOut(data, static_cast<UINT>(count)) == count;
}

namespace {

// Reads or writes, at its offset, every field that the file form `Form` holds.
template <class Table, class Form, class Io>
void CodeFields(const Table& table, Form& record, const Io& io)
{
    using Plain = std::remove_const_t<Form>;
    // One table serves several record forms, and a row may have no member in this one. The test is
    // made at compile time inside a generic lambda, so for such a row the access to the member is
    // never instantiated. Const is stripped for the lookup, while the record itself stays const
    // when encoding.
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<Plain>(row))>)
            io(QkOffsetIn<Plain>(row), record.*QkMemberIn<Plain>(row));
    });
}

// One field from one form to another: integers of one type as they are, rectangles
// sign-extended or cut to their low 16 bits, texts up to their terminator, arrays
// element by element.
template <class T>
    requires std::is_integral_v<T>
void CopyValue(const T& from, T& to)
{
    // Both sides share one T, so a field whose integer types differ between two forms fails to
    // compile instead of being silently widened or cut.
    to = from;
}

void CopyValue(const RECT16& from, RECT& to) { to = {from.left, from.top, from.right, from.bottom}; }

// Coordinates from -32768 to 32767 survive a round trip; others wrap. For example 70000 becomes
// 70000 - 65536 = 4464.
void CopyValue(const RECT& from, RECT16& to)
{
    to = {static_cast<int16_t>(from.left), static_cast<int16_t>(from.top), static_cast<int16_t>(from.right),
          static_cast<int16_t>(from.bottom)};
}

template <size_t From, size_t To>
void CopyValue(const char (&from)[From], char (&to)[To])
{
    // The limit is the smaller of the two fields less one: from 64 bytes into 32, at most 31
    // characters are copied and at least one zero follows. An unterminated source is not read past
    // its end.
    const size_t length = strnlen(from, std::min(To, From) - 1);
    std::memcpy(to, from, length);
    std::memset(to + length, 0, To - length);
}

// Char arrays are excluded so that texts take the overload above and are cut at their terminator.
// An array of texts still comes here, since its element is a char array, and each row is then
// copied as a text. Both sides must have the same number of elements.
template <class From, class To, size_t N>
    requires(!std::is_same_v<From, char>)
void CopyValue(const From (&from)[N], To (&to)[N])
{
    for (size_t i = 0; i < N; ++i)
        CopyValue(from[i], to[i]);
}

// Copies every field that both forms hold; the rest of `to` is left as it is.
template <class Table, class From, class To>
void CopyFields(const Table& table, const From& from, To& to)
{
    // Because fields missing from either side are skipped and the target is not cleared, two calls
    // with different sources can fill one record. The conversions from the variable form depend on
    // this, so clearing has to stay with the caller.
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<From>(row))> && QkIsStored<decltype(QkMemberIn<To>(row))>)
            CopyValue(from.*QkMemberIn<From>(row), to.*QkMemberIn<To>(row));
    });
}

// The counted strings of a strings record in their file order, each with its field size.
template <class Char>
struct StringField {
    // Points into the strings record handed to StringsInOrder, so an entry must not outlive that
    // record. The size next to it is the full array size, terminator included.
    Char* text;
    int size;
};

template <class Char, size_t Count, size_t N>
void Place(std::array<StringField<Char>, Count>& fields, int place, Char (&text)[N])
{
    fields[static_cast<size_t>(place)] = {text, static_cast<int>(N)};
}

// An array of texts takes consecutive places, one for each row: three texts placed at 5 fill
// places 5, 6 and 7.
template <class Char, size_t Count, size_t M, size_t N>
void Place(std::array<StringField<Char>, Count>& fields, int place, Char (&texts)[M][N])
{
    for (size_t i = 0; i < M; ++i)
        Place(fields, place + static_cast<int>(i), texts[i]);
}

// True when the texts of `Strings` take each place from 0 to Count - 1 once.
template <class Strings, size_t Count, class Table>
constexpr bool PlacesAreWhole(const Table& table)
{
    bool whole = true;
    unsigned taken = 0;
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<Strings>(row))>) {
            using Member = std::remove_cvref_t<decltype(std::declval<Strings&>().*QkMemberIn<Strings>(row))>;
            const int elements = std::rank_v<Member> == 2 ? static_cast<int>(std::extent_v<Member, 0>) : 1;
            for (int i = 0; i < elements; ++i) {
                // For a strings record the table's offset is not a byte position but the place of
                // the text in file order.
                const int place = QkOffsetIn<Strings>(row) + i;
                // The range is tested before the shift, so a bad place cannot shift by an invalid
                // amount. Once the check has failed, it stays failed and no more bits are set.
                whole = whole && place >= 0 && place < static_cast<int>(Count) && !(taken & (1u << place));
                if (whole)
                    taken |= 1u << place;
            }
        }
    });
    // Each place sets one bit, so with a Count of 4 the mask must be 1 + 2 + 4 + 8 = 15; a missing
    // place leaves a hole. The mask limits Count to fewer than the bits of an unsigned.
    return whole && taken == (1u << Count) - 1;
}

// StringsInOrder relies on these checks: a gap in the places would leave an entry with a null
// pointer and size 0, and a place used twice would lose one of the texts.
static_assert(PlacesAreWhole<VARIABLESTRINGSCONTAINERCTR_fstrUCT, QK_HEADER_STRING_COUNT>(QK_CONTAINER_FIELDS));
static_assert(PlacesAreWhole<VARIABLESTRINGSOBJECTCTR_fstrUCT, QK_OBJECT_STRING_COUNT>(QK_OBJECT_FIELDS));

// The order of the table rows does not matter, since each text is put at its own place. A const
// record yields const char pointers, so reading and writing share this one function and cannot
// disagree on the order.
template <size_t Count, class Table, class Strings>
auto StringsInOrder(const Table& table, Strings& strings)
{
    using Plain = std::remove_const_t<Strings>;
    using Char = std::conditional_t<std::is_const_v<Strings>, const char, char>;
    std::array<StringField<Char>, Count> fields{};
    QkForEachField(table, [&](const auto& row) {
        if constexpr (QkIsStored<decltype(QkMemberIn<Plain>(row))>)
            Place(fields, QkOffsetIn<Plain>(row), strings.*QkMemberIn<Plain>(row));
    });
    return fields;
}

}  // namespace

void QkDecodeContainerRecord16(const BYTE* bytes, CONTAINERCTR_fstrUCT16* r)
{
    *r = {};
    CodeFields(QK_CONTAINER_FIELDS, *r, FieldReader(bytes));
}

void QkEncodeContainerRecord16(const CONTAINERCTR_fstrUCT16* r, BYTE* bytes)
{
    // Bytes that no table row covers are written as zeros because of this; without it they would
    // carry whatever the caller's buffer held.
    std::memset(bytes, 0, QK_CONTAINER_RECORD16_SIZE);
    CodeFields(QK_CONTAINER_FIELDS, *r, FieldWriter(bytes));
}

void QkDecodeObjectRecord16(const BYTE* bytes, OBJECTCTR_fstrUCT16* r)
{
    *r = {};
    CodeFields(QK_OBJECT_FIELDS, *r, FieldReader(bytes));
}

void QkEncodeObjectRecord16(const OBJECTCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_OBJECT_RECORD16_SIZE);
    CodeFields(QK_OBJECT_FIELDS, *r, FieldWriter(bytes));
}

// Uses the same table as the fixed header; the type of the record selects the other set of members
// and offsets.
void QkDecodeVariableContainerRecord16(const BYTE* bytes, VARIABLECONTAINERCTR_fstrUCT16* r)
{
    *r = {};
    CodeFields(QK_CONTAINER_FIELDS, *r, FieldReader(bytes));
}

void QkEncodeVariableContainerRecord16(const VARIABLECONTAINERCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_VARIABLE_CONTAINER_RECORD16_SIZE);
    CodeFields(QK_CONTAINER_FIELDS, *r, FieldWriter(bytes));
}

void QkDecodeVariableObjectRecord16(const BYTE* bytes, VARIABLEOBJECTCTR_fstrUCT16* r)
{
    *r = {};
    CodeFields(QK_OBJECT_FIELDS, *r, FieldReader(bytes));
}

void QkEncodeVariableObjectRecord16(const VARIABLEOBJECTCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_VARIABLE_OBJECT_RECORD16_SIZE);
    CodeFields(QK_OBJECT_FIELDS, *r, FieldWriter(bytes));
}

// Each conversion clears its targets and copies the fields both sides hold: the fields
// that only one form holds (the reserved bytes at 606 and 1355 of the fixed header, at
// 10, 12 and 62 of the variable one, the reserved words at 0 of the fixed child record
// and at 2 of the variable one) are not taken.
void QkConvertContainerRecord16To32(const CONTAINERCTR_fstrUCT16* f, CONTAINERCTR_fstrUCT* t)
{
    *t = {};
    CopyFields(QK_CONTAINER_FIELDS, *f, *t);
}

void QkNarrowContainerRecord(const CONTAINERCTR_fstrUCT* f, CONTAINERCTR_fstrUCT16* t)
{
    *t = {};
    CopyFields(QK_CONTAINER_FIELDS, *f, *t);
}

void QkConvertObjectRecord16To32(const OBJECTCTR_fstrUCT16* f, OBJECTCTR_fstrUCT* t)
{
    *t = {};
    CopyFields(QK_OBJECT_FIELDS, *f, *t);
}

void QkNarrowObjectRecord(const OBJECTCTR_fstrUCT* f, OBJECTCTR_fstrUCT16* t)
{
    *t = {};
    CopyFields(QK_OBJECT_FIELDS, *f, *t);
}

void QkConvertVariableContainerRecord(const VARIABLECONTAINERCTR_fstrUCT16* f,
                                      const VARIABLESTRINGSCONTAINERCTR_fstrUCT* s, CONTAINERCTR_fstrUCT* t)
{
    // The byte after replace-on-opening has no place in this form: it stays 0.
    *t = {};
    CopyFields(QK_CONTAINER_FIELDS, *f, *t);
    // Adds the texts to the record begun by the line above. The target is cleared once, before
    // both calls, since clearing between them would lose the fixed part.
    CopyFields(QK_CONTAINER_FIELDS, *s, *t);
}

// Both targets are filled from the same source, each taking the fields it has a member for. This
// is the step before writing the variable form, where the fixed part and the strings go out
// separately.
void QkSplitContainerRecord(const CONTAINERCTR_fstrUCT* f, VARIABLECONTAINERCTR_fstrUCT16* t,
                            VARIABLESTRINGSCONTAINERCTR_fstrUCT* s)
{
    *t = {};
    *s = {};
    CopyFields(QK_CONTAINER_FIELDS, *f, *t);
    CopyFields(QK_CONTAINER_FIELDS, *f, *s);
}

void QkConvertVariableObjectRecord(const VARIABLEOBJECTCTR_fstrUCT16* f, const VARIABLESTRINGSOBJECTCTR_fstrUCT* s,
                                   OBJECTCTR_fstrUCT* t)
{
    *t = {};
    CopyFields(QK_OBJECT_FIELDS, *f, *t);
    CopyFields(QK_OBJECT_FIELDS, *s, *t);
}

void QkSplitObjectRecord(const OBJECTCTR_fstrUCT* f, VARIABLEOBJECTCTR_fstrUCT16* t,
                         VARIABLESTRINGSOBJECTCTR_fstrUCT* s)
{
    *t = {};
    *s = {};
    CopyFields(QK_OBJECT_FIELDS, *f, *t);
    CopyFields(QK_OBJECT_FIELDS, *f, *s);
}

int QkReadObjectStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* s)
{
    // Every string is read, so a short one leaves the rest empty and terminated.
    int result = 0;
    for (auto [field, size] : StringsInOrder<QK_OBJECT_STRING_COUNT>(QK_OBJECT_FIELDS, *s)) {
        // After the first failure the stream is not read again, as its position no longer matches
        // a length byte. The remaining fields are still cleared, because callers pass a record
        // they have not initialised and convert it even when reading failed.
        if (result == 0)
            result = ReadObjectString(stream, field, size);
        else
            std::memset(field, 0, size);
    }
    return result;
}

// Stops at the first failed write; the strings already written stay in the stream.
int QkWriteObjectStrings(QuelmStream* stream, const VARIABLESTRINGSOBJECTCTR_fstrUCT* s)
{
    for (auto [field, size] : StringsInOrder<QK_OBJECT_STRING_COUNT>(QK_OBJECT_FIELDS, *s)) {
        if (WriteObjectString(stream, field, size) != 0)
            return -1;
    }
    return 0;
}

int QkReadHeaderStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* s)
{
    int result = 0;
    for (auto [field, size] : StringsInOrder<QK_HEADER_STRING_COUNT>(QK_CONTAINER_FIELDS, *s)) {
        if (result == 0)
            result = ReadHeaderString(stream, field, size);
        else
            std::memset(field, 0, size);
    }
    return result;
}

int QkWriteHeaderStrings(QuelmStream* stream, const VARIABLESTRINGSCONTAINERCTR_fstrUCT* s)
{
    for (auto [field, size] : StringsInOrder<QK_HEADER_STRING_COUNT>(QK_CONTAINER_FIELDS, *s)) {
        if (WriteHeaderString(stream, field, size) != 0)
            return -1;
    }
    return 0;
}

int QkReadContainerRecord16(QuelmStream* stream, CONTAINERCTR_fstrUCT* record)
{
    // The zeroed buffer lets a short read be decoded like a whole one, with the missing tail as
    // zeros. The result is the number of bytes read, not 0 or -1, so the caller must compare it
    // with the record size. A null stream gives a cleared record and 0.
    BYTE bytes[QK_CONTAINER_RECORD16_SIZE] = {};
    const LONG got = stream ? stream->StreamIn(bytes, sizeof bytes) : 0;
    CONTAINERCTR_fstrUCT16 fixed;
    QkDecodeContainerRecord16(bytes, &fixed);
    QkConvertContainerRecord16To32(&fixed, record);
    return got > 0 ? static_cast<int>(std::min<LONG>(got, sizeof bytes)) : 0;
}

int QkReadObjectRecord16(QuelmStream* stream, OBJECTCTR_fstrUCT* record)
{
    BYTE bytes[QK_OBJECT_RECORD16_SIZE] = {};
    const LONG got = stream ? stream->StreamIn(bytes, sizeof bytes) : 0;
    OBJECTCTR_fstrUCT16 fixed;
    QkDecodeObjectRecord16(bytes, &fixed);
    QkConvertObjectRecord16To32(&fixed, record);
    return got > 0 ? static_cast<int>(std::min<LONG>(got, sizeof bytes)) : 0;
}

int QkReadHeaderRecord(QuelmStream* stream, QkHeaderRecord* header)
{
    *header = {};
    if (!stream)
        return -1;
    // The version is the first byte of either form and decides which one to read, so it is peeked
    // at and the stream is put back to the start. The readers below expect to take the whole
    // record, version included; a stream that cannot seek back fails here.
    const LONG start = stream->Tell();
    int8_t version = 0;
    if (!QkReadExactly(stream, &version, 1) || stream->Seek(start, QUELM_SEEK_SET) != 0)
        return -1;
    if (version < QK_FIRST_VARIABLE_VERSION)
        return QkReadContainerRecord16(stream, &header->record) == QK_CONTAINER_RECORD16_SIZE ? 0 : -1;

    BYTE bytes[QK_VARIABLE_CONTAINER_RECORD16_SIZE];
    if (!QkReadExactly(stream, bytes, sizeof bytes))
        return -1;
    VARIABLECONTAINERCTR_fstrUCT16 fixed;
    QkDecodeVariableContainerRecord16(bytes, &fixed);
    // The control ID stands between the fixed part and the strings, and just in versions that
    // carry it. Taking it in another order would make its bytes pass for a length byte.
    if (QkCarries(QK_HEADER_CONTROL_ID, version)) {
        int16_t controlID = 0;
        if (ReadInt16(stream, &controlID) != 0)
            return -1;
        // Goes through the unsigned type so the bits are kept without a sign: bytes FF FF are read
        // as -1 and stored as 65535.
        header->controlID = static_cast<uint16_t>(controlID);
    }
    VARIABLESTRINGSCONTAINERCTR_fstrUCT strings;
    const int read = QkReadHeaderStrings(stream, &strings);
    // Done even when the strings failed, so the record holds the fixed part and the texts that did
    // arrive, while the result still reports the failure.
    QkConvertVariableContainerRecord(&fixed, &strings, &header->record);
    return read;
}

int QkWriteHeaderRecord(QuelmStream* stream, const QkHeaderRecord* header)
{
    const CONTAINERCTR_fstrUCT& record = header->record;
    // The form follows the version stored in the record itself, which is also the byte
    // QkReadHeaderRecord will peek at.
    if (record.version < QK_FIRST_VARIABLE_VERSION) {
        CONTAINERCTR_fstrUCT16 fixed;
        QkNarrowContainerRecord(&record, &fixed);
        BYTE bytes[QK_CONTAINER_RECORD16_SIZE];
        QkEncodeContainerRecord16(&fixed, bytes);
        return QkWriteExactly(stream, bytes, sizeof bytes) ? 0 : -1;
    }
    VARIABLECONTAINERCTR_fstrUCT16 fixed;
    VARIABLESTRINGSCONTAINERCTR_fstrUCT strings;
    QkSplitContainerRecord(&record, &fixed, &strings);
    BYTE bytes[QK_VARIABLE_CONTAINER_RECORD16_SIZE];
    QkEncodeVariableContainerRecord16(&fixed, bytes);
    if (!QkWriteExactly(stream, bytes, sizeof bytes))
        return -1;
    if (QkCarries(QK_HEADER_CONTROL_ID, record.version) && WriteInt16(stream, static_cast<int16_t>(header->controlID)) != 0)
        return -1;
    return QkWriteHeaderStrings(stream, &strings);
}

int QkReadChildRecord(QuelmStream* stream, int version, QkChildRecord* child)
{
    *child = {};
    if (!stream)
        return -1;
    if (version < QK_FIRST_VARIABLE_VERSION)
        return QkReadObjectRecord16(stream, &child->record) == QK_OBJECT_RECORD16_SIZE ? 0 : -1;

    BYTE bytes[QK_VARIABLE_OBJECT_RECORD16_SIZE];
    if (!QkReadExactly(stream, bytes, sizeof bytes))
        return -1;
    VARIABLEOBJECTCTR_fstrUCT16 fixed;
    QkDecodeVariableObjectRecord16(bytes, &fixed);
    // The variable form runs in this order: fixed part, restricted op if carried, strings, then
    // extension count if carried. QkWriteChildRecord must keep the same order and the same version
    // tests.
    if (QkCarries(QK_CHILD_RESTRICTED_OP, version) && ReadInt16(stream, &child->restrictedOp) != 0)
        return -1;
    VARIABLESTRINGSOBJECTCTR_fstrUCT strings;
    const int read = QkReadObjectStrings(stream, &strings);
    QkConvertVariableObjectRecord(&fixed, &strings, &child->record);
    if (read != 0)
        return -1;
    if (QkCarries(QK_CHILD_EXTENSION_COUNT, version)) {
        if (ReadInt16(stream, &child->extensionCount) != 0)
            return -1;
        // One block of fixed size follows for any positive count, so a count of 1 and a count of 5
        // both skip the same number of bytes. It is read to move the stream to the next record and
        // its content is not kept.
        if (child->extensionCount > 0) {
            BYTE block[QK_EXTENSION_BLOCK_SIZE];
            if (!QkReadExactly(stream, block, sizeof block))
                return -1;
        }
    }
    return 0;
}

int QkWriteChildRecord(QuelmStream* stream, int version, const QkChildRecord* child)
{
    if (version < QK_FIRST_VARIABLE_VERSION) {
        OBJECTCTR_fstrUCT16 fixed;
        QkNarrowObjectRecord(&child->record, &fixed);
        BYTE bytes[QK_OBJECT_RECORD16_SIZE];
        QkEncodeObjectRecord16(&fixed, bytes);
        return QkWriteExactly(stream, bytes, sizeof bytes) ? 0 : -1;
    }
    VARIABLEOBJECTCTR_fstrUCT16 fixed;
    VARIABLESTRINGSOBJECTCTR_fstrUCT strings;
    QkSplitObjectRecord(&child->record, &fixed, &strings);
    BYTE bytes[QK_VARIABLE_OBJECT_RECORD16_SIZE];
    QkEncodeVariableObjectRecord16(&fixed, bytes);
    if (!QkWriteExactly(stream, bytes, sizeof bytes))
        return -1;
    if (QkCarries(QK_CHILD_RESTRICTED_OP, version) && WriteInt16(stream, child->restrictedOp) != 0)
        return -1;
    if (QkWriteObjectStrings(stream, &strings) != 0)
        return -1;
    if (QkCarries(QK_CHILD_EXTENSION_COUNT, version)) {
        if (WriteInt16(stream, child->extensionCount) != 0)
            return -1;
        if (child->extensionCount > 0) {
            // The block is written as zeros, since its content is not part of the child record;
            // its size is what the reader will skip.
            const BYTE block[QK_EXTENSION_BLOCK_SIZE] = {};
            if (!QkWriteExactly(stream, block, sizeof block))
                return -1;
        }
    }
    return 0;
}

// A container child with no file name has its header stored right after its record. Reader and
// writer both ask this function, so they agree on whether a header follows.
bool QkChildHasInlineHeader(const OBJECTCTR_fstrUCT* record)
{
    return (record->classID & QK_CLASS_CONTAINER_BIT) != 0 && record->file[0] == '\0';
}

namespace {

int ReadLayoutAt(QuelmStream* stream, int classID, QkLayout* layout, int depth, bool withChildren)
{
    // Bounds the recursion, which the file content drives: each nested container adds one level,
    // counted from 0 at the top.
    if (depth > QK_LAYOUT_MAX_DEPTH)
        return -1;
    if (QkReadHeaderRecord(stream, &layout->header) != 0)
        return -1;
    layout->childrenInline = withChildren;
    layout->children.clear();
    // The child count in the header may still be positive here; for such a container just the
    // header is in this stream, so reading on would take bytes that belong to the parent's next
    // child.
    if (!withChildren)
        return 0;
    const int version = layout->header.record.version;
    // A zero or negative count gives no children. On a failure the children already read stay in
    // the layout, but the entry being read is dropped.
    for (int i = 0; i < layout->header.record.persistentChildCount; ++i) {
        QkLayoutChild entry;
        if (QkReadChildRecord(stream, version, &entry.child) != 0)
            return -1;
        if (QkChildHasInlineHeader(&entry.child.record)) {
            entry.inlineContainer = std::make_unique<QkLayout>();
            // An inline container brings its own children just when its class equals that of the
            // container around it. In a container of class A, an inline child of class A is read
            // in full, while one of class B yields its header alone.
            const bool nested = entry.child.record.classID == classID;
            if (ReadLayoutAt(stream, entry.child.record.classID, entry.inlineContainer.get(), depth + 1, nested) != 0)
                return -1;
        }
        layout->children.push_back(std::move(entry));
    }
    return 0;
}

int WriteLayoutAt(QuelmStream* stream, int classID, const QkLayout* layout, int depth)
{
    if (depth > QK_LAYOUT_MAX_DEPTH)
        return -1;
    if (QkWriteHeaderRecord(stream, &layout->header) != 0)
        return -1;
    if (!layout->childrenInline)
        return layout->children.empty() ? 0 : -1;
    // A negative count is taken as zero, matching the reader's loop. The count must equal the
    // children held: with 3 in the header and 2 in the list, the reader would take the following
    // bytes for a third record.
    const int count = std::max<int>(layout->header.record.persistentChildCount, 0);
    if (static_cast<size_t>(count) != layout->children.size())
        return -1;
    const int version = layout->header.record.version;
    for (const QkLayoutChild& entry : layout->children) {
        if (QkWriteChildRecord(stream, version, &entry.child) != 0)
            return -1;
        const bool hasHeader = QkChildHasInlineHeader(&entry.child.record);
        // The record and the tree must agree: the reader works out from the record alone whether a
        // header follows. A container without a header to go with it, or the reverse, is refused.
        if (hasHeader != (entry.inlineContainer != nullptr))
            return -1;
        if (!hasHeader)
            continue;
        const bool nested = entry.child.record.classID == classID;
        // The reader derives this from the class IDs and not from a stored flag, so a tree whose
        // flag says otherwise could not be read back in the same shape.
        if (nested != entry.inlineContainer->childrenInline)
            return -1;
        if (WriteLayoutAt(stream, entry.child.record.classID, entry.inlineContainer.get(), depth + 1) != 0)
            return -1;
    }
    return 0;
}

}  // namespace

int QkReadLayout(QuelmStream* stream, int classID, QkLayout* layout)
{
    if (!stream || !layout)
        return -1;
    return ReadLayoutAt(stream, classID, layout, 0, true);
}

// The checks on the tree are made while writing, so a failure can leave part of the layout already
// in the stream. A caller that needs the old content must keep it until this returns 0.
int QkWriteLayout(QuelmStream* stream, int classID, const QkLayout* layout)
{
    if (!stream || !layout)
        return -1;
    return WriteLayoutAt(stream, classID, layout, 0);
}
