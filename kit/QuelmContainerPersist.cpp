// A container's layout records: reading its header in every version, the ten header
// strings, and the conversions of the file forms into the in-memory records.
#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmHeaderFields.h"
#include "kit/QuelmRecordFields.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmTextUtil.h"

namespace {

// Loads a container's header from a stream and applies it to the container. StreamIn uses the
// stream it is given or the container's own, or else opens the container's file, and StreamInFile
// then picks the record layout from the version byte. Both layouts are decoded from raw byte
// buffers and converted to the same in-memory record, so the step that applies the fields is
// shared. StreamOut and StreamInline do nothing and return 0.
constexpr int kTextSize = 1024;
constexpr int kPathSize = 145;

// Only file streams can report a failed open here; a stream of another type counts as opened.
bool FileStreamFailedToOpen(QuelmStream* stream)
{
    if (stream->uGetStreamType() != QUELM_STREAM_FILE)
        return false;
    auto* file = dynamic_cast<QuelmStreamFile*>(stream);
    return file && !file->bIsOpen();
}

// The drive and directory of a Windows path, with its last backslash.
std::string DriveAndDirectory(const char* path)
{
    // "C:\DOCS\A.TXT" gives "C:\DOCS\", "C:A.TXT" gives "C:", and a bare name gives an empty
    // string.
    const std::string_view text = QuelmTextUtil::View(path);
    const size_t cut = text.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(text.substr(0, cut + 1));
}

}  // namespace

int QuelmContainer::StreamInline(QuelmStream*, char*, char*) { return 0; }

int QuelmContainer::StreamOut(QuelmStream*) { return 0; }

// Returns -1 when there is no file name, no resource manager or the file cannot be opened. A
// stream opened here is also closed here, while one from the caller or already held by the
// container stays open.
int QuelmContainer::StreamIn(QuelmStream* stream)
{
    if (!stream)
        stream = pGetStream();
    bool opened = false;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!stream) {
        char file[kTextSize] = {};
        GetFile(file);
        if (!file[0] || !resources)
            return -1;
        char name[kPathSize] = {};
        QuelmTextUtil::CopyBounded(name, QuelmTextUtil::Upper(file), sizeof name);
        stream = pSetStream(resources->OpenFolderFile(name, 0, 0));
        if (!stream)
            return -1;
        // Opening can yield a stream object whose file is not open, so a non-null pointer is not
        // enough. That object still has to be given back through CloseFolderFile.
        if (FileStreamFailedToOpen(stream)) {
            pSetStream(resources->CloseFolderFile(stream));
            return -1;
        }
        opened = true;
    }
    StreamInFile(stream->uGetFileType(), stream);
    if (opened)
        pSetStream(resources->CloseFolderFile(stream));
    return 0;
}

int QuelmContainer::StreamInFile(ULONG, QuelmStream* stream)
{
    if (!stream)
        return -1;
    // The version byte is also the first byte of the record, so it is read and the stream is wound
    // back to the same place. Using Tell lets the header start anywhere in the stream.
    const LONG start = stream->Tell();
    int8_t version = 0;
    if (!QkReadExactly(stream, &version, 1) || stream->Seek(start, QUELM_SEEK_SET) != 0)
        return -1;

    QkHeaderRecord header;
    // The order in the stream is fixed record, control number if this version carries one, then
    // the strings. A failed read returns before QkApplyHeaderFields, so the container's fields are
    // not half changed.
    if (version >= QK_FIRST_VARIABLE_VERSION) {
        BYTE bytes[QK_VARIABLE_CONTAINER_RECORD16_SIZE];
        if (!QkReadExactly(stream, bytes, sizeof bytes))
            return -1;
        VARIABLECONTAINERCTR_fstrUCT16 fixed;
        QkDecodeVariableContainerRecord16(bytes, &fixed);
        if (QkCarries(QK_HEADER_CONTROL_ID, version)) {
            BYTE word[2];
            if (!QkReadExactly(stream, word, 2))
                return -1;
            // The low byte comes first: 0x34 followed by 0x12 gives 0x1234.
            header.controlID = static_cast<uint16_t>(word[0] | (word[1] << 8));
        }
        VARIABLESTRINGSCONTAINERCTR_fstrUCT strings;
        if (StreamInVariableStrings(stream, &strings) != 0)
            return -1;
        ConvertContainerContro_fstruct(&header.record, &fixed, &strings);
    } else if (StreamInContainerCtrlStruct(stream, &header.record) != QK_CONTAINER_RECORD16_SIZE) {
        return -1;
    }

    QkApplyHeaderFields(this, header, version);

    SetFilter("*.*");
    // The file and image names are read after the header has been applied, so names set from the
    // header are the ones used. Moving these steps up would work from the earlier values.
    char file[kTextSize] = {};
    GetFile(file);
    std::string directory = DriveAndDirectory(file);
    SetWorkingDirectory(directory.data());
    AssignImage();
    return 0;
}

