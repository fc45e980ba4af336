// Layout file records: byte forms, conversions, counted strings and whole records.
#include "kit/QuelmRecords.h"

#include <cstring>
#include <string>

#include "kit/QuelmStream.h"

namespace {

// Little-endian fields at fixed offsets of a record.
class RecordBytes {
public:
    explicit RecordBytes(BYTE* bytes) : m_bytes(bytes) {}

    void U8(int offset, uint8_t value) { m_bytes[offset] = value; }
    void S8(int offset, int8_t value) { m_bytes[offset] = static_cast<uint8_t>(value); }
    void U16(int offset, uint16_t value)
    {
        m_bytes[offset] = static_cast<BYTE>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<BYTE>(value >> 8);
    }
    void S16(int offset, int16_t value) { U16(offset, static_cast<uint16_t>(value)); }
    void S32(int offset, int32_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<BYTE>(v >> (8 * i));
    }
    void Rect(int offset, const RECT16& r)
    {
        S16(offset, r.left);
        S16(offset + 2, r.top);
        S16(offset + 4, r.right);
        S16(offset + 6, r.bottom);
    }
    // A zero-terminated string in a fixed field: at most size - 1 characters, the rest zeros.
    void Text(int offset, const char* text, int size)
    {
        std::memset(m_bytes + offset, 0, size);
        const size_t length = strnlen(text, size - 1);
        std::memcpy(m_bytes + offset, text, length);
    }
    void Bytes(int offset, const uint8_t* data, int size) { std::memcpy(m_bytes + offset, data, size); }

private:
    BYTE* m_bytes;
};

class RecordView {
public:
    explicit RecordView(const BYTE* bytes) : m_bytes(bytes) {}

    uint8_t U8(int offset) const { return m_bytes[offset]; }
    int8_t S8(int offset) const { return static_cast<int8_t>(m_bytes[offset]); }
    uint16_t U16(int offset) const
    {
        return static_cast<uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    int16_t S16(int offset) const { return static_cast<int16_t>(U16(offset)); }
    int32_t S32(int offset) const
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(m_bytes[offset + i]) << (8 * i);
        return static_cast<int32_t>(v);
    }
    RECT16 Rect(int offset) const { return {S16(offset), S16(offset + 2), S16(offset + 4), S16(offset + 6)}; }
    // A fixed string field; one without a terminator is cut at the field's last byte.
    void Text(int offset, char* field, int size) const
    {
        const size_t length = strnlen(reinterpret_cast<const char*>(m_bytes + offset), size - 1);
        std::memcpy(field, m_bytes + offset, length);
        std::memset(field + length, 0, size - length);
    }
    void Bytes(int offset, uint8_t* data, int size) const { std::memcpy(data, m_bytes + offset, size); }

private:
    const BYTE* m_bytes;
};

RECT Widen(const RECT16& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT16 Narrow(const RECT& r)
{
    return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
            static_cast<int16_t>(r.bottom)};
}

// Copies a string between fields of possibly different sizes; always terminated.
template <size_t To, size_t From>
void CopyField(char (&to)[To], const char (&from)[From])
{
    const size_t length = strnlen(from, std::min(To, From) - 1);
    std::memcpy(to, from, length);
    std::memset(to + length, 0, To - length);
}

// One counted string of a child record: a length byte, then that many bytes, or 1023
// for the long form. The field keeps at most its size less one characters.
int ReadObjectString(QuelmStream* stream, char* field, int size)
{
    std::memset(field, 0, size);
    BYTE length = 0;
    if (!QkReadExactly(stream, &length, 1))
        return -1;
    if (length == 0)
        return 0;
    const int count = length == QK_LONG_STRING_MARK ? QK_LONG_STRING_SIZE : length;
    char staged[QK_LONG_STRING_SIZE + 1] = {};
    const LONG got = stream->StreamIn(staged, static_cast<DWORD>(count));
    const int kept = got > 0 ? static_cast<int>(std::min<LONG>(got, count)) : 0;
    staged[kept] = '\0';
    std::memcpy(field, staged, strnlen(staged, size - 1));
    return kept == count ? 0 : -1;
}

int WriteObjectString(QuelmStream* stream, const char* text, int size)
{
    const size_t length = strnlen(text, size - 1);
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
    char staged[256] = {};
    const LONG got = stream->StreamIn(staged, length);
    const int kept = got > 0 ? static_cast<int>(std::min<LONG>(got, length)) : 0;
    staged[kept] = '\0';
    std::memcpy(field, staged, strnlen(staged, size - 1));
    return kept == length ? 0 : -1;
}

int WriteHeaderString(QuelmStream* stream, const char* text, int size)
{
    const size_t length = std::min<size_t>(strnlen(text, size - 1), 255);
    const BYTE mark = static_cast<BYTE>(length);
    if (!QkWriteExactly(stream, &mark, 1))
        return -1;
    return QkWriteExactly(stream, text, static_cast<int>(length)) ? 0 : -1;
}

int ReadInt16(QuelmStream* stream, int16_t* value)
{
    BYTE bytes[2] = {};
    if (!QkReadExactly(stream, bytes, 2))
        return -1;
    *value = RecordView(bytes).S16(0);
    return 0;
}

int WriteInt16(QuelmStream* stream, int16_t value)
{
    BYTE bytes[2];
    RecordBytes(bytes).S16(0, value);
    return QkWriteExactly(stream, bytes, 2) ? 0 : -1;
}

}  // namespace

