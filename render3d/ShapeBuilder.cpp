/*
 * Collects geometry in a stack of open builds and turns each finished one into a node. Begin
 * pushes a frame, the Add calls and InstancePrototype write into the top frame's node, and End
 * pops it, either flattening it into a stored prototype or handing the node to the World. All open
 * frames draw on one element budget, m_spent, which restarts with the outermost Begin. Emptied
 * lists pass from ended builds to later ones through m_spares.
 */
#include "render3d/ShapeBuilder.h"

#include "render3d/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace render3d {

std::string PrototypeKey(const std::string& name)
{
    std::string key = name;
    // The cast matters: toupper is undefined for the negative values a plain char can hold.
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

bool ShapeBuilder::Spend(size_t n)
{
    // Compared by subtraction, so a huge n cannot wrap the sum round; m_spent never exceeds
    // kMaxElements, so the difference cannot wrap either.
    if (n > kMaxElements - m_spent)
        return false;
    m_spent += n;
    return true;
}

namespace {
// Spare lists larger than this many bytes are not kept for the next build, nor more sets
// of them than nested builds commonly need.
constexpr size_t kLargestSpare = size_t(4) << 20;
constexpr size_t kSpareSets = 4;

// Keeps `used`'s room as `spare`; `used` keeps a copy of its own size, or nothing when
// the node is not kept.
template<typename T>
void KeepSpare(std::vector<T>& spare, std::vector<T>& used, bool kept)
{
    if (kept && used.capacity() == used.size())
        return;
    std::vector<T> roomy;
    if (kept)
        roomy.assign(used.begin(), used.end());
    // After the swap roomy holds the grown storage and used the exact copy, or nothing. Clearing
    // keeps the capacity, which is what a later build gains; above the limit it is freed on
    // return.
    used.swap(roomy);
    roomy.clear();
    if (roomy.capacity() * sizeof(T) <= kLargestSpare)
        spare.swap(roomy);
}
}  // namespace

void ShapeBuilder::Lend(Node& node)
{
    if (m_spares.empty())
        return;
    Spare& s = m_spares.back();
    node.vertices.swap(s.vertices);
    node.indices.swap(s.indices);
    node.polygons.swap(s.polygons);
    m_spares.pop_back();
}

void ShapeBuilder::TakeBack(Node& node, bool kept)
{
    Spare s;
    KeepSpare(s.vertices, node.vertices, kept);
    KeepSpare(s.indices, node.indices, kept);
    KeepSpare(s.polygons, node.polygons, kept);
    if (kept)
        node.materials.shrink_to_fit();
    if (m_spares.size() < kSpareSets && (s.vertices.capacity() || s.indices.capacity() || s.polygons.capacity()))
        m_spares.push_back(std::move(s));
}

bool ShapeBuilder::Begin(Kind kind, uint32_t parent, const std::string& name)
{
    if (m_frames.size() >= kMaxDepth)
        return false;
    if (m_frames.empty())
        m_spent = 0;
    Frame f;
    f.kind = kind;
    f.node = std::make_unique<Node>();
    Lend(*f.node);
    f.parent = parent;
    f.name = name;
    if (!m_frames.empty()) {
        // Nested builds start from the state of the enclosing one.
        f.material = m_frames.back().material;
        f.ctm = m_frames.back().ctm;
    }
    m_frames.push_back(std::move(f));
    return true;
}

// Zero also answers a spent budget, and then nothing is stored.
int ShapeBuilder::AddVertex(const Vec3& position, const Vec3& normal, float u, float v)
{
    Frame* f = Top();
    if (!f || !Spend(1))
        return 0;
    Vertex vx;
    vx.position = f->ctm.TransformPoint(position);
    vx.normal = Normalized(f->ctm.NormalMatrix().TransformVector(normal));
    vx.u = std::isfinite(u) ? u : 0;
    vx.v = std::isfinite(v) ? v : 0;
    // A position that is not finite becomes the origin instead of being refused, so the numbers of
    // later vertices do not shift.
    if (!vx.position.IsFinite())
        vx.position = Vec3();
    f->node->vertices.push_back(vx);
    return int(f->node->vertices.size());
}

bool ShapeBuilder::AddPolygon(int count, const int32_t* corners, bool clockwise)
{
    Frame* f = Top();
    if (!f || count < 3 || !corners)
        return false;
    Node& n = *f->node;
    int64_t vertexCount = int64_t(n.vertices.size());
    // All corners are checked before anything is spent or stored, so a refused polygon leaves the
    // node as it was.
    for (int i = 0; i < count; ++i)
        if (corners[i] < 1 || corners[i] > vertexCount)
            return false;
    if (!Spend(size_t(count)))
        return false;
    Polygon p;
    p.firstIndex = uint32_t(n.indices.size());
    p.count = uint32_t(count);
    p.material = n.AddMaterial(f->material);
    // Stored indices are 0-based: clockwise corners 1, 2, 3 are written as 2, 1, 0.
    for (int i = 0; i < count; ++i)
        n.indices.push_back(uint32_t(corners[clockwise ? count - 1 - i : i] - 1));
    n.polygons.push_back(p);
    return true;
}

bool ShapeBuilder::AddSphere(float radius, int level, bool clockwise)
{
    Frame* f = Top();
    if (!f || !std::isfinite(radius))
        return false;
    level = std::clamp(level, 1, 16);
    int stacks = 2 * level + 2, slices = 4 * level + 4;
    // An upper bound, tested before anything is added so that no sphere is left half built. Level
    // 1 asks for 5 * 9 vertices and 4 * 8 * 4 corners, 173 in all; triangles at the poles bring
    // the real use down to 157.
    size_t need = size_t(stacks + 1) * size_t(slices + 1) + size_t(stacks) * size_t(slices) * 4;
    if (need > kMaxElements - m_spent)
        return false;
    int base = int(f->node->vertices.size());
    constexpr float kPi = 3.14159265358979f;
    for (int i = 0; i <= stacks; ++i) {
        float phi = kPi * float(i) / float(stacks); // from the north pole
        // Runs to slices inclusive: the last column repeats the positions of the first with u = 1
        // instead of 0, so the texture does not run backwards across the last slice.
        for (int j = 0; j <= slices; ++j) {
            float theta = 2 * kPi * float(j) / float(slices);
            Vec3 n(-std::sin(phi) * std::sin(theta), std::cos(phi), -std::sin(phi) * std::cos(theta));
            AddVertex(n * radius, n, float(j) / float(slices), 1.0f - float(i) / float(stacks));
        }
    }
    // The 1-based number of the vertex in ring i, column j, after those already in the node. At
    // level 1 with base 0, at(1, 0) is 10.
    auto at = [&](int i, int j) { return int32_t(base + i * (slices + 1) + j + 1); };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // Counter-clockwise seen from outside.
            int32_t quad[4] = { at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1) };
            // At a pole two corners of the quad meet in one point, 0 and 3 at the top, 1 and 2 at
            // the bottom, so a triangle replaces it.
            if (i == 0) {
                int32_t tri[3] = { quad[0], quad[1], quad[2] };
                AddPolygon(3, tri, clockwise);
            } else if (i == stacks - 1) {
                int32_t tri[3] = { quad[0], quad[1], quad[3] };
                AddPolygon(3, tri, clockwise);
            } else {
                AddPolygon(4, quad, clockwise);
            }
        }
    return true;
}

