#include "plugin/QuelmCommunicationsHandler.h"

QuelmCommunicationsHandler::QuelmCommunicationsHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmMessageHandler(classID, parent, after, manager)
{}

QuelmCommunicationsHandler::~QuelmCommunicationsHandler() = default;
