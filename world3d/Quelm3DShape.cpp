/*
 * Wraps two renderer handles, a node that carries place and material and a geometry shape hung
 * beneath it. CreateNode has to come before SetState, the transforms and the calls that attach
 * geometry, FinishShape and CreateSprite. TextureMe and CreateSprite fetch pictures through the
 * shared texture manager, and the object holds one use of one texture at a time. Texture names and
 * keys are stored as indices into the resource manager's string cache and are given back there.
 */
#include "world3d/Quelm3DShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/QuelmTextureMgr.h"
#include "world3d/QuelmUVMatrix.h"

namespace {

constexpr float kLargest = 3.402823466e38f;

// Texture file names the shape hands to the texture cache.
constexpr const char* kTextureExtensions[] = {".bmp", ".BMP", ".ras", ".RAS", ".gif", ".GIF",
                                              ".rgb", ".RGB", ".png", ".PNG", ".jpg", ".JPG"};

// Matches case-sensitively and anywhere in the name: wall.png and wall.PNG pass, wall.Png does
// not. Null or empty gives false, so TextureMe can pass its argument unchecked.
bool NamesTextureFile(const char* file)
{
    if (!file || !file[0])
        return false;
    for (const char* extension : kTextureExtensions) {
        if (std::strstr(file, extension))
            return true;
    }
    return false;
}

void Maximum(float base[3], const float* c)
{
    for (int i = 0; i < 3; ++i)
        base[i] = std::max(base[i], c[i]);
}

}  // namespace

// Gives 1 only when the state has the shape hints flag and a clockwise ordering; a null state, or
// an ordering without the flag, counts as 0.
int Quelm3DOrderFlag(const _Quelm3dState* state)
{
    return state && (state->flags & QUELM3D_STATE_SHAPEHINTS) && state->vertexOrdering == QUELM3D_ORDERING_CLOCKWISE
               ? 1
               : 0;
}

// The tolerance keeps rounding from making 0.8 look like a chosen colour. ApplyMaterialIndex uses
// this to spot a list that holds just the default.
bool Quelm3DIsDefaultColor(const float* colour, float value)
{
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(colour[i] - value) > 1e-6f)
            return false;
    }
    return true;
}

Quelm3DShape::Quelm3DShape(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
    auto* extension = manager ? dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr()) : nullptr;
    m_nCulling = extension && (extension->lGetOptions() & QUELM3D_OPTION_BACKFACES) ? 0 : 1;
}

Quelm3DShape::~Quelm3DShape()
{
    // The geometry goes before the node, because deleting a node takes the shapes beneath it along
    // and would leave the geometry handle stale. A borrowed shape is not deleted here.
    if (m_hShape && !m_bBorrowed)
        _Quelm3DDeleteShape(m_hShape);
    if (m_hNode)
        _Quelm3DDeleteShape(m_hNode);
    m_hShape = m_hNode = 0;
    delete m_pUVMatrix;
    m_pUVMatrix = nullptr;
    ReleaseHeldTexture();
    ReleaseTextureName();
}

QuelmTextureMgr* Quelm3DShape::TextureMgr()
{
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    return extension ? extension->pGetQuelmTextureMgr() : nullptr;
}

void Quelm3DShape::ReleaseHeldTexture()
{
    if (m_nHeldTexture <= 0)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // The index leads to the key under which CreateTexture got the texture, so the key must be
    // read before its string leaves the cache. Without a resource manager the index is merely
    // forgotten.
    if (resources) {
        char key[1024] = {};
        resources->CopyString(key, m_nHeldTexture);
        key[sizeof key - 1] = '\0';
        if (QuelmTextureMgr* textures = TextureMgr())
            textures->ReleaseTexture(key);
        resources->pGetStringCache()->RemoveStringFromCache(m_nHeldTexture);
    }
    m_nHeldTexture = 0;
}

void Quelm3DShape::ReleaseTextureName()
{
    if (m_nTextureName > 0) {
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            resources->pGetStringCache()->RemoveStringFromCache(m_nTextureName);
    }
    m_nTextureName = 0;
}

