// Indexed face sets, triangle strip sets, point sets, indexed line sets and elevation
// grids, and the texture-coordinate matrix every texture coordinate passes through.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "world3d/Quelm3DShape.h"
#include "world3d/QuelmUVMatrix.h"

namespace {

// The number of points a record's lists really hold.
uint32_t CoordinateCount(const _Quelm3dShapeIndexedPrimitive* record)
{
    // A missing record or list counts as empty, so loops bounded by these counts do not run and
    // the pointer is not followed.
    return record && record->coordinates ? record->coordinateCount : 0;
}

uint32_t IndexCount(const _Quelm3dShapeIndexedPrimitive* record)
{
    return record && record->coordinateIndices ? record->coordinateIndexCount : 0;
}

uint32_t TextureCount(const _Quelm3dShapeIndexedPrimitive* record)
{
    return record && record->textureCoordinates ? record->textureCoordinateCount : 0;
}

bool HasTextureCoordinates(const _Quelm3dState* state)
{
    // Tells what the state's flag says, not whether a list exists; the traversals also test the
    // texture count before they read a coordinate.
    return state && (state->flags & QUELM3D_STATE_TEXTURECOORDINATES);
}

bool PerCornerTextureIndices(const _Quelm3dShapeIndexedPrimitive* record)
{
    // Follows the record without a null test, so callers must have checked it first.
    return record->textureCoordinateIndexMode == QUELM3D_TEXCOORD_INDEX_PER_CORNER;
}

// The texture coordinate of the corner at `position` on coordinate e: with per-corner
// indices the list's entry while the list lasts, else e; -1 for a negative entry.
int64_t CornerTextureIndex(const _Quelm3dShapeIndexedPrimitive* record, uint32_t position, int32_t e)
{
    if (!PerCornerTextureIndices(record) || !record->textureCoordinateIndices ||
        position >= record->textureCoordinateIndexCount)
        return e;
    const int32_t t = record->textureCoordinateIndices[position];
    // The -1 reaches texel() in TraverseIndexedPrimitive2, which turns it into the coordinate (0,
    // 0).
    return t >= 0 ? t : -1;
}

void EmitPoint(const float* p, float u, float v) { _Quelm3DVertex(p[0], p[1], p[2], 0, 0, 0, u, v); }

// Corner numbers are 1-based: the point at list index e is vertex e + 1 when the points were
// emitted first and in order.
void EmitPolygon(const std::vector<int32_t>& corners, int orderFlag)
{
    if (!corners.empty())
        _Quelm3DPolygon(static_cast<int>(corners.size()), corners.data(), orderFlag);
}

}  // namespace

// Texture matrix.

void Quelm3DShape::TransformUV(float& u, float& v) const
{
    // No matrix stands for the identity: the coordinates pass through unchanged.
    if (!m_pUVMatrix)
        return;
    // The offset sits in the third row, m[2][0] and m[2][1], while the 2x2 part multiplies (u, v)
    // as a column. Code that fills the matrix must keep to this layout.
    const float (&m)[3][3] = m_pUVMatrix->m;
    // Both results are worked out before either is stored, because nv still needs the old u.
    const float nu = m[0][0] * u + m[0][1] * v + m[2][0];
    const float nv = m[1][0] * u + m[1][1] * v + m[2][1];
    u = nu;
    v = nv;
}

void Quelm3DShape::ResetUVMatrix()
{
    // The pointer must be cleared as well: TransformUV and CombineUVMatrix both take a null
    // pointer to mean that no transform is set.
    delete m_pUVMatrix;
    m_pUVMatrix = nullptr;
}

