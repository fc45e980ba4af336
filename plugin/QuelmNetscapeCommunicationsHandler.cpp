#include "plugin/QuelmNetscapeCommunicationsHandler.h"

QuelmNetscapeCommunicationsHandler::QuelmNetscapeCommunicationsHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmCommunicationsHandler(classID, parent, after, manager)
{}

QuelmNetscapeCommunicationsHandler::~QuelmNetscapeCommunicationsHandler() = default;
