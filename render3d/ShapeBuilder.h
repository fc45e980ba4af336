// Builds shapes from vertices and polygons. Builds nest: a shape, clump, prototype or model
// is begun, vertices and polygons go to the innermost one open, and the material calls made
// while it is open set the state that each following polygon takes.
#pragma once

#include "render3d/Node.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace render3d {

class World;

class ShapeBuilder {
public:
    enum class Kind { Shape, Clump, Proto, Model };

    struct Frame {
        Kind kind = Kind::Shape;
        std::unique_ptr<Node> node;
        std::vector<Node*> children;  // clumps ended inside this one
        Material material;
        bool materialSet = false;     // a material call was made in this frame
        uint32_t parent = 0;          // clump: the node it hangs under
        std::string name;             // prototype
        Matrix4 ctm;                  // applied to vertices as they come (model files)
    };

    using PrototypeTable = std::map<std::string, std::unique_ptr<Node>>;
    static constexpr size_t kMaxDepth = 64;
    // Vertices and polygon corners one outermost build may make in all: prototypes
    // instanced inside prototypes grow geometrically, and a few lines could ask for more
    // than any memory holds.
    static constexpr size_t kMaxElements = size_t(1) << 24;

    // Prototypes are filed in `local` when given (those of one model file), else in the
    // world's table; instances look in `local` first.
    void SetLocalPrototypes(PrototypeTable* local) { m_local = local; }

    bool Building() const { return !m_frames.empty(); }
    Frame* Top() { return m_frames.empty() ? nullptr : &m_frames.back(); }
    size_t Depth() const { return m_frames.size(); }

    bool Begin(Kind kind, uint32_t parent = 0, const std::string& name = {});
    // The 1-based number of the vertex in the open build, 0 when none is open.
    int AddVertex(const Vec3& position, const Vec3& normal, float u, float v);
    // Corners are 1-based; clockwise ones are reversed so that every polygon is stored
    // counter-clockwise. Fewer than three corners or a corner out of range is refused.
    bool AddPolygon(int count, const int32_t* corners, bool clockwise);
    bool AddSphere(float radius, int level, bool clockwise);
    bool InstancePrototype(World& world, const std::string& name);
    // Ends the innermost build, which must be of `kind`, and gives its node to the world
    // (nullptr for a prototype, which is filed by name, or on a mismatch).
    Node* End(World& world, Kind kind);
    // Abandons every open build, destroying what was made in them.
    void Abort(World& world);

    Material& CurrentMaterial() { return m_frames.back().material; }
    void MaterialChanged() { m_frames.back().materialSet = true; }

private:
    // Counts `n` more elements against the budget of the open build; false when over it.
    bool Spend(size_t n);
    // Lists of an ended build, emptied, lent to the next one so that a shape is not grown
    // by doubling each time; a node that is kept gets copies of its own size.
    struct Spare {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<Polygon> polygons;
    };
    void Lend(Node& node);
    void TakeBack(Node& node, bool kept);

    std::vector<Frame> m_frames;
    std::vector<Spare> m_spares;
    PrototypeTable* m_local = nullptr;
    size_t m_spent = 0;
};

// Upper-case form of a prototype name, the key of the prototype table.
std::string PrototypeKey(const std::string& name);

}  // namespace render3d