void Quelm3DShape::CombineUVMatrix(const float entries[3][3], const bool given[3][3], unsigned long combine)
{
    // The first transform has nothing to combine with, so whatever mode was asked for, its entries
    // are written straight into the new matrix. If the allocation fails the transform is dropped
    // and coordinates stay as they are.
    if (!m_pUVMatrix) {
        m_pUVMatrix = new (std::nothrow) QuelmUVMatrix;
        if (!m_pUVMatrix)
            return;
        combine = 2;
    }
    float (&m)[3][3] = m_pUVMatrix->m;
    // Mode 2 overwrites just the entries the caller marked as given. A UVTranslate in this mode
    // after a UVScale replaces the offset and keeps the scale factors.
    if (combine == 2) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (given[r][c])
                    m[r][c] = entries[r][c];
            }
        }
        return;
    }
    // For the multiplying modes the entries not given are filled from the identity, which makes a
    // complete matrix of the new transform.
    float n[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            n[r][c] = given[r][c] ? entries[r][c] : (r == c ? 1.0f : 0.0f);
    }
    // A mode other than 0, 1 or 2 drops the new entries and resets the stored matrix.
    if (combine != 0 && combine != 1) {
        m_pUVMatrix->SetIdentity();
        return;
    }
    // Mode 0 puts the new matrix on the left of the product, mode 1 on the right. With a stored
    // offset of 0.5 in u and a new scale of 2 about 0, mode 0 gives 2u + 0.5 and mode 1 gives 2u +
    // 1.
    const float (&a)[3][3] = combine == 0 ? n : m;
    const float (&b)[3][3] = combine == 0 ? m : n;
    // The product is built aside because a or b is the stored matrix itself; writing into it
    // directly would change entries that later sums still read.
    float product[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            product[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r][c] = product[r][c];
    }
}

// The offset (1 - su) * cu holds the centre in place: with su = 2 and cu = 0.5 it is -0.5, so u =
// 0.5 maps to 2 * 0.5 - 0.5 = 0.5, while u = 1 maps to 1.5.
int Quelm3DShape::UVScale(float su, float sv, float cu, float cv, unsigned long combine)
{
    float e[3][3] = {};
    bool g[3][3] = {};
    e[0][0] = su, g[0][0] = true;
    e[1][1] = sv, g[1][1] = true;
    e[2][0] = (1 - su) * cu, g[2][0] = true;
    e[2][1] = (1 - sv) * cv, g[2][1] = true;
    CombineUVMatrix(e, g, combine);
    return 1;
}

// Rotates about (cu, cv) by an angle in radians; the offsets cancel the movement of the centre. A
// quarter turn about (0.5, 0.5) has the offsets 1 and 0, so (1, 0.5) goes to (0.5, 1).
int Quelm3DShape::UVRotate(float angle, float cu, float cv, unsigned long combine)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    float e[3][3] = {};
    bool g[3][3] = {};
    e[0][0] = c, g[0][0] = true;
    e[0][1] = -s, g[0][1] = true;
    e[1][0] = s, g[1][0] = true;
    e[1][1] = c, g[1][1] = true;
    e[2][0] = cu * (1 - c) + s * cv, g[2][0] = true;
    e[2][1] = cv * (1 - c) - s * cu, g[2][1] = true;
    CombineUVMatrix(e, g, combine);
    return 1;
}

// Gives the two offset entries alone, so in mode 2 an earlier scale or rotation keeps its 2x2 part
// but loses its own offset.
int Quelm3DShape::UVTranslate(float tu, float tv, unsigned long combine)
{
    float e[3][3] = {};
    bool g[3][3] = {};
    e[2][0] = tu, g[2][0] = true;
    e[2][1] = tv, g[2][1] = true;
    CombineUVMatrix(e, g, combine);
    return 1;
}

// Texture coordinates.

