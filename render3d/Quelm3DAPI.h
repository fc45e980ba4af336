// lib3DAPI: the software renderer the 3D world draws through.
//
// Conventions
//   Handles are 32-bit numbers from tables, 0 = none; every call is harmless with a 0 or
//   stale handle and then answers 0. Until _Quelm3DInit has succeeded every call is a no-op.
//   Vectors are three floats, colours three floats 0..1, turning angles degrees, matrices
//   16 floats row-major for row vectors (p' = p * M), row 3 the translation.
//   Combine modes: 0 pre-multiply (the new transform acts first, in the node's own space),
//   1 post-multiply (it acts last, in the parent's space), 2 replace.
//   A camera looks along its look-at vector with its up vector up; right = look-at x up.
//   Pan turns about the camera's up axis (positive turns left), Tilt about its right axis
//   (positive looks down: Tilt(90) looks straight down), Revolve about the line of sight
//   (positive rolls the up vector to the left). Position, look-at and up are kept exactly
//   as set; the turns rotate them. A stereo camera handle is accepted by every camera call.
//   A camera's matrix (LTM) has the rows right, up, back (minus the look-at), position.
//   The view window is the half width and half height of the view at distance 1
//   (perspective) or in world units (parallel). Projection kinds: 1 parallel, 2 perspective.
//   Polygon corners are 1-based vertex numbers of the shape being built; front faces are
//   counter-clockwise, or clockwise when the polygon's order flag is 1. One-sided solids
//   are culled from behind. Geometry sampling: 1 points, 2 wireframe, 3 solid; light
//   sampling: 1 unlit (base colour), 2 lit (flat, or smooth where vertices carry normals),
//   3 lit smooth. Texture modes 2: the texel is lit; other values: the texel as it is.
//   Transparency 0 opaque .. 1 invisible (invisible polygons are still picked). Shape hints
//   bit 0x1: two-sided. Light kinds: 1 directional, 2 point, 3 spot; light directions are
//   where the light travels; the spot angles (radians) bound full light and no light.
//   Material calls made while a shape, clump, prototype or model is being built set the
//   state each following polygon takes, whatever handle they name; outside a build they
//   change every polygon of the named shape and of the shapes under it.
//   Textures: BMP (1, 4, 8, 24, 32 bits) and Sun raster (1, 8, 24, 32 bits, standard and
//   byte-encoded) files, read whole before the call returns. A texture whose height is a
//   whole multiple (2 or more) of its width is a strip of square frames, animated by
//   _Quelm3DTextureNextFrame. A mask's dark pixels make the texture transparent there.
//   Texture v = 0 is the bottom row of the picture.
//   The camera image has the size it was created with; the viewport is a rectangle of it,
//   shown at the same place of the window's DC. Picking points, shape viewport rectangles
//   and the backdrop rectangle are in viewport pixels (from the viewport's top-left corner).
//
// The calls
//   Context
//     Quelm3dHandle _Quelm3DInit(int embedded, int reserved, int32_t* startWord)
//     int   _Quelm3DUninit(Quelm3dHandle context)
//     int   _Quelm3DSetShapePath(const char* path)
//     int   _Quelm3DGetDeviceInfo(int what, void* value, int size)     what 4: palette
//   Scenes
//     Quelm3dHandle _Quelm3DCreateScene(HWND window)
//     int   _Quelm3DDestroyScene(scene)
//     int   _Quelm3DAddLightToScene(scene, light), _Quelm3DRemoveLightFromScene(scene, light)
//     int   _Quelm3DAddShapeToScene(scene, node)
//     int   _Quelm3DRenderScene(scene), _Quelm3DRenderStereoScene(scene)
//     int   _Quelm3DPickScene(scene, int x, int y, camera, _Quelm3dPick* pick)
//     float _Quelm3DGetPointDistance(float x1, float y1, float z1, float x2, float y2, float z2)
//     int   _Quelm3DSetSceneFogState(scene, int on)
//     int   _Quelm3DSetSceneFogDistance(scene, float distance)
//     int   _Quelm3DSetSceneFogColor(scene, float r, float g, float b)
//   Cameras
//     Quelm3dHandle _Quelm3DCreateCamera(int width, int height, void* reserved)
//     Quelm3dHandle _Quelm3DCreateStereoCamera(int width, int height, void* reserved)
//     int   _Quelm3DDestroyCamera(camera), _Quelm3DDestroyStereoCamera(camera)
//     int   _Quelm3DBeginCameraUpdate(camera, HWND), _Quelm3DBeginStereoCameraUpdate(camera, HWND)
//     int   _Quelm3DClearCameraViewport(camera), _Quelm3DClearStereoCameraViewport(camera)
//     int   _Quelm3DEndCameraUpdate(camera), _Quelm3DEndStereoCameraUpdate(camera)
//     HDC   _Quelm3DGetCameraImage(camera)
//     int   _Quelm3DShowCameraImage(camera, HDC), _Quelm3DShowStereoCameraImage(camera, HDC)
//     int   _Quelm3DDamageCameraViewport(camera, int x, int y, int w, int h)
//     int   _Quelm3DInvalidateCameraViewport(camera)
//     int   _Quelm3DSetCameraPosition(camera, x, y, z), _Quelm3DGetCameraPosition(camera, float* x, float* y, float* z)
//     int   _Quelm3DSetCameraLookAt(camera, x, y, z),   _Quelm3DGetCameraLookAt(camera, float*, float*, float*)
//     int   _Quelm3DSetCameraLookUp(camera, x, y, z),   _Quelm3DGetCameraLookUp(camera, float*, float*, float*)
//     int   _Quelm3DSetCameraLookRight(camera, x, y, z), _Quelm3DGetCameraLookRight(camera, float*, float*, float*)
//     int   _Quelm3DSetCameraNearClipping(camera, float), float _Quelm3DGetCameraNearClipping(camera)
//     int   _Quelm3DSetCameraFarClipping(camera, float),  float _Quelm3DGetCameraFarClipping(camera)
//     int   _Quelm3DSetCameraViewport(camera, int x, int y, int w, int h)
//     int   _Quelm3DGetCameraViewport(camera, int* x, int* y, int* w, int* h)
//     int   _Quelm3DSetCameraViewWindow(camera, float w, float h), _Quelm3DGetCameraViewWindow(camera, float*, float*)
//     int   _Quelm3DSetCameraProjection(camera, int kind)
//     int   _Quelm3DPanCamera(camera, float deg), _Quelm3DTiltCamera(camera, float deg), _Quelm3DRevolveCamera(camera, float deg)
//     int   _Quelm3DPointCamera(camera, x, y, z)
//     int   _Quelm3DVCMoveCamera(camera, float right, float up, float forward)
//     int   _Quelm3DTransformCamera(camera, const float* matrix, int combine)
//     int   _Quelm3DTransformCameraOrientation(camera, float ax, float ay, float az, float deg)
//     int   _Quelm3DGetCameraLTM(camera, float* matrix)
//     int   _Quelm3DSetCameraBackColor(camera, float r, float g, float b)
//     int   _Quelm3DSetCameraBackdrop(camera, const char* file, raster)   (the camera owns the raster)
//     Quelm3dHandle _Quelm3DGetCameraBackdrop(camera)
//     int   _Quelm3DDestroyCameraBackdrop(camera)
//     int   _Quelm3DSetCameraBackdropOffset(camera, int x, int y)
//     int   _Quelm3DSetCameraBackdropViewportRect(camera, int x, int y, int w, int h)
//   Lights
//     Quelm3dHandle _Quelm3DCreateLight(void* reserved, int kind, px, py, pz, dx, dy, dz, r, g, b,
//                                       float innerAngle, float outerAngle, float intensity)
//     int   _Quelm3DDestroyLight(light), _Quelm3DSetLightDirection(light, x, y, z)
//   Nodes and shapes
//     Quelm3dHandle _Quelm3DCreateNode(void)
//     Quelm3dHandle _Quelm3DCreateShapeFromFile(const char* file)       RWX model, 0 on failure
//     Quelm3dHandle _Quelm3DDeleteShape(node), _Quelm3DDestroyShape(shape)   both answer 0
//     int   _Quelm3DShapeBegin(shape)                  shape: 0 (a new shape is begun in any case)
//     Quelm3dHandle _Quelm3DShapeEnd(shape)
//     int   _Quelm3DVertex(x, y, z, nx, ny, nz, u, v)  the new vertex's 1-based number
//     int   _Quelm3DPolygon(int count, const int32_t* corners, int clockwise)
//     int   _Quelm3DSphere(float radius, int level, int clockwise)
//     Quelm3dHandle _Quelm3DCreateSprite(texture)
//     int   _Quelm3DProtoBegin(const char* name), _Quelm3DProtoEnd(int reserved)
//     int   _Quelm3DProtoInstanceShape(const char* name)
//     int   _Quelm3DClumpBegin(parent)
//     Quelm3dHandle _Quelm3DClumpEnd(previous)
//     int   _Quelm3DModelBegin(shape)
//     Quelm3dHandle _Quelm3DModelEnd(node)
//     int   _Quelm3DShapeAddChild(parent, child)
//     int   _Quelm3DHideObject(node)                   unhooks it from its parent or scene
//     int   _Quelm3DShapeSetData(shape, void*), void* _Quelm3DShapeGetData(shape)
//     int   _Quelm3DForAllShapesInHierarchySetDataPointer(node, void*)
//     int   _Quelm3DGetShapeBBox(shape, float* minX, minY, minZ, maxX, maxY, maxZ, int ownOnly)  world space
//     int   _Quelm3DGetShapeNumVertices(shape), _Quelm3DGetShapeNumPolygons(shape)
//     int   _Quelm3DSetVertices(shape, int count, const float* xyz), _Quelm3DGetVertices(shape, int count, float* xyz)
//     int   _Quelm3DGetShapeViewportRect(shape, camera, int* x, int* y, int* w, int* h)
//     Quelm3dHandle _Quelm3DGetFirstChildShape(node), _Quelm3DGetNextSiblingShape(shape)
//   Materials
//     int   _Quelm3DShapeSetColor / SetDiffuseColor / SetAmbientColor / SetSpecularColor /
//           SetEmissiveColor(shape, float r, float g, float b)
//     int   _Quelm3DShapeSetShininess(shape, float), _Quelm3DShapeSetTransparency(shape, float)
//     int   _Quelm3DShapeSetGeometrySampling(shape, int), _Quelm3DShapeSetLightSampling(shape, int)
//     int   _Quelm3DShapeSetHints(shape, int), _Quelm3DShapeSetTextureModes(shape, int)
//     int   _Quelm3DShapeSetTexture(shape, const char* name)   a texture read before, by file name
//     int   _Quelm3DShapeSetAxisAlignment(shape, int)          0 none, 1 and 2 turn about the vertical, 3 all axes
//     int   _Quelm3DShapeEnvMap(shape)
//     int   _Quelm3DShapeTexturize(shape, int map)             1 planar, 2 cylindrical, 3 spherical
//     int   _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(shape, int)
//     int   _Quelm3DForAllPolygonsInShapeChangeLightSampling(shape, int)
//     int   _Quelm3DForAllPolygonsInShapeChangeTransparency(shape, float)
//     int   _Quelm3DForAllPolygonsInShapeSetPolygonTexture(shape, texture)
//   Node transforms
//     int   _Quelm3DTranslate(node, x, y, z, combine), _Quelm3DTranslateLocal(...)
//     int   _Quelm3DScale(node, x, y, z, combine), _Quelm3DScaleLocal(...)
//     int   _Quelm3DRotate(node, ax, ay, az, deg, combine), _Quelm3DRotateLocal(...)
//     int   _Quelm3DTransformByMatrix(node, const float* matrix, combine)
//     int   _Quelm3DTransformByIdentity(node)
//     int   _Quelm3DGetModelingMatrix(node, float* matrix)
//     The plain forms change the node's modelling matrix; the local forms its joint matrix,
//     which acts before it. _Quelm3DTransformByIdentity resets both.
//   Textures and rasters
//     Quelm3dHandle _Quelm3DReadTexture(const char* path), _Quelm3DReadRaster(const char* path)
//     Quelm3dHandle _Quelm3DReadMaskRaster(const char* path)
//     Quelm3dHandle _Quelm3DMaskTexture(texture, maskRaster)  (takes the raster over)
//     int   _Quelm3DDestroyTexture(texture)                   textures and rasters
//     int   _Quelm3DGetTextureNumFrames(texture), _Quelm3DTextureNextFrame(texture)
//     int   _Quelm3DGetRasterWidth(raster), _Quelm3DGetRasterHeight(raster)
#pragma once

