// An object offered every message of its container first; answering 0 consumes it.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

class QK_EXPORT QuelmMessageHandler : public QuelmObject {
public:
    QuelmMessageHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmMessageHandler() override;
};
