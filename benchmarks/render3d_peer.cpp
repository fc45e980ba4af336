// The software renderer next to Mesa's llvmpipe (through OSMesa, on one thread): the same lit,
// textured height field drawn by both, frames per second of each, their ratio, and the mean
// difference of the two pictures.
//
//   bench_render3d_peer [--frames N] [--rounds N] [--filter linear|mipmap-nearest|mipmap-linear]
//                       [--png DIR] [--check] [--vok-only] [SIZE...]
// SIZE is TRIANGLESxWIDTHxHEIGHT (for example 100000x640x480); the default is the table of
// 10k and 100k triangles at 640x480 and 1024x768. Rounds alternate between the two renderers;
// the figures are medians over the rounds. --check draws one small frame of each and fails
// when the pictures differ by more than 1/255 on average. --vok-only draws the frames through
// the software renderer alone, for profilers.
#include "render3d/Quelm3DAPI.h"
#include "render3d/Quelm3DTesting.h"
#include "tests/picture/test_images.h"

// After the renderer's headers, which give APIENTRY its meaning first.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

namespace {

// Draws one generated height field with two renderers and compares their speed and their pictures.
// For each size main builds a Field, hands it to a VokScene and a MesaScene with the same View,
// light, colours and texture, draws one untimed frame with each and then times them in turn. Both
// scenes offer Frame and Read, so FramesPerSecond can drive either one and MeanDifference can
// compare Pictures in one common layout. A setting changed in one scene must be changed in the
// other, or the pictures drift apart. The exit code is 0 for success, 1 for a failed check and 2
// for bad arguments or setup.
constexpr int kTextureSize = 256;
constexpr float kExtent = 10;        // the field covers -kExtent..kExtent in x and z
// Ambient and light add up to 1, so a surface facing the light shows the texture at full
// brightness without going over white.
constexpr float kAmbient = 0.25f;
constexpr float kLight = 0.75f;
// Points from the surface to the light and is close to unit length (the squares add up to 1.0004).
// VokScene passes it negated, MesaScene as it stands.
const float kToLight[3] = { 0.3f, 0.8f, 0.52f };

// The three vertex arrays run in parallel: vertex k starts at 3k in positions and normals and at
// 2k in uvs. There are (cells + 1) squared vertices, row by row along z.
struct Field {
    int cells = 0;                      // quads per side
    std::vector<float> positions;       // x y z
    std::vector<float> normals;
    std::vector<float> uvs;             // u, v with v = 0 at the picture's bottom
    std::vector<uint32_t> triangles;    // 0-based, counter-clockwise seen from above
};

// The height stays within 0.9 + 0.35 = 1.25 of zero. MakeField uses the same function for the
// positions and for the slopes behind the normals.
float Height(float x, float z)
{
    return 0.9f * std::sin(x * 0.45f) * std::cos(z * 0.38f) + 0.35f * std::sin(x * 1.3f + z * 0.9f);
}

Field MakeField(int triangles)
{
    Field f;
    // A cell holds two triangles, so the count asked for is only approached: 100000 gives
    // sqrt(50000) = 223.6, rounded to 224 cells and 100352 triangles. The lower bound of 1 keeps
    // the divisions by cells valid.
    f.cells = std::max(1, int(std::lround(std::sqrt(double(triangles) / 2))));
    int n = f.cells + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = -kExtent + 2 * kExtent * float(i) / float(f.cells);
            float z = -kExtent + 2 * kExtent * float(j) / float(f.cells);
            float y = Height(x, z);
            const float e = 0.01f;
            // Slopes are central differences over 0.02 units. The surface y = h(x, z) has the
            // normal (-dx, 1, -dz).
            float dx = (Height(x + e, z) - Height(x - e, z)) / (2 * e);
            float dz = (Height(x, z + e) - Height(x, z - e)) / (2 * e);
            // At least 1 because of the middle term, so the division below cannot meet zero.
            float len = std::sqrt(dx * dx + 1 + dz * dz);
            f.positions.insert(f.positions.end(), { x, y, z });
            f.normals.insert(f.normals.end(), { -dx / len, 1 / len, -dz / len });
            // The picture repeats twice over the field.
            f.uvs.insert(f.uvs.end(), { 2.0f * float(i) / float(f.cells), 2.0f * float(f.cells - j) / float(f.cells) });
        }
    for (int j = 0; j < f.cells; ++j)
        for (int i = 0; i < f.cells; ++i) {
            // With 71 cells a row has n = 72 vertices; cell i = 2, j = 1 has a = 74, b = 75, c =
            // 146, d = 147 and gives the triangles 74, 146, 75 and 75, 146, 147. Both turn the
            // same way, with their fronts upwards.
            uint32_t a = uint32_t(j * n + i), b = a + 1, c = a + uint32_t(n), d = c + 1;
            f.triangles.insert(f.triangles.end(), { a, c, b, b, c, d });
        }
    return f;
}