void Quelm3DShape::MakeDefaultTextureCoordinates(_Quelm3dShapeIndexedPrimitive* record, float* out)
{
    // The caller provides room for two floats per point; with no points, out is left untouched.
    const uint32_t n = CoordinateCount(record);
    if (n == 0 || !out)
        return;
    const float* p = record->coordinates;
    // The box starts at point 0, whether or not an index names it, and then grows over the indexed
    // points. A point that no index names can therefore get a coordinate outside 0 to 1.
    float lo[3] = {p[0], p[1], p[2]};
    float hi[3] = {p[0], p[1], p[2]};
    const uint32_t indices = IndexCount(record);
    for (uint32_t j = 0; j < indices; ++j) {
        const int32_t e = record->coordinateIndices[j];
        // Skips the -1 end markers along with indices outside the list, which would read past the
        // points.
        if (e < 0 || static_cast<uint32_t>(e) >= n)
            continue;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p[3 * e + a]);
            hi[a] = std::max(hi[a], p[3 * e + a]);
        }
    }
    const float extent[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    // Largest first; a later axis passes an earlier one only when strictly larger.
    int order[3] = {0, 1, 2};
    std::stable_sort(order, order + 3, [&extent](int a, int b) { return extent[a] > extent[b]; });
    // The axis with the largest extent gives u and the next one v, both divided by the largest
    // extent so that proportions are kept. Extents of 4, 1 and 2 choose x for u, running from 0 to
    // 1, and z for v, running from 0 to 0.5.
    const int s = order[0];
    const int t = order[1];
    // Coincident points have no extent: their coordinates stay at 0.
    const float scale = extent[s] > 0 && std::isfinite(extent[s]) ? 1.0f / extent[s] : 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        out[2 * i] = (p[3 * i + s] - lo[s]) * scale;
        out[2 * i + 1] = (p[3 * i + t] - lo[t]) * scale;
    }
}

void Quelm3DShape::PrepareTextureCoordinates(_Quelm3dShapeIndexedPrimitive* record, float* out)
{
    // The caller must fill out with a copy of the record's coordinates beforehand: the first loop
    // writes just the entries some index names, but the shift at the end runs over the whole list.
    const uint32_t count = TextureCount(record);
    if (count == 0 || !out)
        return;
    // The limits start crossed, at 32 and 0, so that when no entry is named neither limit is
    // passed and nothing is shifted.
    float lo[2] = {32.0f, 32.0f};
    float hi[2] = {0.0f, 0.0f};
    const uint32_t indices = IndexCount(record);
    for (uint32_t j = 0; j < indices; ++j) {
        // The coordinate index doubles as the texture index unless the record has per-corner
        // indices and that list reaches position j.
        int64_t k = record->coordinateIndices[j];
        if (PerCornerTextureIndices(record) && record->textureCoordinateIndices &&
            j < record->textureCoordinateIndexCount)
            k = record->textureCoordinateIndices[j];
        // The face-end marker and indices outside the list name no texture coordinate.
        if (k < 0 || static_cast<uint64_t>(k) >= count)
            continue;
        // Reads from the record and writes to out, so an entry named by several corners is still
        // transformed once, not once per corner.
        float u = record->textureCoordinates[2 * k];
        float v = record->textureCoordinates[2 * k + 1];
        TransformUV(u, v);
        out[2 * k] = u;
        out[2 * k + 1] = v;
        lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u);
        lo[1] = std::min(lo[1], v), hi[1] = std::max(hi[1], v);
    }
    // Treats u and v separately and moves an axis just when it leaves 0 to 32. Values from -2 to 3
    // are shifted to 0 to 5; values from -10 to 54 span 64, more than 32, and are squeezed to 0 to
    // 31.
    for (int a = 0; a < 2; ++a) {
        if (!((lo[a] < 0 || hi[a] > 32) && hi[a] > lo[a]))
            continue;
        const float range = hi[a] - lo[a];
        for (uint32_t i = 0; i < count; ++i) {
            float& value = out[2 * i + a];
            value = range > 32 ? (value - lo[a]) * 31 / range : value - lo[a];
        }
    }
}

// Face and strip sets.

