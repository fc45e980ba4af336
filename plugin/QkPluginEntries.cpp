#include "plugin/QkPluginEntries.h"

// FIXME: the browser plug-in is not wired to the kit yet. Until it is, every entry
// refuses its work with the plug-in error codes, so a browser sees a plug-in that
// failed to start rather than one that silently drops data.

int16_t QkPluginInitialize(HINSTANCE) { return QK_PLUGIN_GENERIC_ERROR; }

int16_t QkPluginShutdown() { return QK_PLUGIN_NO_ERROR; }

int16_t QkPluginNew(char*, void* instance, uint16_t, int16_t, char**, char**, void*)
{
    return instance ? QK_PLUGIN_GENERIC_ERROR : QK_PLUGIN_INVALID_INSTANCE;
}

void QkPluginDestroy(void*) {}

int16_t QkPluginSetWindow(void* instance, void* window)
{
    if (!window)
        return QK_PLUGIN_GENERIC_ERROR;
    return instance ? QK_PLUGIN_GENERIC_ERROR : QK_PLUGIN_INVALID_INSTANCE;
}

int16_t QkPluginNewStream(void* instance, char*, void*, int, uint16_t*)
{
    return instance ? QK_PLUGIN_GENERIC_ERROR : QK_PLUGIN_INVALID_INSTANCE;
}

void QkPluginStreamAsFile(void*, void*, const char*) {}

// Not ready: the browser is asked for nothing.
int32_t QkPluginWriteReady(void*, void*) { return 0; }

// A negative result tells the browser to abort the stream.
int32_t QkPluginWrite(void*, void*, int32_t, int32_t, void*) { return -1; }

int16_t QkPluginDestroyStream(void* instance, void*, int16_t, void*)
{
    return instance ? QK_PLUGIN_GENERIC_ERROR : QK_PLUGIN_INVALID_INSTANCE;
}
