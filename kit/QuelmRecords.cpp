// Layout file records: byte forms, conversions, counted strings and whole records.
#include "kit/QuelmRecords.h"

#include <cstring>
#include <string>

#include "kit/QuelmStream.h"

namespace {

// Little-endian fields at fixed offsets of a record. Each record's fields are listed
// once, as calls io(offset, field), and read or written by one of these two.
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
        uint16_t bits = 0;
        (*this)(offset, bits);
        value = static_cast<int16_t>(bits);
    }
    void operator()(int offset, int32_t& value) const
    {
        uint32_t bits = 0;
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
        const size_t length = strnlen(reinterpret_cast<const char*>(m_bytes + offset), N - 1);
        std::memcpy(field, m_bytes + offset, length);
        std::memset(field + length, 0, N - length);
    }
    template <size_t N>
    void operator()(int offset, uint8_t (&data)[N]) const { std::memcpy(data, m_bytes + offset, N); }

private:
    const BYTE* m_bytes;
};

class FieldWriter {
public:
    explicit FieldWriter(BYTE* bytes) : m_bytes(bytes) {}

    void operator()(int offset, const uint8_t& value) const { m_bytes[offset] = value; }
    void operator()(int offset, const int8_t& value) const { m_bytes[offset] = static_cast<uint8_t>(value); }
    void operator()(int offset, const uint16_t& value) const
    {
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
        std::memset(m_bytes + offset, 0, N);
        std::memcpy(m_bytes + offset, text, strnlen(text, N - 1));
    }
    template <size_t N>
    void operator()(int offset, const uint8_t (&data)[N]) const { std::memcpy(m_bytes + offset, data, N); }

private:
    BYTE* m_bytes;
};

// Areas between the file's 16-bit form and the in-memory one, in either direction.
RECT ConvertArea(const RECT16& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT16 ConvertArea(const RECT& r)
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

namespace {

template <typename Io, typename Record>
void ContainerRecord16Fields(const Io& io, Record& r)
{
    io(0, r.version);
    io(1, r.title);
    io(147, r.secondString);
    io(292, r.thirdString);
    io(437, r.filter);
    io(452, r.imageFile);
    io(597, r.windowType);
    io(598, r.mappedToDirectory);
    io(599, r.resourceID);
    io(600, r.viewType);
    io(601, r.showIcons);
    io(602, r.showText);
    io(603, r.sortType);
    io(604, r.borderStyle);
    io(605, r.sortAscending);
    io(606, r.reserved606);
    io(607, r.replaceOnOpening);
    io(608, r.reserved608);
    io(609, r.reserved609);
    io(611, r.reserved611);
    io(613, r.persistentChildCount);
    io(615, r.searchSpecCount);
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        io(617 + i * QK_HEADER_STRING_SIZE, r.searchSpecs[i]);
        io(1342 + i, r.searchSpecKinds[i]);
    }
    io(1347, r.imageArea);
    io(1355, r.reserved1355);
    io(1361, r.containerClassFlags);
    io(1363, r.reserved1363);
    io(1364, r.cellHeight);
    io(1366, r.cellWidth);
    for (int i = 0; i < 6; ++i)
        io(1368 + 2 * i, r.reserved1368[i]);
    io(1380, r.bottomMargin);
    io(1381, r.rightMargin);
    io(1382, r.reserved1382);
    io(1385, r.backgroundColor);
    io(1386, r.font);
    io(1387, r.focusable);
    io(1388, r.leftMargin);
    io(1389, r.topMargin);
    io(1390, r.backgroundType);
}

template <typename Io, typename Record>
void ObjectRecord16Fields(const Io& io, Record& r)
{
    io(0, r.reserved0);
    io(2, r.classID);
    io(4, r.controlID);
    io(6, r.groupID);
    io(8, r.responderMessage);
    io(10, r.responderParam1);
    io(14, r.responderParam2);
    io(18, r.desiredImageArea);
    io(26, r.objectLink);
    io(155, r.soundFile);
    io(276, r.desiredTitleArea);
    io(284, r.reserved284);
    io(285, r.state);
    io(287, r.style);
    io(289, r.responderControlID);
    io(291, r.reserved291);
    io(292, r.title);
    io(437, r.file);
    io(582, r.params);
    io(1606, r.workingDirectory);
    io(1751, r.imageFile);
    io(1896, r.iconIndex);
    io(1898, r.imageArea);
    io(1906, r.titleArea);
    io(1914, r.reservedRect);
    io(1922, r.groupOrder);
    io(1924, r.useDefaultPaths);
    io(1926, r.resourceID);
    io(1928, r.titleAlignment);
    io(1930, r.fieldSpecifier);
    io(1931, r.geometryHint);
    io(1932, r.reserved1932);
    io(1933, r.openMethod);
    io(1934, r.positionMethod);
}

template <typename Io, typename Record>
void VariableContainerRecord16Fields(const Io& io, Record& r)
{
    io(0, r.version);
    io(1, r.windowType);
    io(2, r.mappedToDirectory);
    io(3, r.resourceID);
    io(4, r.viewType);
    io(5, r.showIcons);
    io(6, r.showText);
    io(7, r.sortType);
    io(8, r.borderStyle);
    io(9, r.sortAscending);
    io(10, r.reserved10);
    io(11, r.replaceOnOpening);
    io(12, r.reserved12);
    io(13, r.reserved1363);
    io(14, r.bottomMargin);
    io(15, r.rightMargin);
    io(16, r.reserved1382);
    io(19, r.backgroundColor);
    io(20, r.font);
    io(21, r.focusable);
    io(22, r.leftMargin);
    io(23, r.topMargin);
    io(24, r.backgroundType);
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i)
        io(25 + i, r.searchSpecKinds[i]);
    io(30, r.reserved609);
    io(32, r.reserved611);
    io(34, r.persistentChildCount);
    io(36, r.searchSpecCount);
    io(38, r.cellHeight);
    io(40, r.cellWidth);
    for (int i = 0; i < 6; ++i)
        io(42 + 2 * i, r.reserved1368[i]);
    io(54, r.imageArea);
    io(62, r.reserved62);
    io(68, r.containerClassFlags);
}

