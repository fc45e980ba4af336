// The ten plug-in entry points that the browser's plug-in module reaches through
// QKMapTable. The browser's records are read through the views of QkPluginRecords.h.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"

// Results of the entries that answer with a 16-bit code.
constexpr int16_t QK_PLUGIN_NO_ERROR = 0;
constexpr int16_t QK_PLUGIN_GENERIC_ERROR = 1;
constexpr int16_t QK_PLUGIN_INVALID_INSTANCE = 2;

// The instance mode of a page that embeds the plug-in; any other is a full page.
constexpr uint16_t QK_PLUGIN_EMBED = 1;
// The stream type asked for in NewStream: a normal stream of blocks.
constexpr uint16_t QK_PLUGIN_NORMAL_STREAM = 1;
// WriteReady's answer: any amount.
constexpr int32_t QK_PLUGIN_WRITE_READY = 0x0FFFFFFF;
// The memory stream every stream is collected in.
constexpr DWORD QK_PLUGIN_STREAM_START = 32000;

QK_EXPORT int16_t QkPluginInitialize(HINSTANCE module);
QK_EXPORT int16_t QkPluginShutdown();
QK_EXPORT int16_t QkPluginNew(char* mimeType, void* instance, uint16_t mode, int16_t argc, char** argn, char** argv,
                              void* saved);
QK_EXPORT void QkPluginDestroy(void* instance);
QK_EXPORT int16_t QkPluginSetWindow(void* instance, void* window);
QK_EXPORT int16_t QkPluginNewStream(void* instance, char* mimeType, void* stream, int seekable, uint16_t* streamType);
QK_EXPORT void QkPluginStreamAsFile(void* instance, void* stream, const char* fileName);
QK_EXPORT int32_t QkPluginWriteReady(void* instance, void* stream);
QK_EXPORT int32_t QkPluginWrite(void* instance, void* stream, int32_t offset, int32_t length, void* data);
QK_EXPORT int16_t QkPluginDestroyStream(void* instance, void* stream, int16_t reason, void* browserFunctions);
