/*
 * Holds an object's two class IDs, set directly or copied from another object through its getters.
 */
#include "kit/QuelmClass.h"

#include "kit/QuelmObject.h"

QuelmClass::QuelmClass(int classID)
    : m_nClassID(classID)
{
}

QuelmClass::QuelmClass(QuelmObject* source) { QuelmClass::AbsorbAttributes(source, 0); }

QuelmClass::~QuelmClass() = default;

void QuelmClass::AbsorbAttributes(QuelmObject* source, int)
{
    // A null source changes nothing, so an object constructed from null keeps both IDs at 0.
    if (!source)
        return;
    m_nClassID = source->nGetClassID();
    m_ulClassIDEx = source->ulGetClassIDEx();
}

int QuelmClass::nSetClassID(int classID) { return m_nClassID = classID; }
int QuelmClass::nGetClassID() { return m_nClassID; }
ULONG QuelmClass::ulSetClassIDEx(ULONG classIDEx) { return m_ulClassIDEx = classIDEx; }
ULONG QuelmClass::ulGetClassIDEx() { return m_ulClassIDEx; }
