// A desktop object that stands for a file on disk.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

class QK_EXPORT QuelmFile : public QuelmObject {
public:
    QuelmFile(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmFile() override;

    QuelmContainer* pSetContainerOpenedTo(QuelmContainer* container) override;
    QuelmContainer* pGetContainerOpenedTo() override;

private:
    QuelmContainer* m_pContainerOpenedTo = nullptr;
};
