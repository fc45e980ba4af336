// The attribute record of a shape from the property elements in force, and the
// transforms in force applied to its object.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DTypes.h"

class QvBuildState;
class QvBuildElement;
class QvMaterial;
class Quelm3DObject;
class Quelm3DContainer;

// `container` is the child view whose own 3D object is `object` (inline placeholders,
// sprites), else null.
QK_EXPORT void BuildShapeAttributes(QvBuildState* state, Quelm3DObject* object, Quelm3DContainer* container,
                                    _Quelm3dState* record);
// From the top element down to the outermost one, each combining with what the object has.
QK_EXPORT int ApplyTransformElements(QvBuildElement* element, Quelm3DObject* object, _Quelm3dState* record,
                                     QvBuildState* state);
QK_EXPORT void ApplyTextureTransformElements(QvBuildElement* element, Quelm3DObject* object, _Quelm3dState* record,
                                             QvBuildState* state);
QK_EXPORT bool IsEmissiveOnlyMaterial(const QvMaterial* material);

QK_EXPORT void SetStateColor(_Quelm3dState* record, float r, float g, float b);
QK_EXPORT void SetStateEmissiveColor(_Quelm3dState* record, float r, float g, float b);
QK_EXPORT void SetStateAmbientColor(_Quelm3dState* record, float r, float g, float b);
QK_EXPORT void SetStateDiffuseColor(_Quelm3dState* record, float r, float g, float b);
QK_EXPORT void SetStateSpecularColor(_Quelm3dState* record, float r, float g, float b);
QK_EXPORT void SetStateShininess(_Quelm3dState* record, float shininess);
QK_EXPORT void SetStateTransparency(_Quelm3dState* record, float transparency);
