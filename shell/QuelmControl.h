// Base of the kit's controls.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

class QK_EXPORT QuelmControl : public QuelmObject {
public:
    QuelmControl(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmControl() override;
};