bool QkReadExactly(QuelmStream* stream, void* buffer, int count)
{
    if (count <= 0)
        return true;
    return stream && stream->StreamIn(buffer, static_cast<DWORD>(count)) == count;
}

bool QkWriteExactly(QuelmStream* stream, const void* data, int count)
{
    if (count <= 0)
        return true;
    return stream && stream->StreamOut(data, static_cast<UINT>(count)) == count;
}

void QkDecodeContainerRecord16(const BYTE* bytes, CONTAINERCTR_fstrUCT16* r)
{
    const RecordView v(bytes);
    *r = {};
    r->version = v.S8(0);
    v.Text(1, r->title, sizeof r->title);
    v.Text(147, r->secondString, sizeof r->secondString);
    v.Text(292, r->thirdString, sizeof r->thirdString);
    v.Text(437, r->filter, sizeof r->filter);
    v.Text(452, r->imageFile, sizeof r->imageFile);
    r->windowType = v.U8(597);
    r->mappedToDirectory = v.U8(598);
    r->resourceID = v.S8(599);
    r->viewType = v.U8(600);
    r->showIcons = v.U8(601);
    r->showText = v.U8(602);
    r->sortType = v.U8(603);
    r->borderStyle = v.U8(604);
    r->sortAscending = v.U8(605);
    r->reserved606 = v.U8(606);
    r->replaceOnOpening = v.U8(607);
    r->reserved608 = v.U8(608);
    r->reserved609 = v.U16(609);
    r->reserved611 = v.U16(611);
    r->persistentChildCount = v.S16(613);
    r->searchSpecCount = v.S16(615);
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        v.Text(617 + i * QK_HEADER_STRING_SIZE, r->searchSpecs[i], QK_HEADER_STRING_SIZE);
        r->searchSpecKinds[i] = v.S8(1342 + i);
    }
    r->imageArea = v.Rect(1347);
    v.Bytes(1355, r->reserved1355, 6);
    r->containerClassFlags = v.S16(1361);
    r->reserved1363 = v.U8(1363);
    r->cellHeight = v.S16(1364);
    r->cellWidth = v.S16(1366);
    for (int i = 0; i < 6; ++i)
        r->reserved1368[i] = v.U16(1368 + 2 * i);
    r->bottomMargin = v.S8(1380);
    r->rightMargin = v.S8(1381);
    v.Bytes(1382, r->reserved1382, 3);
    r->backgroundColor = v.U8(1385);
    r->font = v.U8(1386);
    r->focusable = v.U8(1387);
    r->leftMargin = v.S8(1388);
    r->topMargin = v.S8(1389);
    r->backgroundType = v.U8(1390);
}

void QkEncodeContainerRecord16(const CONTAINERCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_CONTAINER_RECORD16_SIZE);
    RecordBytes b(bytes);
    b.S8(0, r->version);
    b.Text(1, r->title, sizeof r->title);
    b.Text(147, r->secondString, sizeof r->secondString);
    b.Text(292, r->thirdString, sizeof r->thirdString);
    b.Text(437, r->filter, sizeof r->filter);
    b.Text(452, r->imageFile, sizeof r->imageFile);
    b.U8(597, r->windowType);
    b.U8(598, r->mappedToDirectory);
    b.S8(599, r->resourceID);
    b.U8(600, r->viewType);
    b.U8(601, r->showIcons);
    b.U8(602, r->showText);
    b.U8(603, r->sortType);
    b.U8(604, r->borderStyle);
    b.U8(605, r->sortAscending);
    b.U8(606, r->reserved606);
    b.U8(607, r->replaceOnOpening);
    b.U8(608, r->reserved608);
    b.U16(609, r->reserved609);
    b.U16(611, r->reserved611);
    b.S16(613, r->persistentChildCount);
    b.S16(615, r->searchSpecCount);
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        b.Text(617 + i * QK_HEADER_STRING_SIZE, r->searchSpecs[i], QK_HEADER_STRING_SIZE);
        b.S8(1342 + i, r->searchSpecKinds[i]);
    }
    b.Rect(1347, r->imageArea);
    b.Bytes(1355, r->reserved1355, 6);
    b.S16(1361, r->containerClassFlags);
    b.U8(1363, r->reserved1363);
    b.S16(1364, r->cellHeight);
    b.S16(1366, r->cellWidth);
    for (int i = 0; i < 6; ++i)
        b.U16(1368 + 2 * i, r->reserved1368[i]);
    b.S8(1380, r->bottomMargin);
    b.S8(1381, r->rightMargin);
    b.Bytes(1382, r->reserved1382, 3);
    b.U8(1385, r->backgroundColor);
    b.U8(1386, r->font);
    b.U8(1387, r->focusable);
    b.S8(1388, r->leftMargin);
    b.S8(1389, r->topMargin);
    b.U8(1390, r->backgroundType);
}

