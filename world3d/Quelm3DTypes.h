// The records the world build fills and the 3D shapes read: the material and attribute
// state of one shape, its texture, the small transform records, and the geometry records
// of text, indexed sets and elevation grids.
#pragma once

#include <windows.h>

#include <cstdint>

#include "render3d/Quelm3DAPI.h"

// Flags of _Quelm3dState: which of its fields are valid.
constexpr uint32_t QUELM3D_STATE_COLOR = 0x1;
constexpr uint32_t QUELM3D_STATE_EMISSIVE = 0x2;
constexpr uint32_t QUELM3D_STATE_AMBIENT = 0x4;
constexpr uint32_t QUELM3D_STATE_DIFFUSE = 0x8;
constexpr uint32_t QUELM3D_STATE_SPECULAR = 0x10;
constexpr uint32_t QUELM3D_STATE_SHININESS = 0x20;
constexpr uint32_t QUELM3D_STATE_TRANSPARENCY = 0x40;
constexpr uint32_t QUELM3D_STATE_TEXTURE = 0x1000;
constexpr uint32_t QUELM3D_STATE_MATERIALBINDING = 0x2000;
constexpr uint32_t QUELM3D_STATE_TEXTURECOORDINATES = 0x4000;
constexpr uint32_t QUELM3D_STATE_GEOMETRYSAMPLING = 0x8000;
constexpr uint32_t QUELM3D_STATE_SHAPEHINTS = 0x10000;
constexpr uint32_t QUELM3D_STATE_NORMALS = 0x20000;
constexpr uint32_t QUELM3D_STATE_COLLISION = 0x40000;
constexpr uint32_t QUELM3D_STATE_AXISALIGNMENT = 0x80000;
constexpr uint32_t QUELM3D_STATE_LIGHTSAMPLING = 0x100000;
constexpr uint32_t QUELM3D_STATE_ENVMAP = 0x200000;

// Values of the VRML binding enumeration.
constexpr int32_t QUELM3D_BINDING_DEFAULT = 0;
constexpr int32_t QUELM3D_BINDING_OVERALL = 2;
constexpr int32_t QUELM3D_BINDING_PER_PART = 3;
constexpr int32_t QUELM3D_BINDING_PER_PART_INDEXED = 4;
constexpr int32_t QUELM3D_BINDING_PER_FACE = 5;
constexpr int32_t QUELM3D_BINDING_PER_FACE_INDEXED = 6;
constexpr int32_t QUELM3D_BINDING_PER_VERTEX = 7;
constexpr int32_t QUELM3D_BINDING_PER_VERTEX_INDEXED = 8;

// ShapeHints values.
constexpr int32_t QUELM3D_ORDERING_CLOCKWISE = 1;
constexpr int32_t QUELM3D_ORDERING_COUNTERCLOCKWISE = 2;
constexpr int32_t QUELM3D_SHAPETYPE_SOLID = 1;

// Texture-coordinate-index mode that takes the texture-coordinate indices per corner.
constexpr int32_t QUELM3D_TEXCOORD_INDEX_PER_CORNER = 8;

enum Quelm3dDrawMode : int32_t {
    Quelm3dPointCloud = 1,
    Quelm3dWireframe = 2,
    Quelm3dSolid = 3,
};

enum Quelm3dLightSampling : int32_t {
    Quelm3dUnlit = 1,
    Quelm3dLit = 2,
};

enum Quelm3dAxisAlignment : int32_t {
    Quelm3dAlignNone = 0,
    Quelm3dAlignZOrientX = 1,
    Quelm3dAlignZOrientY = 2,
    Quelm3dAlignAll = 3,
};

enum Quelm3dParts : int32_t {
    Quelm3dPartSides = 1,
    Quelm3dPartTop = 2,
    Quelm3dPartBottom = 3,
    Quelm3dPartAll = 0xFF,
    // A set of parts: this bit with 0x1 for the sides, 0x2 the top and 0x4 the bottom.
    Quelm3dPartSet = 0x100,
};

