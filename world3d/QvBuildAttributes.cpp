/*
 * Gathers the properties in force for a shape into one attribute record and replays the transforms
 * in force onto its object. BuildShapeAttributes reads the top node of each property stack; the
 * order counts, because a base colour raises a flag that the material step tests, and the binding
 * step comes last to add whole colour lists to the single values set before. Those lists point
 * into the nodes' own arrays, so the nodes must live as long as the record is used. Texture
 * pictures are not loaded here: a request is queued under the root load context.
 */
#include "world3d/QvBuildAttributes.h"

#include <cmath>
#include <cstring>
#include <new>

#include "vrml/QvAxisAlignment.h"
#include "vrml/QvBaseColor.h"
#include "vrml/QvCollideStyle.h"
#include "vrml/QvEnvironmentMap.h"
#include "vrml/QvMaterial.h"
#include "vrml/QvMaterialBinding.h"
#include "vrml/QvMatrixTransform.h"
#include "vrml/QvRotation.h"
#include "vrml/QvScale.h"
#include "vrml/QvShapeHints.h"
#include "vrml/QvTexture2.h"
#include "vrml/QvTexture2Transform.h"
#include "vrml/QvTransform.h"
#include "vrml/QvTranslation.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QvBuildState.h"

namespace {

// Passed with each element's transform, so that it acts after what the object already has; the
// innermost-to-outermost walk in ApplyTransformElements depends on it.
constexpr unsigned long kPostMultiply = 1;
// VRML angles are radians; the renderer turns by degrees.
constexpr float kDegreesPerRadian = 57.29578f;

// The first colour of a list, or null when the list holds none.
const float* First(const QvMFColor& list) { return list.num > 0 && list.values ? list.values : nullptr; }
// Gives a pointer rather than the number, so that a value of 0 written in the file can be told
// from an empty list.
const float* First(const QvMFFloat& list) { return list.num > 0 && list.values ? list.values : nullptr; }

// An exact comparison, in which -0 also counts as black. MaterialBaseColour uses it as its test
// for "no colour found yet".
bool IsBlack(const float* c) { return c[0] == 0.0f && c[1] == 0.0f && c[2] == 0.0f; }

void Copy3(float* to, const float* from) { to[0] = from[0], to[1] = from[1], to[2] = from[2]; }

// Null stands for an empty stack as well as for a node of another type, so callers need one test
// only. Elements below the top are hidden by it and play no part.
template <typename T> T* TopNode(QvBuildState* state, int stack)
{
    QvBuildElement* element = state->top(stack);
    return element ? dynamic_cast<T*>(element->data) : nullptr;
}

// The extension may stand anywhere in the name, so "brick.gif?v=2" passes. Case is matched as
// listed: "brick.Gif" does not pass, and neither does an empty name.
bool HasImageExtension(const char* name)
{
    for (const char* extension : {".bmp", ".BMP", ".ras", ".RAS", ".gif", ".GIF", ".jpg", ".JPG", ".png", ".PNG",
                                  ".rgb", ".RGB"}) {
        if (std::strstr(name, extension))
            return true;
    }
    return false;
}

// The colour a material gives a shape whose colour no BaseColor set: a diffuse colour
// other than the default grey brightened by the emissive one, else the emissive, else a
// non-default ambient or the diffuse, else the specular colour.
void MaterialBaseColour(const QvMaterial* material, float* out)
{
    static const float black[3] = {0, 0, 0};
    out[0] = out[1] = out[2] = 0;
    const float* diffuse = First(material->diffuseColor);
    const float* emissive = First(material->emissiveColor);
    const float* ambient = First(material->ambientColor);
    const float* specular = First(material->specularColor);
    // The brighter of the two is taken per channel: diffuse (0.5, 0.2, 0) with emissive (0, 0.6,
    // 0) gives (0.5, 0.6, 0). A default grey diffuse is passed over here but can still come back
    // below as a fallback.
    if (diffuse && !Quelm3DIsDefaultColor(diffuse, 0.8f)) {
        const float* e = emissive ? emissive : black;
        for (int i = 0; i < 3; ++i)
            out[i] = std::fmax(diffuse[i], e[i]);
    } else if (emissive && emissive[0] + emissive[1] + emissive[2] > 0) {
        Copy3(out, emissive);
    }
    // Black means "nothing yet", even when it came from the diffuse colour itself: a black diffuse
    // with ambient (0.5, 0, 0) ends as (0.5, 0, 0).
    if (IsBlack(out)) {
        if (ambient && !Quelm3DIsDefaultColor(ambient, 0.2f))
            Copy3(out, ambient);
        else if (diffuse)
            Copy3(out, diffuse);
    }
    // When the specular colour is missing or black too, the result stays black and the caller sets
    // no colour from it.
    if (IsBlack(out) && specular && !IsBlack(specular))
        Copy3(out, specular);
}

// Makes a load request as a child of the root context and leaves it there; nothing here deletes
// it. Without a root context or memory no request is made, and the record still names the file.
void QueueTexture(QvBuildState* state, Quelm3DObject* object, Quelm3DContainer* container, const char* file)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return;
    auto* request = new (std::nothrow) QuelmLoadContext(root);
    if (!request)
        return;
    request->SetURL(QvWorldURL(state, file).c_str());
    request->SetPlaceholder(object);
    // An object that is a child view's own one sends its picture to that view. Any other object,
    // or a null container, sends it to the container being built.
    if (container && container->pGetOwn3DObject() == object)
        request->SetTarget(container);
    else
        request->SetTarget(state->container);
}

}  // namespace

