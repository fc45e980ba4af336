// Persistence of a desktop object in layout records: its seven counted strings and the
// child record it writes.
#include "kit/QuelmChildFields.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"

namespace {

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

    // The record is gathered in its in-memory form (QK_CHILD_CAPTURED) and split into the
    // 81-byte record and the strings by the record tables; coordinates keep their low 16
    // bits there.
    OBJECTCTR_fstrUCT record;
    QkCaptureChildFields(this, record);

    VARIABLEOBJECTCTR_fstrUCT16 fixed;
    VARIABLESTRINGSOBJECTCTR_fstrUCT strings;
    QkSplitObjectRecord(&record, &fixed, &strings);
    BYTE bytes[QK_VARIABLE_OBJECT_RECORD16_SIZE];
    QkEncodeVariableObjectRecord16(&fixed, bytes);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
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