int Quelm3DShape::TraverseIndexedPrimitive(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    // The return value is 0 on every path and says nothing about whether polygons were built.
    if (!record)
        return 0;
    const int orderFlag = Quelm3DOrderFlag(state);
    // Has to come before the number of passes is chosen, since that depends on m_nCulling.
    if (state && (state->flags & QUELM3D_STATE_SHAPEHINTS) && state->shapeType == QUELM3D_SHAPETYPE_SOLID)
        bSetCulling(1);

    const uint32_t n = CoordinateCount(record);
    // Without texture coordinates of its own the set gets default ones for this build.
    std::vector<float> generated;
    // The flag to raise lives in the state, so without a state no coordinates are generated and
    // the points get (0, 0).
    const bool generate = state && !HasTextureCoordinates(state);
    if (generate && n > 0) {
        generated.assign(2 * static_cast<size_t>(n), 0.0f);
        MakeDefaultTextureCoordinates(record, generated.data());
        // From here until it is cleared again below, the record points into a local vector.
        record->textureCoordinates = generated.data();
        record->textureCoordinateCount = n;
        state->flags |= QUELM3D_STATE_TEXTURECOORDINATES;
    }

    // With culling on there is one pass. With culling off the points are emitted twice, so that
    // back faces stand on vertices of their own: point i is vertex i + 1 in front and n + i + 1
    // behind.
    const int passes = 2 - (m_nCulling ? 1 : 0);
    const uint32_t textures = TextureCount(record);
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t i = 0; i < n; ++i) {
            float u = 0, v = 0;
            if (HasTextureCoordinates(state) && textures) {
                // A list shorter than the points is repeated: with 4 texture coordinates, point 5
                // takes entry 1.
                u = record->textureCoordinates[2 * (i % textures)];
                v = record->textureCoordinates[2 * (i % textures) + 1];
                TransformUV(u, v);
            }
            EmitPoint(record->coordinates + 3 * static_cast<size_t>(i), u, v);
        }
    }

    // The vector is destroyed on return, so the record must let go of it. Clearing the flag before
    // SetState also means that the generated coordinates do not show in the state it receives.
    if (generate && n > 0) {
        record->textureCoordinates = nullptr;
        record->textureCoordinateCount = 0;
        state->flags &= ~QUELM3D_STATE_TEXTURECOORDINATES;
    }

    SetState(state);
    if (state && (state->flags & QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);

    const bool backFaces = passes == 2;
    const uint32_t indices = IndexCount(record);
    const int32_t offset = static_cast<int32_t>(n);
    if (record->kind == QUELM3D_INDEXED_FACES) {
        std::vector<int32_t> corners;
        uint32_t first = 0;
        uint32_t face = 0;
        // Builds one finished face. The material is set first because it applies to the next
        // polygon. The back face takes the corners in reverse on the second set of vertices: with
        // n = 4, the front 1, 2, 3 gives the back 7, 6, 5.
        auto closeFace = [&]() {
            if (!corners.empty()) {
                ApplyMaterialIndex(state, first, face, record);
                EmitPolygon(corners, orderFlag);
                if (backFaces) {
                    std::vector<int32_t> back(corners.rbegin(), corners.rend());
                    for (int32_t& c : back)
                        c += offset;
                    EmitPolygon(back, orderFlag);
                }
            }
            corners.clear();
        };
        for (uint32_t j = 0; j < indices; ++j) {
            const int32_t e = record->coordinateIndices[j];
            if (e == -1) {
                closeFace();
                ++face;  // an empty face still takes its number
                continue;
            }
            // An entry below -1 or past the last point ends the whole set: faces closed earlier
            // stay, and the rest of the list is not read.
            if (e < 0 || static_cast<uint32_t>(e) >= n) {
                corners.clear();  // the face the invalid entry is in is not built
                break;
            }
            // The list position of the face's first corner goes to ApplyMaterialIndex together
            // with the face number.
            if (corners.empty())
                first = j;
            corners.push_back(e + 1);
        }
        // Builds a last face that has no closing -1; when the last face was already closed or
        // discarded, there are no corners and nothing happens.
        closeFace();
    } else if (record->kind == QUELM3D_INDEXED_STRIPS) {
        std::vector<std::pair<int32_t, uint32_t>> strip;  // corner number, list position
        uint32_t triangle = 0;
        for (uint32_t j = 0; j < indices; ++j) {
            const int32_t e = record->coordinateIndices[j];
            if (e == -1) {
                strip.clear();
                continue;
            }
            // Triangles of this strip that were emitted before the invalid entry remain, unlike a
            // face, which is dropped as a whole.
            if (e < 0 || static_cast<uint32_t>(e) >= n)
                break;
            strip.emplace_back(e + 1, j);
            if (strip.size() < 3)
                continue;
            // From the third corner on, every new corner makes a triangle with the two before it.
            // Every second one is reversed to keep the same winding: the strip 0, 1, 2, 3 gives 1,
            // 2, 3 and then 4, 3, 2.
            const size_t k = strip.size() - 3;
            const auto& a = strip[k];
            const int32_t b = strip[k + 1].first;
            const int32_t c = strip[k + 2].first;
            std::vector<int32_t> tri = k % 2 == 0 ? std::vector<int32_t>{a.first, b, c} : std::vector<int32_t>{c, b, a.first};
            ApplyMaterialIndex(state, a.second, triangle, record);
            EmitPolygon(tri, orderFlag);
            if (backFaces) {
                std::vector<int32_t> back(tri.rbegin(), tri.rend());
                for (int32_t& corner : back)
                    corner += offset;
                EmitPolygon(back, orderFlag);
            }
            // Not reset at a -1, so triangles are numbered through all strips of the set.
            ++triangle;
        }
    }
    return 0;
}

