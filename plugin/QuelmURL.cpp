#include "plugin/QuelmURL.h"

QuelmURL::QuelmURL(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmFileContainer(classID, parent, after, manager)
{
}

QuelmURL::~QuelmURL() = default;
