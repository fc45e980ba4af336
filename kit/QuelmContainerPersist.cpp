// A container's layout records: reading its header in every version, the ten header
// strings, and the conversions of the file forms into the in-memory records.
#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmRecordFields.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr int kTextSize = 1024;
constexpr int kPathSize = 145;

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
    const std::string_view text = QuelmTextUtil::View(path);
    const size_t cut = text.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(text.substr(0, cut + 1));
}

}  // namespace

int QuelmContainer::StreamInline(QuelmStream*, char*, char*) { return 0; }

int QuelmContainer::StreamOut(QuelmStream*) { return 0; }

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
    const LONG start = stream->Tell();
    int8_t version = 0;
    if (!QkReadExactly(stream, &version, 1) || stream->Seek(start, QUELM_SEEK_SET) != 0)
        return -1;

    CONTAINERCTR_fstrUCT header;
    UINT controlID = 0;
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
            controlID = static_cast<UINT>(word[0] | (word[1] << 8));
        }
        VARIABLESTRINGSCONTAINERCTR_fstrUCT strings;
        if (StreamInVariableStrings(stream, &strings) != 0)
            return -1;
        ConvertContainerContro_fstruct(&header, &fixed, &strings);
    } else if (StreamInContainerCtrlStruct(stream, &header) != QK_CONTAINER_RECORD16_SIZE) {
        return -1;
    }

    SetTitle(header.title);
    SetFilter(header.filter);
    SetImageFile(header.imageFile);
    nSetResourceID(static_cast<UINT>(static_cast<int>(header.resourceID)));
    nSetVersion(header.version);
    nSetContainerClassFlags(static_cast<ULONG>(static_cast<LONG>(header.containerClassFlags)));
    bSetMappedToDirectory(static_cast<char>(header.mappedToDirectory));
    nSetWindowType(header.windowType);
    nSetBackgroundType(header.backgroundType);
    nSetViewType(header.viewType);
    nSetShowIcons(header.showIcons);
    nSetShowText(header.showText);
    nSetSortType(header.sortType);
    nSetBorderStyle(header.borderStyle);
    bSetSortAscending(static_cast<char>(header.sortAscending));

    nSetUseDefaultPaths(5);
    bSetMultipleSelection(header.viewType == QK_VIEW_TABS || header.viewType == QK_VIEW_TREE ? 0 : 1);
    bSetFocusable(static_cast<char>(header.focusable ? header.focusable : 1));
    bSetReplaceOnOpening(static_cast<char>(header.replaceOnOpening));
    bSetVirtualContainer(0);

    nSetTotalSearchSpecs(header.searchSpecCount);
    nSetTotalPersistantObjects(header.persistentChildCount);
    nSetCellHeight(header.cellHeight);
    nSetCellWidth(header.cellWidth);
    nSetLeftMargin(header.leftMargin);
    nSetTopMargin(header.topMargin);
    nSetRightMargin(header.rightMargin);
    nSetVscrollPos(0);
    nSetVscrollInc(0);
    nSetVscrollMax(0);
    nSetHscrollPos(0);
    nSetHscrollInc(0);
    nSetHscrollMax(0);
    nSetBottomMargin(header.bottomMargin);

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (nGetBackgroundColor() > 16 && resources)
        resources->DeleteABrush(nGetBackgroundColor());
    nSetBackgroundColor(header.backgroundColor);
    nSetFont(header.font);

    SetSearchSpecs(header.searchSpecs[0], header.searchSpecKinds[0], header.searchSpecs[1], header.searchSpecKinds[1],
                   header.searchSpecs[2], header.searchSpecKinds[2], header.searchSpecs[3], header.searchSpecKinds[3],
                   header.searchSpecs[4], header.searchSpecKinds[4]);
    if (QkCarries(QK_HEADER_CONTROL_ID, version))
        nSetControlID(controlID);

    // A header without an area of its own gets the area of a new window, cascaded by
    // the number of windows the session already holds.
    RECT area = header.imageArea;
    if (area.bottom < 2) {
        area = *rcGetRecommendedImageArea(-1, nullptr, -1, -1, -1);
        QuelmContainer* session = pGetSessionContainer();
        const int shift = session ? 10 * session->nGetTotalObjects() : 0;
        OffsetRect(&area, shift, shift);
    }
    rcSetImageArea(&area);

    SetFilter("*.*");
    char file[kTextSize] = {};
    GetFile(file);
    std::string directory = DriveAndDirectory(file);
    SetWorkingDirectory(directory.data());
    AssignImage();
    return 0;
}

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
    return got > 0 ? static_cast<int>(std::min<LONG>(got, sizeof bytes)) : 0;
}

void QuelmContainer::ConvertObjectCtrlStruct16To32(OBJECTCTR_fstrUCT16* from, OBJECTCTR_fstrUCT* to)
{
    if (from && to)
        QkConvertObjectRecord16To32(from, to);
}
