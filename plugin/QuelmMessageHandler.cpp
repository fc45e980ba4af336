#include "plugin/QuelmMessageHandler.h"

QuelmMessageHandler::QuelmMessageHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
    nSetClassID(nGetClassID() | 262);
    SetStateFlagOff(QUELM_STATE_OPEN);
    // Every message handler opens with its container.
    SetStyleFlagOn(QUELM_STYLE_AUTOOPEN);
    nSetMode(0);
}

QuelmMessageHandler::~QuelmMessageHandler() = default;