void QkDecodeObjectRecord16(const BYTE* bytes, OBJECTCTR_fstrUCT16* r)
{
    const RecordView v(bytes);
    *r = {};
    r->reserved0 = v.U16(0);
    r->classID = v.S16(2);
    r->controlID = v.U16(4);
    r->groupID = v.S16(6);
    r->responderMessage = v.S16(8);
    r->responderParam1 = v.S32(10);
    r->responderParam2 = v.S32(14);
    r->desiredImageArea = v.Rect(18);
    v.Text(26, r->objectLink, sizeof r->objectLink);
    v.Text(155, r->soundFile, sizeof r->soundFile);
    r->desiredTitleArea = v.Rect(276);
    r->reserved284 = v.U8(284);
    r->state = v.S16(285);
    r->style = v.S16(287);
    r->responderControlID = v.U16(289);
    r->reserved291 = v.U8(291);
    v.Text(292, r->title, sizeof r->title);
    v.Text(437, r->file, sizeof r->file);
    v.Text(582, r->params, sizeof r->params);
    v.Text(1606, r->workingDirectory, sizeof r->workingDirectory);
    v.Text(1751, r->imageFile, sizeof r->imageFile);
    r->iconIndex = v.S16(1896);
    r->imageArea = v.Rect(1898);
    r->titleArea = v.Rect(1906);
    r->reservedRect = v.Rect(1914);
    r->groupOrder = v.S16(1922);
    r->useDefaultPaths = v.S16(1924);
    r->resourceID = v.U16(1926);
    r->titleAlignment = v.U16(1928);
    r->fieldSpecifier = v.U8(1930);
    r->geometryHint = v.U8(1931);
    r->reserved1932 = v.U8(1932);
    r->openMethod = v.S8(1933);
    r->positionMethod = v.S8(1934);
}

void QkEncodeObjectRecord16(const OBJECTCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_OBJECT_RECORD16_SIZE);
    RecordBytes b(bytes);
    b.U16(0, r->reserved0);
    b.S16(2, r->classID);
    b.U16(4, r->controlID);
    b.S16(6, r->groupID);
    b.S16(8, r->responderMessage);
    b.S32(10, r->responderParam1);
    b.S32(14, r->responderParam2);
    b.Rect(18, r->desiredImageArea);
    b.Text(26, r->objectLink, sizeof r->objectLink);
    b.Text(155, r->soundFile, sizeof r->soundFile);
    b.Rect(276, r->desiredTitleArea);
    b.U8(284, r->reserved284);
    b.S16(285, r->state);
    b.S16(287, r->style);
    b.U16(289, r->responderControlID);
    b.U8(291, r->reserved291);
    b.Text(292, r->title, sizeof r->title);
    b.Text(437, r->file, sizeof r->file);
    b.Text(582, r->params, sizeof r->params);
    b.Text(1606, r->workingDirectory, sizeof r->workingDirectory);
    b.Text(1751, r->imageFile, sizeof r->imageFile);
    b.S16(1896, r->iconIndex);
    b.Rect(1898, r->imageArea);
    b.Rect(1906, r->titleArea);
    b.Rect(1914, r->reservedRect);
    b.S16(1922, r->groupOrder);
    b.S16(1924, r->useDefaultPaths);
    b.U16(1926, r->resourceID);
    b.U16(1928, r->titleAlignment);
    b.U8(1930, r->fieldSpecifier);
    b.U8(1931, r->geometryHint);
    b.U8(1932, r->reserved1932);
    b.S8(1933, r->openMethod);
    b.S8(1934, r->positionMethod);
}

void QkDecodeVariableContainerRecord16(const BYTE* bytes, VARIABLECONTAINERCTR_fstrUCT16* r)
{
    const RecordView v(bytes);
    *r = {};
    r->version = v.S8(0);
    r->windowType = v.U8(1);
    r->mappedToDirectory = v.U8(2);
    r->resourceID = v.S8(3);
    r->viewType = v.U8(4);
    r->showIcons = v.U8(5);
    r->showText = v.U8(6);
    r->sortType = v.U8(7);
    r->borderStyle = v.U8(8);
    r->sortAscending = v.U8(9);
    r->reserved10 = v.U8(10);
    r->replaceOnOpening = v.U8(11);
    r->reserved12 = v.U8(12);
    r->reserved1363 = v.U8(13);
    r->bottomMargin = v.S8(14);
    r->rightMargin = v.S8(15);
    v.Bytes(16, r->reserved1382, 3);
    r->backgroundColor = v.U8(19);
    r->font = v.U8(20);
    r->focusable = v.U8(21);
    r->leftMargin = v.S8(22);
    r->topMargin = v.S8(23);
    r->backgroundType = v.U8(24);
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i)
        r->searchSpecKinds[i] = v.S8(25 + i);
    r->reserved609 = v.U16(30);
    r->reserved611 = v.U16(32);
    r->persistentChildCount = v.S16(34);
    r->searchSpecCount = v.S16(36);
    r->cellHeight = v.S16(38);
    r->cellWidth = v.S16(40);
    for (int i = 0; i < 6; ++i)
        r->reserved1368[i] = v.U16(42 + 2 * i);
    r->imageArea = v.Rect(54);
    v.Bytes(62, r->reserved62, 6);
    r->containerClassFlags = v.S16(68);
}

