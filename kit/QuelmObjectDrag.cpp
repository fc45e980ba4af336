// Drag and drop of a desktop object: the plain object's answers, which containers and
// file objects override.
#include "kit/QuelmObject.h"

namespace {

// Drag codes.
constexpr LONG kDragContinue = 200;
constexpr LONG kDragDrop = 201;
constexpr LONG kDragUseDefaultCursors = 202;
constexpr LONG kDragCancel = 203;

}  // namespace

int QuelmObject::DropThisObject(HWND, USHORT, POINT*) { return 0; }

// FIXME: icon and outline drags start with the drag-and-drop manager.
int QuelmObject::PrepDrag(HWND, USHORT, POINT*) { return (m_uRestrictedOp & 0x40) ? -1 : 0; }

int QuelmObject::WillIAcceptTheDraggedObjects() { return 0; }

LONG QuelmObject::QueryContinueDrag(int escape, ULONG keyState)
{
    if (escape)
        return kDragCancel;
    return (keyState & (MK_LBUTTON | MK_RBUTTON)) ? kDragContinue : kDragDrop;
}

LONG QuelmObject::GiveFeedback(ULONG, HDC, int, int) { return kDragUseDefaultCursors; }
LONG QuelmObject::DragEnter(QuelmObject*, ULONG, POINT*, ULONG*) { return 0; }
LONG QuelmObject::DragOver(ULONG, POINT*, ULONG*) { return 0; }
LONG QuelmObject::DragLeave() { return 0; }
LONG QuelmObject::Drop(QuelmObject*, ULONG, POINT*, ULONG*) { return 0; }
int QuelmObject::AmIAValidTarget(QuelmContainer*, int) { return 0; }
