/*
 * Turns RWX text into a node tree in one pass, a line at a time. ReadFile finds the bytes and
 * settles which folder textures are looked for in, then Read splits each line into words and picks
 * the statement by the first. Geometry, transforms and nesting go to a ShapeBuilder, while a stack
 * of surfaces kept here grows and shrinks with the builder's open scopes and is written into its
 * current material after each change. Malformed numbers or nesting end the read through one
 * failure path that aborts the builder, but a texture that cannot be loaded leaves the model
 * standing.
 */
#include "render3d/RwxReader.h"

#include "render3d/FileSource.h"
#include "render3d/TextureLoader.h"
#include "render3d/World.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace render3d {

namespace {

// 64 MiB, the limit handed to ReadWholeFile for both places a model is looked for.
constexpr size_t kMaxModelBytes = size_t(64) << 20;

struct Line {
    std::vector<std::string> words;
};

// No statement has more words than a polygon of the most corners, its keyword and count.
constexpr size_t kMaxPolygonCorners = 4096;
constexpr size_t kMaxWords = kMaxPolygonCorners + 2;

// The words of a line, at most kMaxWords of them: a line of millions of numbers costs no more
// than any statement can use.
std::vector<std::string> Split(std::string_view line)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size() && out.size() < kMaxWords) {
        // Commas count as blanks, so "1,,2" gives the two words "1" and "2", not an empty one
        // between them.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == ','))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        size_t j = i;
        // A '#' also ends a word in its middle: "brick#red" yields "brick", and the next pass
        // stops at the '#'. File names holding a '#' therefore cannot be written in a model.
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != ',' && line[j] != '#')
            ++j;
        out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool Is(const std::string& word, const char* keyword)
{
    return ::strcasecmp(word.c_str(), keyword) == 0;
}

// Accepts a word only if the whole of it is a finite number that fits a float; `out` is left
// untouched otherwise.
bool ToFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The end test refuses "12abc", and isfinite refuses "inf" and "nan", which strtod itself
    // accepts. The bound of 3.0e38 lies just under the largest float, so the narrowing below
    // cannot overflow.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.0e38)
        return false;
    out = float(v);
    return true;
}

bool ToInt(const std::string& s, int64_t& out)
{
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten and not eight; "4.0" fails because parsing stops at the
    // point.
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE)
        return false;
    out = v;
    return true;
}

// The state of an RWX clump that turns into the builder's material.
struct Surface {
    Vec3 color { 0.8f, 0.8f, 0.8f };
    float ambient = 0.3f, diffuse = 0.7f, specular = 0;
    float opacity = 1;
};

// Derives the material's colours from the surface factors. With the defaults, colour 0.8 gives
// diffuse 0.8 * 0.7 = 0.56 and ambient 0.8 * 0.3 = 0.24 per channel. The specular part starts from
// white, so the surface colour does not tint it.
void ApplySurface(Material& m, const Surface& s)
{
    m.color = s.color;
    m.diffuse = s.color * s.diffuse;
    m.hasDiffuse = true;
    m.ambient = s.color * s.ambient;
    m.specular = Vec3(1, 1, 1) * s.specular;
    // Opacity is stored as read and clamped only here: 0.25 becomes transparency 0.75, and 3
    // becomes 0.
    m.transparency = 1.0f - std::clamp(s.opacity, 0.0f, 1.0f);
}

// A file name in the shape folder.
std::string InShapePath(const World& world, const std::string& name)
{
    std::string dir = world.shapePath;
    // Either separator at the end is accepted, so none is doubled; an empty shape path gives the
    // bare name.
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
        dir += '\\';
    return dir + name;
}

// Whether a texture or mask name stays inside the folder it is looked for in: no absolute
// name, no drive letter, no ".." that climbs above that folder.
bool StaysInside(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    // Counts how many folders deep the name is after each part. "a/../b" goes 1, 0, 1 and passes;
    // "a/../../b" goes 1, 0, -1 and is refused at the second "..", even though it names a folder
    // again afterwards.
    int depth = 0;
    for (size_t i = 0; i <= name.size();) {
        size_t j = name.find_first_of("\\/", i);
        if (j == std::string::npos)
            j = name.size();
        std::string_view part(name.data() + i, j - i);
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        i = j + 1;
    }
    return true;
}

}  // namespace

