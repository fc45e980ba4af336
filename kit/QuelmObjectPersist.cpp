// Persistence of a desktop object in layout records.
#include "kit/QuelmObject.h"

// FIXME: object records are not read or written yet; every call reports failure.
int QuelmObject::StreamIn(QuelmStream*) { return -1; }
int QuelmObject::StreamInFile(ULONG, QuelmStream*) { return -1; }
int QuelmObject::StreamInVariableStrings(QuelmStream*, VARIABLESTRINGSOBJECTCTR_fstrUCT*) { return -1; }
int QuelmObject::StreamOutVariableStrings(QuelmStream*, VARIABLESTRINGSOBJECTCTR_fstrUCT*) { return -1; }
int QuelmObject::StreamOut(QuelmStream*) { return -1; }