void QkEncodeVariableContainerRecord16(const VARIABLECONTAINERCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_VARIABLE_CONTAINER_RECORD16_SIZE);
    RecordBytes b(bytes);
    b.S8(0, r->version);
    b.U8(1, r->windowType);
    b.U8(2, r->mappedToDirectory);
    b.S8(3, r->resourceID);
    b.U8(4, r->viewType);
    b.U8(5, r->showIcons);
    b.U8(6, r->showText);
    b.U8(7, r->sortType);
    b.U8(8, r->borderStyle);
    b.U8(9, r->sortAscending);
    b.U8(10, r->reserved10);
    b.U8(11, r->replaceOnOpening);
    b.U8(12, r->reserved12);
    b.U8(13, r->reserved1363);
    b.S8(14, r->bottomMargin);
    b.S8(15, r->rightMargin);
    b.Bytes(16, r->reserved1382, 3);
    b.U8(19, r->backgroundColor);
    b.U8(20, r->font);
    b.U8(21, r->focusable);
    b.S8(22, r->leftMargin);
    b.S8(23, r->topMargin);
    b.U8(24, r->backgroundType);
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i)
        b.S8(25 + i, r->searchSpecKinds[i]);
    b.U16(30, r->reserved609);
    b.U16(32, r->reserved611);
    b.S16(34, r->persistentChildCount);
    b.S16(36, r->searchSpecCount);
    b.S16(38, r->cellHeight);
    b.S16(40, r->cellWidth);
    for (int i = 0; i < 6; ++i)
        b.U16(42 + 2 * i, r->reserved1368[i]);
    b.Rect(54, r->imageArea);
    b.Bytes(62, r->reserved62, 6);
    b.S16(68, r->containerClassFlags);
}

void QkDecodeVariableObjectRecord16(const BYTE* bytes, VARIABLEOBJECTCTR_fstrUCT16* r)
{
    const RecordView v(bytes);
    *r = {};
    r->classID = v.S16(0);
    r->reserved2 = v.U16(2);
    r->controlID = v.U16(4);
    r->groupID = v.S16(6);
    r->responderMessage = v.S16(8);
    r->state = v.S16(10);
    r->style = v.S16(12);
    r->responderControlID = v.U16(14);
    r->iconIndex = v.S16(16);
    r->groupOrder = v.S16(18);
    r->useDefaultPaths = v.S16(20);
    r->resourceID = v.U16(22);
    r->titleAlignment = v.U16(24);
    r->fieldSpecifier = v.U8(26);
    r->geometryHint = v.U8(27);
    r->responderParam1 = v.S32(28);
    r->responderParam2 = v.S32(32);
    r->desiredImageArea = v.Rect(36);
    r->desiredTitleArea = v.Rect(44);
    r->imageArea = v.Rect(52);
    r->titleArea = v.Rect(60);
    r->reservedRect = v.Rect(68);
    r->reserved284 = v.U8(76);
    r->reserved291 = v.U8(77);
    r->reserved1932 = v.U8(78);
    r->openMethod = v.S8(79);
    r->positionMethod = v.S8(80);
}

void QkEncodeVariableObjectRecord16(const VARIABLEOBJECTCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_VARIABLE_OBJECT_RECORD16_SIZE);
    RecordBytes b(bytes);
    b.S16(0, r->classID);
    b.U16(2, r->reserved2);
    b.U16(4, r->controlID);
    b.S16(6, r->groupID);
    b.S16(8, r->responderMessage);
    b.S16(10, r->state);
    b.S16(12, r->style);
    b.U16(14, r->responderControlID);
    b.S16(16, r->iconIndex);
    b.S16(18, r->groupOrder);
    b.S16(20, r->useDefaultPaths);
    b.U16(22, r->resourceID);
    b.U16(24, r->titleAlignment);
    b.U8(26, r->fieldSpecifier);
    b.U8(27, r->geometryHint);
    b.S32(28, r->responderParam1);
    b.S32(32, r->responderParam2);
    b.Rect(36, r->desiredImageArea);
    b.Rect(44, r->desiredTitleArea);
    b.Rect(52, r->imageArea);
    b.Rect(60, r->titleArea);
    b.Rect(68, r->reservedRect);
    b.U8(76, r->reserved284);
    b.U8(77, r->reserved291);
    b.U8(78, r->reserved1932);
    b.S8(79, r->openMethod);
    b.S8(80, r->positionMethod);
}

void QkConvertContainerRecord16To32(const CONTAINERCTR_fstrUCT16* f, CONTAINERCTR_fstrUCT* t)
{
    // The reserved byte at 606 and the six at 1355 are not taken.
    *t = {};
    t->version = f->version;
    CopyField(t->title, f->title);
    CopyField(t->secondString, f->secondString);
    CopyField(t->thirdString, f->thirdString);
    CopyField(t->filter, f->filter);
    CopyField(t->imageFile, f->imageFile);
    t->windowType = f->windowType;
    t->mappedToDirectory = f->mappedToDirectory;
    t->resourceID = f->resourceID;
    t->viewType = f->viewType;
    t->showIcons = f->showIcons;
    t->showText = f->showText;
    t->sortType = f->sortType;
    t->borderStyle = f->borderStyle;
    t->sortAscending = f->sortAscending;
    t->replaceOnOpening = f->replaceOnOpening;
    t->reserved608 = f->reserved608;
    t->reserved609 = f->reserved609;
    t->reserved611 = f->reserved611;
    t->persistentChildCount = f->persistentChildCount;
    t->searchSpecCount = f->searchSpecCount;
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        CopyField(t->searchSpecs[i], f->searchSpecs[i]);
        t->searchSpecKinds[i] = f->searchSpecKinds[i];
    }
    t->imageArea = Widen(f->imageArea);
    t->containerClassFlags = f->containerClassFlags;
    t->reserved1363 = f->reserved1363;
    t->cellHeight = f->cellHeight;
    t->cellWidth = f->cellWidth;
    std::memcpy(t->reserved1368, f->reserved1368, sizeof t->reserved1368);
    t->bottomMargin = f->bottomMargin;
    t->rightMargin = f->rightMargin;
    std::memcpy(t->reserved1382, f->reserved1382, sizeof t->reserved1382);
    t->backgroundColor = f->backgroundColor;
    t->font = f->font;
    t->focusable = f->focusable;
    t->leftMargin = f->leftMargin;
    t->topMargin = f->topMargin;
    t->backgroundType = f->backgroundType;
}

