#include "kit/QuelmWindowProc.h"

#include "kit/QuelmLibraryInstanceMgr.h"
#include "kit/QuelmObject.h"

QuelmObject* QkObjectFromWindow(HWND window)
{
    if (!window)
        return nullptr;
    auto* object = reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(window, 0));
    if (!object)
        object = reinterpret_cast<QuelmObject*>(QkGetLibraryInstanceMgr().ObjectFromWindow(window));
    return object;
}

// FIXME: drag-and-drop and capture routing come with the drag-and-drop manager; until
// then every message goes to the object's own message procedure.
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (QuelmObject* object = QkObjectFromWindow(window))
        return object->MessageProc(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}