int Quelm3DShape::TraverseIndexedPrimitive2(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    if (!record)
        return 0;
    const int orderFlag = Quelm3DOrderFlag(state);
    const uint32_t n = CoordinateCount(record);
    const uint32_t textures = TextureCount(record);

    // Prepared texture coordinates; those no corner names keep their own values.
    std::vector<float> prepared;
    // Works on a copy, so the record keeps its own values. The copied entries that corners name
    // have already been through TransformUV, which is why texel() does not call it again.
    if (textures) {
        prepared.assign(record->textureCoordinates, record->textureCoordinates + 2 * static_cast<size_t>(textures));
        PrepareTextureCoordinates(record, prepared.data());
    }
    // Marks the points whose vertex from the advance passes is already taken by a corner, or, with
    // per-corner texture indices, all points.
    std::vector<char> used(n, 0);

    if (state && (state->flags & QUELM3D_STATE_SHAPEHINTS) && state->shapeType == QUELM3D_SHAPETYPE_SOLID)
        bSetCulling(1);
    const int passes = 2 - (m_nCulling ? 1 : 0);
    const bool backFaces = passes == 2;
    const bool withTextures = HasTextureCoordinates(state) && textures;
    // Gives (0, 0) for a negative index or when textures are off, and wraps an index past the end
    // of the list.
    auto texel = [&](int64_t t, float& u, float& v) {
        u = v = 0;
        if (withTextures && t >= 0) {
            u = prepared[2 * (t % textures)];
            v = prepared[2 * (t % textures) + 1];
        }
    };

    // Per-corner texture indices give every corner a vertex of its own; strips always
    // stand on the vertices emitted in advance.
    const bool perCorner = withTextures && PerCornerTextureIndices(record) && record->kind == QUELM3D_INDEXED_FACES;
    // No vertices are emitted in advance here; marking every point as used sends each corner down
    // the branch below that creates its own vertex.
    if (perCorner) {
        std::fill(used.begin(), used.end(), 1);
    } else {
        for (int pass = 0; pass < passes; ++pass) {
            for (uint32_t i = 0; i < n; ++i) {
                float u, v;
                texel(i, u, v);
                EmitPoint(record->coordinates + 3 * static_cast<size_t>(i), u, v);
            }
        }
    }

    SetState(state);
    if (state && (state->flags & QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);

    const uint32_t indices = IndexCount(record);
    const int32_t offset = static_cast<int32_t>(n);
    if (record->kind == QUELM3D_INDEXED_FACES) {
        struct Corner {
            int32_t number;
            bool ownVertex;  // made for this face, followed by its back-face twin
        };
        std::vector<Corner> corners;
        uint32_t first = 0;
        uint32_t face = 0;
        auto closeFace = [&]() {
            if (!corners.empty()) {
                ApplyMaterialIndex(state, first, face, record);
                std::vector<int32_t> front;
                for (const Corner& c : corners)
                    front.push_back(c.number);
                EmitPolygon(front, orderFlag);
                if (backFaces) {
                    std::vector<int32_t> back;
                    // The back twin of a vertex made for this face comes right after it, while
                    // that of an advance vertex lies n further on: with n = 4, own vertex 9 pairs
                    // with 10 and advance vertex 3 with 7.
                    for (auto c = corners.rbegin(); c != corners.rend(); ++c)
                        back.push_back(c->ownVertex ? c->number + 1 : c->number + offset);
                    EmitPolygon(back, orderFlag);
                }
            }
            corners.clear();
        };
        for (uint32_t j = 0; j < indices; ++j) {
            const int32_t e = record->coordinateIndices[j];
            if (e == -1) {
                closeFace();
                ++face;  // an empty face still takes its number
                continue;
            }
            if (e < 0 || static_cast<uint32_t>(e) >= n) {
                corners.clear();  // the face the invalid entry is in is not built
                break;
            }
            if (corners.empty())
                first = j;
            // The first corner on a point takes the advance vertex, later ones get a new vertex,
            // so no two corners share one. With four points, culling on and the faces 0, 1, 2 and
            // 0, 2, 3, the first face is 1, 2, 3 and the second 5, 6, 4.
            if (!used[e]) {
                used[e] = 1;
                corners.push_back({e + 1, false});
                continue;
            }
            const int64_t t = CornerTextureIndex(record, j, e);
            float u, v;
            texel(t, u, v);
            const float* p = record->coordinates + 3 * static_cast<size_t>(e);
            const int32_t number = _Quelm3DVertex(p[0], p[1], p[2], 0, 0, 0, u, v);
            // Must directly follow the front vertex, because closeFace finds the twin as number +
            // 1.
            if (backFaces)
                _Quelm3DVertex(p[0], p[1], p[2], 0, 0, 0, u, v);
            corners.push_back({number, true});
        }
        closeFace();
    } else if (record->kind == QUELM3D_INDEXED_STRIPS) {
        // Same windowing and reversal as in TraverseIndexedPrimitive, on the advance vertices;
        // corners are shared between triangles here.
        std::vector<std::pair<int32_t, uint32_t>> strip;
        uint32_t triangle = 0;
        for (uint32_t j = 0; j < indices; ++j) {
            const int32_t e = record->coordinateIndices[j];
            if (e == -1) {
                strip.clear();
                continue;
            }
            if (e < 0 || static_cast<uint32_t>(e) >= n)
                break;
            strip.emplace_back(e + 1, j);
            if (strip.size() < 3)
                continue;
            const size_t k = strip.size() - 3;
            const int32_t a = strip[k].first;
            const int32_t b = strip[k + 1].first;
            const int32_t c = strip[k + 2].first;
            std::vector<int32_t> tri = k % 2 == 0 ? std::vector<int32_t>{a, b, c} : std::vector<int32_t>{c, b, a};
            ApplyMaterialIndex(state, strip[k].second, triangle, record);
            EmitPolygon(tri, orderFlag);
            if (backFaces) {
                std::vector<int32_t> back(tri.rbegin(), tri.rend());
                for (int32_t& corner : back)
                    corner += offset;
                EmitPolygon(back, orderFlag);
            }
            ++triangle;
        }
    }
    return 0;
}

// Point sets, line sets and grids.

int Quelm3DShape::TraversePointSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    if (!record)
        return 0;
    const int orderFlag = Quelm3DOrderFlag(state);
    const uint32_t n = CoordinateCount(record);
    const float* p = record->coordinates;
    // Half the side of the square drawn for a point: one hundredth of the summed x, y and z steps
    // from the first point to the second. For (0, 0, 0) and (1, 2, 1) that is 0.04. With fewer
    // than two points, or steps that cancel out, 0.01 keeps the square from collapsing.
    float h = 0.01f;
    if (n >= 2) {
        const float sum = (p[3] - p[0]) + (p[4] - p[1]) + (p[5] - p[2]);
        h = sum != 0 ? sum * 0.01f : 0.01f;
    }
    // Point k owns the vertices 4k + 1 to 4k + 4, a square at constant z; the polygon loop below
    // relies on this numbering. The index list is not read, so every point is drawn once.
    for (uint32_t i = 0; i < n; ++i) {
        const float x = p[3 * i], y = p[3 * i + 1], z = p[3 * i + 2];
        _Quelm3DVertex(x - h, y - h, z, 0, 0, 0, 0, 0);
        _Quelm3DVertex(x - h, y + h, z, 0, 0, 0, 0, 0);
        _Quelm3DVertex(x + h, y + h, z, 0, 0, 0, 0, 0);
        _Quelm3DVertex(x + h, y - h, z, 0, 0, 0, 0, 0);
    }
    SetState(state);
    _Quelm3DShapeSetGeometrySampling(m_hNode, Quelm3dSolid);
    for (uint32_t k = 0; k < n; ++k) {
        ApplyMaterialIndex(state, k, k, record);
        const int32_t b = static_cast<int32_t>(4 * k);
        const int32_t front[4] = {b + 1, b + 2, b + 3, b + 4};
        // The reversed square is emitted whatever the culling setting, so a point has both sides.
        const int32_t back[4] = {b + 4, b + 3, b + 2, b + 1};
        _Quelm3DPolygon(4, front, orderFlag);
        _Quelm3DPolygon(4, back, 0);
    }
    return 0;
}

