// Triangles for one polygon given by its corners in its plane.
#pragma once

#include <cstdint>
#include <vector>

namespace render3d {

// Appends to `out` the triangles (corner numbers 0..count-1, three each) that fill the
// polygon as drawn, and answers true; answers false, adding nothing, when the polygon is
// convex and a fan from its first corner fills it. Corners that repeat the one before
// them count once; straight runs and holes bridged to the outline ("keyholes") are
// filled as drawn. Expected time O(n log n); a convex polygon is recognised in O(n).
bool TriangulatePolygon(const float* xs, const float* ys, uint32_t count, std::vector<uint32_t>& out);

}  // namespace render3d