// A null stream falls back to the container's own. A return of 0 is what StreamInFile takes as
// success, and it passes two valid pointers.
int QuelmContainer::StreamInVariableStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings)
{
    if (!stream)
        stream = pGetStream();
    if (!stream || !strings)
        return 0;
    return QkReadHeaderStrings(stream, strings);
}

int QuelmContainer::StreamOutVariableStrings(QuelmStream* stream, VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings)
{
    if (!stream)
        stream = pGetStream();
    if (!stream || !strings)
        return 0;
    return QkWriteHeaderStrings(stream, strings);
}

int QuelmContainer::ConvertObjectContro_fstruct(OBJECTCTR_fstrUCT* record, VARIABLEOBJECTCTR_fstrUCT16* variable,
                                                VARIABLESTRINGSOBJECTCTR_fstrUCT* strings)
{
    if (record && variable && strings)
        QkConvertVariableObjectRecord(variable, strings, record);
    return 0;
}

// The record is left untouched if one of the pointers is null; the return value is 0 either way,
// so it does not tell the cases apart.
int QuelmContainer::ConvertContainerContro_fstruct(CONTAINERCTR_fstrUCT* record,
                                                   VARIABLECONTAINERCTR_fstrUCT16* variable,
                                                   VARIABLESTRINGSCONTAINERCTR_fstrUCT* strings)
{
    if (record && variable && strings)
        QkConvertVariableContainerRecord(variable, strings, record);
    return 0;
}

int QuelmContainer::StreamInContainerCtrlStruct(QuelmStream* stream, CONTAINERCTR_fstrUCT* record)
{
    // The buffer starts zeroed, so after a short read or with a null stream the remaining fields
    // are decoded from zeros. The record is filled even then, and the returned byte count is how
    // StreamInFile detects an incomplete one.
    BYTE bytes[QK_CONTAINER_RECORD16_SIZE] = {};
    const LONG got = stream ? stream->StreamIn(bytes, sizeof bytes) : 0;
    CONTAINERCTR_fstrUCT16 fixed;
    QkDecodeContainerRecord16(bytes, &fixed);
    ConvertContainerCtrlStruct16To32(&fixed, record);
    return got > 0 ? static_cast<int>(std::min<LONG>(got, sizeof bytes)) : 0;
}

void QuelmContainer::ConvertContainerCtrlStruct16To32(CONTAINERCTR_fstrUCT16* from, CONTAINERCTR_fstrUCT* to)
{
    if (from && to)
        QkConvertContainerRecord16To32(from, to);
}

int QuelmContainer::StreamInObjectCtrlStruct(QuelmStream* stream, OBJECTCTR_fstrUCT* record)
{
    BYTE bytes[QK_OBJECT_RECORD16_SIZE] = {};
    const LONG got = stream ? stream->StreamIn(bytes, sizeof bytes) : 0;
    OBJECTCTR_fstrUCT16 fixed;
    QkDecodeObjectRecord16(bytes, &fixed);
    ConvertObjectCtrlStruct16To32(&fixed, record);
    // A negative result from the stream becomes 0 and the count is capped at the record size, so
    // callers can compare it with that size directly.
    return got > 0 ? static_cast<int>(std::min<LONG>(got, sizeof bytes)) : 0;
}

void QuelmContainer::ConvertObjectCtrlStruct16To32(OBJECTCTR_fstrUCT16* from, OBJECTCTR_fstrUCT* to)
{
    if (from && to)
        QkConvertObjectRecord16To32(from, to);
}
