// The communications handler of the Netscape browser.
#pragma once

#include "kit/QkExport.h"
#include "plugin/QuelmCommunicationsHandler.h"

class QK_EXPORT QuelmNetscapeCommunicationsHandler : public QuelmCommunicationsHandler {
public:
    QuelmNetscapeCommunicationsHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmNetscapeCommunicationsHandler() override;
};
