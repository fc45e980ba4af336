// The generated benchmark worlds: a number of separators laid out on a square, each with a
// material, a transform and a 20x20 grid of points whose 361 quads form one indexed face
// set, and a cube in every fiftieth. Every number is made with integer arithmetic, so the
// text is the same on every machine; 400 separators come to about 8.6 MB.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace benchworld {

constexpr int GRID = 20;        // points along a side of a patch
constexpr int CUBE_EVERY = 50;  // separators per cube
constexpr int ROW = 20;         // patches along a row of the layout
constexpr int PATCH_SPACING = 12;

// A small deterministic generator (a 32-bit linear congruential one).
class Numbers {
public:
    explicit Numbers(uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}
    // From 0 to range - 1.
    int Next(int range)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(range));
    }

private:
    uint32_t m_state;
};

// `thousandths` written as a decimal number with three places ("-1.250").
inline void AppendFixed(std::string& out, long thousandths)
{
    char text[32];
    const long whole = thousandths / 1000;
    const long part = thousandths % 1000;
    std::snprintf(text, sizeof text, "%s%ld.%03ld", thousandths < 0 ? "-" : "", whole < 0 ? -whole : whole,
                  part < 0 ? -part : part);
    out += text;
}

inline std::string Header(int separators)
{
    return "#VRML V1.0 ascii\n"
           "# A generated benchmark world: " +
           std::to_string(separators) +
           " separators, each a material, a transform and a 20x20 grid\n"
           "# of points with its 361 quads as one indexed face set, a cube in every fiftieth.\n"
           "Separator {\n";
}

inline std::string Footer() { return "}\n"; }

// Appends separator `index` (from 0).
inline void AppendSeparator(int index, std::string& out)
{
    Numbers numbers(static_cast<uint32_t>(index) + 1);
    out += "  Separator {\n    Material { diffuseColor ";
    for (int c = 0; c < 3; ++c) {
        AppendFixed(out, 200 + numbers.Next(800));
        out += c < 2 ? " " : " }\n";
    }
    out += "    Transform {\n      translation ";
    AppendFixed(out, static_cast<long>(index % ROW) * PATCH_SPACING * 1000);
    out += " ";
    AppendFixed(out, numbers.Next(2000) - 1000);
    out += " ";
    AppendFixed(out, static_cast<long>(index / ROW) * PATCH_SPACING * 1000);
    out += "\n      rotation 0 1 0 ";
    AppendFixed(out, numbers.Next(314));
    out += "\n    }\n    Coordinate3 {\n      point [\n";
    // The patch is 10 units a side; heights wander by up to a unit.
    for (int row = 0; row < GRID; ++row) {
        for (int col = 0; col < GRID; ++col) {
            out += "        ";
            AppendFixed(out, static_cast<long>(col) * 10000 / (GRID - 1) - 5000);
            out += " ";
            AppendFixed(out, numbers.Next(2001) - 1000);
            out += " ";
            AppendFixed(out, static_cast<long>(row) * 10000 / (GRID - 1) - 5000);
            out += row == GRID - 1 && col == GRID - 1 ? "\n" : ",\n";
        }
    }
    out += "      ]\n    }\n    IndexedFaceSet {\n      coordIndex [\n";
    // Two quads a line.
    const int quads = (GRID - 1) * (GRID - 1);
    for (int q = 0; q < quads; ++q) {
        const int a = (q / (GRID - 1)) * GRID + q % (GRID - 1);
        out += q % 2 ? " " : "        ";
        out += std::to_string(a) + ", " + std::to_string(a + GRID) + ", " + std::to_string(a + GRID + 1) + ", " +
               std::to_string(a + 1) + ", -1";
        out += q == quads - 1 ? "\n" : q % 2 ? ",\n" : ",";
    }
    out += "      ]\n    }\n";
    if (index % CUBE_EVERY == 0)
        out += "    Translation { translation 0 2 0 }\n    Cube { width 2  height 2  depth 2 }\n";
    out += "  }\n";
}

// The whole world as one text.
inline std::string World(int separators)
{
    std::string out = Header(separators);
    for (int i = 0; i < separators; ++i)
        AppendSeparator(i, out);
    out += Footer();
    return out;
}

}  // namespace benchworld
