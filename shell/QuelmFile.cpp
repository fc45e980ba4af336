#include "shell/QuelmFile.h"

QuelmFile::QuelmFile(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
}

QuelmFile::~QuelmFile() = default;

QuelmContainer* QuelmFile::pSetContainerOpenedTo(QuelmContainer* container) { return m_pContainerOpenedTo = container; }
QuelmContainer* QuelmFile::pGetContainerOpenedTo() { return m_pContainerOpenedTo; }