int Quelm3DShape::TraverseIndexedLineSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    if (!record)
        return 0;
    const int orderFlag = Quelm3DOrderFlag(state);
    const uint32_t n = CoordinateCount(record);
    const float* p = record->coordinates;
    // Thickness of a line, derived from the first two points in the same way as the size of a
    // point in TraversePointSet.
    float d = 0.01f;
    if (n >= 2) {
        const float sum = (p[3] - p[0]) + (p[4] - p[1]) + (p[5] - p[2]);
        d = sum != 0 ? sum * 0.01f : 0.01f;
    }
    for (uint32_t i = 0; i < n; ++i)
        EmitPoint(p + 3 * static_cast<size_t>(i), 0, 0);
    // A second copy of the points, raised by d in z, follows the first, so point i is vertex i + 1
    // and its raised copy n + i + 1.
    for (uint32_t i = 0; i < n; ++i)
        _Quelm3DVertex(p[3 * i], p[3 * i + 1], p[3 * i + 2] + d, 0, 0, 0, 0, 0);

    SetState(state);
    _Quelm3DShapeSetGeometrySampling(m_hNode, Quelm3dWireframe);

    const bool perPolyline = state && (state->materialBinding == QUELM3D_BINDING_PER_FACE ||
                                       state->materialBinding == QUELM3D_BINDING_PER_FACE_INDEXED);
    // Sets the material of polyline 0; the later ones get theirs at the -1 that comes before them.
    if (perPolyline)
        ApplyMaterialIndex(state, 0, 0, record);
    const uint32_t indices = IndexCount(record);
    const int32_t offset = static_cast<int32_t>(n);
    uint32_t polyline = 0;
    auto valid = [n](int32_t e) { return e >= 0 && static_cast<uint32_t>(e) < n; };
    for (uint32_t j = 0; j < indices; ++j) {
        const int32_t a = record->coordinateIndices[j];
        if (a == -1) {
            if (perPolyline)
                ApplyMaterialIndex(state, j, ++polyline, record);
            continue;
        }
        // A coordinate outside the set ends it, as in the face sets.
        if (!valid(a))
            break;
        // The last entry has no successor to form a segment with.
        if (j + 1 >= indices)
            break;
        const int32_t b = record->coordinateIndices[j + 1];
        // Here a ends its polyline; the next turn of the loop meets the -1 itself. The list 0, 1,
        // 2, -1, 3, 4 gives the segments 0-1, 1-2 and 3-4.
        if (b == -1)
            continue;
        if (!valid(b))
            break;
        // Without a per-face binding the material is chosen anew for each segment, with the list
        // position of its start passed as both position and face number.
        if (!perPolyline)
            ApplyMaterialIndex(state, j, j, record);
        // A segment is a thin four-sided strip between the points and their raised copies: with n
        // = 3, the segment 0-1 has the front 1, 2, 5, 4.
        const int32_t front[4] = {a + 1, b + 1, b + 1 + offset, a + 1 + offset};
        const int32_t back[4] = {a + 1 + offset, b + 1 + offset, b + 1, a + 1};
        _Quelm3DPolygon(4, front, orderFlag);
        _Quelm3DPolygon(4, back, orderFlag);
    }
    return 0;
}

