// The plug-in entry table that the library publishes for the browser's plug-in module.
#pragma once

#include "kit/QkExport.h"

typedef void (*QkMapEntry)();
constexpr int QK_MAP_TABLE_SIZE = 10;

// The plug-in entry points in the browser's order: Initialize, Shutdown, New, Destroy,
// SetWindow, NewStream, StreamAsFile, WriteReady, Write, DestroyStream.
QK_EXPORT_C QkMapEntry QKMapTable[QK_MAP_TABLE_SIZE];