// A terrain-like picture: smooth value noise in a few octaves, coloured from green to brown,
// with a faint grid of paths. 0xAARRGGBB, row 0 at the top.
std::vector<uint32_t> MakePicture()
{
    const int s = kTextureSize;
    // Gives a repeatable value from 0 to 1 for a grid point. The unsigned arithmetic wraps by
    // definition, so the picture is the same in each run.
    auto hash = [](int x, int y) {
        uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    auto noise = [&](float x, float y, int period) {
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - float(x0), fy = y - float(y0);
        // This curve is flat at 0 and 1, so neighbouring noise cells join without a visible
        // crease.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        // Grid points wrap at the period, which makes the right edge continue into the left and
        // lets the texture repeat without a seam. With period 8, 8 becomes 0 and -1 becomes 7; the
        // second remainder is there for the negative case.
        auto at = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period); };
        float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
        float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    };
    std::vector<uint32_t> p(size_t(s) * s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            float v = 0, amp = 0.5f;
            // Four octaves of period 8, 16, 32 and 64 with weights 0.5, 0.25, 0.125 and 0.0625, so
            // v does not exceed 0.9375.
            for (int o = 0, period = 8; o < 4; ++o, period *= 2, amp *= 0.5f)
                v += amp * noise(float(x) * float(period) / float(s), float(y) * float(period) / float(s), period);
            // At v = 0 this is (60, 200, 40), a green; as v rises, red and blue grow and green
            // falls.
            float r = 60 + 140 * v, g = 110 + 90 * (1 - v), b = 40 + 50 * v;
            // Paths are two texels wide and 32 apart. As 256 is a multiple of 32, they line up
            // where the texture repeats.
            if (x % 32 < 2 || y % 32 < 2) {
                r = r * 0.6f + 90;
                g = g * 0.6f + 80;
                b = b * 0.6f + 60;
            }
            auto ch = [](float c) { return uint32_t(std::clamp(c, 0.0f, 255.0f)); };
            p[size_t(y) * s + x] = 0xFF000000u | (ch(r) << 16) | (ch(g) << 8) | ch(b);
        }
    return p;
}