// Tries each candidate path in order and returns the handle of the first that is already in the
// world or can be loaded, or 0 when none is. Read stores that 0 just as it does for "Texture
// NULL".
uint32_t RwxReader::LoadTexture(const std::string& name, const std::string& mask)
{
    // Textures come only from the model's folder and the shape path: a model names no
    // other file the process could reach.
    if (!StaysInside(name))
        return 0;
    std::vector<std::string> candidates;
    auto addWithExtensions = [&](const std::string& base) {
        candidates.push_back(base);
        // Extensions are added only when the file name itself has no dot. In "set.1/brick" the
        // last dot (3) comes before the last separator (5), so it belongs to the folder and ".bmp"
        // and ".ras" are tried. Without a separator npos + 1 wraps to 0, so "brick.bmp" is tried
        // only as it stands.
        if (base.find('.') == std::string::npos || base.rfind('.') < base.find_last_of("\\/") + 1) {
            candidates.push_back(base + ".bmp");
            candidates.push_back(base + ".ras");
        }
    };
    // The model's own folder goes first, so a texture beside the model wins over one of the same
    // name in the shape path.
    addWithExtensions(m_directory + name);
    if (!m_world.shapePath.empty())
        addWithExtensions(InShapePath(m_world, name));
    for (const std::string& path : candidates) {
        if (Texture* t = m_world.FindTextureByName(path))
            return t->handle;
        std::unique_ptr<Texture> t = TextureLoader::Load(path, false);
        if (!t)
            continue;
        // The mask is looked for beside the texture that was found, not beside the model. A mask
        // that is refused or not found leaves the texture in use without one.
        if (!mask.empty() && StaysInside(mask)) {
            std::string dir = DirectoryOf(path);
            for (const char* ext : { "", ".bmp", ".ras" })
                if (auto m = TextureLoader::Load(dir + mask + ext, true)) {
                    TextureLoader::ApplyMask(*t, m->image);
                    break;
                }
        }
        return m_world.AddTexture(std::move(t))->handle;
    }
    return 0;
}

Node* RwxReader::ReadFile(World& world, const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    std::string file = path;
    bool read = ReadWholeFile(file, bytes, kMaxModelBytes);
    // The path is tried as given before the shape path. `file` keeps the place that worked,
    // because its folder becomes the one textures are looked for in.
    if (!read && !world.shapePath.empty()) {
        file = InShapePath(world, path);
        read = ReadWholeFile(file, bytes, kMaxModelBytes);
    }
    if (!read) {
        error = "cannot read " + path;
        return nullptr;
    }
    RwxReader reader(world, DirectoryOf(file));
    return reader.Read(bytes, error);
}

