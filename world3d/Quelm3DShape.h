// The renderer side of one 3D object: one renderer node that carries the object's
// transformation and place in the scene tree, and at most one geometry shape under it.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"
#include "world3d/Quelm3DShapeData.h"
#include "world3d/Quelm3DTypes.h"

class QuelmUVMatrix;
class QuelmTextureMgr;

class QK_EXPORT Quelm3DShape : public QuelmSession {
public:
    explicit Quelm3DShape(QuelmSessionMgr* manager);
    ~Quelm3DShape() override;

    Quelm3DShape(const Quelm3DShape&) = delete;
    Quelm3DShape& operator=(const Quelm3DShape&) = delete;

    virtual Quelm3dHandle pSetShape(Quelm3dHandle shape);
    // A borrowed shape belongs to another object: this one never deletes it.
    void SetShapeBorrowed(bool borrowed) { m_bBorrowed = borrowed; }
    virtual Quelm3dHandle pGetShape();
    virtual Quelm3dHandle pSetNode(Quelm3dHandle node);
    virtual Quelm3dHandle pGetNode();
    virtual int bGetCulling();
    virtual int bSetCulling(int culling);
    virtual int nSetTextureStrIndex(int handle);
    virtual int nGetTextureStrIndex();
    virtual void SetTexture(const char* name);
    virtual void GetTexture(char* buffer);
    virtual void SetState(_Quelm3dState* state);
    virtual Quelm3dHandle CreateNode();

    // Geometry emitters: vertices and polygons between a shape begin and end.
    virtual int TraverseCone(int parts, float bottomRadius, float height, _Quelm3dState* state);
    virtual int TraverseCube(float width, float height, float depth, _Quelm3dState* state);
    virtual int TraverseCylinder(int parts, float radius, float height, _Quelm3dState* state);
    virtual int TraverseSphere(float radius, _Quelm3dState* state);
    virtual int TraverseIndexedPrimitive(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual int TraverseElevationGrid(_Quelm3dShapeElevationGrid* grid, _Quelm3dState* state);
    virtual int TraverseIndexedPrimitive2(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual int TraverseIndexedLineSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual int TraversePointSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);

    // Builders: each replaces the geometry shape and returns the new one.
    virtual Quelm3dHandle SetShapeCone(int parts, float bottomRadius, float height, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeText(_Quelm3dShapeText* text);
    virtual Quelm3dHandle SetShapeCube(float width, float height, float depth, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeCylinder(int parts, float radius, float height, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeSphere(float radius, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeIndexedPrimitive(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeElevationGrid(_Quelm3dShapeElevationGrid* grid, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeIndexedLineSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapePointSet(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);
    virtual Quelm3dHandle SetShapeIndexedPrimitive2(_Quelm3dShapeIndexedPrimitive* record, _Quelm3dState* state);

    virtual int GetShapeBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                             int shapeOnly);
    virtual Quelm3dHandle DestroyShape();
    virtual int Position3D(float x, float y, float z);
    virtual int GetModelingMatrix(float matrix[4][4]);
    virtual int Translate(float x, float y, float z, unsigned long combine, int local);
    virtual int Translate(_Quelm3dTranslation* translation, unsigned long combine, int local);
    virtual int Scale(_Quelm3dScale* scale, unsigned long combine, int local);
    virtual int Rotate(_Quelm3dRotation* rotation, unsigned long combine, int local);
    virtual int RotateRPY(float a, float b, float c, unsigned long combine, int local);
    virtual int TransformByMatrix(_Quelm3dMatrix* matrix, unsigned long combine);
    virtual int TransformByIdentity();
    virtual int SetVertices(unsigned long count, float* vertices);
    virtual int GetVertices(unsigned long count, float* vertices);
    virtual unsigned long GetNumVertices();
    virtual int Spin(float x, float y, float z, unsigned long d, int mode);
    virtual int Animate(char* text);
    virtual void ResetUVMatrix();
    virtual int UVScale(float su, float sv, float cu, float cv, unsigned long combine);
    virtual int UVRotate(float angle, float cu, float cv, unsigned long combine);
    virtual int UVTranslate(float tu, float tv, unsigned long combine);
    virtual int ApplyTexture(_Quelm3dTexture* texture);
    virtual Quelm3dHandle TextureMe(const char* file, const char* key, void* a, void* b);
    virtual int TexturizeObject(Quelm3dTextureMap map);
    virtual Quelm3dHandle CreateTexture(const char* file, const char* key, void* a, void* b);
    virtual int EnvMap();
    virtual Quelm3dHandle CreateSprite(const char* file, const char* key, void* a, void* b, Quelm3dHandle* texture);
    virtual int ChangeDrawMode(Quelm3dDrawMode mode);
    virtual int ChangeShadingMode(Quelm3dLightSampling mode);
    virtual int ChangeTransparency(float transparency);
    virtual int ChangeAxisAlignment(Quelm3dAxisAlignment alignment);
    virtual int CheckCollision(_Quelm3dPoint* point);
    virtual int HideObject();
    virtual void Traverse();

    // Sets the material of the next polygon from the state's lists by its binding.
    void ApplyMaterialIndex(_Quelm3dState* state, unsigned int position, unsigned int face,
                            _Quelm3dShapeIndexedPrimitive* record);
    // Applies the texture matrix, when there is one, to (u, v) in place.
    void TransformUV(float& u, float& v) const;
    void MakeDefaultTextureCoordinates(_Quelm3dShapeIndexedPrimitive* record, float* out);
    void PrepareTextureCoordinates(_Quelm3dShapeIndexedPrimitive* record, float* out);

    QuelmUVMatrix* pGetUVMatrix() const { return m_pUVMatrix; }
    // The tag this shape hands the renderer as its shapes' user pointer.
    Quelm3DDataTag* pGetDataTag() { return &m_dataTag; }

private:
    // Builds the UV transform entries into the stored matrix by the combine mode.
    void CombineUVMatrix(const float entries[3][3], const bool given[3][3], unsigned long combine);
    // The common end of every builder: the shape is closed, hung under the node and
    // tagged with this shape.
    Quelm3dHandle FinishShape();
    void ReleaseTextureName();
    // Gives back the use of the cached texture this shape holds, by the key it was got by.
    void ReleaseHeldTexture();
    QuelmTextureMgr* TextureMgr();

    Quelm3dHandle m_hNode = 0;
    Quelm3dHandle m_hShape = 0;
    bool m_bBorrowed = false;
    int32_t m_nCulling = 1;
    QuelmUVMatrix* m_pUVMatrix = nullptr;
    int m_nTextureName = 0;
    // The key of the cached texture the shape holds one use of (string handle, 0: none).
    int m_nHeldTexture = 0;
    Quelm3DDataTag m_dataTag{Quelm3DDataKind::Shape, this};
};

// The polygons' orientation flag: 1 for clockwise ShapeHints, else 0.
int Quelm3DOrderFlag(const _Quelm3dState* state);
// Whether every component of the colour is the material default `value` (0.8 for a
// diffuse colour, 0.2 for an ambient one); the build and the shapes decide alike by it.
QK_EXPORT bool Quelm3DIsDefaultColor(const float* colour, float value);