// Returns the path, or an empty string when the file cannot be opened, which main tests for. The
// software renderer loads its texture from this file, while Mesa gets the same pixels from memory.
std::string WriteBmp(const std::vector<uint32_t>& picture)
{
    std::string path = "/tmp/bench_render3d_peer_texture.bmp";
    const std::string file = testimages::MakeBmp24(kTextureSize, kTextureSize, [&](int x, int y) {
        // A 24-bit file has no place for the alpha byte, so it is masked off.
        return picture[size_t(y) * kTextureSize + size_t(x)] & 0x00FFFFFFu;
    });
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return {};
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

// The camera both renderers use: from above and behind the field, looking down into it.
struct View {
    float eye[3] = { 0, 7, 13 };
    // Not of unit length; MesaScene normalises it in LookAt before use.
    float forward[3] = { 0, -0.55f, -1 };
    float nearZ = 0.5f, farZ = 60;
    float windowX = 0.55f;               // half the view's width at distance 1
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;        // 0x00RRGGBB, row 0 at the top
};

// Sets up the field through the software renderer's handle-based API. The constructor resets the
// renderer first, and main keeps just one VokScene alive at a time.
class VokScene {
public:
    VokScene(const Field& field, const std::string& texturePath, int width, int height, const View& view)
        : m_width(width), m_height(height)
    {
        Quelm3DTestReset();
        int32_t start;
        _Quelm3DInit(0, 0, &start);
        m_scene = _Quelm3DCreateScene(nullptr);
        m_camera = _Quelm3DCreateCamera(width, height, nullptr);
        _Quelm3DSetCameraPosition(m_camera, view.eye[0], view.eye[1], view.eye[2]);
        _Quelm3DSetCameraLookAt(m_camera, view.forward[0], view.forward[1], view.forward[2]);
        _Quelm3DSetCameraLookUp(m_camera, 0, 1, 0);
        // The height is scaled by the aspect ratio: 640 x 480 gives 0.55 by 0.4125, the same
        // window that MesaScene passes to glFrustum.
        _Quelm3DSetCameraViewWindow(m_camera, view.windowX, view.windowX * float(height) / float(width));
        _Quelm3DSetCameraNearClipping(m_camera, view.nearZ);
        _Quelm3DSetCameraFarClipping(m_camera, view.farZ);
        // Must equal the glClearColor in MesaScene, or the empty background would add to the mean
        // difference.
        _Quelm3DSetCameraBackColor(m_camera, 0.5f, 0.6f, 0.8f);
        // This light is given the direction in which it shines, hence the minus signs.
        _Quelm3DAddLightToScene(m_scene, _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, -kToLight[0], -kToLight[1], -kToLight[2],
                                                             kLight, kLight, kLight, 0, 3.14159f, 1));
        Quelm3dHandle texture = _Quelm3DReadTexture(texturePath.c_str());
        _Quelm3DShapeBegin(0);
        _Quelm3DShapeSetColor(0, 1, 1, 1);
        // Ambient light is a property of the shape here; MesaScene puts the same value into the GL
        // light model.
        _Quelm3DShapeSetAmbientColor(0, kAmbient, kAmbient, kAmbient);
        _Quelm3DShapeSetTextureModes(0, 2);
        size_t vertices = field.positions.size() / 3;
        // Vertices go in in the order of the Field, because the polygons below refer to them by
        // number.
        for (size_t i = 0; i < vertices; ++i)
            _Quelm3DVertex(field.positions[i * 3], field.positions[i * 3 + 1], field.positions[i * 3 + 2], field.normals[i * 3],
                           field.normals[i * 3 + 1], field.normals[i * 3 + 2], field.uvs[i * 2], field.uvs[i * 2 + 1]);
        for (size_t t = 0; t < field.triangles.size(); t += 3) {
            // The renderer counts corners from 1 and the Field from 0, so 74, 146, 75 is passed as
            // 75, 147, 76.
            int32_t corners[3] = { int32_t(field.triangles[t] + 1), int32_t(field.triangles[t + 1] + 1), int32_t(field.triangles[t + 2] + 1) };
            _Quelm3DPolygon(3, corners, 0);
        }
        Quelm3dHandle shape = _Quelm3DShapeEnd(0);
        _Quelm3DForAllPolygonsInShapeSetPolygonTexture(shape, texture);
        _Quelm3DAddShapeToScene(m_scene, shape);
    }

    void Frame()
    {
        _Quelm3DBeginCameraUpdate(m_camera, nullptr);
        _Quelm3DClearCameraViewport(m_camera);
        _Quelm3DRenderScene(m_scene);
        _Quelm3DEndCameraUpdate(m_camera);
    }

    // Gives the count from the latest statistics, so it has meaning only after a Frame.
    int Drawn() const
    {
        Quelm3dTestRenderStats stats;
        Quelm3DTestGetRenderStats(&stats);
        return stats.trianglesRasterised;
    }

    // Fetches the image pixel by pixel, which is slow; main calls it after the timed rounds. The
    // mask drops the top byte so that only the colours are compared.
    Picture Read() const
    {
        Picture p { m_width, m_height, std::vector<uint32_t>(size_t(m_width) * m_height) };
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                p.pixels[size_t(y) * m_width + x] = Quelm3DTestGetPixel(m_camera, x, y, 0) & 0xFFFFFFu;
        return p;
    }

private:
    int m_width, m_height;
    Quelm3dHandle m_scene = 0, m_camera = 0;
};

