/*
 * Holds what one world build carries along: stacks of the properties in force, the current
 * container, the open anchors and the running totals set against limits. Helpers for the node
 * handlers create objects, pump messages, redraw and resolve names through it. Objects are counted
 * before they are made, and their geometry is charged once it exists. When a total passes its
 * limit, the failure is reported once and stop() clears the container, which the helpers and
 * handlers take as the sign to do no more.
 */
#include "world3d/QvBuildState.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmURLText.h"
#include "kit/QuelmVocabulary.h"
#include "render3d/Quelm3DAPI.h"
#include "vrml/QvError.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmLoadContext.h"

const char* const kQvBudgetMessage = "The world is too large to build whole: showing the part built.";

namespace {

// Makes a fresh set on each call, so builtInLimits() still gives these values after
// setDefaultBudget has changed g_limits.
QvBuildCounts BuiltIn()
{
    QvBuildCounts limits;
    limits.visits = QvBuildState::kNodeBudget;
    limits.shapes = QvBuildState::kShapeBudget;
    limits.polygons = 3000000;
    limits.vertices = 6000000;
    limits.rendererNodes = 100000;
    limits.containers = 20000;
    limits.glyphs = 50000;
    return limits;
}

// Shared by all builds. A state copies it when constructed, and setViewer goes back to it for
// limits the ini file does not give.
QvBuildCounts g_limits = BuiltIn();

// The kit ini's keys, one a limit.
struct LimitKey {
    const char* key;
    // A pointer to member lets one loop in setViewer fill the limits, so a new limit needs just a
    // new row in the table.
    int64_t QvBuildCounts::*limit;
};
constexpr LimitKey kLimitKeys[] = {
    {"MaxBuildVisits", &QvBuildCounts::visits},         {"MaxBuildShapes", &QvBuildCounts::shapes},
    {"MaxBuildPolygons", &QvBuildCounts::polygons},     {"MaxBuildVertices", &QvBuildCounts::vertices},
    {"MaxBuildRendererNodes", &QvBuildCounts::rendererNodes}, {"MaxBuildContainers", &QvBuildCounts::containers},
    {"MaxBuildGlyphs", &QvBuildCounts::glyphs},
};

// The renderer nodes of a shape object's subtree, with their polygons and vertices.
void Measure(Quelm3dHandle node, QvBuildCounts& out)
{
    // An explicit list instead of recursion, so a deep tree does not use up the call stack. The
    // starting node counts too: a node with two leaf children adds 3 renderer nodes.
    std::vector<Quelm3dHandle> pending{node};
    while (!pending.empty()) {
        const Quelm3dHandle n = pending.back();
        pending.pop_back();
        ++out.rendererNodes;
        out.vertices += _Quelm3DGetShapeNumVertices(n);
        out.polygons += _Quelm3DGetShapeNumPolygons(n);
        for (Quelm3dHandle child = _Quelm3DGetFirstChildShape(n); child; child = _Quelm3DGetNextSiblingShape(child))
            pending.push_back(child);
    }
}

}  // namespace

QvBuildElement::~QvBuildElement() = default;

// Both allocations may fail and leave null, so the methods test stacks and ownContext before use.
// The empty parentheses start the stack heads as null.
QvBuildState::QvBuildState()
    : ownContext(new (std::nothrow) QuelmLoadContext(nullptr)),
      stacks(new (std::nothrow) QvBuildElement*[QvStackCount]()),
      m_limits(g_limits)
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
        // Each pass asks for the first child again, so the loop relies on a deleted anchor leaving
        // its parent's list.
        while (QuelmLoadLink* anchor = ownContext->GetFirstChild())
            delete anchor;
        delete ownContext;
    }
}

// Takes ownership in every case: an element that cannot be stored is deleted, so the caller must
// not touch it afterwards. The depth stamped here tells pop() when the element goes out of force.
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

// Drops what was added at the depth being left. Going from depth 2 to 1, elements stamped 2 go and
// those stamped 1 stay. Looking at the head is enough because newer, deeper elements lie on top.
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

