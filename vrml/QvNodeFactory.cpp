// The node factory: type names, compared exactly, in the order they are tried.
#include "vrml/QvNode.h"

#include <cstring>

#include "vrml/QvAnimator.h"
#include "vrml/QvAnnotationText.h"
#include "vrml/QvAsciiText.h"
#include "vrml/QvAxisAlignment.h"
#include "vrml/QvBackground.h"
#include "vrml/QvBaseColor.h"
#include "vrml/QvBlinker.h"
#include "vrml/QvCollideStyle.h"
#include "vrml/QvCone.h"
#include "vrml/QvCoordinate3.h"
#include "vrml/QvCube.h"
#include "vrml/QvCylinder.h"
#include "vrml/QvDirectedSound.h"
#include "vrml/QvDirectionalLight.h"
#include "vrml/QvElevationGrid.h"
#include "vrml/QvEnvironment.h"
#include "vrml/QvEnvironmentMap.h"
#include "vrml/QvFontStyle.h"
#include "vrml/QvGravity.h"
#include "vrml/QvGroup.h"
#include "vrml/QvHUD.h"
#include "vrml/QvHiddenSurfaceRemoval.h"
#include "vrml/QvIndexedFaceSet.h"
#include "vrml/QvIndexedLineSet.h"
#include "vrml/QvIndexedTriangleStripSet.h"
#include "vrml/QvInfo.h"
#include "vrml/QvLOD.h"
#include "vrml/QvMaterial.h"
#include "vrml/QvMaterialBinding.h"
#include "vrml/QvMatrixTransform.h"
#include "vrml/QvMotionBlur.h"
#include "vrml/QvNavigationInfo.h"
#include "vrml/QvNormal.h"
#include "vrml/QvNormalBinding.h"
#include "vrml/QvOrthographicCamera.h"
#include "vrml/QvPerspectiveCamera.h"
#include "vrml/QvPointLight.h"
#include "vrml/QvPointSet.h"
#include "vrml/QvPointSound.h"
#include "vrml/QvRotation.h"
#include "vrml/QvRotor.h"
#include "vrml/QvScale.h"
#include "vrml/QvSeparator.h"
#include "vrml/QvShapeHints.h"
#include "vrml/QvSphere.h"
#include "vrml/QvSpin.h"
#include "vrml/QvSpotLight.h"
#include "vrml/QvSprite.h"
#include "vrml/QvSwitch.h"
#include "vrml/QvTexture2.h"
#include "vrml/QvTexture2Transform.h"
#include "vrml/QvTextureCoordinate2.h"
#include "vrml/QvTransform.h"
#include "vrml/QvTransformSeparator.h"
#include "vrml/QvTranslation.h"
#include "vrml/QvWWWAnchor.h"
#include "vrml/QvWWWInline.h"
#include "vrml/QvWorldInfo.h"

namespace {

// Gives each node class a plain function of one common type, so that the table can hold them all.
// The class needs a constructor without arguments.
template <typename T> QvNode* Make() { return new T; }

// Pairs a type name as it stands in the text with the function that makes its node.
struct NodeType {
    const char* name;
    // Each call makes a new node with a reference count of 0. It lives until an unref brings the
    // count back to 0, or until discard deletes it after a failed read.
    QvNode* (*make)();
};

// A new node class needs its include above and an entry here; without the entry its nodes are read
// as QvUnknownNode. Two names may share a class, as CollisionDetection and CollideStyle do, and
// both then give the same kind of node. The first match wins, so a second entry with the same name
// would not be reached.
constexpr NodeType kNodeTypes[] = {
    {"AsciiText", Make<QvAsciiText>},
    {"AnnotationText", Make<QvAnnotationText>},
    {"Cone", Make<QvCone>},
    {"Coordinate3", Make<QvCoordinate3>},
    {"Cube", Make<QvCube>},
    {"Cylinder", Make<QvCylinder>},
    {"DirectionalLight", Make<QvDirectionalLight>},
    {"FontStyle", Make<QvFontStyle>},
    {"Group", Make<QvGroup>},
    {"IndexedFaceSet", Make<QvIndexedFaceSet>},
    {"IndexedTriangleStripSet", Make<QvIndexedTriangleStripSet>},
    {"IndexedLineSet", Make<QvIndexedLineSet>},
    {"Info", Make<QvInfo>},
    {"LOD", Make<QvLOD>},
    {"BaseColor", Make<QvBaseColor>},
    {"AxisAlignment", Make<QvAxisAlignment>},
    {"Material", Make<QvMaterial>},
    {"MaterialBinding", Make<QvMaterialBinding>},
    {"MatrixTransform", Make<QvMatrixTransform>},
    {"Normal", Make<QvNormal>},
    {"NormalBinding", Make<QvNormalBinding>},
    {"OrthographicCamera", Make<QvOrthographicCamera>},
    {"PerspectiveCamera", Make<QvPerspectiveCamera>},
    {"PointLight", Make<QvPointLight>},
    {"PointSet", Make<QvPointSet>},
    {"Rotation", Make<QvRotation>},
    {"Scale", Make<QvScale>},
    {"Separator", Make<QvSeparator>},
    {"ShapeHints", Make<QvShapeHints>},
    {"Sphere", Make<QvSphere>},
    {"SpotLight", Make<QvSpotLight>},
    {"Sprite", Make<QvSprite>},
    {"Switch", Make<QvSwitch>},
    {"Texture2", Make<QvTexture2>},
    {"Texture2Transform", Make<QvTexture2Transform>},
    {"TextureCoordinate2", Make<QvTextureCoordinate2>},
    {"Transform", Make<QvTransform>},
    {"TransformSeparator", Make<QvTransformSeparator>},
    {"Translation", Make<QvTranslation>},
    {"WWWAnchor", Make<QvWWWAnchor>},
    {"WWWInline", Make<QvWWWInline>},
    {"HUD", Make<QvHUD>},
    {"CollisionDetection", Make<QvCollideStyle>},
    {"CollideStyle", Make<QvCollideStyle>},
    {"Gravity", Make<QvGravity>},
    {"Blinker", Make<QvBlinker>},
    {"Rotor", Make<QvRotor>},
    {"EnvironmentMap", Make<QvEnvironmentMap>},
    {"HiddenSurfaceRemoval", Make<QvHiddenSurfaceRemoval>},
    {"NavigationInfo", Make<QvNavigationInfo>},
    {"WorldInfo", Make<QvWorldInfo>},
    {"Environment", Make<QvEnvironment>},
    {"MotionBlur", Make<QvMotionBlur>},
    {"Background", Make<QvBackground>},
    {"PointSound", Make<QvPointSound>},
    {"DirectedSound", Make<QvDirectedSound>},
    {"ElevationGrid", Make<QvElevationGrid>},
    {"Spin", Make<QvSpin>},
    {"Animator", Make<QvAnimator>},
};

}  // namespace

// Searches the table from the top, once for every node read. "Cone" is found at the third entry
// after two failed comparisons; "cone" matches nothing, because case counts, and gives null.
QvNode* QvNode::createInstanceFromName(const char* typeName)
{
    // strcmp must not be given a null pointer, so a missing name is answered like an unknown one.
    if (!typeName)
        return nullptr;
    for (const NodeType& type : kNodeTypes)
        if (std::strcmp(type.name, typeName) == 0)
            return type.make();
    // Null only means that the type is not built in: createInstance goes on to make a
    // QvUnknownNode, so no error is posted here.
    return nullptr;
}