// Owns an OSMesa context and the memory it draws into. All GL state is set in the constructor and
// stays in the context, so Frame has only to clear and draw.
class MesaScene {
public:
    MesaScene(const Field& field, const std::vector<uint32_t>& picture, int width, int height, const View& view, GLenum minFilter)
        : m_width(width), m_height(height), m_buffer(size_t(width) * height)
    {
        // BGRA bytes read as a little-endian 32-bit word give 0xAARRGGBB, the layout Picture uses
        // once the alpha is masked. The context has a 24-bit depth buffer and no stencil or
        // accumulation buffer.
        m_context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
        // OSMesa draws straight into m_buffer, so the vector must keep its size and address as
        // long as the context uses it.
        if (!m_context || !OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
            std::fprintf(stderr, "OSMesa context cannot be made\n");
            std::exit(2);
        }
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // glFrustum wants the window at the near plane, while the view gives it at distance 1:
        // 0.55 * 0.5 = 0.275.
        float wx = view.windowX * view.nearZ, wy = wx * float(height) / float(width);
        glFrustum(-wx, wx, -wy, wy, view.nearZ, view.farZ);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        LookAt(view);
        glClearColor(0.5f, 0.6f, 0.8f, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);

        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float ambient[4] = { kAmbient, kAmbient, kAmbient, 1 }, none[4] = { 0, 0, 0, 1 }, white[4] = { 1, 1, 1, 1 };
        const float light[4] = { kLight, kLight, kLight, 1 };
        // A fourth component of 0 makes this a direction, so the light is the same over the whole
        // field.
        const float position[4] = { kToLight[0], kToLight[1], kToLight[2], 0 };
        // The ambient part comes from the light model alone; light 0 has none, so it is not added
        // twice.
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_AMBIENT, none);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
        // Light 0 starts out with a white specular colour in GL, so it has to be switched off
        // explicitly.
        glLightfv(GL_LIGHT0, GL_SPECULAR, none);
        // GL transforms the position by the modelview matrix current at this call, so LookAt must
        // have run already for the direction to be in world space.
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        // A white material leaves the lit colour equal to the light, and GL_MODULATE then
        // multiplies it by the texture.
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
        glShadeModel(GL_SMOOTH);

        glEnable(GL_TEXTURE_2D);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Has to be set before glTexImage2D, because the upload triggers the mipmaps. Without them
        // a mipmap filter would leave the texture incomplete and the field untextured.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        // Row 0 of the picture is t = 0: the field's v runs up from the bottom row.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, picture.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The texture coordinates span two repeats and go below zero after the flip further down,
        // so both axes must wrap.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

