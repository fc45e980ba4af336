/*
 * Ties one renderer light to a world object. The handle is set from outside through SetLightHandle
 * and destroyed with the object; a copy starts with handle 0, so copying does not make two objects
 * destroy one light.
 */
#include "world3d/Quelm3DLight.h"

#include <new>

Quelm3DLight::Quelm3DLight(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{
}

Quelm3DLight::Quelm3DLight(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(source, parent, after, manager)
{
}

Quelm3DLight::~Quelm3DLight()
{
    if (m_hLight)
        _Quelm3DDestroyLight(m_hLight);
    m_hLight = 0;
}

QuelmObject* Quelm3DLight::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) Quelm3DLight(this, parent, after, pGetSessionMgr());
}

void Quelm3DLight::AbsorbAttributes(QuelmObject* source, int whole)
{
    // A call with 0 copies nothing; otherwise the base class decides what is taken over.
    if (whole)
        Quelm3DObject::AbsorbAttributes(source, whole);
}

Quelm3dHandle Quelm3DLight::SetLightHandle(Quelm3dHandle handle) { return m_hLight = handle; }
Quelm3dHandle Quelm3DLight::GetLightHandle() { return m_hLight; }
