#include "world3d/QvBuildState.h"

#include <new>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmURLText.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/QuelmLoadContext.h"

const char* const kQvBudgetMessage = "The world is too large to build whole: showing the part built.";

namespace {

int64_t g_nodeBudget = QvBuildState::kNodeBudget;
int64_t g_shapeBudget = QvBuildState::kShapeBudget;

}  // namespace

QvBuildElement::~QvBuildElement() = default;

QvBuildState::QvBuildState()
    : ownContext(new (std::nothrow) QuelmLoadContext(nullptr)),
      stacks(new (std::nothrow) QvBuildElement*[QvStackCount]()),
      m_nodeBudget(g_nodeBudget),
      m_shapeBudget(g_shapeBudget)
{
}

QvBuildState::~QvBuildState()
{
    while (depth > 0)
        pop();
    // Elements of depth 0 are left at the end of a build.
    if (stacks) {
        for (int i = 0; i < QvStackCount; ++i) {
            while (stacks[i])
                popElement(i);
        }
    }
    delete[] stacks;
    if (ownContext) {
        while (QuelmLoadLink* anchor = ownContext->GetFirstChild())
            delete anchor;
        delete ownContext;
    }
}

void QvBuildState::addElement(int stack, QvBuildElement* element)
{
    if (!element)
        return;
    if (!stacks || !validStack(stack)) {
        delete element;
        return;
    }
    element->depth = depth;
    element->next = stacks[stack];
    stacks[stack] = element;
}

void QvBuildState::popElement(int stack)
{
    if (!stacks || !validStack(stack))
        return;
    if (QvBuildElement* element = stacks[stack]) {
        stacks[stack] = element->next;
        delete element;
    }
}

void QvBuildState::pop()
{
    --depth;
    if (!stacks)
        return;
    for (int i = 0; i < QvStackCount; ++i) {
        while (stacks[i] && stacks[i]->depth > depth)
            popElement(i);
    }
}

void QvBuildState::stop()
{
    m_stopped = true;
    container = nullptr;
}

void QvBuildState::budgetExhausted()
{
    if (m_overBudget)
        return;
    m_overBudget = true;
    // The viewer lives while its window does; the pump has just looked.
    if (m_viewer && window && IsWindow(window))
        m_viewer->SetStatusInfo(kQvBudgetMessage);
    stop();
}

bool QvBuildState::countVisit()
{
    if (m_stopped)
        return false;
    if (++m_nodesVisited > m_nodeBudget) {
        budgetExhausted();
        return false;
    }
    return true;
}

bool QvBuildState::countShape()
{
    if (m_stopped)
        return false;
    if (++m_shapesMade > m_shapeBudget) {
        budgetExhausted();
        return false;
    }
    return true;
}

void QvBuildState::setDefaultBudget(int64_t nodes, int64_t shapes)
{
    g_nodeBudget = nodes;
    g_shapeBudget = shapes;
}

int64_t QvBuildState::defaultNodeBudget() { return g_nodeBudget; }
int64_t QvBuildState::defaultShapeBudget() { return g_shapeBudget; }

void TraverseProgressStep(QvBuildState* state)
{
    if (!state || !state->container)
        return;
    ++state->progress;
    state->container->lSetStatusCurrent(state->progress, QUELM3D_GAUGE_RENDER);
    static_cast<QuelmContainer*>(state->container)->RenderStatusGuage(nullptr);
}

int TraversePumpMessages(QvBuildState* state)
{
    // Every waiting message, but never without end: a window that never validates its
    // paint would otherwise be asked to paint for ever.
    constexpr int kMostMessages = 100000;
    MSG message;
    for (int taken = 0; taken < kMostMessages && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++taken) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (state && state->container && !IsWindow(state->window)) {
        state->stop();
        return 0;
    }
    return 1;
}

void TraverseRedrawTick(QvBuildState* state)
{
    if (!state || state->lodDepth != 0)
        return;
    ++state->redrawCounter;
    if (state->redrawCounter >= 10 && state->redrawCounter % 10 != 0)
        return;
    Quelm3DContainer* container = state->container;
    if (!container)
        return;
    if (Quelm3DCamera* camera = container->pGetCurrentCamera())
        camera->CheckProximity();
    container->Render(0, nullptr, nullptr);
}

QuelmObject* NewShapeObject(int kind, Quelm3DContainer* container, QvBuildState* state)
{
    if (!container)
        return nullptr;
    if (state && !state->countShape())
        return nullptr;
    return container->InstantiateObjectEx(kind, nullptr, nullptr, nullptr, 1);
}

Quelm3DContainer* NewChildContainer(Quelm3DContainer* container)
{
    if (!container)
        return nullptr;
    return dynamic_cast<Quelm3DContainer*>(container->InstantiateObject(37, nullptr, nullptr, nullptr));
}

namespace {

QuelmLoadContext* InnermostAnchor(QvBuildState* state)
{
    if (!state || !state->ownContext)
        return nullptr;
    return static_cast<QuelmLoadContext*>(state->ownContext->GetLastChild());
}

}  // namespace

std::string QvWorldURL(const QvBuildState* state, const char* name)
{
    if (!name)
        return std::string();
    const std::string whole = name;
    if (!state || state->baseURL.empty() || whole.empty() || whole[0] == '#' || whole[0] == '?')
        return whole;
    const size_t blank = whole.find(' ');
    const std::string head = whole.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : whole.substr(blank);
    if (head.empty())
        return whole;
    Quelm3DContainer* container = state->container ? state->container : state->viewer();
    QuelmResourceMgr* resources =
        container && container->pGetSessionMgr() ? container->pGetQuelmResourceMgr() : nullptr;
    // A name from the server's root keeps the base's scheme and host.
    if (head[0] == '/' && head.compare(0, 2, "//") != 0) {
        const size_t scheme = state->baseURL.find("://");
        if (scheme != std::string::npos && QuelmURLText::HasSchemeMarker(state->baseURL)) {
            const size_t path = state->baseURL.find('/', scheme + 3);
            return state->baseURL.substr(0, path) + head + rest;
        }
    }
    std::string resolved;
    if (!QuelmURLText::Resolve(resources, state->baseURL, head, resolved) || resolved.empty())
        return whole;
    return resolved + rest;
}

const char* CurrentAnchorURL(QvBuildState* state)
{
    QuelmLoadContext* anchor = InnermostAnchor(state);
    return anchor ? anchor->GetAnchorURL() : nullptr;
}

const char* CurrentAnchorDescription(QvBuildState* state)
{
    QuelmLoadContext* anchor = InnermostAnchor(state);
    return anchor ? anchor->GetAnchorDescription() : nullptr;
}

void ApplyAnchorToObject(QuelmObject* object, const char* url, const char* description)
{
    if (!object || !url)
        return;
    if (url[0])
        object->SetURL(const_cast<char*>(url));
    if (description && description[0])
        object->SetTitle(const_cast<char*>(description));
}
