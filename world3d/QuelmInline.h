// Applying the data fetched for queued requests, and inline worlds placed by hand.
#pragma once

#include "kit/QkExport.h"

class Quelm3DContainer;
class QuelmStream;
class QuelmObject;

// Serves every request waiting for `url` with the data in `stream`: a world is parsed once
// and built into each request's container; an image becomes a texture, sprite or
// backdrop; a sound is saved and attached; a .vue animation is applied. Then the next
// request is asked for. `dataName` is the local file or URL the data came under. 0.
QK_EXPORT_C int nReadVRMLInlineNode(const char* url, QuelmStream* stream, Quelm3DContainer* viewer,
                                    const char* dataName);

// A new child container of `container` that the world of `url` fills once it arrives,
// placed at the position, turned by roll, pitch and yaw and scaled by the size; with
// `showBox` a wire box shows where. Null without a container, without the queue's root,
// for a URL the queue cannot keep, or when the child cannot be made.
QK_EXPORT Quelm3DContainer* InsertInline(const char* url, const char* anchorURL, Quelm3DContainer* container,
                                         float px, float py, float pz, float rx, float ry, float rz, float sx,
                                         float sy, float sz, int showBox);

// 1 while nReadVRMLInlineNode runs.
QK_EXPORT int QuelmInlineBuildFlag();

// Work files made for a world: `file` is deleted once every owner has gone (the views
// that use it forget it as they are deleted).
QK_EXPORT void QuelmKeepWorkFile(const QuelmObject* owner, const char* file);
QK_EXPORT void QuelmForgetWorkFilesOf(const QuelmObject* owner);
