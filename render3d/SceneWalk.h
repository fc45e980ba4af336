// Walking a scene tree with the matrices the nodes are drawn and picked with.
#pragma once

#include "render3d/Camera.h"
#include "render3d/Node.h"

namespace render3d {

// The node's matrix to world space, given its parent's; an axis-aligned node turns to face
// the camera, keeping its place and scale.
Matrix4 NodeWorldMatrix(const Node& node, const Matrix4& parentWorld, const ViewFrame* camera);

// The matrix from the node's space to world space through its parents (no alignment).
Matrix4 NodeToWorld(const Node& node);

// The world-space box of the node's own geometry, or of it and everything under it.
Box WorldBox(const Node& node, bool ownOnly);

}  // namespace render3d
