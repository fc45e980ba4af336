/*
 * Answers null-safe questions about the container tree by checking the arguments first and then
 * asking the containers themselves.
 */
#include "plugin/QkContainerLookups.h"

#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmWindowProc.h"

QuelmObject* QkChildObjectFromTitle(QuelmContainer* container, const char* title)
{
    if (!container || !title)
        return nullptr;
    // The call gets a writable copy, so constant titles can be passed.
    std::string text(title);
    return container->ChildObjectFromTitle(text.data());
}

QuelmContainer* QkViewContainerOf(QuelmContainer* container)
{
    return container ? container->pGetViewContainer() : nullptr;
}

QuelmContainer* QkFrameContainerOf(QuelmObject* object)
{
    QuelmContainer* parent = object ? QkAsContainer(object->pGetParentContainer()) : nullptr;
    if (!parent)
        return nullptr;
    // A parent that is itself a frame is the nearest one.
    if (parent->nGetContainerClassFlags() & QK_CONTAINER_FRAME)
        return parent;
    return parent->pGetFrameContainer();
}

QuelmContainer* QkContainerFromWindow(HWND window)
{
    return window ? QkAsContainer(QkObjectFromWindow(window)) : nullptr;
}