// Runs the statements against the builder and closes the model at the end. `surfaces` always has
// an entry: it starts with one, and only an end that matches an open clump or prototype removes
// one.
Node* RwxReader::Read(std::span<const uint8_t> text, std::string& error)
{
    ShapeBuilder builder;
    ShapeBuilder::PrototypeTable protos;
    builder.SetLocalPrototypes(&protos);
    std::vector<Surface> surfaces { Surface() };
    std::vector<Matrix4> saved;
    Node* root = nullptr;
    bool explicitModel = false, modelEnded = false, recognised = false;
    int lineNumber = 0;

    // Every refusal in this method returns through here, so the builder is aborted each time; a
    // new error path must do the same.
    auto fail = [&](const std::string& why) -> Node* {
        error = "RWX line " + std::to_string(lineNumber) + ": " + why;
        builder.Abort(m_world);
        return nullptr;
    };
    // True when at least n words follow the keyword.
    auto need = [&](const std::vector<std::string>& w, size_t n) { return w.size() >= n + 1; };
    auto floats = [&](const std::vector<std::string>& w, size_t first, size_t n, float* out) {
        if (w.size() < first + n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (!ToFloat(w[first + i], out[i]))
                return false;
        return true;
    };
    // Must follow each change to the top surface, as the builder sees the surface only through its
    // current material.
    auto material = [&]() {
        ApplySurface(builder.CurrentMaterial(), surfaces.back());
        builder.MaterialChanged();
    };
    // The new transform goes on the left, and with row vectors that means it acts first. After
    // "Translate 0 1 0" and "Scale 2 2 2", the point (1, 0, 0) is scaled to (2, 0, 0) and then
    // moved to (2, 1, 0).
    auto transform = [&](const Matrix4& t) { builder.Top()->ctm = t * builder.Top()->ctm; };

    size_t pos = 0;
    std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    bool started = false;
    while (pos < all.size() && !modelEnded) {
        size_t eol = all.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = all.size();
        std::string_view raw = all.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one a text editor shows.
        ++lineNumber;
        if (raw.find('\0') != std::string_view::npos)
            return fail("binary data in a text model");
        std::vector<std::string> w = Split(raw);
        if (w.empty())
            continue;
        const std::string& k = w[0];
        bool wasRecognised = recognised;
        // The model scope is opened at the first line that has words, whatever it says. If that
        // line is not ModelBegin it falls through and is handled as the first statement of a model
        // without a header.
        if (!started) {
            started = true;
            builder.Begin(ShapeBuilder::Kind::Model);
            ApplySurface(builder.CurrentMaterial(), surfaces.back());
            if (Is(k, "ModelBegin")) {
                explicitModel = true;
                continue;
            }
        }
        recognised = true;
        if (Is(k, "ModelBegin")) {
            return fail("ModelBegin inside a model");
        } else if (Is(k, "ModelEnd")) {
            // A depth of 1 means only the model itself is open. Setting modelEnded stops the loop,
            // so text after ModelEnd is not read.
            if (!explicitModel || builder.Depth() != 1)
                return fail("ModelEnd without its ModelBegin or with open clumps");
            modelEnded = true;
        } else if (Is(k, "ClumpBegin") || Is(k, "ProtoBegin")) {
            bool proto = Is(k, "ProtoBegin");
            if (proto && !need(w, 1))
                return fail("ProtoBegin without a name");
            if (!builder.Begin(proto ? ShapeBuilder::Kind::Proto : ShapeBuilder::Kind::Clump, 0, proto ? w[1] : std::string()))
                return fail("clumps nested too deep");
            // A prototype starts from the identity, so the transform in force where it is defined
            // does not enter its geometry.
            if (proto)
                builder.Top()->ctm = Matrix4();
            // The new scope starts with a copy of the surface around it, and its own changes go
            // away with the pop at its end. Pushed only after Begin succeeded, to keep both stacks
            // in step.
            surfaces.push_back(surfaces.back());
        } else if (Is(k, "ClumpEnd") || Is(k, "ProtoEnd")) {
            bool proto = Is(k, "ProtoEnd");
            auto kind = proto ? ShapeBuilder::Kind::Proto : ShapeBuilder::Kind::Clump;
            // Begin and end must be of the same kind, so ProtoEnd cannot close a clump. This also
            // stops a stray ClumpEnd from closing the model and popping the last surface.
            if (!builder.Top() || builder.Top()->kind != kind)
                return fail(std::string(proto ? "ProtoEnd" : "ClumpEnd") + " without its begin");
            builder.End(m_world, kind);
            surfaces.pop_back();
        } else if (Is(k, "ProtoInstance")) {
            if (!need(w, 1) || !builder.InstancePrototype(m_world, w[1]))
                return fail("unknown prototype");
        } else if (Is(k, "Vertex") || Is(k, "VertexExt")) {
            float p[3], uv[2] = { 0, 0 };
            if (!floats(w, 1, 3, p))
                return fail("Vertex needs three numbers");
            // UV may stand anywhere after the three coordinates, and other words there are
            // skipped. In "Vertex 0 1 0 UV 0.5 1" it is word 4 and its numbers are words 5 and 6;
            // without it both stay 0.
            for (size_t i = 4; i < w.size(); ++i)
                if (Is(w[i], "UV")) {
                    if (!floats(w, i + 1, 2, uv))
                        return fail("UV needs two numbers");
                    break;
                }
            if (!builder.AddVertex({ p[0], p[1], p[2] }, {}, uv[0], uv[1]))
                return fail("too many vertices");
        } else if (Is(k, "Polygon") || Is(k, "Quad") || Is(k, "Triangle")) {
            int64_t count;
            size_t first = 2;
            if (Is(k, "Quad"))
                count = 4, first = 1;
            else if (Is(k, "Triangle"))
                count = 3, first = 1;
            else if (!need(w, 1) || !ToInt(w[1], count))
                return fail("Polygon needs its corner count");
            // Checked before the count sizes the vector below. "Polygon 4 1 2 3 4" needs 2 + 4 = 6
            // words and "Quad 1 2 3 4" needs 1 + 4 = 5; further words are ignored.
            if (count < 3 || count > int64_t(kMaxPolygonCorners) || w.size() < first + size_t(count))
                return fail("polygon with a bad corner count");
            std::vector<int32_t> corners(static_cast<size_t>(count));
            for (int64_t i = 0; i < count; ++i) {
                int64_t c;
                // Only the lower bound and the narrowing to 32 bits are checked here; the builder
                // knows how many vertices the clump has and refuses numbers beyond them.
                if (!ToInt(w[first + size_t(i)], c) || c < 1 || c > INT32_MAX)
                    return fail("bad vertex number");
                corners[size_t(i)] = int32_t(c);
            }
            if (!builder.AddPolygon(int(count), corners.data(), false))
                return fail("vertex number outside the clump's vertices");
        } else if (Is(k, "Color")) {
            float c[3];
            if (!floats(w, 1, 3, c))
                return fail("Color needs three numbers");
            surfaces.back().color = { std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f), std::clamp(c[2], 0.0f, 1.0f) };
            material();
        } else if (Is(k, "Surface")) {
            float s[3];
            if (!floats(w, 1, 3, s))
                return fail("Surface needs three numbers");
            surfaces.back().ambient = s[0];
            surfaces.back().diffuse = s[1];
            surfaces.back().specular = s[2];
            material();
        } else if (Is(k, "Ambient") || Is(k, "Diffuse") || Is(k, "Specular") || Is(k, "Opacity")) {
            float v;
            if (!floats(w, 1, 1, &v))
                return fail(k + " needs a number");
            Surface& s = surfaces.back();
            (Is(k, "Ambient") ? s.ambient : Is(k, "Diffuse") ? s.diffuse : Is(k, "Specular") ? s.specular : s.opacity) = v;
            material();
        } else if (Is(k, "Translate") || Is(k, "Scale")) {
            float v[3];
            if (!floats(w, 1, 3, v))
                return fail(k + " needs three numbers");
            transform(Is(k, "Translate") ? Matrix4::Translation({ v[0], v[1], v[2] }) : Matrix4::Scaling({ v[0], v[1], v[2] }));
        } else if (Is(k, "Rotate")) {
            float v[4];
            if (!floats(w, 1, 4, v))
                return fail("Rotate needs an axis and an angle");
            transform(Matrix4::Rotation({ v[0], v[1], v[2] }, v[3]));
        } else if (Is(k, "Transform")) {
            float v[16];
            if (!floats(w, 1, 16, v))
                return fail("Transform needs sixteen numbers");
            // Replaces the current transform, unlike Translate, Scale and Rotate, which add to it.
            builder.Top()->ctm = Matrix4::FromArray(v);
        } else if (Is(k, "Identity")) {
            builder.Top()->ctm = Matrix4();
        } else if (Is(k, "TransformBegin")) {
            // The limit keeps a text of nothing but TransformBegin from growing the stack without
            // end.
            if (saved.size() >= 256)
                return fail("transforms nested too deep");
            saved.push_back(builder.Top()->ctm);
        } else if (Is(k, "TransformEnd")) {
            if (saved.empty())
                return fail("TransformEnd without TransformBegin");
            builder.Top()->ctm = saved.back();
            saved.pop_back();
        } else if (Is(k, "Texture")) {
            if (!need(w, 1))
                return fail("Texture needs a name");
            Material& m = builder.CurrentMaterial();
            if (Is(w[1], "NULL")) {
                m.texture = 0;
            } else {
                std::string mask;
                // The form is "Texture brick Mask brickmask": four words with the mask name last.
                if (w.size() >= 4 && Is(w[2], "Mask"))
                    mask = w[3];
                m.texture = LoadTexture(w[1], mask);
            }
            builder.MaterialChanged();
        } else if (Is(k, "LightSampling")) {
            if (need(w, 1)) {
                // Any word other than "Vertex" selects kLit.
                builder.CurrentMaterial().lightSampling = Is(w[1], "Vertex") ? kLitSmooth : kLit;
                builder.MaterialChanged();
            }
        } else if (Is(k, "GeometrySampling")) {
            if (need(w, 1)) {
                builder.CurrentMaterial().geometrySampling = Is(w[1], "PointCloud") ? kPointCloud : Is(w[1], "Wireframe") ? kWireframe : kSolid;
                builder.MaterialChanged();
            }
        }
        else {
            // Other statements (hints, tags, texture modes of other renderers) are not used here.
            recognised = wasRecognised;
        }
    }
    // An unknown statement puts `recognised` back to what it was, so a text of nothing but unknown
    // lines is refused here. With ModelBegin present, an empty model passes this test.
    if (!started || (!explicitModel && !recognised))
        return fail("no model statements");
    if (explicitModel && !modelEnded)
        return fail("model ends before ModelEnd");
    // Matters for models without a header, as ModelEnd has already checked the depth of the
    // others.
    if (builder.Depth() != 1)
        return fail("model ends inside a clump or prototype");
    root = builder.End(m_world, ShapeBuilder::Kind::Model);
    if (!root)
        return fail("model could not be made");
    return root;
}

}  // namespace render3d