namespace {
// Copies the vertices and polygons of `from` into `into`, moved by `m`; the polygons keep
// their own materials, or all take `material` when one is given.
void AppendGeometry(Node& into, const Node& from, const Matrix4& m, const Material* material)
{
    // Indices in from count from its own first vertex; with 4 vertices already in into, index 0
    // becomes 4.
    uint32_t offset = uint32_t(into.vertices.size());
    Matrix4 nm = m.NormalMatrix();
    for (const Vertex& v : from.vertices) {
        Vertex c = v;
        c.position = m.TransformPoint(v.position);
        c.normal = Normalized(nm.TransformVector(v.normal));
        into.vertices.push_back(c);
    }
    for (const Polygon& p : from.polygons) {
        Polygon c = p;
        c.firstIndex = uint32_t(into.indices.size());
        // A material number is a position in one node's list, so it is looked up in from and filed
        // afresh in into.
        c.material = into.AddMaterial(material ? *material : from.materials[p.material]);
        for (uint32_t i = 0; i < p.count; ++i)
            into.indices.push_back(from.indices[p.firstIndex + i] + offset);
        into.polygons.push_back(c);
    }
}
}

bool ShapeBuilder::InstancePrototype(World& world, const std::string& name)
{
    Frame* f = Top();
    if (!f)
        return false;
    std::string key = PrototypeKey(name);
    const Node* found = nullptr;
    if (m_local) {
        auto it = m_local->find(key);
        if (it != m_local->end())
            found = it->second.get();
    }
    if (!found) {
        auto it = world.Prototypes().find(key);
        if (it == world.Prototypes().end())
            return false;
        found = it->second.get();
    }
    const Node& proto = *found;
    if (!Spend(proto.vertices.size() + proto.indices.size()))
        return false;
    // A prototype that set no material of its own takes the state in force here.
    AppendGeometry(*f->node, proto, f->ctm, proto.ownMaterials ? nullptr : &f->material);
    return true;
}