void QkNarrowContainerRecord(const CONTAINERCTR_fstrUCT* f, CONTAINERCTR_fstrUCT16* t)
{
    *t = {};
    t->version = f->version;
    CopyField(t->title, f->title);
    CopyField(t->secondString, f->secondString);
    CopyField(t->thirdString, f->thirdString);
    CopyField(t->filter, f->filter);
    CopyField(t->imageFile, f->imageFile);
    t->windowType = f->windowType;
    t->mappedToDirectory = f->mappedToDirectory;
    t->resourceID = f->resourceID;
    t->viewType = f->viewType;
    t->showIcons = f->showIcons;
    t->showText = f->showText;
    t->sortType = f->sortType;
    t->borderStyle = f->borderStyle;
    t->sortAscending = f->sortAscending;
    t->replaceOnOpening = f->replaceOnOpening;
    t->reserved608 = f->reserved608;
    t->reserved609 = f->reserved609;
    t->reserved611 = f->reserved611;
    t->persistentChildCount = f->persistentChildCount;
    t->searchSpecCount = f->searchSpecCount;
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        CopyField(t->searchSpecs[i], f->searchSpecs[i]);
        t->searchSpecKinds[i] = f->searchSpecKinds[i];
    }
    t->imageArea = Narrow(f->imageArea);
    t->containerClassFlags = f->containerClassFlags;
    t->reserved1363 = f->reserved1363;
    t->cellHeight = f->cellHeight;
    t->cellWidth = f->cellWidth;
    std::memcpy(t->reserved1368, f->reserved1368, sizeof t->reserved1368);
    t->bottomMargin = f->bottomMargin;
    t->rightMargin = f->rightMargin;
    std::memcpy(t->reserved1382, f->reserved1382, sizeof t->reserved1382);
    t->backgroundColor = f->backgroundColor;
    t->font = f->font;
    t->focusable = f->focusable;
    t->leftMargin = f->leftMargin;
    t->topMargin = f->topMargin;
    t->backgroundType = f->backgroundType;
}

void QkConvertObjectRecord16To32(const OBJECTCTR_fstrUCT16* f, OBJECTCTR_fstrUCT* t)
{
    // The reserved word at offset 0 is not taken.
    *t = {};
    t->classID = f->classID;
    t->controlID = f->controlID;
    t->groupID = f->groupID;
    t->responderMessage = f->responderMessage;
    t->responderParam1 = f->responderParam1;
    t->responderParam2 = f->responderParam2;
    t->desiredImageArea = Widen(f->desiredImageArea);
    CopyField(t->objectLink, f->objectLink);
    CopyField(t->soundFile, f->soundFile);
    t->desiredTitleArea = Widen(f->desiredTitleArea);
    t->reserved284 = f->reserved284;
    t->state = f->state;
    t->style = f->style;
    t->responderControlID = f->responderControlID;
    t->reserved291 = f->reserved291;
    CopyField(t->title, f->title);
    CopyField(t->file, f->file);
    CopyField(t->params, f->params);
    CopyField(t->workingDirectory, f->workingDirectory);
    CopyField(t->imageFile, f->imageFile);
    t->iconIndex = f->iconIndex;
    t->imageArea = Widen(f->imageArea);
    t->titleArea = Widen(f->titleArea);
    t->reservedRect = Widen(f->reservedRect);
    t->groupOrder = f->groupOrder;
    t->useDefaultPaths = f->useDefaultPaths;
    t->resourceID = f->resourceID;
    t->titleAlignment = f->titleAlignment;
    t->fieldSpecifier = f->fieldSpecifier;
    t->geometryHint = f->geometryHint;
    t->reserved1932 = f->reserved1932;
    t->openMethod = f->openMethod;
    t->positionMethod = f->positionMethod;
}

void QkNarrowObjectRecord(const OBJECTCTR_fstrUCT* f, OBJECTCTR_fstrUCT16* t)
{
    *t = {};
    t->classID = f->classID;
    t->controlID = f->controlID;
    t->groupID = f->groupID;
    t->responderMessage = f->responderMessage;
    t->responderParam1 = f->responderParam1;
    t->responderParam2 = f->responderParam2;
    t->desiredImageArea = Narrow(f->desiredImageArea);
    CopyField(t->objectLink, f->objectLink);
    CopyField(t->soundFile, f->soundFile);
    t->desiredTitleArea = Narrow(f->desiredTitleArea);
    t->reserved284 = f->reserved284;
    t->state = f->state;
    t->style = f->style;
    t->responderControlID = f->responderControlID;
    t->reserved291 = f->reserved291;
    CopyField(t->title, f->title);
    CopyField(t->file, f->file);
    CopyField(t->params, f->params);
    CopyField(t->workingDirectory, f->workingDirectory);
    CopyField(t->imageFile, f->imageFile);
    t->iconIndex = f->iconIndex;
    t->imageArea = Narrow(f->imageArea);
    t->titleArea = Narrow(f->titleArea);
    t->reservedRect = Narrow(f->reservedRect);
    t->groupOrder = f->groupOrder;
    t->useDefaultPaths = f->useDefaultPaths;
    t->resourceID = f->resourceID;
    t->titleAlignment = f->titleAlignment;
    t->fieldSpecifier = f->fieldSpecifier;
    t->geometryHint = f->geometryHint;
    t->reserved1932 = f->reserved1932;
    t->openMethod = f->openMethod;
    t->positionMethod = f->positionMethod;
}

