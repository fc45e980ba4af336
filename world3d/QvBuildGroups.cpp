// Grouping nodes: the scope of property elements for their children and the 3D
// container that receives the children's objects. WWWAnchor opens an anchor context and
// WWWInline queues the world it names, with a wire box where it will appear.
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

#include "vrml/QvChildArray.h"
#include "vrml/QvLOD.h"
#include "vrml/QvNode.h"
#include "vrml/QvSwitch.h"
#include "vrml/QvTraversal.h"
#include "vrml/QvWWWAnchor.h"
#include "vrml/QvWWWInline.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QvBuildAttributes.h"
#include "world3d/QvBuildHandlers.h"
#include "world3d/QvBuildState.h"

namespace {

// What every group node does first: the message queue served, the visit counted and the
// gauge moved. False when the node is not visited or there is no container to build in.
bool EnterGroup(QvBuildState* state)
{
    TraversePumpMessages(state);
    if (!QvBuildVisit(state))
        return false;
    TraverseProgressStep(state);
    // Read last, so that a container lost while messages were served is noticed before a handler
    // uses it.
    return state->container != nullptr;
}

constexpr int kMapPoint = 1;

// Gives an empty string rather than null for a node without a name, so callers can test the first
// character directly.
const char* DefName(QvNode* node)
{
    QvAtom name = node->getName();
    return name.entry() ? name.getString() : "";
}

int ChildCount(QvNode* node)
{
    QvChildArray* children = node->getChildList();
    return children ? children->getLength() : 0;
}

// Looks the list up afresh on each call, so an index that no longer fits after a child's traversal
// gives null instead of reading past the end.
QvNode* Child(QvNode* node, int index)
{
    QvChildArray* children = node->getChildList();
    return children && index >= 0 && index < children->getLength() ? (*children)[index] : nullptr;
}

// Opens no scope: properties set by the children stay in force for the nodes that follow the
// group.
void Group(QvNode* node, QvBuildState* state)
{
    if (!QvBuildVisit(state))
        return;
    TraverseProgressStep(state);
    QvBuildChildren(node, state);
}

void Hud(QvNode* node, QvBuildState* state)
{
    if (!QvBuildVisit(state))
        return;
    TraverseProgressStep(state);
    // Raised before the children are walked, so that their handlers find it set.
    state->hudFlag = 1;
    QvBuildChildren(node, state);
}

// Lets go of what a built separator holds that nothing reaches again: its scope has
// ended, so no element of the build points into it any more. Nodes used elsewhere too
// keep the references of their other users.
void ReleaseChildren(QvNode* node, QvBuildState* state)
{
    auto& once = state->releasedAfterUse;
    QvChildArray* children = node->getChildList();
    // Removing the mark doubles as the test for it: a node without one may be reached again
    // through another user, so its children must stay.
    if (!children || once.erase(node) == 0)
        return;
    // The marks below are taken out before the children go, because the set holds bare pointers
    // that would otherwise refer to freed nodes. A list of open nodes replaces recursion, so deep
    // trees cost no stack.
    std::vector<QvNode*> open{node};
    while (!open.empty()) {
        QvNode* n = open.back();
        open.pop_back();
        for (int i = 0; i < ChildCount(n); ++i) {
            QvNode* child = Child(n, i);
            if (child && once.erase(child))
                open.push_back(child);
        }
    }
    // Drops the list's references, which frees the children nobody else holds. The node itself
    // stays with its parent.
    children->truncate(0);
}

// A named separator gets a container of its own, titled with the name; an unnamed one builds into
// the current container. If the container cannot be made the children are skipped, yet the scope
// is still closed.
void Separator(QvNode* node, QvBuildState* state)
{
    if (!QvBuildVisit(state))
        return;
    TraverseProgressStep(state);
    state->push();
    const char* name = DefName(node);
    if (!name[0] || !state->container) {
        QvBuildChildren(node, state);
    } else if (Quelm3DContainer* child = NewChildContainer(state->container, state)) {
        child->SetTitle(const_cast<char*>(name));
        Quelm3DContainer* saved = state->container;
        state->container = child;
        QvBuildChildren(node, state);
        state->restoreContainer(saved);
    }
    state->pop();
    // Must follow the pop: the elements of the scope point at the child nodes, and releasing those
    // first would leave the stacks with pointers to freed nodes.
    if (!state->releasedAfterUse.empty())
        ReleaseChildren(node, state);
}

void Lod(QvNode* node, QvBuildState* state)
{
    // Tested before the visit is counted, so a LOD without children takes nothing from the build's
    // budget.
    if (!state->container || ChildCount(node) == 0)
        return;
    if (!QvBuildVisit(state))
        return;
    auto* lod = static_cast<QvLOD*>(node);
    TraverseProgressStep(state);
    Quelm3DContainer* saved = state->container;
    Quelm3DContainer* group = NewChildContainer(saved, state);
    if (!group)
        return;
    group->AddToProximityLOD(lod->center.value[0], lod->center.value[1], lod->center.value[2]);
    // Raised only while the levels are built. The loop leaves by break rather than return, so that
    // the count and the container are put back on every path.
    ++state->lodDepth;
    bool whole = true;
    for (int i = 0; i < ChildCount(node); ++i) {
        Quelm3DContainer* level = NewChildContainer(group, state);
        if (!level) {
            whole = false;
            break;
        }
        // VRML gives one range fewer than there are levels, so the last level normally starts at 0
        // here and gets its range after its child is built.
        level->fSetProximityRange(lod->range.num > i && lod->range.values ? lod->range.values[i] : 0.0f);
        state->container = level;
        if (QvNode* child = Child(node, i))
            child->traverse(state);
        if (state->stopped())
            break;
        // The last level continues the step between the two before it: ranges 10 and 30 give 30 +
        // (30 - 10) = 50. With only one level before it the range is doubled, 10 giving 20. A sole
        // level keeps 0.
        if (i == ChildCount(node) - 1 && !(level->fGetProximityRange() > 0.00001f)) {
            if (auto* previous = dynamic_cast<Quelm3DContainer*>(level->pGetPreviousSibling())) {
                auto* before = dynamic_cast<Quelm3DContainer*>(previous->pGetPreviousSibling());
                const float range = previous->fGetProximityRange();
                level->fSetProximityRange(before ? range + (range - before->fGetProximityRange()) : 2 * range);
            }
        }
    }
    // Run once all levels have their ranges, and left out when a level is missing or the build has
    // stopped.
    if (whole && !state->stopped())
        group->CheckProximity();
    --state->lodDepth;
    state->restoreContainer(saved);
    if (whole)
        TraverseRedrawTick(state);
}

void Switch(QvNode* node, QvBuildState* state)
{
    if (!EnterGroup(state))
        return;
    const int w = static_cast<QvSwitch*>(node)->whichChild.value;
    // A switch named "Cameras", in any case, is a list of viewpoints: its children are walked with
    // the camera fields set, and no container is made per child.
    if (strcasecmp(DefName(node), "Cameras") == 0) {
        state->camerasMode = 1;
        state->cameraIndex = 0;
        // In VRML -3 means all children and -1 none. Neither names one camera, so both select the
        // first; 2 stays 2.
        state->whichChild = (w == -3 || w == -1) ? 0 : w;
        QvBuildChildren(node, state);
        state->camerasMode = 0;
        state->cameraIndex = 0;
        state->whichChild = -1;
        return;
    }
    Quelm3DContainer* saved = state->container;
    for (int i = 0; i < ChildCount(node) && !state->stopped(); ++i) {
        Quelm3DContainer* choice = NewChildContainer(saved, state);
        if (!choice)
            break;
        state->container = choice;
        // Every child is built, and those not chosen are hidden. -3 hides none and -1 hides all; 1
        // with three children hides the first and the third, and an index past the end hides all.
        if (w != -3 && (w == -1 || w != i))
            choice->HideObject();
        if (QvNode* child = Child(node, i))
            child->traverse(state);
        state->restoreContainer(saved);
    }
}

void TransformSeparator(QvNode* node, QvBuildState* state)
{
    if (!EnterGroup(state))
        return;
    // The mark limits only the transforms: other properties set by the children remain in force
    // after this node.
    auto* mark = new (std::nothrow) QvBuildElement(node, QvElementTransformMark);
    if (!mark)
        return;
    state->addElement(QvStackTransformation, mark);
    QvBuildChildren(node, state);
    // Removes the transforms added above the mark and leaves the mark itself, which
    // ApplyTransformElements passes over. The loop also ends if the stack runs empty.
    while (QvBuildElement* top = state->top(QvStackTransformation)) {
        if (top == mark)
            break;
        state->popElement(QvStackTransformation);
    }
}

void Blinker(QvNode*, QvBuildState* state)
{
    EnterGroup(state);
}

// The anchor's URL: the name, a "?" before its first blank (or at its end) for a point
// map, and the target after " target=".
std::string AnchorURL(QvWWWAnchor* anchor)
{
    std::string url = anchor->name.value.getString();
    // For a point map, "map.cgi x" becomes "map.cgi? x", and with the target "top" it ends as
    // "map.cgi? x target=top".
    if (anchor->map.value == kMapPoint) {
        const size_t blank = url.find(' ');
        if (blank == std::string::npos)
            url += '?';
        else
            url.insert(blank, 1, '?');
    }
    if (anchor->target.value.getLength() > 0) {
        url += " target=";
        url += anchor->target.value.getString();
    }
    return url;
}

void Anchor(QvNode* node, QvBuildState* state)
{
    if (!EnterGroup(state))
        return;
    auto* anchor = static_cast<QvWWWAnchor*>(node);
    state->push();
    QuelmLoadContext* context = nullptr;
    // Without a context of its own the build still makes the children, just without this anchor.
    if (state->ownContext) {
        context = new (std::nothrow) QuelmLoadContext(state->ownContext);
        if (context) {
            context->SetAnchorURL(QvWorldURL(state, AnchorURL(anchor).c_str()).c_str());
            context->SetAnchorDescription(anchor->description.value.getString());
        }
    }
    // The new context may disappear with its parent during this walk. It is therefore compared
    // with the parent's last child afterwards, and deleted only if it is still there.
    QvBuildChildren(node, state);
    // Only this anchor's own context goes: one that could not be made leaves the outer ones.
    if (context && state->ownContext && state->ownContext->GetLastChild() == context)
        delete context;
    state->pop();
}

bool IsSoundOrAnimation(const char* url)
{
    for (const char* extension : {".wav", ".WAV", ".vue", ".VUE", ".mid", ".MID"}) {
        if (std::strstr(url, extension))
            return true;
    }
    return false;
}

void Inline(QvNode* node, QvBuildState* state)
{
    if (!EnterGroup(state))
        return;
    auto* world = static_cast<QvWWWInline*>(node);
    const char* url = world->name.value.getString();
    QuelmLoadContext* request = nullptr;
    // Without a root context nothing is queued, but the wire box is still built.
    if (QuelmLoadContext* root = QkGetRootLoadContext()) {
        request = new (std::nothrow) QuelmLoadContext(root);
        if (request) {
            request->SetURL(QvWorldURL(state, url).c_str());
            // Copied into the request now, because the enclosing anchor's context is deleted when
            // Anchor returns, possibly before the world is loaded.
            if (const char* anchorURL = CurrentAnchorURL(state))
                request->SetAnchorURL(anchorURL);
            if (const char* description = CurrentAnchorDescription(state))
                request->SetAnchorDescription(description);
        }
    }
    const bool box = !IsSoundOrAnimation(url);
    float size[3];
    // A side that is zero or negative becomes 1, each on its own: VRML's default (0, 0, 0) gives a
    // unit cube, and (4, 0, 2) gives 4 by 1 by 2.
    for (int i = 0; i < 3; ++i)
        size[i] = world->bboxSize.value[i] > 0 ? world->bboxSize.value[i] : 1.0f;

    Quelm3DContainer* child = NewChildContainer(state->container, state);
    if (!child) {
        // With no view to load into, the request would have no target, so it is removed again.
        delete request;
        return;
    }
    if (const char* name = DefName(node); name[0])
        child->SetTitle(const_cast<char*>(name));
    Quelm3DObject* placeholder = child->pGetOwn3DObject();
    if (request) {
        request->SetTarget(child);
        request->SetPlaceholder(placeholder);
    }
    // Zeroed because BuildShapeAttributes only adds flags. Passing the child as well directs any
    // texture request for the placeholder to the child view.
    _Quelm3dState record{};
    BuildShapeAttributes(state, placeholder, child, &record);
    const float* center = world->bboxCenter.value;
    if (placeholder) {
        _Quelm3dTranslation t{center[0], center[1], center[2]};
        placeholder->Translate(&t, 0, 0);
    }
    if (request)
        request->SetPlacementOffset(-center[0], -center[1], -center[2]);
    // Set after the shape's attributes and before the cube, so the box is drawn as wire whatever
    // properties are in force.
    record.geometrySampling = Quelm3dWireframe;
    record.flags |= QUELM3D_STATE_GEOMETRYSAMPLING;
    // Sounds and animations get no box, though their placeholder still carries the transforms and
    // the anchor.
    if (box && placeholder)
        placeholder->SetShapeCube(size[0], size[1], size[2], &record);
    ApplyAnchorToObject(placeholder, CurrentAnchorURL(state), CurrentAnchorDescription(state));
    TraverseRedrawTick(state);
}

}  // namespace