// Replaces the node and forgets geometry that no longer reports the tag FinishShape and
// CreateSprite attach. Geometry that still reports it is kept, but not hung under the new node
// here.
Quelm3dHandle Quelm3DShape::CreateNode()
{
    if (m_hNode)
        _Quelm3DDeleteShape(m_hNode);
    // A geometry shape hung under the old node went with it.
    if (m_hShape && !_Quelm3DShapeGetData(m_hShape))
        m_hShape = 0;
    m_hNode = _Quelm3DCreateNode();
    return m_hNode;
}

Quelm3dHandle Quelm3DShape::DestroyShape()
{
    if (m_hShape)
        m_hShape = _Quelm3DDeleteShape(m_hShape);
    return m_hShape;
}

Quelm3dHandle Quelm3DShape::pSetShape(Quelm3dHandle shape) { return m_hShape = shape; }
Quelm3dHandle Quelm3DShape::pGetShape() { return m_hShape; }
Quelm3dHandle Quelm3DShape::pSetNode(Quelm3dHandle node) { return m_hNode = node; }
Quelm3dHandle Quelm3DShape::pGetNode() { return m_hNode; }
int Quelm3DShape::bGetCulling() { return m_nCulling; }
int Quelm3DShape::bSetCulling(int culling) { return m_nCulling = culling; }
int Quelm3DShape::nSetTextureStrIndex(int handle) { return m_nTextureName = handle; }
int Quelm3DShape::nGetTextureStrIndex() { return m_nTextureName; }

// Records the name only; fetching and applying the picture is left to TextureMe. Without a
// resource manager the old name is dropped and none is stored.
void Quelm3DShape::SetTexture(const char* name)
{
    ReleaseTextureName();
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources)
        m_nTextureName = resources->pGetStringCache()->AddStringToCache(name);
}

void Quelm3DShape::GetTexture(char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && m_nTextureName > 0)
        resources->CopyString(buffer, m_nTextureName);
}

// Only properties whose flag is set reach the node, so the others keep their former value there.
// The two samplings differ: when missing they become solid and lit, and these defaults are written
// back into the caller's record with their flags. A texture name is recorded even when there is no
// node.
void Quelm3DShape::SetState(_Quelm3dState* state)
{
    if (!state)
        return;
    if (m_hNode) {
        if (!(state->flags & QUELM3D_STATE_GEOMETRYSAMPLING)) {
            state->geometrySampling = Quelm3dSolid;
            state->flags |= QUELM3D_STATE_GEOMETRYSAMPLING;
        }
        _Quelm3DShapeSetGeometrySampling(m_hNode, state->geometrySampling);
        if (!(state->flags & QUELM3D_STATE_LIGHTSAMPLING)) {
            state->lightSampling = Quelm3dLit;
            state->flags |= QUELM3D_STATE_LIGHTSAMPLING;
        }
        _Quelm3DShapeSetLightSampling(m_hNode, state->lightSampling);
        _Quelm3DShapeSetTextureModes(m_hNode, 2);
        if (m_hShape)
            _Quelm3DShapeSetHints(m_hShape, 2);
        if (state->flags & QUELM3D_STATE_AXISALIGNMENT)
            _Quelm3DShapeSetAxisAlignment(m_hNode, state->axisAlignment);

        const uint32_t flags = state->flags;
        if (flags & QUELM3D_STATE_COLOR)
            _Quelm3DShapeSetColor(m_hNode, state->color[0], state->color[1], state->color[2]);
        if (flags & QUELM3D_STATE_DIFFUSE)
            _Quelm3DShapeSetDiffuseColor(m_hNode, state->diffuse[0], state->diffuse[1], state->diffuse[2]);
        if (flags & QUELM3D_STATE_AMBIENT)
            _Quelm3DShapeSetAmbientColor(m_hNode, state->ambient[0], state->ambient[1], state->ambient[2]);
        if (flags & QUELM3D_STATE_SPECULAR)
            _Quelm3DShapeSetSpecularColor(m_hNode, state->specular[0], state->specular[1], state->specular[2]);
        if (flags & QUELM3D_STATE_EMISSIVE)
            _Quelm3DShapeSetEmissiveColor(m_hNode, state->emissive[0], state->emissive[1], state->emissive[2]);
        if (flags & QUELM3D_STATE_TRANSPARENCY)
            _Quelm3DShapeSetTransparency(m_hNode, state->transparency);
        if (flags & QUELM3D_STATE_SHININESS)
            _Quelm3DShapeSetShininess(m_hNode, state->shininess);
    }
    if (state->flags & QUELM3D_STATE_TEXTURE)
        ApplyTexture(&state->texture);
}

