// Reader of RWX text models:
//   ModelBegin
//     ClumpBegin
//       Color 1 0 0   Surface 0.3 0.7 0   Opacity 1   Texture brick
//       Vertex 0 0 0 UV 0 0
//       ...
//       Polygon 4 1 2 3 4   Quad 1 2 3 4   Triangle 1 2 3
//       Translate 0 1 0   Rotate 0 1 0 90   Scale 2 2 2   Transform (16 numbers)   Identity
//       ProtoInstance door
//     ClumpEnd
//     ProtoBegin door ... ProtoEnd
//   ModelEnd
// Keywords ignore case; '#' starts a comment. Vertex numbers are 1-based within the clump.
// A file without ModelBegin (as the glyph models) is one model of its statements.
#pragma once

#include <span>
#include <string>

namespace render3d {

class World;
struct Node;

class RwxReader {
public:
    RwxReader(World& world, std::string directory) : m_world(world), m_directory(std::move(directory)) { }

    // The model's root node, or nullptr (with `error` set) when the text is malformed;
    // nothing of a refused model stays behind.
    Node* Read(std::span<const uint8_t> text, std::string& error);
    static Node* ReadFile(World& world, const std::string& path, std::string& error);

private:
    uint32_t LoadTexture(const std::string& name, const std::string& mask);

    World& m_world;
    std::string m_directory;
};

}  // namespace render3d