int Quelm3DShape::TraverseElevationGrid(_Quelm3dShapeElevationGrid* grid, _Quelm3dState* state)
{
    // A cell needs two vertices in both directions; a smaller grid emits nothing and leaves the
    // state unapplied.
    if (!grid || grid->verticesPerColumn < 2 || grid->verticesPerRow < 2)
        return 0;
    const int orderFlag = Quelm3DOrderFlag(state);
    SetState(state);
    // verticesPerColumn counts the vertices along x and is also the stride of the height list, so
    // with 3 of them the vertex i = 1, j = 1 reads height 4.
    const int64_t columns = grid->verticesPerColumn;
    const int64_t rows = grid->verticesPerRow;
    const uint64_t heights = grid->heights ? grid->heightCount : 0;
    auto height = [&](int64_t i, int64_t j) {
        const uint64_t at = static_cast<uint64_t>(j * columns + i);
        // Heights missing at the end of the list, or a missing list, count as 0, so the grid keeps
        // its full size.
        return at < heights ? grid->heights[at] : 0.0f;
    };
    const float sx = grid->stepX;
    const float sz = grid->stepZ;
    // Every cell emits four vertices of its own, taken in order around its edge, and uses the
    // numbers the renderer returns. A grid of 3 by 3 vertices gives 4 cells and 16 vertices.
    for (int64_t j = 0; j + 1 < rows; ++j) {
        for (int64_t i = 0; i + 1 < columns; ++i) {
            int32_t corners[4];
            corners[0] = _Quelm3DVertex(i * sx, height(i, j), j * sz, 0, 0, 0, 0, 0);
            corners[1] = _Quelm3DVertex((i + 1) * sx, height(i + 1, j), j * sz, 0, 0, 0, 0, 0);
            corners[2] = _Quelm3DVertex((i + 1) * sx, height(i + 1, j + 1), (j + 1) * sz, 0, 0, 0, 0, 0);
            corners[3] = _Quelm3DVertex(i * sx, height(i, j + 1), (j + 1) * sz, 0, 0, 0, 0, 0);
            _Quelm3DPolygon(4, corners, orderFlag);
        }
    }
    return 0;
}

