/*
 * Lets a camera placement live as a child in a container, addressed by its position among its
 * siblings. Copies are made through the source constructor, which hands over to AbsorbAttributes.
 * Opening moves no camera here: it posts a command carrying that position to the application
 * window.
 */
#include "world3d/Quelm3DViewPoint.h"

#include <cstring>
#include <new>

#include "kit/QuelmContainer.h"
#include "kit/QuelmResourceMgr.h"

Quelm3DViewPoint::Quelm3DViewPoint(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                   QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{
}

Quelm3DViewPoint::Quelm3DViewPoint(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                                   QuelmSessionMgr* manager)
    : Quelm3DObject(source, parent, after, manager)
{
    // A whole of 0 takes only the viewpoint's own fields; the base constructor has been given the
    // source already.
    AbsorbAttributes(source, 0);
}

Quelm3DViewPoint::~Quelm3DViewPoint() = default;

QuelmObject* Quelm3DViewPoint::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) Quelm3DViewPoint(this, parent, after, pGetSessionMgr());
}

void Quelm3DViewPoint::AbsorbAttributes(QuelmObject* source, int whole)
{
    auto* other = dynamic_cast<Quelm3DViewPoint*>(source);
    // A null source or one of another kind changes none of these fields, and the self check keeps
    // memcpy from copying a block onto itself.
    if (other && other != this && other->ulGetClassIDEx() == QUELM3D_VIEWPOINT_CLASSEX) {
        kind = other->kind;
        std::memcpy(lookAt, other->lookAt, sizeof lookAt);
        std::memcpy(position, other->position, sizeof position);
        std::memcpy(up, other->up, sizeof up);
        std::memcpy(orientation, other->orientation, sizeof orientation);
    }
    if (whole)
        Quelm3DObject::AbsorbAttributes(source, whole);
}

void Quelm3DViewPoint::Open(int, int, int, int, RECT*)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    HWND application = resources ? resources->hwndGetAppWindow() : nullptr;
    QuelmContainer* list = pGetParentContainer();
    if (!application || !list)
        return;
    // The position is the number of siblings before this one: the third child posts
    // QUELM3D_CMD_VIEWPOINT_FIRST + 2. Reordering the list therefore changes which command reaches
    // a viewpoint.
    WPARAM n = 0;
    for (QuelmObject* child = list->pGetFirstChild(); child && child != this; child = child->pGetNextSibling())
        ++n;
    PostMessageA(application, WM_COMMAND, QUELM3D_CMD_VIEWPOINT_FIRST + n, 0);
}

void Quelm3DViewPoint::GetRecommendedImageFile(char* buffer)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!buffer || !parent || parent->nGetShowIcons() == 0 || parent->nGetWindowType() == QK_WINDOW_NONE)
        return;
    if (parent->nGetShowIcons() == 1) {
        std::strcpy(buffer, "QUELMMVIEWPOINT");
    } else if (parent->nGetShowIcons() == 2) {
        // Mode 2 names the icon only when the object reports no image of its own; otherwise the
        // buffer is left as it came.
        char image[1024] = {};
        GetImageFile(image);
        if (!image[0])
            std::strcpy(buffer, "QUELMVIEWPOINT");
    }
}
