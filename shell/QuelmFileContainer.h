// The folder: a file object whose layout opens into a container window.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmFile.h"

class QK_EXPORT QuelmFileContainer : public QuelmFile {
public:
    QuelmFileContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmFileContainer() override;
};
