// The 3D viewer container: shows a world through the renderer instead of icons.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmContainer.h"

class QK_EXPORT Quelm3DContainer : public QuelmContainer {
public:
    Quelm3DContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DContainer() override;
};