bool QvBuildVisit(QvBuildState* state) { return state && state->countVisit(); }

void QvBuildReleaseAfterUse(QvNode* root, QvBuildState* state)
{
    if (!root || !state)
        return;
    auto& once = state->releasedAfterUse;
    once.clear();
    std::vector<QvNode*> open{root};
    while (!open.empty()) {
        QvNode* node = open.back();
        open.pop_back();
        for (int i = 0; i < ChildCount(node); ++i) {
            QvNode* child = Child(node, i);
            // Goes down only through nodes it has marked, so everything below a named or shared
            // node stays unmarked. The insert also keeps a node from being opened twice. The root
            // never gets a mark from this walk.
            if (child && child->getRefCount() <= 1 && !DefName(child)[0] && once.insert(child).second)
                open.push_back(child);
        }
    }
}

void QvBuildChildren(QvNode* node, QvBuildState* state)
{
    for (int i = 0; i < ChildCount(node); ++i) {
        // A stopped build has nothing more to make: the rest of the tree is not walked.
        if (state->stopped())
            return;
        if (QvNode* child = Child(node, i))
            child->traverse(state);
    }
}

namespace {

// A walk without a build state (no build at all) visits the children as the parser's
// default does.
template <QvTraverseHandler Handler> void WithState(QvNode* node, QvBuildState* state)
{
    // Tested here so that the handlers can use the state at once, as Lod does with its container.
    if (state)
        Handler(node, state);
    else
        QvTraversal::traverseChildren(node, state);
}

}  // namespace

// The static casts inside Lod, Switch, Anchor and Inline rely on this table: each must be
// registered only for the node kind it casts to.
void QvRegisterGroupHandlers()
{
    QvTraversal::setHandler(QvNodeKind::Group, &WithState<&Group>);
    QvTraversal::setHandler(QvNodeKind::HUD, &WithState<&Hud>);
    QvTraversal::setHandler(QvNodeKind::Separator, &WithState<&Separator>);
    QvTraversal::setHandler(QvNodeKind::LOD, &WithState<&Lod>);
    QvTraversal::setHandler(QvNodeKind::Switch, &WithState<&Switch>);
    QvTraversal::setHandler(QvNodeKind::TransformSeparator, &WithState<&TransformSeparator>);
    QvTraversal::setHandler(QvNodeKind::Blinker, &WithState<&Blinker>);
    QvTraversal::setHandler(QvNodeKind::WWWAnchor, &WithState<&Anchor>);
    QvTraversal::setHandler(QvNodeKind::WWWInline, &WithState<&Inline>);
}