// Like the other setters, writes the value and its flag together. Flags are only added, so a
// second call replaces the value, and BuildShapeAttributes can test this bit to learn whether a
// colour was already chosen.
void SetStateColor(_Quelm3dState* r, float red, float green, float blue)
{
    r->flags |= QUELM3D_STATE_COLOR;
    r->color[0] = red, r->color[1] = green, r->color[2] = blue;
}

// Not called for an emissive-only material, whose glow goes into the diffuse value instead.
void SetStateEmissiveColor(_Quelm3dState* r, float red, float green, float blue)
{
    r->flags |= QUELM3D_STATE_EMISSIVE;
    r->emissive[0] = red, r->emissive[1] = green, r->emissive[2] = blue;
}

void SetStateAmbientColor(_Quelm3dState* r, float red, float green, float blue)
{
    r->flags |= QUELM3D_STATE_AMBIENT;
    r->ambient[0] = red, r->ambient[1] = green, r->ambient[2] = blue;
}

void SetStateDiffuseColor(_Quelm3dState* r, float red, float green, float blue)
{
    r->flags |= QUELM3D_STATE_DIFFUSE;
    r->diffuse[0] = red, r->diffuse[1] = green, r->diffuse[2] = blue;
}

void SetStateSpecularColor(_Quelm3dState* r, float red, float green, float blue)
{
    r->flags |= QUELM3D_STATE_SPECULAR;
    r->specular[0] = red, r->specular[1] = green, r->specular[2] = blue;
}

// BuildShapeAttributes calls this for every material, with 0.2 as the fallback, but not for a base
// colour that stands without a material.
void SetStateShininess(_Quelm3dState* r, float shininess)
{
    r->flags |= QUELM3D_STATE_SHININESS;
    r->shininess = shininess;
}

void SetStateTransparency(_Quelm3dState* r, float transparency)
{
    r->flags |= QUELM3D_STATE_TRANSPARENCY;
    r->transparency = transparency;
}

// True when there is an emissive colour and each of the other three lists is empty or holds a
// single black. Emissive (1, 0, 0) with three empty lists qualifies; adding one grey specular
// colour does not. A null material gives false.
bool IsEmissiveOnlyMaterial(const QvMaterial* material)
{
    if (!material || !First(material->emissiveColor))
        return false;
    for (const QvMFColor* list : {&material->ambientColor, &material->diffuseColor, &material->specularColor}) {
        if (list->num <= 0 || !list->values)
            continue;
        // Several colours are meant to be shared out over parts of the shape, so such a material
        // stays a lit one even if all of them are black.
        if (list->num != 1)
            return false;
        for (int i = 0; i < 3; ++i) {
            if (list->values[i] != 0.0f)   // -0 counts as black
                return false;
        }
    }
    return true;
}

