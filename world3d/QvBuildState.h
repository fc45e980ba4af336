// The state of one build of a parsed world into 3D objects: the container receiving
// new objects, the property stacks that grouping nodes scope, and the small routines
// every node's traverse uses (progress, message pump, redraw tick, new objects and
// anchors). A budget of what the build makes (nodes visited, shapes, polygons, vertices,
// renderer nodes, containers, glyphs) keeps worlds whose USEs multiply from building
// without end.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include <windows.h>

#include "kit/QkExport.h"

class QvNode;
class QuelmLoadContext;
class QuelmObject;
class Quelm3DContainer;

// The property stacks, by index.
enum QvStackIndex : int {
    QvStackCamera = 0,
    QvStackCoordinate3 = 1,
    QvStackFontStyle = 2,
    QvStackLight = 3,
    QvStackMaterialBinding = 4,
    QvStackMaterial = 5,
    QvStackNormalBinding = 6,
    QvStackNormal = 7,
    QvStackShapeHints = 8,
    QvStackTexture2 = 9,
    QvStackTexture2Transform = 10,
    QvStackTextureCoordinate2 = 11,
    QvStackTransformation = 12,
    QvStackBaseColor = 13,
    QvStackCollideStyle = 14,
    QvStackGravity = 15,
    QvStackAxisAlignment = 16,
    QvStackEnvironmentMap = 17,
    QvStackSound = 18,
    QvStackHiddenSurfaceRemoval = 19,
    QvStackCount = 20
};

// Element types.
enum QvElementType : int {
    QvElementPlain = 0,
    QvElementOrthographicCamera = 1,
    QvElementPerspectiveCamera = 2,
    QvElementDirectionalLight = 3,
    QvElementPointLight = 4,
    QvElementSpotLight = 5,
    QvElementTransformMark = 6,
    QvElementMatrixTransform = 7,
    QvElementRotation = 8,
    QvElementScale = 9,
    QvElementTransform = 10,
    QvElementTranslation = 11,
    QvElementRotor = 12,
    QvElementPointSound = 13,
    QvElementDirectedSound = 14
};

// What a build may make, one limit each; and what it made.
struct QvBuildCounts {
    int64_t visits = 0;         // nodes visited
    int64_t shapes = 0;         // objects made by shape, light and sound nodes
    int64_t polygons = 0;
    int64_t vertices = 0;
    int64_t rendererNodes = 0;
    int64_t containers = 0;     // nested views (named separators, LOD, switches, inlines)
    int64_t glyphs = 0;         // characters of 3D text
};

class QK_EXPORT QvBuildElement {
public:
    QvBuildElement() = default;
    QvBuildElement(QvNode* node, int elementType) : data(node), type(elementType) {}
    virtual ~QvBuildElement();
    virtual void print() {}

    int depth = -1;
    QvBuildElement* next = nullptr;
    QvNode* data = nullptr;   // not owned: the tree outlives the build
    int type = 0;
};

class QK_EXPORT QvBuildState {
public:
    QvBuildState();
    ~QvBuildState();
    QvBuildState(const QvBuildState&) = delete;
    QvBuildState& operator=(const QvBuildState&) = delete;

    void push() { ++depth; }
    void pop();
    void addElement(int stack, QvBuildElement* element);
    void popElement(int stack);
    QvBuildElement* top(int stack) const { return validStack(stack) ? stacks[stack] : nullptr; }

    // Ends the build for good: the container is cleared and no grouping node puts it back.
    void stop();
    bool stopped() const { return m_stopped; }
    // What a grouping node does after its children: the container it saved comes back,
    // unless the build stopped meanwhile.
    void restoreContainer(Quelm3DContainer* saved) { container = m_stopped ? nullptr : saved; }