        std::vector<float> st(field.uvs.size());
        for (size_t i = 0; i < st.size(); i += 2) {
            st[i] = field.uvs[i];
            // Turns v, which runs up from the bottom, into t, which runs down from the top row: v
            // = 0 becomes 1 and v = 2 becomes -1.
            st[i + 1] = 1 - field.uvs[i + 1];
        }
        glGenBuffers(4, m_buffers);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(field.positions.size() * sizeof(float)), field.positions.data(), GL_STATIC_DRAW);
        // The null pointer is an offset into the buffer bound to GL_ARRAY_BUFFER at this call, so
        // each array's buffer must be bound before its pointer is set.
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(field.normals.size() * sizeof(float)), field.normals.data(), GL_STATIC_DRAW);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[2]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(st.size() * sizeof(float)), st.data(), GL_STATIC_DRAW);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        // Stays bound after the constructor; glDrawElements in Frame reads its indices from here,
        // starting at offset 0.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[3]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(field.triangles.size() * sizeof(uint32_t)), field.triangles.data(), GL_STATIC_DRAW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        m_indices = GLsizei(field.triangles.size());
    }
    ~MesaScene()
    {
        glDeleteBuffers(4, m_buffers);
        glDeleteTextures(1, &m_texture);
        // The GL objects are deleted while the context is still current; only then is it released
        // and destroyed.
        OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
        OSMesaDestroyContext(m_context);
    }
    // A copy would delete the same context, texture and buffers a second time, and its context
    // would draw into the other object's memory.
    MesaScene(const MesaScene&) = delete;
    MesaScene& operator=(const MesaScene&) = delete;

    void Frame()
    {
        // Frame does not rely on the context still being current from the constructor.
        OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, m_width, m_height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, m_indices, GL_UNSIGNED_INT, nullptr);
        // Waits until the image is finished. Without it the clock could stop while work is still
        // queued, and Read could see an incomplete picture.
        glFinish();
    }

    Picture Read() const
    {
        Picture p { m_width, m_height, std::vector<uint32_t>(size_t(m_width) * m_height) };
        // OSMesa's row 0 is the bottom one.
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                p.pixels[size_t(y) * m_width + x] = m_buffer[size_t(m_height - 1 - y) * m_width + x] & 0xFFFFFFu;
        return p;
    }

    // glGetString needs a current context, so a MesaScene must have been made first.
    static const char* Renderer() { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

private:
    static void LookAt(const View& view)
    {
        const float* f0 = view.forward;
        // For the default view the length is sqrt(0.55 * 0.55 + 1) = 1.141, which gives a forward
        // of about (0, -0.482, -0.876).
        float fl = std::sqrt(f0[0] * f0[0] + f0[1] * f0[1] + f0[2] * f0[2]);
        float f[3] = { f0[0] / fl, f0[1] / fl, f0[2] / fl };
        // right = forward x up(0,1,0); up = right x forward
        float r[3] = { -f[2], 0, f[0] };
        // Becomes zero if the view looks straight up or down, so forward must have some x or z
        // part.
        float rl = std::sqrt(r[0] * r[0] + r[2] * r[2]);
        r[0] /= rl;
        r[2] /= rl;
        float u[3] = { r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0] };
        // GL matrices are stored by columns: right, up and minus forward are the rows, since the
        // eye looks along -z in GL.
        float m[16] = { r[0], u[0], -f[0], 0, r[1], u[1], -f[1], 0, r[2], u[2], -f[2], 0, 0, 0, 0, 1 };
        glLoadMatrixf(m);
        // Multiplied on the right, so a vertex is moved relative to the eye first and rotated
        // afterwards.
        glTranslatef(-view.eye[0], -view.eye[1], -view.eye[2]);
    }

    int m_width, m_height;
    std::vector<uint32_t> m_buffer;
    OSMesaContext m_context = nullptr;
    GLuint m_texture = 0;
    GLuint m_buffers[4] = {};
    GLsizei m_indices = 0;
};

// Mean of |a - b| over every channel of every pixel, in 1/255 steps.
double MeanDifference(const Picture& a, const Picture& b)
{
    // Both pictures must have the same size. With a single pixel whose red differs by 3 and
    // nothing else, the result is 3 / 3 = 1.
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int s = 0; s < 24; s += 8)
            sum += std::abs(int((a.pixels[i] >> s) & 255) - int((b.pixels[i] >> s) & 255));
    return sum / (3.0 * double(a.pixels.size()));
}