// Builders.

Quelm3dHandle Quelm3DShape::SetShapeIndexedPrimitive(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    // TraverseIndexedPrimitive ties a texture coordinate to a point and cannot give one point
    // different coordinates in different faces, so records with per-corner indices go to the other
    // builder before the present shape is touched.
    if (HasTextureCoordinates(state) && record && PerCornerTextureIndices(record))
        return SetShapeIndexedPrimitive2(record, state);
    // The builders here share this order: the old shape goes first, the emitters run between begin
    // and FinishShape, and FinishShape supplies the returned handle. With a null record the new
    // shape is still finished, but without polygons.
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    TraverseIndexedPrimitive(record, state);
    return FinishShape();
}

Quelm3dHandle Quelm3DShape::SetShapeIndexedPrimitive2(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    TraverseIndexedPrimitive2(record, state);
    return FinishShape();
}

Quelm3dHandle Quelm3DShape::SetShapePointSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    TraversePointSet(record, state);
    return FinishShape();
}

Quelm3dHandle Quelm3DShape::SetShapeIndexedLineSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    TraverseIndexedLineSet(record, state);
    return FinishShape();
}

Quelm3dHandle Quelm3DShape::SetShapeElevationGrid(_Quelm3dShapeElevationGrid* grid, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    // The return value is not looked at: a grid that is too small still goes on to FinishShape,
    // with an empty shape.
    TraverseElevationGrid(grid, state);
    return FinishShape();
}
