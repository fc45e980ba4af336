#include "plugin/QkContainerLookups.h"

#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmWindowProc.h"

namespace {

bool SameTitle(QuelmObject* object, const std::string& title)
{
    char text[1024] = {};
    object->GetTitle(text);
    const std::string own(text);
    if (own.size() != title.size())
        return false;
    for (size_t i = 0; i < own.size(); ++i) {
        char a = own[i], b = title[i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z')
            b = static_cast<char>(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

// Children of `container` in list order, pushed so that the first comes off first.
void PushChildren(QuelmContainer* container, std::vector<QuelmObject*>& pending)
{
    const size_t start = pending.size();
    for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling())
        pending.push_back(child);
    // Reverse the new run so that the stack pops it in list order.
    for (size_t i = start, j = pending.size(); i + 1 < j; ++i, --j)
        std::swap(pending[i], pending[j - 1]);
}

}  // namespace

QuelmObject* QkChildObjectFromTitle(QuelmContainer* container, const char* title)
{
    if (!container || !title)
        return nullptr;
    const std::string wanted(title);
    if (SameTitle(container, wanted))
        return container;
    std::vector<QuelmObject*> pending;
    PushChildren(container, pending);
    while (!pending.empty()) {
        QuelmObject* object = pending.back();
        pending.pop_back();
        if (SameTitle(object, wanted))
            return object;
        if (QuelmContainer* inner = QkAsContainer(object))
            PushChildren(inner, pending);
    }
    return nullptr;
}

QuelmContainer* QkViewContainerOf(QuelmContainer* container)
{
    if (!container)
        return nullptr;
    std::vector<QuelmObject*> pending;
    PushChildren(container, pending);
    while (!pending.empty()) {
        QuelmContainer* child = QkAsContainer(pending.back());
        pending.pop_back();
        if (!child)
            continue;
        if (child->bGetReplaceOnOpening() == 1 || (child->nGetContainerClassFlags() & QK_CONTAINER_VIEW))
            return child;
        PushChildren(child, pending);
    }
    return nullptr;
}

QuelmContainer* QkFrameContainerOf(QuelmObject* object)
{
    for (QuelmContainer* parent = object ? object->pGetParentContainer() : nullptr; parent;
         parent = parent->pGetParentContainer()) {
        if (!QkAsContainer(parent))
            return nullptr;
        if (parent->nGetContainerClassFlags() & QK_CONTAINER_FRAME)
            return parent;
    }
    return nullptr;
}

QuelmContainer* QkContainerFromWindow(HWND window)
{
    return window ? QkAsContainer(QkObjectFromWindow(window)) : nullptr;
}