void WritePng(const std::string& path, const Picture& p)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is skipped quietly; the figures are printed all the same.
    if (!out)
        return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where the write struct and the file are
    // released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(p.width) * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.pixels[size_t(y) * p.width + x];
            // PNG wants the bytes as red, green, blue whatever the host's byte order, so they are
            // taken out of the word one by one.
            row[size_t(x) * 3] = (unsigned char)(c >> 16);
            row[size_t(x) * 3 + 1] = (unsigned char)(c >> 8);
            row[size_t(x) * 3 + 2] = (unsigned char)c;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// The clock adds up the processor time of all threads in the process; only the difference of two
// readings is of use.
double ProcessSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Frames per second of wall time, and per second of the process's processor time (all its
// threads: llvmpipe rasterises on a thread of its own), which a busy machine disturbs less.
struct Rate {
    double wall, cpu;
};

// Works with any class that has a Frame method. Frame must finish its drawing before it returns,
// or the time would come out too short.
template<typename Scene>
Rate FramesPerSecond(Scene& scene, int frames)
{
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ProcessSeconds();
    for (int i = 0; i < frames; ++i)
        scene.Frame();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    double cpu = ProcessSeconds() - cpuStart;
    // The lower bound avoids a division by zero when the processor clock has not moved during a
    // very short run.
    return { double(frames) / took.count(), double(frames) / std::max(cpu, 1e-9) };
}

// Takes a copy because it sorts. It needs at least one value, which rounds >= 1 ensures. The
// values 3, 9, 4 give 4; with a further 6 the result is (4 + 6) / 2 = 5.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Size {
    int triangles, width, height;
};

}  // namespace