// Adds to the flags already in the record, so the caller should pass a zeroed one; a colour bit
// set beforehand would keep the material's colour out. A null object is allowed: the record is
// filled, and the steps that act on the object are skipped.
void BuildShapeAttributes(QvBuildState* state, Quelm3DObject* object, Quelm3DContainer* container,
                          _Quelm3dState* record)
{
    if (!state || !record)
        return;
    // The container is tested after the messages are served, so a build that lost it meanwhile
    // leaves the record untouched.
    TraversePumpMessages(state);
    if (!state->container)
        return;

    if (auto* hints = TopNode<QvShapeHints>(state, QvStackShapeHints)) {
        record->flags |= QUELM3D_STATE_SHAPEHINTS;
        record->vertexOrdering = hints->vertexOrdering.value;
        record->shapeType = hints->shapeType.value;
        record->faceType = hints->faceType.value;
    }
    auto* base = TopNode<QvBaseColor>(state, QvStackBaseColor);
    if (base) {
        static const float black[3] = {0, 0, 0};
        // A BaseColor with an empty list still counts and gives black, so it overrides the
        // material's colour like any other.
        const float* rgb = First(base->rgb) ? First(base->rgb) : black;
        SetStateColor(record, rgb[0], rgb[1], rgb[2]);
        // A base colour is shown as it is, without lighting. The colour bit set above keeps the
        // material step from replacing the colour, though a material's own diffuse value can still
        // replace the diffuse one set here.
        record->flags |= QUELM3D_STATE_LIGHTSAMPLING;
        record->lightSampling = Quelm3dUnlit;
        SetStateDiffuseColor(record, rgb[0], rgb[1], rgb[2]);
    }
    if (auto* collide = TopNode<QvCollideStyle>(state, QvStackCollideStyle)) {
        record->flags |= QUELM3D_STATE_COLLISION;
        record->collision = collide->collision.value;
    }
    if (auto* envmap = TopNode<QvEnvironmentMap>(state, QvStackEnvironmentMap)) {
        record->flags |= QUELM3D_STATE_ENVMAP;
        record->environmentMap = envmap->envmap.value;
        if (object)
            object->AddToProximityEnvMap();
    }
    if (auto* alignment = TopNode<QvAxisAlignment>(state, QvStackAxisAlignment)) {
        record->flags |= QUELM3D_STATE_AXISALIGNMENT;
        record->axisAlignment = alignment->alignment.value;
    }

    auto* material = TopNode<QvMaterial>(state, QvStackMaterial);
    if (material) {
        if (!(record->flags & QUELM3D_STATE_COLOR)) {
            float colour[3];
            MaterialBaseColour(material, colour);
            // Black is not recorded as a colour, which leaves the colour bit clear.
            if (!IsBlack(colour))
                SetStateColor(record, colour[0], colour[1], colour[2]);
        }
        // The glow is stored as the diffuse colour with lighting off, so the shape shows it
        // whatever the lights are. The test also guarantees a first emissive colour, which is why
        // the pointer is used unchecked.
        if (IsEmissiveOnlyMaterial(material)) {
            const float* e = First(material->emissiveColor);
            record->flags |= QUELM3D_STATE_LIGHTSAMPLING;
            record->lightSampling = Quelm3dUnlit;
            SetStateDiffuseColor(record, e[0], e[1], e[2]);
        } else {
            // Only the colours the material really holds are set; an empty list leaves its flag
            // clear instead of storing black.
            if (const float* c = First(material->ambientColor))
                SetStateAmbientColor(record, c[0], c[1], c[2]);
            if (const float* c = First(material->diffuseColor))
                SetStateDiffuseColor(record, c[0], c[1], c[2]);
            if (const float* c = First(material->emissiveColor))
                SetStateEmissiveColor(record, c[0], c[1], c[2]);
            if (const float* c = First(material->specularColor))
                SetStateSpecularColor(record, c[0], c[1], c[2]);
        }
        if (const float* t = First(material->transparency))
            SetStateTransparency(record, t[0]);
        const float* shininess = First(material->shininess);
        // Shininess gets the VRML default when its list is empty, whereas an empty transparency
        // list leaves that flag clear.
        SetStateShininess(record, shininess ? shininess[0] : 0.2f);
    } else if (!(record->flags & QUELM3D_STATE_COLOR)) {
        // With neither a material nor a base colour, the shape takes VRML's default material:
        // diffuse 0.8, ambient 0.2, shininess 0.2.
        SetStateColor(record, 0.8f, 0.8f, 0.8f);
        SetStateDiffuseColor(record, 0.8f, 0.8f, 0.8f);
        SetStateAmbientColor(record, 0.2f, 0.2f, 0.2f);
        SetStateShininess(record, 0.2f);
    }

    if (auto* texture = TopNode<QvTexture2>(state, QvStackTexture2)) {
        const char* file = texture->filename.value.getString();
        // A Texture2 without a recognised file name, such as an empty one, hides any outer texture
        // and sets no texture flag, so the shape stays plain.
        if (HasImageExtension(file)) {
            record->texture.bitmap = nullptr;
            record->texture.file[0] = '\0';
            // Appending to the emptied string cuts a long name at the limit and still ends it with
            // a zero, which strncpy would not promise. The load request below gets the full name.
            std::strncat(record->texture.file, file, QUELM3D_TEXTURE_FILE_SIZE - 1);
            record->flags |= QUELM3D_STATE_TEXTURE;
            QueueTexture(state, object, container, file);
        }
        record->texture.wrapS = texture->wrapS.value;
        record->texture.wrapT = texture->wrapT.value;
        record->texture.reserved[0] = 1;
        record->texture.reserved[1] = 0;
        record->texture.reserved[2] = 0;
    }

    if (QvBuildElement* transform = state->top(QvStackTransformation))
        ApplyTransformElements(transform, object, record, state);
    if (QvBuildElement* uv = state->top(QvStackTexture2Transform); uv && object) {
        // Each UV step combines with the matrix the object has, so without this reset an earlier
        // texture transform would be applied again on top.
        object->ResetUVMatrix();
        ApplyTextureTransformElements(uv, object, record, state);
    }

    auto* binding = TopNode<QvMaterialBinding>(state, QvStackMaterialBinding);
    // A binding has an effect only together with a material or a base colour, and the material
    // wins when both are in force. The flags and single values set above remain; the lists come in
    // addition.
    if (binding && material) {
        record->flags |= QUELM3D_STATE_MATERIALBINDING;
        record->materialBinding = binding->value.value;
        if (IsEmissiveOnlyMaterial(material)) {
            record->flags |= QUELM3D_STATE_LIGHTSAMPLING;
            record->lightSampling = Quelm3dUnlit;
            // As with the single value, the emissive list stands in for the diffuse one: six
            // emissive colours give a diffuse count of 6. The other colour lists are emptied so
            // that none of them adds light.
            record->diffuseCount = static_cast<uint32_t>(material->emissiveColor.num);
            record->diffuseList = material->emissiveColor.values;
            record->ambientCount = record->specularCount = record->emissiveCount = 0;
            record->ambientList = record->specularList = record->emissiveList = nullptr;
        } else {
            record->ambientCount = static_cast<uint32_t>(material->ambientColor.num);
            // The record borrows the node's array and does not own it. It must not be freed
            // through the record, nor read once the node is gone.
            record->ambientList = material->ambientColor.values;
            record->diffuseCount = static_cast<uint32_t>(material->diffuseColor.num);
            record->diffuseList = material->diffuseColor.values;
            record->specularCount = static_cast<uint32_t>(material->specularColor.num);
            record->specularList = material->specularColor.values;
            record->emissiveCount = static_cast<uint32_t>(material->emissiveColor.num);
            record->emissiveList = material->emissiveColor.values;
        }
        record->shininessCount = static_cast<uint32_t>(material->shininess.num);
        record->shininessList = material->shininess.values;
        record->transparencyCount = static_cast<uint32_t>(material->transparency.num);
        record->transparencyList = material->transparency.values;
    } else if (binding && base) {
        record->flags |= QUELM3D_STATE_MATERIALBINDING | QUELM3D_STATE_LIGHTSAMPLING;
        record->materialBinding = binding->value.value;
        record->lightSampling = Quelm3dUnlit;
        record->diffuseCount = static_cast<uint32_t>(base->rgb.num);
        record->diffuseList = base->rgb.values;
        // Cleared explicitly, so that no list the record held before is taken for part of the base
        // colour.
        record->ambientCount = record->specularCount = record->emissiveCount = 0;
        record->shininessCount = record->transparencyCount = 0;
        record->ambientList = record->specularList = record->emissiveList = nullptr;
        record->shininessList = record->transparencyList = nullptr;
    }
}

