// Test interface of lib3DAPI: what was built, camera state and pixels, without the GDI.
#pragma once

#include "render3d/Quelm3DAPI.h"

// Destroys everything and returns the library to its state before _Quelm3DInit.
QUELM3D_API void Quelm3DTestReset(void);
// Makes the next _Quelm3DInit fail.
QUELM3D_API void Quelm3DTestFailNextInit(void);
// The start word the next _Quelm3DInit reports (0 until a reset, as the renderer's own).
QUELM3D_API void Quelm3DTestSetStartWord(int32_t word);

// A pixel of the camera's image as 0x00RRGGBB, or 0xFFFFFFFF outside it or for a bad handle.
// `eye` 1 reads a stereo camera's right-eye image.
QUELM3D_API uint32_t Quelm3DTestGetPixel(Quelm3dHandle camera, int x, int y, int eye);
// A texel of a texture or raster (current frame) as 0xAARRGGBB, or 0 outside it.
QUELM3D_API uint32_t Quelm3DTestGetTexel(Quelm3dHandle texture, int x, int y);

typedef struct Quelm3dTestNode {
    Quelm3dHandle handle;
    Quelm3dHandle parent;      // 0 for a top node or a loose one
    Quelm3dHandle scene;       // of a top node
    int childCount;
    int vertexCount;
    int polygonCount;
    int materialCount;
    int isSprite;
    int axisAlignment;
    int hints;
    int envMap;
    void* data;
    float modeling[16];
    float joint[16];
} Quelm3dTestNode;
QUELM3D_API int Quelm3DTestGetNode(Quelm3dHandle node, Quelm3dTestNode* out);
// Bytes the node's vertex, corner and polygon lists hold room for, and the bytes their
// entries take; answers 0 for no node.
QUELM3D_API int Quelm3DTestGetNodeListBytes(Quelm3dHandle node, size_t* room, size_t* used);
// All live node handles, in no particular order; answers how many there are.
QUELM3D_API int Quelm3DTestListNodes(Quelm3dHandle* out, int max);
QUELM3D_API int Quelm3DTestGetChildren(Quelm3dHandle node, Quelm3dHandle* out, int max);
QUELM3D_API int Quelm3DTestGetSceneTopNodes(Quelm3dHandle scene, Quelm3dHandle* out, int max);
QUELM3D_API int Quelm3DTestGetSceneLights(Quelm3dHandle scene, Quelm3dHandle* out, int max);

// Vertex `index` (1-based): x, y, z, nx, ny, nz, u, v.
QUELM3D_API int Quelm3DTestGetVertex(Quelm3dHandle node, int index, float* out8);
// Corners (1-based) of polygon `index` (0-based) as stored (counter-clockwise fronts);
// answers the corner count.
QUELM3D_API int Quelm3DTestGetPolygon(Quelm3dHandle node, int index, int32_t* corners, int max);
// The triangles polygon `index` is filled with: corner numbers (0-based, into the polygon's
// corners), three each; answers the triangle count, 0 for a polygon drawn as a fan.
QUELM3D_API int Quelm3DTestGetTriangles(Quelm3dHandle node, int index, int32_t* corners, int max);

typedef struct Quelm3dTestMaterial {
    float color[3], ambient[3], diffuse[3], specular[3], emissive[3];
    int hasDiffuse;
    float shininess, transparency;
    int geometrySampling, lightSampling, textureModes;
    Quelm3dHandle texture;
} Quelm3dTestMaterial;
QUELM3D_API int Quelm3DTestGetPolygonMaterial(Quelm3dHandle node, int index, Quelm3dTestMaterial* out);

typedef struct Quelm3dTestCamera {
    int width, height, stereo, updating;
    float position[3], lookAt[3], lookUp[3], lookRight[3];
    float nearClip, farClip, viewWindow[2];
    int projection;
    int viewport[4];
    float backColor[3];
    Quelm3dHandle backdrop;
    int backdropOffset[2];
    int backdropRect[4];
    int damaged;
    int updatesEnded;  // EndUpdate calls since the camera was made
} Quelm3dTestCamera;
QUELM3D_API int Quelm3DTestGetCamera(Quelm3dHandle camera, Quelm3dTestCamera* out);

typedef struct Quelm3dTestLight {
    int kind;
    float position[3], direction[3], color[3];
    float innerAngle, outerAngle, intensity;
} Quelm3dTestLight;
QUELM3D_API int Quelm3DTestGetLight(Quelm3dHandle light, Quelm3dTestLight* out);

typedef struct Quelm3dTestScene {
    int topNodeCount, lightCount, fogOn;
    float fogDistance, fogColor[3];
} Quelm3dTestScene;
QUELM3D_API int Quelm3DTestGetScene(Quelm3dHandle scene, Quelm3dTestScene* out);

// A prototype's vertex and polygon counts; 0 when there is none of that name.
QUELM3D_API int Quelm3DTestGetPrototype(const char* name, int* vertexCount, int* polygonCount);
// Live textures and rasters.
QUELM3D_API int Quelm3DTestTextureCount(void);
// Depth of the open builds (shapes, clumps, prototypes, models).
QUELM3D_API int Quelm3DTestBuildDepth(void);

typedef struct Quelm3dTestRenderStats {
    int nodesVisited, nodesCulled, polygonsDrawn, trianglesRasterised;
} Quelm3dTestRenderStats;
// What the last render drew.
QUELM3D_API void Quelm3DTestGetRenderStats(Quelm3dTestRenderStats* out);