int main(int argc, char** argv)
{
    // One rasteriser thread: the software renderer has one too.
    setenv("LP_NUM_THREADS", "1", 0);
    int frames = 30, rounds = 3;
    bool check = false, vokOnly = false;
    std::string pngDir;
    // filterName is what the heading prints, so the two must be changed together. The filter
    // applies to the Mesa side only.
    GLenum minFilter = GL_LINEAR_MIPMAP_NEAREST;
    const char* filterName = "mipmap-nearest";
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it. At the end of the list it returns an
        // empty string, which atoi reads as 0 and max raises to 1.
        auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--frames")
            frames = std::max(1, std::atoi(next().c_str()));
        else if (a == "--rounds")
            rounds = std::max(1, std::atoi(next().c_str()));
        else if (a == "--png")
            pngDir = next();
        else if (a == "--check")
            check = true;
        else if (a == "--vok-only")
            vokOnly = true;
        else if (a == "--filter") {
            std::string f = next();
            if (f == "linear") {
                minFilter = GL_LINEAR;
                filterName = "linear";
            } else if (f == "mipmap-linear") {
                minFilter = GL_LINEAR_MIPMAP_LINEAR;
                filterName = "mipmap-linear";
            } else if (f != "mipmap-nearest") {
                std::fprintf(stderr, "unknown filter %s\n", f.c_str());
                return 2;
            }
        } else {
            Size s {};
            // Anything that is not a known option arrives here, so a mistyped option ends in the
            // usage message too.
            if (std::sscanf(a.c_str(), "%dx%dx%d", &s.triangles, &s.width, &s.height) != 3 || s.triangles <= 0 || s.width <= 0 ||
                s.height <= 0 || s.width > 8192 || s.height > 8192) {
                std::fprintf(stderr, "usage: %s [--frames N] [--rounds N] [--filter F] [--png DIR] [--check] [TRIxWxH...]\n", argv[0]);
                return 2;
            }
            sizes.push_back(s);
        }
    }
    // Runs after all arguments are read, so --check overrides --frames and --rounds wherever they
    // stand, while sizes given explicitly are kept.
    if (check) {
        frames = 1;
        rounds = 1;
        if (sizes.empty())
            sizes = { { 10000, 320, 240 } };
    }
    if (sizes.empty())
        sizes = { { 10000, 640, 480 }, { 10000, 1024, 768 }, { 100000, 640, 480 }, { 100000, 1024, 768 } };

    std::vector<uint32_t> picture = MakePicture();
    std::string texturePath = WriteBmp(picture);
    if (texturePath.empty()) {
        std::fprintf(stderr, "cannot write the texture file\n");
        return 2;
    }
    View view;
    bool agree = true;
    std::printf("peer filter: %s; frames per round: %d; rounds: %d (medians)\n", filterName, frames, rounds);
    std::printf("%9s %10s %8s %12s %9s %7s %12s %10s %9s %7s\n", "triangles", "size", "drawn", "llvmpipe fps", "VOK fps", "ratio", "mean diff",
                "llvmpipe/cpu", "VOK/cpu", "ratio");
    for (const Size& s : sizes) {
        Field field = MakeField(s.triangles);
        VokScene vok(field, texturePath, s.width, s.height, view);
        // No Mesa context is made in this mode and no pictures are compared, so agree keeps its
        // initial value.
        if (vokOnly) {
            std::vector<double> fps, cpu;
            for (int r = 0; r < rounds; ++r) {
                Rate rate = FramesPerSecond(vok, frames);
                fps.push_back(rate.wall);
                cpu.push_back(rate.cpu);
            }
            std::printf("%9zu %dx%d VOK only: %.1f fps, %.1f per cpu second\n", field.triangles.size() / 3, s.width, s.height, Median(fps),
                        Median(cpu));
            continue;
        }
        MesaScene mesa(field, picture, s.width, s.height, view, minFilter);
        if (check)
            std::printf("peer: %s\n", MesaScene::Renderer());
        // One untimed frame each keeps first-frame work out of the rounds.
        vok.Frame();
        mesa.Frame();
        std::vector<double> vokFps, mesaFps, vokCpu, mesaCpu;
        for (int r = 0; r < rounds; ++r) {
            // The renderers take turns within a round, so a slow spell of the machine tends to
            // touch both and not just one.
            Rate m = FramesPerSecond(mesa, frames);
            Rate v = FramesPerSecond(vok, frames);
            mesaFps.push_back(m.wall);
            mesaCpu.push_back(m.cpu);
            vokFps.push_back(v.wall);
            vokCpu.push_back(v.cpu);
        }
        // Read after the timing. The scene does not change between frames, so the last picture
        // stands for all of them.
        Picture a = vok.Read(), b = mesa.Read();
        double diff = MeanDifference(a, b);
        // Once a size has failed, agree stays false for the rest of the run. A difference of
        // exactly 1.0 still passes.
        agree = agree && diff <= 1.0;
        double mv = Median(vokFps), mm = Median(mesaFps), cv = Median(vokCpu), cm = Median(mesaCpu);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", s.width, s.height);
        // The ratios are software renderer over llvmpipe, so 90 against 120 fps prints 0.75 and a
        // value above 1 means the software renderer is faster.
        std::printf("%9zu %10s %8d %12.1f %9.1f %7.2f %8.3f/255 %10.1f %9.1f %7.2f\n", field.triangles.size() / 3, size, vok.Drawn(), mm, mv,
                    mv / mm, diff, cm, cv, cv / cm);
        // Shows each row as soon as it is done, even when the output goes to a pipe or a file.
        std::fflush(stdout);
        if (!pngDir.empty()) {
            // The name carries the real triangle count: a request for 10000 at 640 x 480 gives
            // field_10082_640x480.
            std::string stem = pngDir + "/field_" + std::to_string(field.triangles.size() / 3) + "_" + size;
            WritePng(stem + "_vok.png", a);
            WritePng(stem + "_llvmpipe.png", b);
        }
    }
    if (check && !agree) {
        std::printf("the pictures differ by more than 1/255 on average\n");
        return 1;
    }
    return 0;
}