// Does not delete the container, just lets go of it. Code that keeps state->container across a
// call which may stop the build has to read it again.
void QvBuildState::stop()
{
    m_stopped = true;
    container = nullptr;
}

void QvBuildState::setViewer(Quelm3DContainer* viewer)
{
    m_viewer = viewer;
    QuelmSessionMgr* session = viewer ? viewer->pGetSessionMgr() : nullptr;
    QuelmResourceMgr* resources = session ? session->pGetQuelmResourceMgr() : nullptr;
    const char* ini = resources ? resources->szGetIniFile() : nullptr;
    if (!ini || !ini[0])
        return;
    for (const LimitKey& key : kLimitKeys) {
        const int value = GetPrivateProfileIntA("QuelmKit", key.key, 0, ini);
        // A missing key reads as 0, so zero, negative and absent values all fall back to the
        // shared limit. With no ini file the limits copied at construction stay.
        m_limits.*key.limit = value > 0 ? value : g_limits.*key.limit;
    }
}

// Reports just the first limit passed. The message names the world by its base URL or, when that
// is empty and the window still exists, by the viewer's URL or else its file.
void QvBuildState::budgetExhausted(int64_t limit, const char* what)
{
    if (m_overBudget)
        return;
    m_overBudget = true;
    // The viewer lives while its window does; the pump has just looked.
    const bool alive = m_viewer && window && IsWindow(window);
    if (alive)
        m_viewer->SetStatusInfo(kQvBudgetMessage);
    std::string world = baseURL;
    if (world.empty() && alive) {
        std::vector<char> text(1024, '\0');
        m_viewer->GetURL(text.data());
        if (!text[0])
            m_viewer->GetFile(text.data());
        world = text.data();
    }
    postWorldMessage(world.c_str(), 0, "%s More than %lld %s.", kQvBudgetMessage, static_cast<long long>(limit), what);
    stop();
}

bool QvBuildState::charge(int64_t QvBuildCounts::*count, int64_t amount, const char* what)
{
    if (m_stopped)
        return false;
    // Added first and compared after, so a total equal to the limit still passes: with a limit of
    // 100, the 100th unit is accepted and the 101st stops the build.
    m_made.*count += amount;
    if (m_made.*count > m_limits.*count) {
        budgetExhausted(m_limits.*count, what);
        return false;
    }
    return true;
}

bool QvBuildState::countVisit() { return charge(&QvBuildCounts::visits, 1, "nodes to visit"); }
bool QvBuildState::countShape() { return charge(&QvBuildCounts::shapes, 1, "shapes"); }
bool QvBuildState::countContainer() { return charge(&QvBuildCounts::containers, 1, "nested views"); }

bool QvBuildState::countGlyphs(int64_t glyphs)
{
    if (m_stopped)
        return false;
    // A text that would pass the limit is not built at all.
    if (m_made.glyphs + glyphs > m_limits.glyphs) {
        m_made.glyphs += glyphs;
        budgetExhausted(m_limits.glyphs, "characters of text");
        return false;
    }
    m_made.glyphs += glyphs;
    return true;
}

// Runs after the geometry exists, so the object that passes a limit has already been built. The &&
// chain ends at the first limit passed and leaves the later totals uncharged; a zero handle costs
// nothing.
bool QvBuildState::chargeBuilt(uint32_t rendererNode)
{
    if (m_stopped)
        return false;
    if (!rendererNode)
        return true;
    QvBuildCounts built;
    Measure(rendererNode, built);
    return charge(&QvBuildCounts::rendererNodes, built.rendererNodes, "renderer nodes") &&
           charge(&QvBuildCounts::polygons, built.polygons, "polygons") &&
           charge(&QvBuildCounts::vertices, built.vertices, "vertices");
}

// Changes the shared limits and not the copies in states that already exist.
void QvBuildState::setDefaultBudget(int64_t nodes, int64_t shapes)
{
    g_limits.visits = nodes;
    g_limits.shapes = shapes;
}

