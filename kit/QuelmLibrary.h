// What the library sets up when it is loaded: the plug-in entry table, its own module
// handle and the root of the download queue.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

typedef void (*QkMapEntry)();
constexpr int QK_MAP_TABLE_SIZE = 10;

// The plug-in entry points in the browser's order: Initialize, Shutdown, New, Destroy,
// SetWindow, NewStream, StreamAsFile, WriteReady, Write, DestroyStream.
QK_EXPORT_C QkMapEntry QKMapTable[QK_MAP_TABLE_SIZE];

// This library's own module; null when the platform could not name it.
QK_EXPORT HINSTANCE QkGetKitModule();
QK_EXPORT void QkSetKitModule(HINSTANCE module);
// The second copy kept for the 3D world.
QK_EXPORT HINSTANCE QkGetWorldModule();

// The root load context: null when it could not be made.
QK_EXPORT QuelmLoadContext* QkGetRootLoadContext();
QK_EXPORT void QkSetRootLoadContext(QuelmLoadContext* context);