    // The budget: false, and the build stops with a status message on the viewer and a
    // message to the sink, once a visit, a shape, a container or the glyphs of a text more
    // would pass its limit. What a shape built (its renderer nodes with their polygons and
    // vertices) is charged after it is made: a shape that passes a limit is the last.
    bool countVisit();
    bool countShape();
    bool countContainer();
    bool countGlyphs(int64_t glyphs);
    bool chargeBuilt(uint32_t rendererNode);
    bool overBudget() const { return m_overBudget; }
    int64_t nodesVisited() const { return m_made.visits; }
    int64_t shapesMade() const { return m_made.shapes; }
    const QvBuildCounts& made() const { return m_made; }
    const QvBuildCounts& limits() const { return m_limits; }
    // The viewer the build started in (kept for the message and the finishing steps);
    // the limits are read from its session's settings.
    void setViewer(Quelm3DContainer* viewer);
    Quelm3DContainer* viewer() const { return m_viewer; }

    // The limits every new state takes where the settings give none; tests lower them.
    static void setDefaultBudget(int64_t nodes, int64_t shapes);
    static QvBuildCounts builtInLimits();
    static int64_t defaultNodeBudget();
    static int64_t defaultShapeBudget();
    static constexpr int64_t kNodeBudget = 2000000;
    static constexpr int64_t kShapeBudget = 50000;

    // The redraws of the build: when the last one ended, how long it took, and whether
    // there was one.
    DWORD lastRedrawEnd = 0;
    DWORD lastRedrawCost = 0;
    bool redrawn = false;

    Quelm3DContainer* container = nullptr;
    unsigned int redrawCounter = 0;
    int cameraMet = 0;
    int hudFlag = 0;
    int lodDepth = 0;
    QuelmLoadContext* ownContext = nullptr;
    HWND window = nullptr;
    int nodeTotal = 0;
    int progress = 0;
    int whichChild = -1;
    int camerasMode = 0;
    int inlineFlag = 0;
    int backgroundMet = 0;
    int cameraIndex = 0;
    int depth = 0;
    QvBuildElement** stacks = nullptr;
    // Nodes the build reaches once only: a separator among them lets go of its children
    // once it is built (QvBuildReleaseAfterUse). Empty when the tree is kept whole.
    std::unordered_set<const QvNode*> releasedAfterUse;
    // Where the world being built came from, when it is an inline world: the relative
    // names it holds are read against it. Empty for the page's own world, whose names the
    // frame reads against the page.
    std::string baseURL;

private:
    static bool validStack(int stack) { return stack >= 0 && stack < QvStackCount; }
    bool charge(int64_t QvBuildCounts::*count, int64_t amount, const char* what);
    void budgetExhausted(int64_t limit, const char* what);

    bool m_stopped = false;
    bool m_overBudget = false;
    QvBuildCounts m_made;
    QvBuildCounts m_limits;
    Quelm3DContainer* m_viewer = nullptr;
};

// The text the viewer's status shows when the budget stopped a build.
QK_EXPORT extern const char* const kQvBudgetMessage;

// Support routines of every traverse.
QK_EXPORT void TraverseProgressStep(QvBuildState* state);
QK_EXPORT int TraversePumpMessages(QvBuildState* state);
QK_EXPORT void TraverseRedrawTick(QvBuildState* state);
QK_EXPORT QuelmObject* NewShapeObject(int kind, Quelm3DContainer* container, QvBuildState* state);
QK_EXPORT const char* CurrentAnchorURL(QvBuildState* state);
QK_EXPORT const char* CurrentAnchorDescription(QvBuildState* state);
QK_EXPORT void ApplyAnchorToObject(QuelmObject* object, const char* url, const char* description);
// A URL the world names, as it is to be asked for: in an inline world a relative name is
// read against that world's own URL (its base); absolute names, names of a place in the
// view ("#..." or "?..."), and every name of the page's own world stay as they are. What follows
// the name's first blank is kept behind the result.
QK_EXPORT std::string QvWorldURL(const QvBuildState* state, const char* name);
// A child 3D container of `container` for a grouping node, or null (also when the
// state's budget has no room for one more).
QK_EXPORT Quelm3DContainer* NewChildContainer(Quelm3DContainer* container, QvBuildState* state = nullptr);
// What a shape object built, charged to the state's budget: false when it passed a limit.
QK_EXPORT bool ChargeShapeObject(QvBuildState* state, QuelmObject* object);

// Puts the build's traverse routines in place of the parser's defaults.
void QvRegisterBuildHandlers();