template <typename Io, typename Record>
void VariableObjectRecord16Fields(const Io& io, Record& r)
{
    io(0, r.classID);
    io(2, r.reserved2);
    io(4, r.controlID);
    io(6, r.groupID);
    io(8, r.responderMessage);
    io(10, r.state);
    io(12, r.style);
    io(14, r.responderControlID);
    io(16, r.iconIndex);
    io(18, r.groupOrder);
    io(20, r.useDefaultPaths);
    io(22, r.resourceID);
    io(24, r.titleAlignment);
    io(26, r.fieldSpecifier);
    io(27, r.geometryHint);
    io(28, r.responderParam1);
    io(32, r.responderParam2);
    io(36, r.desiredImageArea);
    io(44, r.desiredTitleArea);
    io(52, r.imageArea);
    io(60, r.titleArea);
    io(68, r.reservedRect);
    io(76, r.reserved284);
    io(77, r.reserved291);
    io(78, r.reserved1932);
    io(79, r.openMethod);
    io(80, r.positionMethod);
}

}  // namespace

void QkDecodeContainerRecord16(const BYTE* bytes, CONTAINERCTR_fstrUCT16* r)
{
    *r = {};
    ContainerRecord16Fields(FieldReader(bytes), *r);
}

void QkEncodeContainerRecord16(const CONTAINERCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_CONTAINER_RECORD16_SIZE);
    ContainerRecord16Fields(FieldWriter(bytes), *r);
}

void QkDecodeObjectRecord16(const BYTE* bytes, OBJECTCTR_fstrUCT16* r)
{
    *r = {};
    ObjectRecord16Fields(FieldReader(bytes), *r);
}

void QkEncodeObjectRecord16(const OBJECTCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_OBJECT_RECORD16_SIZE);
    ObjectRecord16Fields(FieldWriter(bytes), *r);
}

void QkDecodeVariableContainerRecord16(const BYTE* bytes, VARIABLECONTAINERCTR_fstrUCT16* r)
{
    *r = {};
    VariableContainerRecord16Fields(FieldReader(bytes), *r);
}

void QkEncodeVariableContainerRecord16(const VARIABLECONTAINERCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_VARIABLE_CONTAINER_RECORD16_SIZE);
    VariableContainerRecord16Fields(FieldWriter(bytes), *r);
}

void QkDecodeVariableObjectRecord16(const BYTE* bytes, VARIABLEOBJECTCTR_fstrUCT16* r)
{
    *r = {};
    VariableObjectRecord16Fields(FieldReader(bytes), *r);
}

void QkEncodeVariableObjectRecord16(const VARIABLEOBJECTCTR_fstrUCT16* r, BYTE* bytes)
{
    std::memset(bytes, 0, QK_VARIABLE_OBJECT_RECORD16_SIZE);
    VariableObjectRecord16Fields(FieldWriter(bytes), *r);
}

