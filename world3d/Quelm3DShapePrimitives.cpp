// Cubes, cones, cylinders, spheres and 3D text. The vertex orders, the 1-based polygon
// corners and the texture coordinates are those the renderer's users rely on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmTextMgr.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DShape.h"

namespace {

constexpr float kStep = 0.39269909f;  // pi / 8
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;
constexpr int kSteps = 17;            // the last step repeats the first position
constexpr float kSpaceAdvance = 0.25f;

struct Rim {
    float x, z, angle;
};

// The rim point of every step, the angle added up in single precision.
std::vector<Rim> RimPoints(float radius)
{
    std::vector<Rim> rim;
    float angle = 0;
    for (int i = 0; i < kSteps; ++i) {
        // With these phase shifts x is -radius * sin(angle) and z is -radius * cos(angle): the rim
        // starts at -z, reaches -x at step 4, +z at step 8 and +x at step 12. Seen from above it
        // runs counter-clockwise, which the corner orders of the sides and caps build on.
        rim.push_back({radius * std::cos(angle + kHalfPi), radius * std::sin(angle + kThreeHalfPi), angle});
        angle += kStep;
    }
    return rim;
}

// The cap texture coordinate of a rim point; a radius of 0 puts every point at the centre.
float Cap(float value, float radius) { return radius != 0 ? (value / radius + 1) * 0.5f : 0.5f; }

void Polygon(std::initializer_list<int32_t> corners, int orderFlag)
{
    std::vector<int32_t> list(corners);
    _Quelm3DPolygon(static_cast<int>(list.size()), list.data(), orderFlag);
}

bool HasFlag(const _Quelm3dState* state, uint32_t flag) { return state && (state->flags & flag); }

}  // namespace

