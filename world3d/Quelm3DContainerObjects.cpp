// Hiding and showing a whole view in 3D (its own object's node, and all that hangs under
// it), and its transparency.
#include "render3d/Quelm3DAPI.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"

// State bit 0x8 marks the view hidden in 3D.
int Quelm3DContainer::HideObject()
{
    if (nGetState() & QUELM_STATE_NOTSHOWN)
        return 1;
    if (m_pOwn3DObject)
        m_pOwn3DObject->HideObject();
    SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    return 1;
}

// The node goes back under the parent view's own node, or into the scene.
int Quelm3DContainer::ShowObject()
{
    if (!(nGetState() & QUELM_STATE_NOTSHOWN))
        return 1;
    if (Quelm3DShape* shape = m_pOwn3DObject ? m_pOwn3DObject->pGetShape() : nullptr) {
        Quelm3DContainer* parent = ParentView();
        Quelm3DObject* parentObject = parent ? parent->pGetOwn3DObject() : nullptr;
        if (parentObject && parentObject->pGetShape())
            _Quelm3DShapeAddChild(parentObject->pGetShape()->pGetNode(), shape->pGetNode());
        else
            _Quelm3DAddShapeToScene(pGetCurrentScene(), shape->pGetNode());
    }
    SetStateFlagOff(QUELM_STATE_NOTSHOWN);
    return 1;
}

// The own object and every 3D child, nested views with all they hold.
int Quelm3DContainer::ChangeTransparency(float transparency)
{
    if (m_pOwn3DObject && m_pOwn3DObject->pGetParentContainer() != this)
        m_pOwn3DObject->ChangeTransparency(transparency);
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (auto* view = dynamic_cast<Quelm3DContainer*>(child))
            view->ChangeTransparency(transparency);
        else if (auto* object = dynamic_cast<Quelm3DObject*>(child))
            object->ChangeTransparency(transparency);
    }
    return 1;
}