namespace {

// The fields container records of both forms share, copied in either direction.
template <typename From, typename To>
void CopyContainerRecord(const From& f, To& t)
{
    t = {};
    t.version = f.version;
    CopyField(t.title, f.title);
    CopyField(t.secondString, f.secondString);
    CopyField(t.thirdString, f.thirdString);
    CopyField(t.filter, f.filter);
    CopyField(t.imageFile, f.imageFile);
    t.windowType = f.windowType;
    t.mappedToDirectory = f.mappedToDirectory;
    t.resourceID = f.resourceID;
    t.viewType = f.viewType;
    t.showIcons = f.showIcons;
    t.showText = f.showText;
    t.sortType = f.sortType;
    t.borderStyle = f.borderStyle;
    t.sortAscending = f.sortAscending;
    t.replaceOnOpening = f.replaceOnOpening;
    t.reserved608 = f.reserved608;
    t.reserved609 = f.reserved609;
    t.reserved611 = f.reserved611;
    t.persistentChildCount = f.persistentChildCount;
    t.searchSpecCount = f.searchSpecCount;
    for (int i = 0; i < QK_HEADER_SEARCH_SPECS; ++i) {
        CopyField(t.searchSpecs[i], f.searchSpecs[i]);
        t.searchSpecKinds[i] = f.searchSpecKinds[i];
    }
    t.imageArea = ConvertArea(f.imageArea);
    t.containerClassFlags = f.containerClassFlags;
    t.reserved1363 = f.reserved1363;
    t.cellHeight = f.cellHeight;
    t.cellWidth = f.cellWidth;
    std::memcpy(t.reserved1368, f.reserved1368, sizeof t.reserved1368);
    t.bottomMargin = f.bottomMargin;
    t.rightMargin = f.rightMargin;
    std::memcpy(t.reserved1382, f.reserved1382, sizeof t.reserved1382);
    t.backgroundColor = f.backgroundColor;
    t.font = f.font;
    t.focusable = f.focusable;
    t.leftMargin = f.leftMargin;
    t.topMargin = f.topMargin;
    t.backgroundType = f.backgroundType;
}

// The fields object records of both forms share, copied in either direction.
template <typename From, typename To>
void CopyObjectRecord(const From& f, To& t)
{
    t = {};
    t.classID = f.classID;
    t.controlID = f.controlID;
    t.groupID = f.groupID;
    t.responderMessage = f.responderMessage;
    t.responderParam1 = f.responderParam1;
    t.responderParam2 = f.responderParam2;
    t.desiredImageArea = ConvertArea(f.desiredImageArea);
    CopyField(t.objectLink, f.objectLink);
    CopyField(t.soundFile, f.soundFile);
    t.desiredTitleArea = ConvertArea(f.desiredTitleArea);
    t.reserved284 = f.reserved284;
    t.state = f.state;
    t.style = f.style;
    t.responderControlID = f.responderControlID;
    t.reserved291 = f.reserved291;
    CopyField(t.title, f.title);
    CopyField(t.file, f.file);
    CopyField(t.params, f.params);
    CopyField(t.workingDirectory, f.workingDirectory);
    CopyField(t.imageFile, f.imageFile);
    t.iconIndex = f.iconIndex;
    t.imageArea = ConvertArea(f.imageArea);
    t.titleArea = ConvertArea(f.titleArea);
    t.reservedRect = ConvertArea(f.reservedRect);
    t.groupOrder = f.groupOrder;
    t.useDefaultPaths = f.useDefaultPaths;
    t.resourceID = f.resourceID;
    t.titleAlignment = f.titleAlignment;
    t.fieldSpecifier = f.fieldSpecifier;
    t.geometryHint = f.geometryHint;
    t.reserved1932 = f.reserved1932;
    t.openMethod = f.openMethod;
    t.positionMethod = f.positionMethod;
}

}  // namespace

void QkConvertContainerRecord16To32(const CONTAINERCTR_fstrUCT16* f, CONTAINERCTR_fstrUCT* t)
{
    // The reserved byte at 606 and the six at 1355 are not taken.
    CopyContainerRecord(*f, *t);
}

void QkNarrowContainerRecord(const CONTAINERCTR_fstrUCT* f, CONTAINERCTR_fstrUCT16* t) { CopyContainerRecord(*f, *t); }

void QkConvertObjectRecord16To32(const OBJECTCTR_fstrUCT16* f, OBJECTCTR_fstrUCT* t)
{
    // The reserved word at offset 0 is not taken.
    CopyObjectRecord(*f, *t);
}

void QkNarrowObjectRecord(const OBJECTCTR_fstrUCT* f, OBJECTCTR_fstrUCT16* t) { CopyObjectRecord(*f, *t); }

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
    t->imageArea = ConvertArea(f->imageArea);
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
    t->imageArea = ConvertArea(f->imageArea);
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
    t->desiredImageArea = ConvertArea(f->desiredImageArea);
    CopyField(t->objectLink, s->objectLink);
    CopyField(t->soundFile, s->soundFile);
    t->desiredTitleArea = ConvertArea(f->desiredTitleArea);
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
    t->imageArea = ConvertArea(f->imageArea);
    t->titleArea = ConvertArea(f->titleArea);
    t->reservedRect = ConvertArea(f->reservedRect);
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
    t->desiredImageArea = ConvertArea(f->desiredImageArea);
    t->desiredTitleArea = ConvertArea(f->desiredTitleArea);
    t->imageArea = ConvertArea(f->imageArea);
    t->titleArea = ConvertArea(f->titleArea);
    t->reservedRect = ConvertArea(f->reservedRect);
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
