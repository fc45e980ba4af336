// ShapeHints {
//     vertexOrdering UNKNOWN_ORDERING
//     shapeType UNKNOWN_SHAPE_TYPE
//     faceType UNKNOWN_FACE_TYPE
//     creaseAngle 0.5
// }
// What later shapes promise about their faces.
#include "vrml/QvShapeHints.h"

#include "vrml/QvTraversal.h"

namespace {

// The first string groups entries into an enumeration and must match the type name given to
// setEnums below. Reading CLOCKWISE into vertexOrdering, for example, stores 1.
constexpr QvEnumValue kEnums[] = {
    {"VertexOrdering", "UNKNOWN_ORDERING", 0}, {"VertexOrdering", "CLOCKWISE", 1}, {"VertexOrdering", "COUNTERCLOCKWISE", 2},
    {"ShapeType", "UNKNOWN_SHAPE_TYPE", 0}, {"ShapeType", "SOLID", 1},
    {"FaceType", "UNKNOWN_FACE_TYPE", 0}, {"FaceType", "CONVEX", 1},
};

}  // namespace

QvClassTable QvShapeHints::s_classTable;

QvShapeHints::QvShapeHints()
{
    initFields(s_classTable,
               {
                   {"vertexOrdering", &vertexOrdering},
                   {"shapeType", &shapeType},
                   {"faceType", &faceType},
                   {"creaseAngle", &creaseAngle}
               },
               kEnums);

    // The three zeros are the UNKNOWN entries of kEnums, so renumbering that table means changing
    // these defaults too.
    vertexOrdering.value = 0;
    shapeType.value = 0;
    faceType.value = 0;
    creaseAngle.value = 0.5f;
    // These calls follow initFields because it is what receives kEnums for the class table.
    // Without them the fields would have no names to match, and every readValue would fail.
    vertexOrdering.setEnums(s_classTable.get(), "VertexOrdering");
    shapeType.setEnums(s_classTable.get(), "ShapeType");
    faceType.setEnums(s_classTable.get(), "FaceType");
}

QvShapeHints::~QvShapeHints() { s_classTable.detach(); }

QvFieldTable* QvShapeHints::getFieldData() { return s_classTable.get(); }

void QvShapeHints::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::ShapeHints, this, state); }