namespace {
// Folds a finished tree into one node's geometry, so a prototype is a single shape.
void Flatten(Node& into, const Node& from, const Matrix4& m)
{
    AppendGeometry(into, from, m, nullptr);
    for (const Node* child : from.children)
        Flatten(into, *child, child->LocalMatrix() * m);
}
}

Node* ShapeBuilder::End(World& world, Kind kind)
{
    if (m_frames.empty() || m_frames.back().kind != kind)
        return nullptr;
    Frame f = std::move(m_frames.back());
    // Popped first, so that Top() below means the enclosing build.
    m_frames.pop_back();
    std::unique_ptr<Node> node = std::move(f.node);

    if (kind == Kind::Proto) {
        auto proto = std::make_unique<Node>();
        Flatten(*proto, *node, Matrix4());
        // Clumps ended inside the prototype already belong to the World; once their geometry is
        // folded in, they are destroyed there.
        for (Node* child : f.children) {
            Flatten(*proto, *child, child->LocalMatrix());
            world.DestroyNode(child->handle);
        }
        proto->ownMaterials = f.materialSet;
        TakeBack(*node, false);
        proto->UpdateBounds();
        (m_local ? *m_local : world.Prototypes())[PrototypeKey(f.name)] = std::move(proto);
        return nullptr;
    }

    TakeBack(*node, true);
    node->UpdateBounds();
    Node* made = world.Adopt(std::move(node));
    for (Node* child : f.children)
        world.AttachChild(*made, *child);
    // A clump hangs under its parent if that node exists, else it waits in the enclosing build;
    // with neither it is returned unattached.
    if (kind == Kind::Clump) {
        if (Node* parent = world.FindNode(f.parent))
            world.AttachChild(*parent, *made);
        else if (Frame* outer = Top())
            outer->children.push_back(made);
    }
    return made;
}

void ShapeBuilder::Abort(World& world)
{
    // Open nodes are owned by their frames and go with them, but ended clumps were adopted by the
    // World and have to be destroyed by handle.
    while (!m_frames.empty()) {
        for (Node* child : m_frames.back().children)
            world.DestroyNode(child->handle);
        m_frames.pop_back();
    }
}

}  // namespace render3d