// Walks the whole stack, outer scopes included. The property written last acts first: after
// Translation (5, 0, 0) and then Scale 2, the scale is on top, so the point (1, 0, 0) goes to (2,
// 0, 0) and then to (7, 0, 0).
int ApplyTransformElements(QvBuildElement* element, Quelm3DObject* object, _Quelm3dState*, QvBuildState* state)
{
    // A loop from the innermost element outwards: deep stacks cost no stack depth.
    for (; element; element = element->next) {
        TraversePumpMessages(state);
        // Checked for each element, since serving messages can end the build midway. The object
        // then keeps the part of the transforms applied so far.
        if (!state || !state->container)
            return 0;
        if (!object)
            continue;
        switch (element->type) {
        case QvElementMatrixTransform:
            if (auto* node = dynamic_cast<QvMatrixTransform*>(element->data)) {
                _Quelm3dMatrix matrix;
                // Copied as raw floats, so the node's matrix and the renderer's must agree in size
                // and element order.
                std::memcpy(matrix.m, node->matrix.value, sizeof(matrix.m));
                object->TransformByMatrix(&matrix, kPostMultiply);
            }
            break;
        case QvElementRotation:
            if (auto* node = dynamic_cast<QvRotation*>(element->data)) {
                _Quelm3dRotation r{node->rotation.axis[0], node->rotation.axis[1], node->rotation.axis[2],
                                   node->rotation.angle * kDegreesPerRadian};
                object->Rotate(&r, kPostMultiply, 0);
            }
            break;
        case QvElementScale:
            if (auto* node = dynamic_cast<QvScale*>(element->data)) {
                _Quelm3dScale s{node->scaleFactor.value[0], node->scaleFactor.value[1], node->scaleFactor.value[2]};
                object->Scale(&s, kPostMultiply, 0);
            }
            break;
        case QvElementTransform:
            if (auto* node = dynamic_cast<QvTransform*>(element->data)) {
                const float* c = node->center.value;
                const QvSFRotation& so = node->scaleOrientation;
                _Quelm3dTranslation toCenter{-c[0], -c[1], -c[2]};
                // The same axis with the angle negated, which undoes the scale orientation so that
                // the scale can act along the object's own axes.
                _Quelm3dRotation unorient{so.axis[0], so.axis[1], so.axis[2], -so.angle * kDegreesPerRadian};
                _Quelm3dScale scale{node->scaleFactor.value[0], node->scaleFactor.value[1],
                                    node->scaleFactor.value[2]};
                _Quelm3dRotation orient{so.axis[0], so.axis[1], so.axis[2], so.angle * kDegreesPerRadian};
                _Quelm3dRotation rotation{node->rotation.axis[0], node->rotation.axis[1], node->rotation.axis[2],
                                          node->rotation.angle * kDegreesPerRadian};
                _Quelm3dTranslation fromCenter{c[0], c[1], c[2]};
                _Quelm3dTranslation translation{node->translation.value[0], node->translation.value[1],
                                                node->translation.value[2]};
                // The first call acts first on a point. With centre (1, 0, 0), scale 2 and
                // translation (0, 1, 0), the point (3, 0, 0) moves to (2, 0, 0), grows to (4, 0,
                // 0), returns to (5, 0, 0) and ends at (5, 1, 0). Reordering the calls would move
                // the centre that scale and rotation leave in place.
                object->Translate(&toCenter, kPostMultiply, 0);
                object->Rotate(&unorient, kPostMultiply, 0);
                object->Scale(&scale, kPostMultiply, 0);
                object->Rotate(&orient, kPostMultiply, 0);
                object->Rotate(&rotation, kPostMultiply, 0);
                object->Translate(&fromCenter, kPostMultiply, 0);
                object->Translate(&translation, kPostMultiply, 0);
            }
            break;
        case QvElementTranslation:
            if (auto* node = dynamic_cast<QvTranslation*>(element->data)) {
                _Quelm3dTranslation t{node->translation.value[0], node->translation.value[1],
                                      node->translation.value[2]};
                object->Translate(&t, kPostMultiply, 0);
            }
            break;
        default:
            // The TransformSeparator's mark and Rotor change nothing.
            break;
        }
    }
    return 0;
}

void ApplyTextureTransformElements(QvBuildElement* element, Quelm3DObject* object, _Quelm3dState*,
                                   QvBuildState* state)
{
    // Expects the caller to have reset the UV matrix. The walk ends early when the container is
    // gone, and a null object makes it do nothing.
    for (; element && state && state->container; element = element->next) {
        auto* node = dynamic_cast<QvTexture2Transform*>(element->data);
        if (!node || !object)
            continue;
        const float* center = node->center.value;
        // Scale and rotation both turn about the node's centre, so they come before the
        // translation, which would otherwise shift the texture away from that centre.
        object->UVScale(node->scaleFactor.value[0], node->scaleFactor.value[1], center[0], center[1], 1);
        object->UVRotate(node->rotation.value, center[0], center[1], 1);
        object->UVTranslate(node->translation.value[0], node->translation.value[1], 1);
    }
}