#include <windows.h>

#include <cstdint>

#define QUELM3D_API extern "C" __attribute__((visibility("default")))

typedef uint32_t Quelm3dHandle;

// What _Quelm3DPickScene fills.
typedef struct _Quelm3dPick {
    int32_t hit;          // 1 when a shape was hit
    Quelm3dHandle shape;  // the shape hit
    float x, y, z;        // the hit point, world space
} _Quelm3dPick;

// Context
QUELM3D_API Quelm3dHandle _Quelm3DInit(int embedded, int reserved, int32_t* startWord);
QUELM3D_API int _Quelm3DUninit(Quelm3dHandle context);
QUELM3D_API int _Quelm3DSetShapePath(const char* path);
QUELM3D_API int _Quelm3DGetDeviceInfo(int what, void* value, int size);

// Scenes
QUELM3D_API Quelm3dHandle _Quelm3DCreateScene(HWND window);
QUELM3D_API int _Quelm3DDestroyScene(Quelm3dHandle scene);
QUELM3D_API int _Quelm3DAddLightToScene(Quelm3dHandle scene, Quelm3dHandle light);
QUELM3D_API int _Quelm3DRemoveLightFromScene(Quelm3dHandle scene, Quelm3dHandle light);
QUELM3D_API int _Quelm3DAddShapeToScene(Quelm3dHandle scene, Quelm3dHandle node);
QUELM3D_API int _Quelm3DRenderScene(Quelm3dHandle scene);
QUELM3D_API int _Quelm3DRenderStereoScene(Quelm3dHandle scene);
QUELM3D_API int _Quelm3DPickScene(Quelm3dHandle scene, int x, int y, Quelm3dHandle camera, _Quelm3dPick* pick);
QUELM3D_API float _Quelm3DGetPointDistance(float x1, float y1, float z1, float x2, float y2, float z2);
QUELM3D_API int _Quelm3DSetSceneFogState(Quelm3dHandle scene, int on);
QUELM3D_API int _Quelm3DSetSceneFogDistance(Quelm3dHandle scene, float distance);
QUELM3D_API int _Quelm3DSetSceneFogColor(Quelm3dHandle scene, float r, float g, float b);