// Derives one index m from the binding and reads each material list with it. Unindexed bindings
// use the face or position directly; indexed ones look it up in the material indices, or in the
// coordinate indices when the list is empty or starts with -1. For face 2 and material indices 5,
// 0, 3, m is 3. A lookup past the end of its list, or an unknown binding, leaves the node's
// material as it is.
void Quelm3DShape::ApplyMaterialIndex(_Quelm3dState* state, unsigned int position, unsigned int face,
                                      _Quelm3dShapeIndexedPrimitive* record)
{
    if (!state || !(state->flags & QUELM3D_STATE_MATERIALBINDING))
        return;

    // An empty index list stands for the default index list, a single -1.
    const bool hasIndices = state->materialIndices && state->materialIndexCount > 0;
    const bool byCoordinates = !hasIndices || state->materialIndices[0] == -1;

    // The world file's own 0-based coordinate index at `at`; false when there is none.
    auto coordinateIndex = [record](unsigned int at, unsigned int& m) {
        if (!record || !record->coordinateIndices || at >= record->coordinateIndexCount)
            return false;
        m = static_cast<unsigned int>(record->coordinateIndices[at]);
        return true;
    };

    unsigned int m = 0;
    switch (state->materialBinding) {
    case QUELM3D_BINDING_PER_PART:
    case QUELM3D_BINDING_PER_FACE:
        m = face;
        break;
    case QUELM3D_BINDING_PER_PART_INDEXED:
    case QUELM3D_BINDING_PER_FACE_INDEXED:
    case QUELM3D_BINDING_PER_VERTEX_INDEXED: {
        const unsigned int at = state->materialBinding == QUELM3D_BINDING_PER_VERTEX_INDEXED ? position : face;
        if (byCoordinates) {
            // With no record to consult, the face or position number itself stands in for the
            // coordinate index.
            if (!record)
                m = at;
            else if (!coordinateIndex(at, m))
                return;
        } else if (at < state->materialIndexCount) {
            m = static_cast<unsigned int>(state->materialIndices[at]);
        } else {
            return;
        }
        break;
    }
    case QUELM3D_BINDING_PER_VERTEX:
        m = position;
        break;
    default:
        return;
    }

    const Quelm3dHandle node = m_hNode;
    float base[3] = {0, 0, 0};
    if (state->diffuseList && state->diffuseCount > 0) {
        // A colour is three floats and the index wraps around: with 3 colours and m 4, 4 % 3 = 1
        // selects the one that starts at float 3.
        const float* c = state->diffuseList + 3 * (m % state->diffuseCount);
        _Quelm3DShapeSetDiffuseColor(node, c[0], c[1], c[2]);
        // A lone default is sent to the renderer but kept out of the plain colour. Otherwise an
        // emissive (1, 0, 0) would end up as (1, 0.8, 0.8).
        if (!(state->diffuseCount == 1 && Quelm3DIsDefaultColor(c, 0.8f)))
            Maximum(base, c);
    }
    if (state->specularList && state->specularCount > 0) {
        const float* c = state->specularList + 3 * (m % state->specularCount);
        _Quelm3DShapeSetSpecularColor(node, c[0], c[1], c[2]);
    }
    if (state->ambientList && state->ambientCount > 0) {
        const float* c = state->ambientList + 3 * (m % state->ambientCount);
        _Quelm3DShapeSetAmbientColor(node, c[0], c[1], c[2]);
        if (!(state->ambientCount == 1 && Quelm3DIsDefaultColor(c, 0.2f)))
            Maximum(base, c);
    }
    if (state->emissiveList && state->emissiveCount > 0) {
        const float* c = state->emissiveList + 3 * (m % state->emissiveCount);
        _Quelm3DShapeSetEmissiveColor(node, c[0], c[1], c[2]);
        Maximum(base, c);
    }
    if (state->transparencyList && state->transparencyCount > 0)
        _Quelm3DShapeSetTransparency(node, state->transparencyList[m % state->transparencyCount]);
    // Shininess does not wrap around, unlike the other lists.
    if (state->shininessList && m < state->shininessCount)
        _Quelm3DShapeSetShininess(node, state->shininessList[m]);
    // Defaults alone leave the sum at 0, and the node then keeps the colour it had instead of
    // turning black.
    if (base[0] + base[1] + base[2] > 0)
        _Quelm3DShapeSetColor(node, base[0], base[1], base[2]);
}

