// Nodes that act on the viewer rather than add geometry: lights, cameras, sounds,
// animation requests and spins, and the world nodes that set the backdrop, fog and
// options.
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "render3d/Quelm3DAPI.h"
#include "vrml/QvAnimator.h"
#include "vrml/QvBackground.h"
#include "vrml/QvDirectedSound.h"
#include "vrml/QvDirectionalLight.h"
#include "vrml/QvEnvironment.h"
#include "vrml/QvInfo.h"
#include "vrml/QvMatrixTransform.h"
#include "vrml/QvOrthographicCamera.h"
#include "vrml/QvPerspectiveCamera.h"
#include "vrml/QvPointSound.h"
#include "vrml/QvRotation.h"
#include "vrml/QvScale.h"
#include "vrml/QvSpin.h"
#include "vrml/QvTransform.h"
#include "vrml/QvTranslation.h"
#include "vrml/QvTraversal.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QvBuildAttributes.h"
#include "world3d/QvBuildHandlers.h"
#include "world3d/QvBuildState.h"

namespace {

// These three kinds go to NewShapeObject as plain integers, so they have to agree with the
// numbering that routine uses. The result is then cast to the class the kind stands for, and a
// mismatch would show up only as a null object and a node that quietly builds nothing.
constexpr int kKindCube = 3;
constexpr int kKindSound = 9;
constexpr int kKindLight = 10;
constexpr int kLightDirectional = 1;
// Info switches both collision bits on or off together, so the pair stays in step.
constexpr long kOptionCollision = 0x1;
constexpr long kOptionCollisionAlso = 0x8;
constexpr long kClassFlagMotionBlur = 0x20;
// With its terminator a text cut at this limit takes 1024 bytes, which fits the kBufferSize
// buffers with room to spare.
constexpr size_t kTextLimit = 1023;
constexpr size_t kBufferSize = 2048;
// Besides being a title, this string is the mark by which DeleteFirstEntryView finds a viewpoint
// to replace, so whatever creates such a viewpoint has to use the same text. Letter case doesn't
// matter in that comparison.
constexpr const char* kEntryView = "Entry View";

// An unnamed node gives an empty string, not null, so callers test name[0] and may hand the result
// straight to string functions.
const char* DefName(QvNode* node)
{
    QvAtom name = node->getName();
    return name.entry() ? name.getString() : "";
}

// A node's text cut at the longest text the viewer keeps.
std::string Cut(const char* text, size_t limit = kTextLimit)
{
    // A null text becomes an empty string. The copy also gives callers a writable buffer for the
    // viewer functions that take char* instead of const char*.
    std::string out = text ? text : "";
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

// Counted, with the queue served: false when the build has stopped.
bool Begin(QvBuildState* state, bool pumps)
{
    // The visit is charged first: once the budget refuses it, neither the progress nor the message
    // queue is touched.
    if (!QvBuildVisit(state))
        return false;
    TraverseProgressStep(state);
    if (pumps)
        TraversePumpMessages(state);
    // Serving messages can run other code that stops the build, and stop() clears the container.
    // This late test catches that, so a handler that got true may use state->container without a
    // null check.
    return state->container != nullptr;
}

// False means only that memory ran out. The element keeps a bare pointer to the node, which the
// tree owns and which has to outlive the build.
bool AddElement(QvBuildState* state, int stack, QvNode* node, int type)
{
    auto* element = new (std::nothrow) QvBuildElement(node, type);
    if (!element)
        return false;
    state->addElement(stack, element);
    return true;
}

// The modelling matrix of an object after the transforms in force.
void TransformedMatrix(QvBuildState* state, Quelm3DObject* object, float m[4][4])
{
    // The identity is filled in first so that m holds defined values whatever happens below.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0f : 0.0f;
    // The transforms are applied to the object itself, not to a copy, so calling this also places
    // the object. DirectionalLight relies on that and applies them nowhere else; a second call on
    // one object would apply them twice.
    if (QvBuildElement* top = state->top(QvStackTransformation)) {
        _Quelm3dState scratch{};
        ApplyTransformElements(top, object, &scratch, state);
    }
    object->GetModelingMatrix(m);
}

// The view whose camera the container uses: itself at the top of a world, the viewer for
// the nested view of a named group, which holds no camera and no viewpoints of its own.
Quelm3DContainer* CameraView(Quelm3DContainer* container)
{
    // Without a camera, or with a camera that has no render container, the container itself is
    // returned, so the result is null only for a null argument.
    Quelm3DCamera* camera = container->pGetCurrentCamera();
    Quelm3DContainer* view = camera ? camera->pGetRenderContainer() : nullptr;
    return view ? view : container;
}

// Whether the container lies in a hidden part of the world (a choice a Switch does not
// make), up to the view that holds the camera.
bool InHiddenPart(Quelm3DContainer* container)
{
    Quelm3DContainer* top = CameraView(container);
    // The walk goes up through the parents and stops before the camera's view, whose own hidden
    // state doesn't count. A parent that is not a 3D container makes the cast null and ends the
    // walk as well.
    for (Quelm3DContainer* view = container; view && view != top;
         view = dynamic_cast<Quelm3DContainer*>(view->pGetParentContainer())) {
        if (view->nGetState() & QUELM_STATE_NOTSHOWN)
            return true;
    }
    return false;
}

// Turns the node into a light object plus, when it is lit and visible, an entry in the scene. The
// light direction is computed here in world space from the transforms in force and handed over
// when the light is created.
void DirectionalLight(QvNode* node, QvBuildState* state)
{
    // The element goes on the stack before the visit is counted, so it is there even when Begin
    // then reports a stopped build.
    if (!AddElement(state, QvStackLight, node, QvElementDirectionalLight) || !Begin(state, true))
        return;
    auto* light = static_cast<QvDirectionalLight*>(node);
    Quelm3DContainer* container = state->container;
    // A light in a hidden choice lights nothing: it neither replaces the lights in force
    // nor joins the scene.
    const bool hidden = InHiddenPart(container);
    // A world with a directional light is lit by its own lights only.
    if (!hidden) {
        // This happens before the light's own switch is looked at: a visible directional light
        // that is off still removes the default lights and the head light.
        container->DeleteDefaultLights();
        container->DeleteHeadLight();
    }
    // The cast of a null result is null too, so this one test covers both a refused object and one
    // of another class.
    auto* object = dynamic_cast<Quelm3DLight*>(NewShapeObject(kKindLight, container, state));
    if (!object)
        return;
    if (const char* name = DefName(node); name[0])
        object->SetTitle(const_cast<char*>(name));
    float m[4][4];
    TransformedMatrix(state, object, m);
    const float* d = light->direction.value;
    // A direction is multiplied as a row vector and leaves out row 3, the translation, since
    // moving a light must not change where it points. For example (0, 0, -1) comes out as row 2 of
    // m with its signs turned. The length is not brought back to 1, so a scale stays in it.
    float turned[3];
    for (int j = 0; j < 3; ++j)
        turned[j] = d[0] * m[0][j] + d[1] * m[1][j] + d[2] * m[2][j];
    const float* colour = light->color.value;
    const Quelm3dHandle handle =
        _Quelm3DCreateLight(nullptr, kLightDirectional, turned[0], turned[1], turned[2], turned[0], turned[1],
                            turned[2], colour[0], colour[1], colour[2], 0.0f, 3.14159f, light->intensity.value);
    object->SetLightHandle(handle);
    object->bSetOn(light->on.value);
    // A light that is off or hidden still gets its object and handle; it is merely not added to
    // the scene.
    if (light->on.value && !hidden)
        _Quelm3DAddLightToScene(container->pGetCurrentScene(), object->GetLightHandle());
    ApplyAnchorToObject(object, CurrentAnchorURL(state), CurrentAnchorDescription(state));
    object->Show(0, 1);
}

// Point and spot lights leave their element only.
template <int Type> void OtherLight(QvNode* node, QvBuildState* state)
{
    // The element type is fixed when the template is instantiated. The result of Begin can be
    // ignored because nothing follows that needs the container.
    AddElement(state, QvStackLight, node, Type);
    Begin(state, true);
}

// Goes to the viewpoint and draws the world from it.
void ShowViewPoint(QvBuildState* state, Quelm3DViewPoint* viewpoint)
{
    // The container is read from the state at the moment of use, so a build that has stopped moves
    // no camera and draws nothing.
    Quelm3DContainer* container = state->container;
    if (!container)
        return;
    // The move comes first, so that both the proximity check and the drawing work from the new
    // position.
    container->GoToViewPoint(viewpoint, 0);
    if (Quelm3DCamera* camera = container->pGetCurrentCamera())
        camera->CheckProximity();
    container->Render(0, nullptr, nullptr);
}

void DeleteFirstEntryView(Quelm3DContainer* container)
{
    // The list is taken from the view that holds the camera, because the nested view of a named
    // group has no viewpoints of its own and the search there would find nothing.
    QuelmContainer* list = CameraView(container)->pGetViewPointsList();
    if (!list)
        return;
    for (QuelmObject* child = list->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        char title[kBufferSize] = {};
        child->GetTitle(title);
        if (strcasecmp(title, kEntryView) == 0) {
            // Deleting the child also destroys the sibling link the loop would follow, so the
            // function returns at once. One call therefore removes one viewpoint at most.
            delete child;
            return;
        }
    }
}

// What the two camera handlers work out differently, so that FillViewPoint can serve both. The
// viewAngle field holds the height angle for a perspective camera but half the view height, in
// world units, for an orthographic one. When keepsAngle is set, the viewpoint's own angle is left
// alone.
struct CameraFields {
    int kind;
    float lookAt[3];
    const QvCamera* camera;
    float viewAngle;
    bool keepsAngle;
};

// Where a camera stands once the transformations in force have placed it: its position,
// line of sight and up vector in the world, and the factor by which they scale lengths.
struct Placement {
    // The forward and up vectors have length 1 once PlaceCamera returns true; scale is the length
    // the up vector had before that.
    float position[3];
    float forward[3];
    float up[3];
    float scale;
};

// The matrix (row vectors, translation in row 3) of the transformations in force, the
// innermost applied first.
class TransformMatrix {
public:
    // Starts as the identity. Each operation below is multiplied on the right, so it acts after
    // those already recorded, and the order of the calls is the order in which a point undergoes
    // them.
    TransformMatrix()
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                m[i][j] = i == j ? 1.0f : 0.0f;
    }

    // Adding to row 3 is enough to append a translation as long as the fourth column is 0, 0, 0,
    // 1. Scale and Rotate leave that column untouched; only Matrix can bring in another one.
    void Translate(const float* t)
    {
        for (int j = 0; j < 3; ++j)
            m[3][j] += t[j];
    }
    void Translate(float x, float y, float z)
    {
        const float t[3] = {x, y, z};
        Translate(t);
    }
    // Row 3 is scaled with the others, so translations recorded earlier grow too: Translate(1, 0,
    // 0) followed by a scale of 2 sends the origin to (2, 0, 0).
    void Scale(const float* s)
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] *= s[j];
    }
    void Rotate(const float* axis, float angle)
    {
        // The axis need not have length 1, as it is normalised here. The negated test catches a
        // NaN length as well as zero; in both cases, and for an angle that isn't finite, the
        // matrix stays as it was.
        const double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
        if (!(length > 0) || !std::isfinite(angle))
            return;
        const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
        const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
        // Row-vector form: the transpose of the column-vector axis-angle matrix.
        const double r[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                                {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                                {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
        Multiply(r);
    }
    void Matrix(const float (*n)[4])
    {
        // The product is built in a separate array because every element of a row needs the old
        // values of the whole row. The sums run in double to lose less precision over a long chain
        // of transforms.
        float out[4][4];
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += double(m[i][k]) * n[k][j];
                out[i][j] = static_cast<float>(sum);
            }
        std::memcpy(m, out, sizeof m);
    }

    // Row 3 is added because a point moves with translations. The fourth column is not used, so
    // there is no perspective divide.
    void Point(const float* p, float* out) const
    {
        for (int j = 0; j < 3; ++j)
            out[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
    }
    // The same product without row 3: a direction turns and scales but does not move, and its
    // length may change.
    void Vector(const float* v, float* out) const
    {
        for (int j = 0; j < 3; ++j)
            out[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
    }

    float m[4][4];

private:
    void Multiply(const double (*r)[3])
    {
        // All four rows are multiplied, row 3 included, so a rotation also swings the translations
        // recorded before it. The new row is gathered in a buffer first, since overwriting m[i][0]
        // at once would spoil the other two sums.
        for (int i = 0; i < 4; ++i) {
            double row[3] = {};
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    row[j] += m[i][k] * r[k][j];
            for (int j = 0; j < 3; ++j)
                m[i][j] = static_cast<float>(row[j]);
        }
    }
};

// The transformations in force, as the shapes that follow them are placed. False when
// there are none.
bool TransformInForce(QvBuildState* state, TransformMatrix& matrix)
{
    // The walk starts at the top of the stack, the innermost transform, and goes outwards. With a
    // translation of (5, 0, 0) outside and a scale of 2 inside, the point (1, 0, 0) is scaled to
    // (2, 0, 0) and then moved to (7, 0, 0).
    QvBuildElement* element = state->top(QvStackTransformation);
    // Becomes true only when an element's node really is of the class its type announces. A
    // transform that happens to be the identity still counts as one in force.
    bool any = false;
    for (; element; element = element->next) {
        switch (element->type) {
        case QvElementMatrixTransform:
            if (auto* node = dynamic_cast<QvMatrixTransform*>(element->data)) {
                matrix.Matrix(node->matrix.value);
                any = true;
            }
            break;
        case QvElementRotation:
            if (auto* node = dynamic_cast<QvRotation*>(element->data)) {
                matrix.Rotate(node->rotation.axis, node->rotation.angle);
                any = true;
            }
            break;
        case QvElementScale:
            if (auto* node = dynamic_cast<QvScale*>(element->data)) {
                matrix.Scale(node->scaleFactor.value);
                any = true;
            }
            break;
        case QvElementTransform:
            if (auto* node = dynamic_cast<QvTransform*>(element->data)) {
                const float* c = node->center.value;
                const QvSFRotation& so = node->scaleOrientation;
                // The centre is moved to the origin, the scale is applied along the axes of
                // scaleOrientation, the rotation follows, and then the centre is put back. With
                // centre (1, 0, 0) and scale 2, the centre stays where it is while (2, 0, 0) goes
                // to (3, 0, 0). The translation comes last so that the node's own scale and
                // rotation don't affect it.
                matrix.Translate(-c[0], -c[1], -c[2]);
                matrix.Rotate(so.axis, -so.angle);
                matrix.Scale(node->scaleFactor.value);
                matrix.Rotate(so.axis, so.angle);
                matrix.Rotate(node->rotation.axis, node->rotation.angle);
                matrix.Translate(c);
                matrix.Translate(node->translation.value);
                any = true;
            }
            break;
        case QvElementTranslation:
            if (auto* node = dynamic_cast<QvTranslation*>(element->data)) {
                matrix.Translate(node->translation.value);
                any = true;
            }
            break;
        // Other element types, such as marks and rotors, add nothing to the matrix and do not
        // count as a transform in force.
        default:
            break;
        }
    }
    return any;
}

float Length(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The camera as the transformations in force place it, as every other node is; false
// when none are in force or they leave it no line of sight.
bool PlaceCamera(QvBuildState* state, const QvCamera* camera, Placement& out)
{
    TransformMatrix matrix;
    // With nothing in force the caller keeps the camera's own field values, which need no
    // conversion.
    if (!TransformInForce(state, matrix))
        return false;
    // The camera's orientation goes into a matrix of its own because it turns only the line of
    // sight and the up vector. In the shared matrix it would also swing the position around the
    // origin.
    TransformMatrix own;
    own.Rotate(camera->orientation.axis, camera->orientation.angle);
    // A camera that is not turned looks along -z with +y upwards.
    const float ahead[3] = {0, 0, -1}, above[3] = {0, 1, 0};
    float forward[3], up[3];
    own.Vector(ahead, forward);
    own.Vector(above, up);
    matrix.Point(camera->position.value, out.position);
    matrix.Vector(forward, out.forward);
    matrix.Vector(up, out.up);
    const float f = Length(out.forward), u = Length(out.up);
    // A scale of 0 can flatten either vector, and it would then be divided by zero below. The
    // negated comparisons also reject NaN. On any false return out may be partly filled, so
    // callers must not read it.
    if (!(f > 0) || !(u > 0) || !std::isfinite(f) || !std::isfinite(u))
        return false;
    for (int i = 0; i < 3; ++i) {
        out.forward[i] /= f;
        out.up[i] /= u;
        if (!std::isfinite(out.position[i]))
            return false;
    }
    // The scale is measured along the camera's up direction, the one in which a parallel view's
    // height is given. For an unturned camera under a scale of (1, 3, 1) it is 3, though the line
    // of sight has kept its length.
    out.scale = u;
    return true;
}

void FillViewPoint(Quelm3DViewPoint* viewpoint, const CameraFields& fields, QvBuildState* state)
{
    const QvCamera* camera = fields.camera;
    viewpoint->kind = fields.kind;
    // The fields are first written from the node as if no transform were in force. That is the
    // final result when PlaceCamera returns false; otherwise position, look-at, up and orientation
    // are replaced below.
    for (int i = 0; i < 3; ++i) {
        viewpoint->lookAt[i] = fields.lookAt[i];
        viewpoint->position[i] = camera->position.value[i];
    }
    viewpoint->up[0] = 0, viewpoint->up[1] = 1, viewpoint->up[2] = 0;
    for (int i = 0; i < 3; ++i)
        viewpoint->orientation[i] = camera->orientation.axis[i];
    viewpoint->orientation[3] = camera->orientation.angle;
    viewpoint->nearDistance = camera->nearDistance.value;
    viewpoint->farDistance = camera->farDistance.value;
    float size = fields.viewAngle;
    Placement placed{};
    if (PlaceCamera(state, camera, placed)) {
        // The placement holds the orientation: the viewpoint turns no further.
        const bool parallel = fields.kind == QUELM3D_PROJECTION_ORTHOGRAPHIC;
        // A focal distance of 5 under a scale of 2 puts the point looked at 10 units in front of
        // the placed camera. The perspective branch makes no use of this value.
        const float ahead = parallel ? camera->focalDistance.value * placed.scale : 1.0f;
        for (int i = 0; i < 3; ++i) {
            viewpoint->position[i] = placed.position[i];
            viewpoint->up[i] = placed.up[i];
            // A parallel view keeps the point it looks at, a perspective one the direction.
            viewpoint->lookAt[i] = parallel ? placed.position[i] + placed.forward[i] * ahead : placed.forward[i];
        }
        // A turn of 0 about the z axis. If the camera's own orientation stayed here, it would
        // count twice, as the up and look-at vectors already include it.
        viewpoint->orientation[0] = 0, viewpoint->orientation[1] = 0, viewpoint->orientation[2] = 1;
        viewpoint->orientation[3] = 0;
        // The half height is a length and grows with the transforms: a height of 4 gives 2, and
        // under a scale of 2 it becomes 4. A perspective camera's angle is no length and stays as
        // given.
        if (parallel)
            size *= placed.scale;
    }
    if (!fields.keepsAngle)
        viewpoint->viewAngle = size;
}

// A camera that would stand on the point it looks at gives no direction to look in.
bool Degenerate(const CameraFields& fields)
{
    // The comparison is exact and uses the node's own numbers, before any transform. An
    // orthographic camera fails it with a focal distance of 0; a perspective camera fails it when,
    // in addition, it stands on the z axis at z = 0 or below.
    const float* p = fields.camera->position.value;
    return p[0] == fields.lookAt[0] && p[1] == fields.lookAt[1] && p[2] == fields.lookAt[2];
}

// Whether the URL's fragment is the whole name (any case): "#Top" names Top, not T.
bool FragmentNames(const char* url, const char* name)
{
    // A URL without '#', or a null argument, names nothing.
    const char* hash = url ? std::strchr(url, '#') : nullptr;
    if (!hash || !name)
        return false;
    return strcasecmp(hash + 1, name) == 0;
}

void OrthographicCamera(QvNode* node, QvBuildState* state)
{
    // Unlike the light and sound handlers, the cameras count the visit before pushing their
    // element, so a build that stops here leaves no element behind.
    if (!Begin(state, true))
        return;
    // A camera inside an inline world leaves its element only. It makes no viewpoint, moves no
    // view and takes no camera index.
    if (!AddElement(state, QvStackCamera, node, QvElementOrthographicCamera) || state->inlineFlag != 0)
        return;
    auto* camera = static_cast<QvOrthographicCamera*>(node);
    Quelm3DContainer* container = state->container;
    const float* p = camera->position.value;
    // A parallel view shows `height` world units from bottom to top: the view window's
    // half extent, which the view takes from the view angle.
    const float height = camera->height.value;
    // Zero, negative, infinite and NaN heights are refused, and the viewpoint then keeps the angle
    // it was created with. A height of 2 gives a half extent of 1.
    const bool sized = std::isfinite(height) && height > 0;
    CameraFields fields{QUELM3D_PROJECTION_ORTHOGRAPHIC, {p[0], p[1], p[2] - camera->focalDistance.value}, camera,
                        sized ? height * 0.5f : 0.0f, !sized};
    const bool refused = Degenerate(fields);
    // In this mode each usable camera gets a viewpoint of its own, titled with its name. Otherwise
    // there is a single entry view, which a later camera replaces.
    if (state->camerasMode) {
        if (!refused) {
            Quelm3DViewPoint* viewpoint = container->CreateViewPoint();
            if (viewpoint) {
                viewpoint->SetTitle(const_cast<char*>(DefName(node)));
                FillViewPoint(viewpoint, fields, state);
            }
            // The camera asked for by number is gone to here without a drawing of its own.
            // cameraMet is set even when the viewpoint could not be made.
            if (state->whichChild == state->cameraIndex) {
                state->cameraMet = 1;
                if (viewpoint)
                    container->GoToViewPoint(viewpoint, 0);
            }
        }
        // Refused cameras are counted too, so that whichChild keeps meaning the camera's place
        // among those of the world and not among the usable ones.
        ++state->cameraIndex;
        return;
    }
    if (refused)
        return;
    // The old entry view has to go before the new one is created. In the other order the search
    // could meet the new viewpoint, which bears the same title, and delete it.
    DeleteFirstEntryView(container);
    Quelm3DViewPoint* viewpoint = container->CreateViewPoint();
    if (viewpoint) {
        viewpoint->SetTitle(const_cast<char*>(kEntryView));
        FillViewPoint(viewpoint, fields, state);
        // Shown at once, whatever cameraMet holds; a perspective camera looks at that flag first.
        ShowViewPoint(state, viewpoint);
    }
    state->cameraMet = 1;
}

void PerspectiveCamera(QvNode* node, QvBuildState* state)
{
    if (!Begin(state, true))
        return;
    if (!AddElement(state, QvStackCamera, node, QvElementPerspectiveCamera) || state->inlineFlag != 0)
        return;
    auto* camera = static_cast<QvPerspectiveCamera*>(node);
    Quelm3DContainer* container = state->container;
    // The world's URL (for its fragment) is the viewer's, also inside a named group.
    char url[kBufferSize] = {};
    CameraView(container)->GetURL(url);
    const float* p = camera->position.value;
    // For a focal distance that is not negative, z never comes out above 0. A camera at z = 10
    // with focal distance 5 gives min(5, -10) = -10; one at z = -10 gives min(-15, 10) = -15.
    const float z = std::fmin(p[2] - camera->focalDistance.value, -p[2]);
    CameraFields fields{QUELM3D_PROJECTION_PERSPECTIVE, {0.0f, 0.0f, z}, camera, camera->heightAngle.value, false};
    const bool refused = Degenerate(fields);
    const char* name = DefName(node);

    if (state->camerasMode) {
        if (!refused) {
            // An unnamed camera takes the entry view title, which also keeps the deletion below
            // from running for it.
            const std::string title = name[0] ? Cut(name) : std::string(kEntryView);
            Quelm3DViewPoint* viewpoint = container->CreateViewPoint();
            if (viewpoint) {
                viewpoint->SetTitle(const_cast<char*>(title.c_str()));
                FillViewPoint(viewpoint, fields, state);
            }
            // A named camera takes the place of the view made before the build.
            if (strcasecmp(title.c_str(), kEntryView) != 0)
                DeleteFirstEntryView(container);
            if (viewpoint) {
                // The fragment of the URL outranks the camera number. Setting whichChild to -1
                // keeps the test below, and those of later cameras, from matching, as cameraIndex
                // counts up from 0.
                if (FragmentNames(url, title.c_str())) {
                    state->cameraMet = 1;
                    ShowViewPoint(state, viewpoint);
                    state->whichChild = -1;
                }
            }
            if (state->whichChild == state->cameraIndex) {
                state->cameraMet = 1;
                if (viewpoint)
                    ShowViewPoint(state, viewpoint);
            }
        }
        ++state->cameraIndex;
        return;
    }
    if (refused)
        return;
    DeleteFirstEntryView(container);
    Quelm3DViewPoint* viewpoint = container->CreateViewPoint();
    if (viewpoint) {
        viewpoint->SetTitle(const_cast<char*>(kEntryView));
        FillViewPoint(viewpoint, fields, state);
    }
    // The node's name is compared, not the viewpoint's title, which is the entry view title for
    // every camera in this mode. A match is shown even if an earlier camera has already been.
    if (FragmentNames(url, name)) {
        state->cameraMet = 1;
        if (viewpoint)
            ShowViewPoint(state, viewpoint);
    }
    // The first usable camera is shown when none has been so far. After a match above the flag is
    // already set, so the same view isn't drawn twice.
    if (state->cameraMet == 0) {
        state->cameraMet = 1;
        if (viewpoint)
            ShowViewPoint(state, viewpoint);
    }
}

// One body serves both sound nodes. The parts where their fields differ are chosen with if
// constexpr, because the branch not taken names members the other node class lacks.
template <typename Node> void Sound(QvNode* node, QvBuildState* state)
{
    constexpr bool directed = std::is_same_v<Node, QvDirectedSound>;
    if (!AddElement(state, QvStackSound, node, directed ? QvElementDirectedSound : QvElementPointSound) ||
        !Begin(state, true))
        return;
    auto* sound = static_cast<Node*>(node);
    Quelm3DContainer* container = state->container;
    auto* object = dynamic_cast<Quelm3DSound*>(NewShapeObject(kKindSound, container, state));
    if (!object)
        return;
    if (const char* name = DefName(node); name[0])
        object->SetTitle(const_cast<char*>(name));

    // Only the first of the node's names is used. A node without names carries on with an empty
    // one.
    std::string first = sound->name.num > 0 && sound->name.values ? Cut(sound->name.values[0].getString()) : "";
    char resolved[kBufferSize] = {};
    if (state->baseURL.empty()) {
        char base[kBufferSize] = {};
        container->GetURL(base);
        container->ResolveURL(base, first.data(), resolved);
    } else {
        // A sound of an inline world lies beside that world.
        const std::string name = QvWorldURL(state, first.c_str());
        // A name that does not fit with its terminator, 2048 characters or more, is dropped whole:
        // resolved stays empty instead of holding a cut and different URL. The extra byte copied
        // is the terminator.
        if (name.size() < sizeof resolved)
            std::memcpy(resolved, name.c_str(), name.size() + 1);
    }
    char local[kBufferSize] = {};
    // The text is looked for anywhere in the name and in these two spellings only. If there is no
    // resource manager or no local name comes back, local stays empty and the resolved URL is
    // used.
    if (std::strstr(resolved, "file:") || std::strstr(resolved, "FILE:")) {
        if (QuelmResourceMgr* resources = container->pGetQuelmResourceMgr())
            resources->ConvertURLtoLocalFile(resolved, local);
    }
    object->SetSoundFile(local[0] ? local : resolved);

    // The model takes the back range before the front one, first the minimum pair and then the
    // maximum pair. A point sound is equal on both sides: ranges 10 and 50 are passed as 10, 10,
    // 50, 50.
    if constexpr (directed)
        object->SetModel(sound->minBackRange.value, sound->minFrontRange.value, sound->maxBackRange.value,
                         sound->maxFrontRange.value, sound->intensity.value);
    else
        object->SetModel(sound->minRange.value, sound->minRange.value, sound->maxRange.value, sound->maxRange.value,
                         sound->intensity.value);

    if (QvBuildElement* top = state->top(QvStackTransformation)) {
        _Quelm3dState scratch{};
        ApplyTransformElements(top, object, &scratch, state);
    }
    // The location belongs to the node and is not on the transformation stack, so it needs this
    // step of its own once the stack has been applied.
    const float* at = sound->location.value;
    _Quelm3dTranslation place{at[0], at[1], at[2]};
    object->Translate(&place, 1, 0);
    if constexpr (directed)
        object->Direction3D(sound->direction.value[0], sound->direction.value[1], sound->direction.value[2]);
    else
        object->Direction3D(sound->direction[0], sound->direction[1], sound->direction[2]);
    object->PlaySoundA(sound->loop.value ? 8 : 0);
    ApplyAnchorToObject(object, CurrentAnchorURL(state), CurrentAnchorDescription(state));
    object->Show(0, 1);
}

void Animator(QvNode* node, QvBuildState* state)
{
    if (!Begin(state, true))
        return;
    auto* animator = static_cast<QvAnimator*>(node);
    // Without a file name there is nothing to fetch, and no request is made.
    if (animator->filename.value.getLength() == 0)
        return;
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return;
    auto* request = new (std::nothrow) QuelmLoadContext(root);
    if (!request)
        return;
    // The limit of 255 applies to the name as written in the world. In an inline world the base is
    // added afterwards, so the URL asked for may be longer.
    request->SetURL(QvWorldURL(state, Cut(animator->filename.value.getString(), 255).c_str()).c_str());
    request->SetTarget(state->container);
    request->SetAnimation(animator->playmode.value, animator->defaultanimation.value, animator->startframe.value,
                          animator->endframe.value);
}

void Spin(QvNode* node, QvBuildState* state)
{
    if (!Begin(state, true))
        return;
    auto* spin = static_cast<QvSpin*>(node);
    if (spin->objectname.value.getLength() == 0)
        return;
    std::string title = Cut(spin->objectname.value.getString());
    // The title is looked up at this point of the build, so a spin takes effect only on an object
    // that already exists and bears that name. An unknown name is ignored.
    QuelmObject* found = state->container->ChildObjectFromTitle(title.data());
    if (!found)
        return;
    const int axes = spin->axes.value;
    // Views and plain objects each have a Spin of their own and need the matching cast. Objects of
    // any other class are left as they are.
    if (found->nGetClassID() == QK_CLASSID_3D_CONTAINER) {
        if (auto* view = dynamic_cast<Quelm3DContainer*>(found))
            view->Spin(spin->xangle.value, spin->yangle.value, spin->zangle.value, 0, axes);
    } else if (found->nGetClassID() == QK_CLASSID_3D_OBJECT) {
        if (auto* object = dynamic_cast<Quelm3DObject*>(found))
            object->Spin(spin->xangle.value, spin->yangle.value, spin->zangle.value, 0, axes);
    }
}

// A backdrop image asked for with the anchor in force.
void QueueBackdrop(QvBuildState* state, const char* url)
{
    // A request needs the root load context as its parent; without one the world simply goes
    // without its backdrop.
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return;
    auto* request = new (std::nothrow) QuelmLoadContext(root);
    if (!request)
        return;
    request->SetURL(QvWorldURL(state, url).c_str());
    // Both anchor texts may be null, in which case the request is left without them.
    if (const char* anchorURL = CurrentAnchorURL(state))
        request->SetAnchorURL(anchorURL);
    if (const char* description = CurrentAnchorDescription(state))
        request->SetAnchorDescription(description);
    request->nSetBackdrop(1);
    request->SetTarget(state->container);
    request->SetPlaceholder(state->container);
}

// Three numbers separated by white space, each word at most 11 characters; a
// missing word counts as 0.
void ReadColour(const char* text, float colour[3])
{
    const char* at = text;
    for (int i = 0; i < 3; ++i) {
        colour[i] = 0;
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')
            ++at;
        char word[12] = {};
        size_t length = 0;
        while (*at && *at != ' ' && *at != '\t' && *at != '\n' && *at != '\r') {
            // Characters beyond the eleventh are skipped but still consumed, so the next number
            // starts at the next word: "0.123456789012 1 0" reads as 0.123456789, 1, 0. The array
            // was zeroed, so its last byte ends the word.
            if (length < sizeof(word) - 1)
                word[length++] = *at;
            ++at;
        }
        // A word that is no number gives 0, just like a missing one: "0.5 1" reads as 0.5, 1, 0.
        // Values are not limited to the range 0 to 1.
        colour[i] = static_cast<float>(std::atof(word));
    }
}

void Info(QvNode* node, QvBuildState* state)
{
    if (!Begin(state, false))
        return;
    auto* info = static_cast<QvInfo*>(node);
    Quelm3DContainer* container = state->container;
    const std::string name = Cut(DefName(node));
    std::string text = Cut(info->string.value.getString());
    // The node's name decides what its text means, compared without regard to case. An Info node
    // with any other name has no effect beyond its visit.
    if (strcasecmp(name.c_str(), "BackgroundColor") == 0) {
        float colour[3];
        ReadColour(text.c_str(), colour);
        if (Quelm3DCamera* camera = container->pGetCurrentCamera())
            camera->SetBackColor(colour[0], colour[1], colour[2]);
    } else if (strcasecmp(name.c_str(), "BackgroundImage") == 0) {
        if (container->IsImageFormatSupported(text.data()))
            QueueBackdrop(state, text.c_str());
    } else if (strcasecmp(name.c_str(), "CollisionDetection") == 0) {
        // Any text other than TRUE, an empty one included, switches collision off.
        if (strcasecmp(text.c_str(), "TRUE") == 0)
            container->lSetOptionsOn(kOptionCollision | kOptionCollisionAlso);
        else
            container->lSetOptionsOff(kOptionCollision | kOptionCollisionAlso);
    } else if (strcasecmp(name.c_str(), "MultiUserServer") == 0) {
        // The logon takes no argument, so the text is set as the container's title before it is
        // called.
        container->SetTitle(text.data());
        container->LogonToServer();
    }
}

void Background(QvNode* node, QvBuildState* state)
{
    if (!Begin(state, false))
        return;
    // The first background of the page's own world wins; later ones and those of inline worlds are
    // passed over.
    if (state->inlineFlag != 0 || state->backgroundMet)
        return;
    auto* background = static_cast<QvBackground*>(node);
    Quelm3DContainer* container = state->container;
    std::string scenery = Cut(background->scenery.value.getString());
    if (!scenery.empty() && container->IsImageFormatSupported(scenery.data()))
        QueueBackdrop(state, scenery.c_str());
    if (Quelm3DCamera* camera = container->pGetCurrentCamera()) {
        // Only the first colour of the list is used, as the backdrop is a single colour.
        if (background->skyColors.num > 0) {
            const float* sky = background->skyColors.values;
            camera->SetBackColor(sky[0], sky[1], sky[2]);
        }
    }
    if (background->groundColors.num > 0) {
        const float* ground = background->groundColors.values;
        // A negative component, or NaN, means that no ground is made.
        if (ground[0] >= 0 && ground[1] >= 0 && ground[2] >= 0) {
            _Quelm3dState record{};
            SetStateColor(&record, ground[0], ground[1], ground[2]);
            // The ground is an ordinary cube object, 1000 by 1 by 1000, that counts against the
            // budget like any other shape. When it is refused, the rest of the background still
            // stands.
            if (auto* object = dynamic_cast<Quelm3DObject*>(NewShapeObject(kKindCube, container, state))) {
                object->SetShapeCube(1000.0f, 1.0f, 1000.0f, &record);
                object->Show(5, 1);
                TraverseRedrawTick(state);
            }
        }
    }
    // Set even when the node held nothing usable, so a later background does not step in for it.
    state->backgroundMet = 1;
}

void Environment(QvNode* node, QvBuildState* state)
{
    if (!Begin(state, false))
        return;
    auto* environment = static_cast<QvEnvironment*>(node);
    const Quelm3dHandle scene = state->container->pGetCurrentScene();
    // Distance and colour are set even for a fog type of 0. That type leaves the fog state as it
    // is, so it does not turn off fog that an earlier node switched on.
    _Quelm3DSetSceneFogDistance(scene, environment->fogVisibility.value);
    // Haze, fog and smoke all switch the same fog on.
    if (environment->fogType.value != 0)
        _Quelm3DSetSceneFogState(scene, 1);
    const float* colour = environment->fogColor.value;
    _Quelm3DSetSceneFogColor(scene, colour[0], colour[1], colour[2]);
}

void MotionBlur(QvNode*, QvBuildState* state)
{
    if (!Begin(state, false))
        return;
    // The flag goes to the container in force, which inside a named group is the nested view.
    state->container->lSetClassFlagOn(kClassFlagMotionBlur);
}

// Counted only; their children are not traversed.
void ProgressOnly(QvNode*, QvBuildState* state) { Begin(state, false); }

}  // namespace

// Ties each node kind to its handler above, and must run before a world is traversed for these to
// take part. All handlers share one signature; the templates are instantiated here, once for each
// kind they serve, so a new light or sound kind needs both its instance and its line.
void QvRegisterWorldInfoHandlers()
{
    QvTraversal::setHandler(QvNodeKind::DirectionalLight, &DirectionalLight);
    QvTraversal::setHandler(QvNodeKind::PointLight, &OtherLight<QvElementPointLight>);
    QvTraversal::setHandler(QvNodeKind::SpotLight, &OtherLight<QvElementSpotLight>);
    QvTraversal::setHandler(QvNodeKind::OrthographicCamera, &OrthographicCamera);
    QvTraversal::setHandler(QvNodeKind::PerspectiveCamera, &PerspectiveCamera);
    QvTraversal::setHandler(QvNodeKind::PointSound, &Sound<QvPointSound>);
    QvTraversal::setHandler(QvNodeKind::DirectedSound, &Sound<QvDirectedSound>);
    QvTraversal::setHandler(QvNodeKind::Animator, &Animator);
    QvTraversal::setHandler(QvNodeKind::Spin, &Spin);
    QvTraversal::setHandler(QvNodeKind::Info, &Info);
    QvTraversal::setHandler(QvNodeKind::Background, &Background);
    QvTraversal::setHandler(QvNodeKind::Environment, &Environment);
    QvTraversal::setHandler(QvNodeKind::MotionBlur, &MotionBlur);
    QvTraversal::setHandler(QvNodeKind::NavigationInfo, &ProgressOnly);
    QvTraversal::setHandler(QvNodeKind::WorldInfo, &ProgressOnly);
    QvTraversal::setHandler(QvNodeKind::Unknown, &ProgressOnly);
}
