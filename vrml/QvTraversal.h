// The build of the 3D world dispatches here: every node class's traverse hands itself
// to the handler registered for its kind. Without a handler a group traverses its
// children in order and a leaf does nothing.
#pragma once

#include "kit/QkExport.h"

class QvNode;
class QvBuildState;

enum class QvNodeKind {
    AsciiText, AnnotationText, Cone, Coordinate3, Cube, Cylinder, DirectionalLight, FontStyle, Group,
    IndexedFaceSet, IndexedTriangleStripSet, IndexedLineSet, Info, LOD, BaseColor, AxisAlignment, Material,
    MaterialBinding, MatrixTransform, Normal, NormalBinding, OrthographicCamera, PerspectiveCamera, PointLight,
    PointSet, Rotation, Scale, Separator, ShapeHints, Sphere, SpotLight, Sprite, Switch, Texture2,
    Texture2Transform, TextureCoordinate2, Transform, TransformSeparator, Translation, WWWAnchor, WWWInline, HUD,
    CollideStyle, Gravity, Blinker, Rotor, EnvironmentMap, HiddenSurfaceRemoval, NavigationInfo, WorldInfo,
    Environment, MotionBlur, Background, PointSound, DirectedSound, ElevationGrid, Spin, Animator, Unknown,
    Count
};

using QvTraverseHandler = void (*)(QvNode* node, QvBuildState* state);

class QK_EXPORT QvTraversal {
public:
    static void setHandler(QvNodeKind kind, QvTraverseHandler handler);
    static QvTraverseHandler getHandler(QvNodeKind kind);
    static void run(QvNodeKind kind, QvNode* node, QvBuildState* state);
    // What runs without a handler: the children of a group, in order.
    static void traverseChildren(QvNode* node, QvBuildState* state);
};
