// A container of push buttons shown as a small floating or docked window.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmContainer.h"

class QK_EXPORT QuelmToolBar : public QuelmContainer {
public:
    QuelmToolBar(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmToolBar() override;
};