void QkConvertVariableContainerRecord(const VARIABLECONTAINERCTR_fstrUCT16* f,
                                      const VARIABLESTRINGSCONTAINERCTR_fstrUCT* s, CONTAINERCTR_fstrUCT* t)
{
    *t = {};
    t->version = f->version;
    CopyField(t->title, s->title);
    CopyField(t->secondString, s->secondString);
    CopyField(t->thirdString, s->thirdString);
    CopyField(t->filter, s->filter);
    CopyField(t->imageFile, s->imageFile);
    t->windowType = f->windowType;
    t->mappedToDirectory = f->mappedToDirectory;
    t->resourceID = f->resourceID;
    t->viewType = f->viewType;
    t->showIcons = f->showIcons;
    t->showText = f->showText;
    t->sortType = f->sortType;
    t->borderStyle = f->borderStyle;
    t->sortAscending = f->sortAscending;
    t->replaceOnOpening = f->replaceOnOpening;
    t->reserved608 = 0;  // the byte after replace-on-opening is not taken
    t->reserved609 = f->reserved609;
    t->reserved611 = f->reserved611;
    t->persistentChildCount = f->persistentChildCount;
    t->searchSpecCount = f->searchSpecCount;
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        CopyField(t->searchSpecs[i], s->searchSpecs[i]);
        t->searchSpecKinds[i] = f->searchSpecKinds[i];
    }
    t->imageArea = Widen(f->imageArea);
    t->containerClassFlags = f->containerClassFlags;
    t->reserved1363 = f->reserved1363;
    t->cellHeight = f->cellHeight;
    t->cellWidth = f->cellWidth;
    std::memcpy(t->reserved1368, f->reserved1368, sizeof t->reserved1368);
    t->bottomMargin = f->bottomMargin;
    t->rightMargin = f->rightMargin;
    std::memcpy(t->reserved1382, f->reserved1382, sizeof t->reserved1382);
    t->backgroundColor = f->backgroundColor;
    t->font = f->font;
    t->focusable = f->focusable;
    t->leftMargin = f->leftMargin;
    t->topMargin = f->topMargin;
    t->backgroundType = f->backgroundType;
}

void QkSplitContainerRecord(const CONTAINERCTR_fstrUCT* f, VARIABLECONTAINERCTR_fstrUCT16* t,
                            VARIABLESTRINGSCONTAINERCTR_fstrUCT* s)
{
    *t = {};
    *s = {};
    t->version = f->version;
    CopyField(s->title, f->title);
    CopyField(s->secondString, f->secondString);
    CopyField(s->thirdString, f->thirdString);
    CopyField(s->filter, f->filter);
    CopyField(s->imageFile, f->imageFile);
    t->windowType = f->windowType;
    t->mappedToDirectory = f->mappedToDirectory;
    t->resourceID = f->resourceID;
    t->viewType = f->viewType;
    t->showIcons = f->showIcons;
    t->showText = f->showText;
    t->sortType = f->sortType;
    t->borderStyle = f->borderStyle;
    t->sortAscending = f->sortAscending;
    t->replaceOnOpening = f->replaceOnOpening;
    t->reserved1363 = f->reserved1363;
    t->reserved609 = f->reserved609;
    t->reserved611 = f->reserved611;
    t->persistentChildCount = f->persistentChildCount;
    t->searchSpecCount = f->searchSpecCount;
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        CopyField(s->searchSpecs[i], f->searchSpecs[i]);
        t->searchSpecKinds[i] = f->searchSpecKinds[i];
    }
    t->imageArea = Narrow(f->imageArea);
    t->containerClassFlags = f->containerClassFlags;
    t->cellHeight = f->cellHeight;
    t->cellWidth = f->cellWidth;
    std::memcpy(t->reserved1368, f->reserved1368, sizeof t->reserved1368);
    t->bottomMargin = f->bottomMargin;
    t->rightMargin = f->rightMargin;
    std::memcpy(t->reserved1382, f->reserved1382, sizeof t->reserved1382);
    t->backgroundColor = f->backgroundColor;
    t->font = f->font;
    t->focusable = f->focusable;
    t->leftMargin = f->leftMargin;
    t->topMargin = f->topMargin;
    t->backgroundType = f->backgroundType;
}

void QkConvertVariableObjectRecord(const VARIABLEOBJECTCTR_fstrUCT16* f, const VARIABLESTRINGSOBJECTCTR_fstrUCT* s,
                                   OBJECTCTR_fstrUCT* t)
{
    *t = {};
    t->classID = f->classID;
    t->controlID = f->controlID;
    t->groupID = f->groupID;
    t->responderMessage = f->responderMessage;
    t->responderParam1 = f->responderParam1;
    t->responderParam2 = f->responderParam2;
    t->desiredImageArea = Widen(f->desiredImageArea);
    CopyField(t->objectLink, s->objectLink);
    CopyField(t->soundFile, s->soundFile);
    t->desiredTitleArea = Widen(f->desiredTitleArea);
    t->reserved284 = f->reserved284;
    t->state = f->state;
    t->style = f->style;
    t->responderControlID = f->responderControlID;
    t->reserved291 = f->reserved291;
    CopyField(t->title, s->title);
    CopyField(t->file, s->file);
    CopyField(t->params, s->params);
    CopyField(t->workingDirectory, s->workingDirectory);
    CopyField(t->imageFile, s->imageFile);
    t->iconIndex = f->iconIndex;
    t->imageArea = Widen(f->imageArea);
    t->titleArea = Widen(f->titleArea);
    t->reservedRect = Widen(f->reservedRect);
    t->groupOrder = f->groupOrder;
    t->useDefaultPaths = f->useDefaultPaths;
    t->resourceID = f->resourceID;
    t->titleAlignment = f->titleAlignment;
    t->fieldSpecifier = f->fieldSpecifier;
    t->geometryHint = f->geometryHint;
    t->reserved1932 = f->reserved1932;
    t->openMethod = f->openMethod;
    t->positionMethod = f->positionMethod;
}