QvBuildCounts QvBuildState::builtInLimits() { return BuiltIn(); }
int64_t QvBuildState::defaultNodeBudget() { return g_limits.visits; }
int64_t QvBuildState::defaultShapeBudget() { return g_limits.shapes; }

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
    // One of the messages just dispatched may have destroyed the window. The state is stopped
    // here, and callers have to look at the container again after pumping.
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
    // The first nine objects and then every tenth, 10, 20, 30 and so on, get as far as the time
    // test below.
    if (state->redrawCounter >= 10 && state->redrawCounter % 10 != 0)
        return;
    Quelm3DContainer* container = state->container;
    if (!container)
        return;
    // Each redraw draws all that is built so far: one after every tenth object would make
    // the build's cost grow with the square of the world. After the first, a redraw waits
    // until a tick of the view's timer has passed since the last one ended, and three
    // times as long as that one took; so drawing takes at most a quarter of the build.
    constexpr DWORD kTick = 40;
    const DWORD now = GetTickCount();
    // A redraw that took 100 ms holds the next one back for 300 ms; one of 5 ms waits the full 40.
    // The unsigned difference stays right when the tick count wraps round to zero.
    if (state->redrawn && now - state->lastRedrawEnd < std::max<DWORD>(kTick, 3 * state->lastRedrawCost))
        return;
    if (Quelm3DCamera* camera = container->pGetCurrentCamera())
        camera->CheckProximity();
    container->Render(0, nullptr, nullptr);
    const DWORD end = GetTickCount();
    state->redrawn = true;
    state->lastRedrawEnd = end;
    state->lastRedrawCost = end - now;
}

QuelmObject* NewShapeObject(int kind, Quelm3DContainer* container, QvBuildState* state)
{
    if (!container)
        return nullptr;
    // Counted before the object is made, so nothing is created once the limit is passed. A null
    // state skips the counting.
    if (state && !state->countShape())
        return nullptr;
    return container->InstantiateObjectEx(kind, nullptr, nullptr, nullptr, 1);
}

Quelm3DContainer* NewChildContainer(Quelm3DContainer* container, QvBuildState* state)
{
    if (!container)
        return nullptr;
    if (state && !state->countContainer())
        return nullptr;
    return dynamic_cast<Quelm3DContainer*>(container->InstantiateObject(QK_CLASSID_3D_CONTAINER,
        nullptr, nullptr, nullptr));
}

bool ChargeShapeObject(QvBuildState* state, QuelmObject* object)
{
    auto* shaped = dynamic_cast<Quelm3DObject*>(object);
    if (!state || !shaped || !shaped->pGetShape())
        return true;
    Quelm3DShape* shape = shaped->pGetShape();
    // Measures from the shape's node when it has one and otherwise from its shape handle.
    return state->chargeBuilt(shape->pGetNode() ? shape->pGetNode() : shape->pGetShape());
}

namespace {

// The last child of the state's own context is the anchor in force. The cast relies on load
// contexts being the sole kind of child put there.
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
    // Only the part before the first blank is resolved; the rest is put back unchanged. "a.gif
    // extra" splits into "a.gif" and " extra". A name that starts with a blank has an empty head
    // and is returned whole.
    const size_t blank = whole.find(' ');
    const std::string head = whole.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : whole.substr(blank);
    if (head.empty())
        return whole;
    // After stop() the container is null, so the viewer serves to reach the resource manager.
    Quelm3DContainer* container = state->container ? state->container : state->viewer();
    QuelmResourceMgr* resources =
        container ? container->pGetQuelmResourceMgr() : nullptr;
    // A name from the server's root keeps the base's scheme and host.
    if (head[0] == '/' && head.compare(0, 2, "//") != 0) {
        const size_t scheme = state->baseURL.find("://");
        if (scheme != std::string::npos && QuelmURLText::HasSchemeMarker(state->baseURL)) {
            // The search starts past the three characters of the marker, at the host. If no slash
            // follows the host, find gives npos and substr keeps the whole base.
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
    // A null URL means no anchor is open, so the description is ignored too. An empty URL sets no
    // link but still lets the description replace the title.
    if (!object || !url)
        return;
    if (url[0])
        object->SetURL(const_cast<char*>(url));
    if (description && description[0])
        object->SetTitle(const_cast<char*>(description));
}
