// An object that stands for a URL.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmFileContainer.h"

class QK_EXPORT QuelmURL : public QuelmFileContainer {
public:
    QuelmURL(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmURL() override;
};