void QkSplitObjectRecord(const OBJECTCTR_fstrUCT* f, VARIABLEOBJECTCTR_fstrUCT16* t,
                         VARIABLESTRINGSOBJECTCTR_fstrUCT* s)
{
    *t = {};
    *s = {};
    t->classID = f->classID;
    t->controlID = f->controlID;
    t->groupID = f->groupID;
    t->responderMessage = f->responderMessage;
    t->state = f->state;
    t->style = f->style;
    t->responderControlID = f->responderControlID;
    t->iconIndex = f->iconIndex;
    t->groupOrder = f->groupOrder;
    t->useDefaultPaths = f->useDefaultPaths;
    t->resourceID = f->resourceID;
    t->titleAlignment = f->titleAlignment;
    t->fieldSpecifier = f->fieldSpecifier;
    t->geometryHint = f->geometryHint;
    t->responderParam1 = f->responderParam1;
    t->responderParam2 = f->responderParam2;
    t->desiredImageArea = Narrow(f->desiredImageArea);
    t->desiredTitleArea = Narrow(f->desiredTitleArea);
    t->imageArea = Narrow(f->imageArea);
    t->titleArea = Narrow(f->titleArea);
    t->reservedRect = Narrow(f->reservedRect);
    t->reserved284 = f->reserved284;
    t->reserved291 = f->reserved291;
    t->reserved1932 = f->reserved1932;
    t->openMethod = f->openMethod;
    t->positionMethod = f->positionMethod;
    CopyField(s->title, f->title);
    CopyField(s->file, f->file);
    CopyField(s->params, f->params);
    CopyField(s->workingDirectory, f->workingDirectory);
    CopyField(s->imageFile, f->imageFile);
    CopyField(s->objectLink, f->objectLink);
    CopyField(s->soundFile, f->soundFile);
}

int QkReadObjectStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* s)
{
    // Every string is read, so a short one leaves the rest empty and terminated.
    int result = 0;
    for (auto [field, size] : {std::pair<char*, int>{s->title, sizeof s->title},
                               {s->file, sizeof s->file},
                               {s->params, sizeof s->params},
                               {s->workingDirectory, sizeof s->workingDirectory},
                               {s->imageFile, sizeof s->imageFile},
                               {s->objectLink, sizeof s->objectLink},
                               {s->soundFile, sizeof s->soundFile}}) {
        if (result == 0)
            result = ReadObjectString(stream, field, size);
        else
            std::memset(field, 0, size);
    }
    return result;
}

int QkWriteObjectStrings(QuelmStream* stream, const VARIABLESTRINGSOBJECTCTR_fstrUCT* s)
{
    for (auto [field, size] : {std::pair<const char*, int>{s->title, sizeof s->title},
                               {s->file, sizeof s->file},
                               {s->params, sizeof s->params},
                               {s->workingDirectory, sizeof s->workingDirectory},
                               {s->imageFile, sizeof s->imageFile},
                               {s->objectLink, sizeof s->objectLink},
                               {s->soundFile, sizeof s->soundFile}}) {
        if (WriteObjectString(stream, field, size) != 0)
            return -1;
    }
    return 0;
}

int QkReadHeaderStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* s)
{
    std::pair<char*, int> fields[] = {{s->title, sizeof s->title},         {s->secondString, sizeof s->secondString},
                                      {s->thirdString, sizeof s->thirdString}, {s->filter, sizeof s->filter},
                                      {s->imageFile, sizeof s->imageFile},  {s->searchSpecs[0], QK_HEADER_STRING_SIZE},
                                      {s->searchSpecs[1], QK_HEADER_STRING_SIZE}, {s->searchSpecs[2], QK_HEADER_STRING_SIZE},
                                      {s->searchSpecs[3], QK_HEADER_STRING_SIZE}, {s->searchSpecs[4], QK_HEADER_STRING_SIZE}};
    int result = 0;
    for (auto [field, size] : fields) {
        if (result == 0)
            result = ReadHeaderString(stream, field, size);
        else
            std::memset(field, 0, size);
    }
    return result;
}

int QkWriteHeaderStrings(QuelmStream* stream, const VARIABLESTRINGSCONTAINERCTR_fstrUCT* s)
{
    std::pair<const char*, int> fields[] = {
        {s->title, sizeof s->title},         {s->secondString, sizeof s->secondString},
        {s->thirdString, sizeof s->thirdString}, {s->filter, sizeof s->filter},
        {s->imageFile, sizeof s->imageFile},  {s->searchSpecs[0], QK_HEADER_STRING_SIZE},
        {s->searchSpecs[1], QK_HEADER_STRING_SIZE}, {s->searchSpecs[2], QK_HEADER_STRING_SIZE},
        {s->searchSpecs[3], QK_HEADER_STRING_SIZE}, {s->searchSpecs[4], QK_HEADER_STRING_SIZE}};
    for (auto [field, size] : fields) {
        if (WriteHeaderString(stream, field, size) != 0)
            return -1;
    }
    return 0;
}