// Joins the geometry's own box with the node's, the latter unless shapeOnly is set. The limits
// start inverted so that a real box replaces them; if neither handle gives one, the caller
// receives the inverted box, still with the result 1. Output pointers may be null.
int Quelm3DShape::GetShapeBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                               int shapeOnly)
{
    float lo[3] = {kLargest, kLargest, kLargest};
    float hi[3] = {-kLargest, -kLargest, -kLargest};
    auto add = [&](Quelm3dHandle handle, int ownOnly) {
        float b[6] = {kLargest, kLargest, kLargest, -kLargest, -kLargest, -kLargest};
        if (!_Quelm3DGetShapeBBox(handle, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], ownOnly))
            return;
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], b[i]);
            hi[i] = std::max(hi[i], b[i + 3]);
        }
    };
    if (m_hShape)
        add(m_hShape, 1);
    if (m_hNode && !shapeOnly)
        add(m_hNode, 0);
    float* out[6] = {minX, minY, minZ, maxX, maxY, maxZ};
    const float values[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    for (int i = 0; i < 6; ++i) {
        if (out[i])
            *out[i] = values[i];
    }
    return 1;
}

// Tests the point against a widened box. For sides at 0 and 10 the lower becomes 0 - 10 * 0.2 = -2
// and the upper 10 + 12 * 0.2 = 12.4. A shape without bounds yields an inverted box that contains
// no point, so the answer is 0.
int Quelm3DShape::CheckCollision(_Quelm3dPoint* point)
{
    if (!point)
        return 0;
    float lo[3], hi[3];
    GetShapeBBox(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
    // The lower side first; the upper side then grows from the widened lower bound.
    for (int i = 0; i < 3; ++i)
        lo[i] = lo[i] - (hi[i] - lo[i]) * 0.2f;
    for (int i = 0; i < 3; ++i)
        hi[i] = hi[i] + (hi[i] - lo[i]) * 0.2f;
    const float p[3] = {point->x, point->y, point->z};
    for (int i = 0; i < 3; ++i) {
        if (!(lo[i] <= p[i] && p[i] <= hi[i]))
            return 0;
    }
    return 1;
}

// The local flag chooses between two renderer calls, as it does in Scale and Rotate. All of them
// act on the node, and the geometry beneath moves with it.
int Quelm3DShape::Translate(float x, float y, float z, unsigned long combine, int local)
{
    if (local)
        _Quelm3DTranslateLocal(m_hNode, x, y, z, static_cast<int>(combine));
    else
        _Quelm3DTranslate(m_hNode, x, y, z, static_cast<int>(combine));
    return 1;
}

int Quelm3DShape::Translate(_Quelm3dTranslation* t, unsigned long combine, int local)
{
    return t ? Translate(t->x, t->y, t->z, combine, local) : 1;
}

// A null record means nothing to do and still returns 1, as in the other transforms that take a
// pointer.
int Quelm3DShape::Scale(_Quelm3dScale* s, unsigned long combine, int local)
{
    if (!s)
        return 1;
    if (local)
        _Quelm3DScaleLocal(m_hNode, s->x, s->y, s->z, static_cast<int>(combine));
    else
        _Quelm3DScale(m_hNode, s->x, s->y, s->z, static_cast<int>(combine));
    return 1;
}

int Quelm3DShape::Rotate(_Quelm3dRotation* r, unsigned long combine, int local)
{
    if (!r)
        return 1;
    if (local)
        _Quelm3DRotateLocal(m_hNode, r->x, r->y, r->z, r->angle, static_cast<int>(combine));
    else
        _Quelm3DRotate(m_hNode, r->x, r->y, r->z, r->angle, static_cast<int>(combine));
    return 1;
}

// Turns about x, then y, then z, as three separate rotations. Rotations do not commute, so
// reordering the table changes the result.
int Quelm3DShape::RotateRPY(float a, float b, float c, unsigned long combine, int local)
{
    _Quelm3dRotation turns[3] = {{1, 0, 0, a}, {0, 1, 0, b}, {0, 0, 1, c}};
    for (_Quelm3dRotation& turn : turns)
        Rotate(&turn, combine, local);
    return 1;
}

int Quelm3DShape::TransformByMatrix(_Quelm3dMatrix* matrix, unsigned long combine)
{
    if (matrix)
        _Quelm3DTransformByMatrix(m_hNode, matrix->m, static_cast<int>(combine));
    return 1;
}

int Quelm3DShape::TransformByIdentity()
{
    _Quelm3DTransformByIdentity(m_hNode);
    return 1;
}

// Starting from identity makes the position absolute and discards earlier rotation and scale.
// Calling it twice with (1, 2, 3) still leaves the node at (1, 2, 3).
int Quelm3DShape::Position3D(float x, float y, float z)
{
    _Quelm3DTransformByIdentity(m_hNode);
    _Quelm3DTranslate(m_hNode, x, y, z, 1);
    return 1;
}

int Quelm3DShape::GetModelingMatrix(float matrix[4][4])
{
    return matrix ? _Quelm3DGetModelingMatrix(m_hNode, &matrix[0][0]) : 0;
}

int Quelm3DShape::Spin(float, float, float, unsigned long, int) { return 1; }
int Quelm3DShape::Animate(char*) { return 1; }

int Quelm3DShape::SetVertices(unsigned long count, float* vertices)
{
    if (m_hShape && vertices)
        _Quelm3DSetVertices(m_hShape, static_cast<int>(count), vertices);
    return 1;
}

int Quelm3DShape::GetVertices(unsigned long count, float* vertices)
{
    if (m_hShape && vertices)
        _Quelm3DGetVertices(m_hShape, static_cast<int>(count), vertices);
    return 1;
}

// A negative count from the renderer is raised to 0 before the cast, since -1 would turn into a
// huge unsigned number.
unsigned long Quelm3DShape::GetNumVertices()
{
    return m_hShape ? static_cast<unsigned long>(std::max(0, _Quelm3DGetShapeNumVertices(m_hShape))) : 0;
}

// Works on the geometry's polygons, whereas SetState sets the sampling on the node.
int Quelm3DShape::ChangeDrawMode(Quelm3dDrawMode mode)
{
    _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(m_hShape, mode);
    return 1;
}

int Quelm3DShape::ChangeShadingMode(Quelm3dLightSampling mode)
{
    _Quelm3DForAllPolygonsInShapeChangeLightSampling(m_hShape, mode);
    return 1;
}

// The value is how much of the shape shows, 1 all of it and 0 nothing, as the fading levels
// of detail give it; the renderer takes the part that lets the scene through.
int Quelm3DShape::ChangeTransparency(float transparency)
{
    // Out-of-range values are clamped first: 0.25 sends 0.75 to the renderer, while 1.5 counts as
    // 1 and sends 0.
    const float shown = std::clamp(transparency, 0.0f, 1.0f);
    _Quelm3DForAllPolygonsInShapeChangeTransparency(m_hShape, 1.0f - shown);
    return 1;
}

int Quelm3DShape::ChangeAxisAlignment(Quelm3dAxisAlignment) { return 1; }

int Quelm3DShape::HideObject()
{
    if (m_hNode)
        _Quelm3DHideObject(m_hNode);
    return 1;
}

void Quelm3DShape::Traverse() {}

// Using strnlen copes with a name that fills the field and has no terminator. An empty name leaves
// the recorded one in place.
int Quelm3DShape::ApplyTexture(_Quelm3dTexture* texture)
{
    if (!texture)
        return 0;
    // The name is cut at the record's field width.
    const std::string file(texture->file, strnlen(texture->file, QUELM3D_TEXTURE_FILE_SIZE));
    if (!file.empty())
        SetTexture(file.c_str());
    return 1;
}

Quelm3dHandle Quelm3DShape::CreateTexture(const char* file, const char* key, void* a, void* b)
{
    QuelmTextureMgr* textures = TextureMgr();
    if (!textures)
        return 0;
    // The texture is cached, held and given back under one key: the URL it was fetched
    // by, else the file it was read from.
    const std::string name = key && key[0] ? key : file ? file : "";
    // A failure returns before anything changes, so the shape keeps its former texture and the use
    // it holds.
    const Quelm3dHandle texture = textures->GetTexture(file, name.c_str(), a, b);
    if (!texture)
        return 0;
    // The use of a texture held before goes back once the new one is had (it may be
    // the same texture).
    ReleaseHeldTexture();
    if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
        m_nHeldTexture = resources->pGetStringCache()->AddStringToCache(name.c_str());
    return texture;
}

// Without geometry or a known extension the result is 0 and the shape stays as it was.
// CreateTexture holds the use of the texture, so callers have nothing to release.
Quelm3dHandle Quelm3DShape::TextureMe(const char* file, const char* key, void* a, void* b)
{
    if (!m_hShape)
        return 0;
    Quelm3dHandle texture = 0;
    if (NamesTextureFile(file)) {
        const std::string copy(file);
        texture = CreateTexture(copy.c_str(), key, a, nullptr);
    }
    if (texture) {
        _Quelm3DShapeSetTextureModes(m_hShape, 2);
        _Quelm3DShapeSetTexture(m_hShape, file);
        _Quelm3DForAllPolygonsInShapeSetPolygonTexture(m_hShape, texture);
    }
    return texture;
}

// The old geometry is destroyed first, even if no node or texture can be had for the new sprite.
// textureOut is written only when a node exists, so callers should set it beforehand.
Quelm3dHandle Quelm3DShape::CreateSprite(const char* file, const char* key, void* a, void* b, Quelm3dHandle* textureOut)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    if (m_hNode) {
        Quelm3dHandle texture = 0;
        if (file && file[0]) {
            const std::string copy(file);
            texture = CreateTexture(copy.c_str(), key, a, nullptr);
        }
        if (texture)
            m_hShape = _Quelm3DCreateSprite(texture);
        if (textureOut)
            *textureOut = texture;
    }
    if (m_hShape) {
        _Quelm3DShapeAddChild(m_hNode, m_hShape);
        _Quelm3DShapeSetData(m_hShape, &m_dataTag);
    }
    return m_hShape;
}

int Quelm3DShape::TexturizeObject(Quelm3dTextureMap map)
{
    if (m_hShape)
        _Quelm3DShapeTexturize(m_hShape, map);
    return 1;
}

int Quelm3DShape::EnvMap()
{
    if (m_hShape)
        _Quelm3DShapeEnvMap(m_hShape);
    return 0;
}

// Closes the shape under construction and keeps the handle the renderer returns, so a node must
// already exist to hang it on. The tag is the address of a member of this object, and CreateNode
// later checks for it.
Quelm3dHandle Quelm3DShape::FinishShape()
{
    m_hShape = _Quelm3DShapeEnd(m_hShape);
    _Quelm3DShapeAddChild(m_hNode, m_hShape);
    _Quelm3DShapeSetData(m_hShape, &m_dataTag);
    return m_hShape;
}