int Quelm3DShape::TraverseCube(float width, float height, float depth, _Quelm3dState* state)
{
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& c : uv)
        TransformUV(c[0], c[1]);
    const float x = width / 2, y = height / 2, z = depth / 2;
    struct Face {
        float normal[3];
        float corners[4][3];
    };
    // Each face lists its corners counter-clockwise as seen from outside, so the winding agrees
    // with the normal; corner k takes uv[k].
    const Face faces[6] = {
        {{0, 0, 1}, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}},
        {{0, 0, -1}, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}},
        {{-1, 0, 0}, {{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}},
        {{1, 0, 0}, {{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}},
        {{0, 1, 0}, {{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}},
        {{0, -1, 0}, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}},
    };
    for (const Face& face : faces) {
        for (int k = 0; k < 4; ++k) {
            const float* p = face.corners[k];
            _Quelm3DVertex(p[0], p[1], p[2], face.normal[0], face.normal[1], face.normal[2], uv[k][0], uv[k][1]);
        }
    }
    // The 24 vertices are already sent here; without a state no polygon joins them. The cone and
    // the cylinder return before sending any.
    if (!state)
        return 0;
    const int order = Quelm3DOrderFlag(state);
    SetState(state);
    if (HasFlag(state, QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);
    for (int32_t f = 0; f < 6; ++f) {
        ApplyMaterialIndex(state, 0, static_cast<unsigned int>(f), nullptr);
        // Corners follow the order the vertices were sent in: face 0 takes 1 to 4, face 5 takes 21
        // to 24.
        Polygon({4 * f + 1, 4 * f + 2, 4 * f + 3, 4 * f + 4}, order);
    }
    return 0;
}

int Quelm3DShape::TraverseCone(int parts, float radius, float height, _Quelm3dState* state)
{
    if (!state)
        return 0;
    const std::vector<Rim> rim = RimPoints(radius);
    float u = 0;
    // Step i sends three vertices: 3i+1 on the rim for the side, 3i+2 at the apex, 3i+3 on the rim
    // again with the cap's texture coordinates. All 51 are sent whichever parts are drawn, so the
    // corner numbers below stay the same.
    for (int i = 0; i < kSteps; ++i) {
        const Rim& p = rim[static_cast<size_t>(i)];
        _Quelm3DVertex(p.x, 0, p.z, 0, 0, 0, u, 0);
        _Quelm3DVertex(0, height, 0, 0, 0, 0, static_cast<float>(i) * 0.06666667f, 1);
        _Quelm3DVertex(p.x, 0, p.z, 0, 0, 0, Cap(p.x, radius), Cap(p.z, radius));
        u += 0.0625f;
    }
    const int order = Quelm3DOrderFlag(state);
    SetState(state);
    if (Quelm3dDrawsPart(parts, Quelm3dPartSides)) {
        ApplyMaterialIndex(state, 0, 0, nullptr);
        // Rim point, next rim point, apex: k = 0 gives 1, 4, 2 and k = 15 gives 46, 49, 47, which
        // needs the 17th step.
        for (int32_t k = 0; k < 16; ++k)
            Polygon({3 * k + 1, 3 * k + 4, 3 * k + 2}, order);
    }
    if (Quelm3dDrawsPart(parts, Quelm3dPartBottom)) {
        ApplyMaterialIndex(state, 0, 1, nullptr);
        std::vector<int32_t> bottom;
        // Taking the cap's vertices backwards makes the polygon counter-clockwise as seen from
        // below.
        for (int32_t c = 51; c >= 3; c -= 3)
            bottom.push_back(c);
        _Quelm3DPolygon(static_cast<int>(bottom.size()), bottom.data(), order);
    }
    return 0;
}

int Quelm3DShape::TraverseCylinder(int parts, float radius, float height, _Quelm3dState* state)
{
    if (!state)
        return 0;
    const std::vector<Rim> rim = RimPoints(radius);
    float u = 0;
    // Step i sends four vertices: 4i+1 and 4i+2 are the side's bottom and top, 4i+3 the top cap,
    // 4i+4 the bottom cap. Positions repeat because side and caps need different normals and
    // texture coordinates.
    for (int i = 0; i < kSteps; ++i) {
        const Rim& p = rim[static_cast<size_t>(i)];
        // Taken from the angle and not from p.x / radius, so the normal keeps its unit length even
        // for a radius of 0.
        const float nx = std::cos(p.angle + kHalfPi);
        const float nz = std::sin(p.angle + kThreeHalfPi);
        _Quelm3DVertex(p.x, 0, p.z, nx, 0, nz, u, 0);
        _Quelm3DVertex(p.x, height, p.z, nx, 0, nz, u, 1);
        _Quelm3DVertex(p.x, height, p.z, 0, 1, 0, Cap(p.x, radius), radius != 0 ? (1 - p.z / radius) * 0.5f : 0.5f);
        _Quelm3DVertex(p.x, 0, p.z, 0, -1, 0, Cap(p.x, radius), Cap(p.z, radius));
        u += 0.0625f;
    }
    const int order = Quelm3DOrderFlag(state);
    SetState(state);
    if (Quelm3dDrawsPart(parts, Quelm3dPartSides)) {
        ApplyMaterialIndex(state, 0, 0, nullptr);
        // Bottom, next bottom, next top, top: k = 0 gives 1, 5, 6, 2 and k = 15 gives 61, 65, 66,
        // 62.
        for (int32_t k = 0; k < 16; ++k)
            Polygon({4 * k + 1, 4 * k + 5, 4 * k + 6, 4 * k + 2}, order);
    }
    if (Quelm3dDrawsPart(parts, Quelm3dPartTop)) {
        ApplyMaterialIndex(state, 0, 1, nullptr);
        std::vector<int32_t> top;
        for (int32_t c = 3; c <= 67; c += 4)
            top.push_back(c);
        _Quelm3DPolygon(static_cast<int>(top.size()), top.data(), order);
    }
    if (Quelm3dDrawsPart(parts, Quelm3dPartBottom)) {
        ApplyMaterialIndex(state, 0, 2, nullptr);
        std::vector<int32_t> bottom;
        for (int32_t c = 68; c >= 4; c -= 4)
            bottom.push_back(c);
        _Quelm3DPolygon(static_cast<int>(bottom.size()), bottom.data(), order);
    }
    return 0;
}

int Quelm3DShape::TraverseSphere(float radius, _Quelm3dState* state)
{
    if (state)
        SetState(state);
    _Quelm3DSphere(radius, 5, Quelm3DOrderFlag(state));
    return 0;
}

Quelm3dHandle Quelm3DShape::SetShapeCube(float width, float height, float depth, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    // Begins with the handle the destroy call returned; what TraverseCube sends has to fall
    // between this call and FinishShape.
    _Quelm3DShapeBegin(m_hShape);
    TraverseCube(width, height, depth, state);
    return FinishShape();
}

Quelm3dHandle Quelm3DShape::SetShapeCone(int parts, float bottomRadius, float height, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    // TraverseCone builds from y = 0 up to height, so a shift down by half of it centres the cone:
    // a height of 2 runs from -1 to 1.
    Translate(0, -height * 0.5f, 0, 0, 0);
    TraverseCone(parts, bottomRadius, height, state);
    Quelm3dHandle shape = FinishShape();
    if (HasFlag(state, QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);
    return shape;
}

Quelm3dHandle Quelm3DShape::SetShapeCylinder(int parts, float radius, float height, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    Translate(0, -height * 0.5f, 0, 0, 0);
    TraverseCylinder(parts, radius, height, state);
    Quelm3dHandle shape = FinishShape();
    if (HasFlag(state, QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);
    return shape;
}

Quelm3dHandle Quelm3DShape::SetShapeSphere(float radius, _Quelm3dState* state)
{
    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DShapeBegin(m_hShape);
    TraverseSphere(radius, state);
    Quelm3dHandle shape = FinishShape();
    if (HasFlag(state, QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);
    return shape;
}

Quelm3dHandle Quelm3DShape::SetShapeText(_Quelm3dShapeText* record)
{
    // Null or empty text returns before the destroy call, so an earlier shape stays as it was.
    if (!record || !record->text || !record->text[0])
        return 0;
    const std::string text(record->text);
    _Quelm3dState* state = &record->state;

    m_hShape = _Quelm3DDestroyShape(m_hShape);
    _Quelm3DModelBegin(m_hShape);
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    QuelmTextMgr* glyphs = extension ? extension->pGetQuelmTextMgr() : nullptr;
    if (glyphs)
        glyphs->ProtoString(record->text);

    const Quelm3dHandle child = _Quelm3DCreateNode();
    m_hShape = child;
    _Quelm3DScale(child, record->size, record->size, record->size, 1);
    _Quelm3DShapeAddChild(m_hNode, child);
    if (HasFlag(state, QUELM3D_STATE_TEXTURE))
        ApplyTexture(&state->texture);

    // The offset and the drawing both take the byte with its top bit cleared.
    auto code = [](char c) { return static_cast<unsigned char>(c) & 0x7F; };
    auto advance = [glyphs](int c) {
        if (c == ' ')
            return kSpaceAdvance;
        if (c < QK_TEXT_FIRST_CODE || c >= QK_TEXT_FIRST_CODE + QK_TEXT_ADVANCE_COUNT || !glyphs)
            return 0.0f;
        // A glyph without a model has no advance of its own.
        return std::max(0.0f, glyphs->fGetAdvance(c));
    };
    // How far a line moves left: half its width when centred, all of it when right-justified,
    // otherwise 0. Advances of 0.5, 0.25 and 0.75 make a width of 1.5 and so an offset of 0.75 or
    // 1.5. After a final newline the width is 0.
    auto lineOffset = [&](size_t from) {
        if (record->justification != 1 && record->justification != 2)
            return 0.0f;
        float width = 0;
        for (size_t i = from; i < text.size() && text[i] != '\n'; ++i)
            width += advance(code(text[i]));
        return record->justification == 1 ? width / 2 : width;
    };

    float offset = lineOffset(0);
    float x = 0, y = 0, widest = 0;
    Quelm3dHandle clump = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = code(text[i]);
        if (c >= QK_TEXT_FIRST_CODE && c < QK_TEXT_FIRST_CODE + QK_TEXT_ADVANCE_COUNT) {
            // With faceViewer 1 no glyph is placed, but the pen still moves, because the rectangle
            // below takes its width from the widest line.
            if (record->faceViewer != 1) {
                char name[16];
                // The glyph model's name is the code in three digits and a suffix: 'A' is 65 and
                // gives 065Text. Codes stop at 127, so it fits the buffer.
                std::snprintf(name, sizeof name, "%03dText", c);
                _Quelm3DClumpBegin(child);
                SetState(state);
                _Quelm3DProtoInstanceShape(name);
                clump = _Quelm3DClumpEnd(clump);
                // x stays the unshifted pen position; the justification offset is taken off only
                // here, so widest measures plain line widths.
                _Quelm3DTranslate(clump, x - offset, y, 0, 1);
                _Quelm3DShapeAddChild(child, clump);
            }
            x += advance(c);
            widest = std::max(widest, x);
        } else if (c == ' ') {
            x += kSpaceAdvance;
        }
        // Has to run before a newline resets x; it also counts trailing spaces.
        widest = std::max(widest, x);
        if (c == '\n') {
            y -= record->spacing;
            x = 0;
            offset = lineOffset(i + 1);
        }
    }
    _Quelm3DModelEnd(child);

    // The backdrop: a pickable rectangle over the whole text.
    float minX, minY, minZ, maxX, maxY, maxZ;
    GetShapeBBox(&minX, &minY, &minZ, &maxX, &maxY, &maxZ, 0);
    const bool emptyBox = minX > maxX || minY > maxY;
    // No glyphs were placed in this mode, so the rectangle is sized from the text: a widest line
    // of 1.5 and two lines give maxX 15 and, from minY 0, maxY -13.6.
    if (record->faceViewer == 1) {
        if (emptyBox)
            minX = minY = 0;
        maxX = widest * 10;
        maxY = minY - 6.8f * static_cast<float>(record->lineCount);
    }
    const bool finite = std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
    // A size of 0 would divide by zero in the scale below; a box that is not finite, or is
    // inverted when glyphs are drawn, gets no rectangle.
    if (record->size != 0 && finite && (record->faceViewer == 1 || !emptyBox)) {
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetTransparency(0, 5.0f);
        _Quelm3DVertex(minX, minY, 0, 0, 0, 0, 0, 0);
        _Quelm3DVertex(minX, maxY, 0, 0, 0, 0, 0, 0);
        _Quelm3DVertex(maxX, maxY, 0, 0, 0, 0, 0, 0);
        _Quelm3DVertex(maxX, minY, 0, 0, 0, 0, 0, 0);
        Polygon({1, 2, 3, 4}, 1);
        if (HasFlag(state, QUELM3D_STATE_AXISALIGNMENT))
            _Quelm3DShapeSetAxisAlignment(0, state->axisAlignment);
        const Quelm3dHandle backdrop = _Quelm3DShapeEnd(0);
        // The backdrop becomes a child of the node scaled by size, so the inverse scale cancels
        // that factor: size 2 gives 0.5. z needs none, as its corners all have z = 0.
        _Quelm3DScale(backdrop, 1 / record->size, 1 / record->size, 1, 1);
        _Quelm3DShapeAddChild(child, backdrop);
    }
    return child;
}