int QkReadContainerRecord16(QuelmStream* stream, CONTAINERCTR_fstrUCT* record)
{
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
    const LONG start = stream->Tell();
    int8_t version = 0;
    if (!QkReadExactly(stream, &version, 1) || stream->Seek(start, QUELM_SEEK_SET) != 0)
        return -1;
    if (version <= 2)
        return QkReadContainerRecord16(stream, &header->record) == QK_CONTAINER_RECORD16_SIZE ? 0 : -1;

    BYTE bytes[QK_VARIABLE_CONTAINER_RECORD16_SIZE];
    if (!QkReadExactly(stream, bytes, sizeof bytes))
        return -1;
    VARIABLECONTAINERCTR_fstrUCT16 fixed;
    QkDecodeVariableContainerRecord16(bytes, &fixed);
    if (version >= 5) {
        int16_t controlID = 0;
        if (ReadInt16(stream, &controlID) != 0)
            return -1;
        header->controlID = static_cast<uint16_t>(controlID);
    }
    VARIABLESTRINGSCONTAINERCTR_fstrUCT strings;
    const int read = QkReadHeaderStrings(stream, &strings);
    QkConvertVariableContainerRecord(&fixed, &strings, &header->record);
    return read;
}

int QkWriteHeaderRecord(QuelmStream* stream, const QkHeaderRecord* header)
{
    const CONTAINERCTR_fstrUCT& record = header->record;
    if (record.version <= 2) {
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
    if (record.version >= 5 && WriteInt16(stream, static_cast<int16_t>(header->controlID)) != 0)
        return -1;
    return QkWriteHeaderStrings(stream, &strings);
}

int QkReadChildRecord(QuelmStream* stream, int version, QkChildRecord* child)
{
    *child = {};
    if (!stream)
        return -1;
    if (version <= 2)
        return QkReadObjectRecord16(stream, &child->record) == QK_OBJECT_RECORD16_SIZE ? 0 : -1;

    BYTE bytes[QK_VARIABLE_OBJECT_RECORD16_SIZE];
    if (!QkReadExactly(stream, bytes, sizeof bytes))
        return -1;
    VARIABLEOBJECTCTR_fstrUCT16 fixed;
    QkDecodeVariableObjectRecord16(bytes, &fixed);
    if (version >= 4 && ReadInt16(stream, &child->restrictedOp) != 0)
        return -1;
    VARIABLESTRINGSOBJECTCTR_fstrUCT strings;
    const int read = QkReadObjectStrings(stream, &strings);
    QkConvertVariableObjectRecord(&fixed, &strings, &child->record);
    if (read != 0)
        return -1;
    if (version == 6) {
        if (ReadInt16(stream, &child->extensionCount) != 0)
            return -1;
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
    if (version <= 2) {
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
    if (version >= 4 && WriteInt16(stream, child->restrictedOp) != 0)
        return -1;
    if (QkWriteObjectStrings(stream, &strings) != 0)
        return -1;
    if (version == 6) {
        if (WriteInt16(stream, child->extensionCount) != 0)
            return -1;
        if (child->extensionCount > 0) {
            const BYTE block[QK_EXTENSION_BLOCK_SIZE] = {};
            if (!QkWriteExactly(stream, block, sizeof block))
                return -1;
        }
    }
    return 0;
}

bool QkChildHasInlineHeader(const OBJECTCTR_fstrUCT* record)
{
    return (record->classID & QK_CLASS_CONTAINER_BIT) != 0 && record->file[0] == '\0';
}

namespace {

int ReadLayoutAt(QuelmStream* stream, int classID, QkLayout* layout, int depth, bool withChildren)
{
    if (depth > QK_LAYOUT_MAX_DEPTH)
        return -1;
    if (QkReadHeaderRecord(stream, &layout->header) != 0)
        return -1;
    layout->childrenInline = withChildren;
    layout->children.clear();
    if (!withChildren)
        return 0;
    const int version = layout->header.record.version;
    for (int i = 0; i < layout->header.record.persistentChildCount; ++i) {
        QkLayoutChild entry;
        if (QkReadChildRecord(stream, version, &entry.child) != 0)
            return -1;
        if (QkChildHasInlineHeader(&entry.child.record)) {
            entry.inlineContainer = std::make_unique<QkLayout>();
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
    const int count = std::max<int>(layout->header.record.persistentChildCount, 0);
    if (static_cast<size_t>(count) != layout->children.size())
        return -1;
    const int version = layout->header.record.version;
    for (const QkLayoutChild& entry : layout->children) {
        if (QkWriteChildRecord(stream, version, &entry.child) != 0)
            return -1;
        const bool hasHeader = QkChildHasInlineHeader(&entry.child.record);
        if (hasHeader != (entry.inlineContainer != nullptr))
            return -1;
        if (!hasHeader)
            continue;
        const bool nested = entry.child.record.classID == classID;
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

int QkWriteLayout(QuelmStream* stream, int classID, const QkLayout* layout)
{
    if (!stream || !layout)
        return -1;
    return WriteLayoutAt(stream, classID, layout, 0);
}
