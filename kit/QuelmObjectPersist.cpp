// Persistence of a desktop object in layout records: its seven counted strings and the
// child record it writes.
#include <cstring>
#include <string>
#include <string_view>

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmTextUtil.h"

namespace {

constexpr int kTextSize = 1024;

// Where a record operation's stream came from: the caller's, or one the object or its
// parent holds and must let go of when it is closed.
struct ChosenStream {
    QuelmStream* stream = nullptr;
    QuelmObject* holder = nullptr;
};

ChosenStream ChooseStream(QuelmObject* object, QuelmStream* given)
{
    if (given)
        return {given, nullptr};
    if (QuelmStream* own = object->pGetStream())
        return {own, object};
    if (QuelmContainer* parent = object->pGetParentContainer()) {
        if (QuelmStream* shared = parent->pGetStream())
            return {shared, parent};
    }
    return {};
}

// The file name and extension of a Windows path.
std::string_view NameAndExtension(std::string_view path)
{
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

template <size_t Size>
void StoreText(char (&field)[Size], std::string_view text)
{
    QuelmTextUtil::CopyBounded(field, text, Size);
}

}  // namespace

int QuelmObject::StreamIn(QuelmStream*) { return 0; }
int QuelmObject::StreamInFile(ULONG, QuelmStream*) { return 0; }

int QuelmObject::StreamInVariableStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* strings)
{
    const ChosenStream chosen = ChooseStream(this, stream);
    if (!chosen.stream || !strings)
        return 0;
    return QkReadObjectStrings(chosen.stream, strings);
}

int QuelmObject::StreamOutVariableStrings(QuelmStream* stream, VARIABLESTRINGSOBJECTCTR_fstrUCT* strings)
{
    const ChosenStream chosen = ChooseStream(this, stream);
    if (!chosen.stream || !strings)
        return 0;
    return QkWriteObjectStrings(chosen.stream, strings);
}

int QuelmObject::StreamOut(QuelmStream* given)
{
    const ChosenStream chosen = ChooseStream(this, given);
    QuelmStream* stream = chosen.stream;
    if (!stream)
        return 0;

    // The record is gathered in its in-memory form and split into the 81-byte record and
    // the strings by the record tables; coordinates keep their low 16 bits there.
    OBJECTCTR_fstrUCT record;
    record.classID = static_cast<int16_t>(nGetClassID());
    record.controlID = static_cast<uint16_t>(nGetControlID());
    record.groupID = static_cast<int16_t>(nGetGroupID());
    record.responderMessage = static_cast<int16_t>(nGetResponderMessage());
    record.state = static_cast<int16_t>(nGetState());
    record.style = static_cast<int16_t>(nGetStyle());
    record.responderControlID = static_cast<uint16_t>(nGetResponderControlID());
    record.iconIndex = static_cast<int16_t>(nGetIconIndex());
    record.groupOrder = static_cast<int16_t>(nGetGroupOrder());
    record.useDefaultPaths = static_cast<int16_t>(nGetUseDefaultPaths());
    record.resourceID = static_cast<uint16_t>(nGetResourceID());
    record.titleAlignment = static_cast<uint16_t>(uGetTitleAlignment());
    record.fieldSpecifier = static_cast<uint8_t>(cGetFieldSpecifier());
    record.geometryHint = static_cast<uint8_t>(cGetGeometryHint());
    record.responderParam1 = static_cast<int32_t>(lGetResponderParam1());
    record.responderParam2 = static_cast<int32_t>(lGetResponderParam2());
    record.desiredImageArea = *rcGetDesiredImageArea();
    record.desiredTitleArea = *rcGetDesiredTitleArea();
    RECT imageArea = *rcGetImageArea();
    // A child container is stored in its parent's unscrolled coordinates.
    QuelmContainer* parent = QkAsContainer(pGetParentContainer());
    if ((nGetClassID() & QK_CLASS_CONTAINER_BIT) && parent) {
        imageArea.left += parent->nGetHscrollPos();
        imageArea.right += parent->nGetHscrollPos();
        imageArea.top += parent->nGetVscrollPos();
        imageArea.bottom += parent->nGetVscrollPos();
    }
    record.imageArea = imageArea;
    record.titleArea = *rcGetTitleArea();
    record.openMethod = static_cast<int8_t>(nGetOpenMethod());
    record.positionMethod = static_cast<int8_t>(nGetPositionMethod());

    // Texts are fetched whole and cut at their record fields.
    char text[kTextSize] = {};
    GetTitle(text);
    StoreText(record.title, text);
    GetFile(text);
    std::string_view file = text;
    if (file.size() > 3 && (record.useDefaultPaths & 0x3))
        file = NameAndExtension(file);
    StoreText(record.file, file);
    GetParams(text);
    StoreText(record.params, text);
    GetWorkingDirectory(text);
    StoreText(record.workingDirectory, text);
    GetImageFile(text);
    std::string_view image = text;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const std::string_view dataPath = resources ? QuelmTextUtil::View(resources->szGetDataPath()) : "";
    if (image.size() > 3 && (record.useDefaultPaths & 0xC) && !dataPath.empty() &&
        QuelmTextUtil::StartsWithIgnoreCase(image, dataPath))
        image = NameAndExtension(image);
    StoreText(record.imageFile, image);
    GetObjectLink(text);
    StoreText(record.objectLink, text);
    GetSoundFile(text);
    StoreText(record.soundFile, text);

    VARIABLEOBJECTCTR_fstrUCT16 fixed;
    VARIABLESTRINGSOBJECTCTR_fstrUCT strings;
    QkSplitObjectRecord(&record, &fixed, &strings);
    BYTE bytes[QK_VARIABLE_OBJECT_RECORD16_SIZE];
    QkEncodeVariableObjectRecord16(&fixed, bytes);
    if (!QkWriteExactly(stream, bytes, sizeof bytes)) {
        // The stream is closed; an object or parent that held it lets go of it, a
        // caller's stream stays the caller's.
        if (chosen.holder) {
            if (resources && stream->uGetStreamType() == QUELM_STREAM_FILE)
                resources->CloseFolderFile(stream);
            else
                delete stream;
            chosen.holder->pSetStream(nullptr);
        }
        return -1;
    }
    BYTE word[2] = {static_cast<BYTE>(nGetRestrictedOp() & 0xFF), static_cast<BYTE>((nGetRestrictedOp() >> 8) & 0xFF)};
    if (!QkWriteExactly(stream, word, 2))
        return -1;
    if (StreamOutVariableStrings(stream, &strings) != 0)
        return -1;
    const BYTE noExtension[2] = {0, 0};
    return QkWriteExactly(stream, noExtension, 2) ? 0 : -1;
}
