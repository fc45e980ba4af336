// The message procedure of a container window.
#include "kit/QuelmContainer.h"

#include "kit/QuelmResourceMgr.h"

namespace {

// The default procedure of the container's window type.
LRESULT DefaultProcessing(QuelmContainer* container, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (container->nGetWindowType()) {
    case 4:
        return DefMDIChildProcA(window, message, wParam, lParam);
    case 9: {
        QuelmResourceMgr* resources = container->pGetSessionMgr() ? container->pGetQuelmResourceMgr() : nullptr;
        HWND client = resources ? resources->hwndGetAppClientWindow() : nullptr;
        if (!IsWindow(client))
            return 0;
        return DefFrameProcA(window, client, message, wParam, lParam);
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// FIXME: the window messages of a container come with its message procedure; until
// then every message gets the default processing of the window type.
LRESULT QuelmContainer::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window && nGetWindowType() != 4 && nGetWindowType() != 9)
        return 0;
    return DefaultProcessing(this, window, message, wParam, lParam);
}