// Whether the parts value draws the part (Quelm3dPartSides, Top or Bottom).
inline bool Quelm3dDrawsPart(int parts, int part)
{
    if (parts == Quelm3dPartAll || parts == part)
        return true;
    if (!(parts & Quelm3dPartSet))
        return false;
    const int bit = part == Quelm3dPartSides ? 0x1 : part == Quelm3dPartTop ? 0x2 : part == Quelm3dPartBottom ? 0x4 : 0;
    return (parts & bit) != 0;
}

// A mapping kind handed to the renderer unchanged.
typedef int32_t Quelm3dTextureMap;

constexpr int QUELM3D_TEXTURE_FILE_SIZE = 360;

struct _Quelm3dTexture {
    int32_t wrapS;
    int32_t wrapT;
    int32_t reserved[3];  // set to 1, 0, 0 by the build; nothing reads them
    HBITMAP bitmap;       // 0 for a texture that comes from a file
    char file[QUELM3D_TEXTURE_FILE_SIZE];
};

struct _Quelm3dState {
    uint32_t flags;
    int32_t geometrySampling;  // Quelm3dDrawMode
    float color[3];
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float emissive[3];
    float shininess;
    float transparency;
    int32_t materialBinding;
    uint32_t materialIndexCount;
    uint32_t ambientCount;
    uint32_t diffuseCount;
    uint32_t specularCount;
    uint32_t emissiveCount;
    uint32_t shininessCount;
    uint32_t transparencyCount;
    const int32_t* materialIndices;
    const float* ambientList;  // r, g, b triples
    const float* diffuseList;
    const float* specularList;
    const float* emissiveList;
    const float* shininessList;
    const float* transparencyList;
    _Quelm3dTexture texture;
    int32_t vertexOrdering;
    int32_t shapeType;
    int32_t faceType;
    int32_t collision;
    int32_t axisAlignment;  // Quelm3dAxisAlignment
    int32_t lightSampling;  // Quelm3dLightSampling
    int32_t environmentMap;
};

struct _Quelm3dTranslation {
    float x, y, z;
};

struct _Quelm3dScale {
    float x, y, z;
};

struct _Quelm3dRotation {
    float x, y, z;  // axis
    float angle;
};

struct _Quelm3dMatrix {
    float m[16];  // row-major, row 3 the translation
};

struct _Quelm3dPoint {
    float x, y, z;
};

struct _Quelm3dShapeText {
    char* text;  // every line, joined with "\n"
    int32_t lineCount;
    float* widths;
    int32_t widthCount;
    float spacing;
    float size;
    int32_t faceViewer;  // 1: only the viewer-facing rectangle
    int32_t family;
    int32_t style;
    int32_t justification;  // 0 left, 1 centre, 2 right
    _Quelm3dState state;
};

// Kinds of _Quelm3dShapeIndexedPrimitive.
constexpr int32_t QUELM3D_INDEXED_FACES = 0;
constexpr int32_t QUELM3D_INDEXED_LINES = 1;
constexpr int32_t QUELM3D_INDEXED_POINTS = 2;
constexpr int32_t QUELM3D_INDEXED_STRIPS = 3;

struct _Quelm3dShapeIndexedPrimitive {
    int32_t kind;
    uint32_t coordinateCount;
    uint32_t coordinateIndexCount;
    uint32_t textureCoordinateCount;
    uint32_t textureCoordinateIndexCount;
    uint32_t normalCount;
    uint32_t normalIndexCount;
    float* coordinates;          // x, y, z triples
    int32_t* coordinateIndices;  // -1 ends a face, a strip or a polyline
    float* textureCoordinates;   // s, t pairs
    int32_t* textureCoordinateIndices;
    float* normals;
    int32_t* normalIndices;
    int32_t textureCoordinateIndexMode;
    int32_t normalBinding;
};

struct _Quelm3dShapeElevationGrid {
    int32_t verticesPerColumn;  // points along x, the stride of the heights
    int32_t verticesPerRow;     // points along z
    float stepX;
    float stepZ;
    float* heights;  // row by row
    uint32_t textureCoordinateCount;
    uint32_t normalCount;
    float* textureCoordinates;
    float* normals;
    int32_t reserved;
    int32_t normalBinding;
    // How many heights the list holds; a height past it is taken as 0.
    uint32_t heightCount;
};
