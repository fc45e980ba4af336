// A message handler that talks to the browser.
#pragma once

#include "kit/QkExport.h"
#include "plugin/QuelmMessageHandler.h"

class QK_EXPORT QuelmCommunicationsHandler : public QuelmMessageHandler {
public:
    QuelmCommunicationsHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmCommunicationsHandler() override;
};