// Cameras
QUELM3D_API Quelm3dHandle _Quelm3DCreateCamera(int width, int height, void* reserved);
QUELM3D_API Quelm3dHandle _Quelm3DCreateStereoCamera(int width, int height, void* reserved);
QUELM3D_API int _Quelm3DDestroyCamera(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DDestroyStereoCamera(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DBeginCameraUpdate(Quelm3dHandle camera, HWND window);
QUELM3D_API int _Quelm3DBeginStereoCameraUpdate(Quelm3dHandle camera, HWND window);
QUELM3D_API int _Quelm3DClearCameraViewport(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DClearStereoCameraViewport(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DEndCameraUpdate(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DEndStereoCameraUpdate(Quelm3dHandle camera);
QUELM3D_API HDC _Quelm3DGetCameraImage(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DShowCameraImage(Quelm3dHandle camera, HDC dc);
QUELM3D_API int _Quelm3DShowStereoCameraImage(Quelm3dHandle camera, HDC dc);
QUELM3D_API int _Quelm3DDamageCameraViewport(Quelm3dHandle camera, int x, int y, int width, int height);
QUELM3D_API int _Quelm3DInvalidateCameraViewport(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DSetCameraPosition(Quelm3dHandle camera, float x, float y, float z);
QUELM3D_API int _Quelm3DGetCameraPosition(Quelm3dHandle camera, float* x, float* y, float* z);
QUELM3D_API int _Quelm3DSetCameraLookAt(Quelm3dHandle camera, float x, float y, float z);
QUELM3D_API int _Quelm3DGetCameraLookAt(Quelm3dHandle camera, float* x, float* y, float* z);
QUELM3D_API int _Quelm3DSetCameraLookUp(Quelm3dHandle camera, float x, float y, float z);
QUELM3D_API int _Quelm3DGetCameraLookUp(Quelm3dHandle camera, float* x, float* y, float* z);
QUELM3D_API int _Quelm3DSetCameraLookRight(Quelm3dHandle camera, float x, float y, float z);
QUELM3D_API int _Quelm3DGetCameraLookRight(Quelm3dHandle camera, float* x, float* y, float* z);
QUELM3D_API int _Quelm3DSetCameraNearClipping(Quelm3dHandle camera, float distance);
QUELM3D_API float _Quelm3DGetCameraNearClipping(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DSetCameraFarClipping(Quelm3dHandle camera, float distance);
QUELM3D_API float _Quelm3DGetCameraFarClipping(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DSetCameraViewport(Quelm3dHandle camera, int x, int y, int width, int height);
QUELM3D_API int _Quelm3DGetCameraViewport(Quelm3dHandle camera, int* x, int* y, int* width, int* height);
QUELM3D_API int _Quelm3DSetCameraViewWindow(Quelm3dHandle camera, float width, float height);
QUELM3D_API int _Quelm3DGetCameraViewWindow(Quelm3dHandle camera, float* width, float* height);
QUELM3D_API int _Quelm3DSetCameraProjection(Quelm3dHandle camera, int kind);
QUELM3D_API int _Quelm3DPanCamera(Quelm3dHandle camera, float degrees);
QUELM3D_API int _Quelm3DTiltCamera(Quelm3dHandle camera, float degrees);
QUELM3D_API int _Quelm3DRevolveCamera(Quelm3dHandle camera, float degrees);
QUELM3D_API int _Quelm3DPointCamera(Quelm3dHandle camera, float x, float y, float z);
QUELM3D_API int _Quelm3DVCMoveCamera(Quelm3dHandle camera, float right, float up, float forward);
QUELM3D_API int _Quelm3DTransformCamera(Quelm3dHandle camera, const float* matrix, int combine);
QUELM3D_API int _Quelm3DTransformCameraOrientation(Quelm3dHandle camera, float ax, float ay, float az, float degrees);
QUELM3D_API int _Quelm3DGetCameraLTM(Quelm3dHandle camera, float* matrix);
QUELM3D_API int _Quelm3DSetCameraBackColor(Quelm3dHandle camera, float r, float g, float b);
QUELM3D_API int _Quelm3DSetCameraBackdrop(Quelm3dHandle camera, const char* file, Quelm3dHandle raster);
QUELM3D_API Quelm3dHandle _Quelm3DGetCameraBackdrop(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DDestroyCameraBackdrop(Quelm3dHandle camera);
QUELM3D_API int _Quelm3DSetCameraBackdropOffset(Quelm3dHandle camera, int x, int y);
QUELM3D_API int _Quelm3DSetCameraBackdropViewportRect(Quelm3dHandle camera, int x, int y, int width, int height);

// Lights
QUELM3D_API Quelm3dHandle _Quelm3DCreateLight(void* reserved, int kind, float px, float py, float pz, float dx, float dy,
                                              float dz, float r, float g, float b, float innerAngle, float outerAngle,
                                              float intensity);
QUELM3D_API int _Quelm3DDestroyLight(Quelm3dHandle light);
QUELM3D_API int _Quelm3DSetLightDirection(Quelm3dHandle light, float x, float y, float z);

// Nodes and shapes
QUELM3D_API Quelm3dHandle _Quelm3DCreateNode(void);
QUELM3D_API Quelm3dHandle _Quelm3DCreateShapeFromFile(const char* file);
QUELM3D_API Quelm3dHandle _Quelm3DDeleteShape(Quelm3dHandle node);
QUELM3D_API Quelm3dHandle _Quelm3DDestroyShape(Quelm3dHandle shape);
QUELM3D_API int _Quelm3DShapeBegin(Quelm3dHandle shape);
QUELM3D_API Quelm3dHandle _Quelm3DShapeEnd(Quelm3dHandle shape);
QUELM3D_API int _Quelm3DVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);
QUELM3D_API int _Quelm3DPolygon(int count, const int32_t* corners, int clockwise);
QUELM3D_API int _Quelm3DSphere(float radius, int level, int clockwise);
QUELM3D_API Quelm3dHandle _Quelm3DCreateSprite(Quelm3dHandle texture);
QUELM3D_API int _Quelm3DProtoBegin(const char* name);
QUELM3D_API int _Quelm3DProtoEnd(int reserved);
QUELM3D_API int _Quelm3DProtoInstanceShape(const char* name);
QUELM3D_API int _Quelm3DClumpBegin(Quelm3dHandle parent);
QUELM3D_API Quelm3dHandle _Quelm3DClumpEnd(Quelm3dHandle previous);
QUELM3D_API int _Quelm3DModelBegin(Quelm3dHandle shape);
QUELM3D_API Quelm3dHandle _Quelm3DModelEnd(Quelm3dHandle node);
QUELM3D_API int _Quelm3DShapeAddChild(Quelm3dHandle parent, Quelm3dHandle child);
QUELM3D_API int _Quelm3DHideObject(Quelm3dHandle node);
QUELM3D_API int _Quelm3DShapeSetData(Quelm3dHandle shape, void* data);
QUELM3D_API void* _Quelm3DShapeGetData(Quelm3dHandle shape);
QUELM3D_API int _Quelm3DForAllShapesInHierarchySetDataPointer(Quelm3dHandle node, void* data);
QUELM3D_API int _Quelm3DGetShapeBBox(Quelm3dHandle shape, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                                     float* maxZ, int ownOnly);
QUELM3D_API int _Quelm3DGetShapeNumVertices(Quelm3dHandle shape);
QUELM3D_API int _Quelm3DGetShapeNumPolygons(Quelm3dHandle shape);
QUELM3D_API int _Quelm3DSetVertices(Quelm3dHandle shape, int count, const float* xyz);
QUELM3D_API int _Quelm3DGetVertices(Quelm3dHandle shape, int count, float* xyz);
QUELM3D_API int _Quelm3DGetShapeViewportRect(Quelm3dHandle shape, Quelm3dHandle camera, int* x, int* y, int* width, int* height);
QUELM3D_API Quelm3dHandle _Quelm3DGetFirstChildShape(Quelm3dHandle node);
QUELM3D_API Quelm3dHandle _Quelm3DGetNextSiblingShape(Quelm3dHandle shape);

// Materials
QUELM3D_API int _Quelm3DShapeSetColor(Quelm3dHandle shape, float r, float g, float b);
QUELM3D_API int _Quelm3DShapeSetDiffuseColor(Quelm3dHandle shape, float r, float g, float b);
QUELM3D_API int _Quelm3DShapeSetAmbientColor(Quelm3dHandle shape, float r, float g, float b);
QUELM3D_API int _Quelm3DShapeSetSpecularColor(Quelm3dHandle shape, float r, float g, float b);
QUELM3D_API int _Quelm3DShapeSetEmissiveColor(Quelm3dHandle shape, float r, float g, float b);
QUELM3D_API int _Quelm3DShapeSetShininess(Quelm3dHandle shape, float shininess);
QUELM3D_API int _Quelm3DShapeSetTransparency(Quelm3dHandle shape, float transparency);
QUELM3D_API int _Quelm3DShapeSetGeometrySampling(Quelm3dHandle shape, int sampling);
QUELM3D_API int _Quelm3DShapeSetLightSampling(Quelm3dHandle shape, int sampling);
QUELM3D_API int _Quelm3DShapeSetHints(Quelm3dHandle shape, int hints);
QUELM3D_API int _Quelm3DShapeSetTextureModes(Quelm3dHandle shape, int modes);
QUELM3D_API int _Quelm3DShapeSetTexture(Quelm3dHandle shape, const char* name);
QUELM3D_API int _Quelm3DShapeSetAxisAlignment(Quelm3dHandle shape, int alignment);
QUELM3D_API int _Quelm3DShapeEnvMap(Quelm3dHandle shape);
QUELM3D_API int _Quelm3DShapeTexturize(Quelm3dHandle shape, int map);
QUELM3D_API int _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(Quelm3dHandle shape, int sampling);
QUELM3D_API int _Quelm3DForAllPolygonsInShapeChangeLightSampling(Quelm3dHandle shape, int sampling);
QUELM3D_API int _Quelm3DForAllPolygonsInShapeChangeTransparency(Quelm3dHandle shape, float transparency);
QUELM3D_API int _Quelm3DForAllPolygonsInShapeSetPolygonTexture(Quelm3dHandle shape, Quelm3dHandle texture);

// Node transforms
QUELM3D_API int _Quelm3DTranslate(Quelm3dHandle node, float x, float y, float z, int combine);
QUELM3D_API int _Quelm3DTranslateLocal(Quelm3dHandle node, float x, float y, float z, int combine);
QUELM3D_API int _Quelm3DScale(Quelm3dHandle node, float x, float y, float z, int combine);
QUELM3D_API int _Quelm3DScaleLocal(Quelm3dHandle node, float x, float y, float z, int combine);
QUELM3D_API int _Quelm3DRotate(Quelm3dHandle node, float ax, float ay, float az, float degrees, int combine);
QUELM3D_API int _Quelm3DRotateLocal(Quelm3dHandle node, float ax, float ay, float az, float degrees, int combine);
QUELM3D_API int _Quelm3DTransformByMatrix(Quelm3dHandle node, const float* matrix, int combine);
QUELM3D_API int _Quelm3DTransformByIdentity(Quelm3dHandle node);
QUELM3D_API int _Quelm3DGetModelingMatrix(Quelm3dHandle node, float* matrix);

// Textures and rasters
QUELM3D_API Quelm3dHandle _Quelm3DReadTexture(const char* path);
QUELM3D_API Quelm3dHandle _Quelm3DReadRaster(const char* path);
QUELM3D_API Quelm3dHandle _Quelm3DReadMaskRaster(const char* path);
QUELM3D_API Quelm3dHandle _Quelm3DMaskTexture(Quelm3dHandle texture, Quelm3dHandle mask);
QUELM3D_API int _Quelm3DDestroyTexture(Quelm3dHandle texture);
QUELM3D_API int _Quelm3DGetTextureNumFrames(Quelm3dHandle texture);
QUELM3D_API int _Quelm3DTextureNextFrame(Quelm3dHandle texture);
QUELM3D_API int _Quelm3DGetRasterWidth(Quelm3dHandle raster);
QUELM3D_API int _Quelm3DGetRasterHeight(Quelm3dHandle raster);
