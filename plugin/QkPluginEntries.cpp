#include "plugin/QkPluginEntries.h"

#include <new>

#include "plugin/QuelmOmlar.h"

// The kit object is made once and started for the plug-in; without it the later
// entries find nothing to work with.
int16_t QkPluginInitialize(HINSTANCE module)
{
    if (QuelmOmlar::pGetCurrent())
        return QK_PLUGIN_NO_ERROR;
    QuelmOmlar* omlar = new (std::nothrow) QuelmOmlar();
    if (!omlar)
        return QK_PLUGIN_NO_ERROR;
    omlar->Init(module, nullptr, nullptr, nullptr, const_cast<char*>("omlar.ini"), nullptr, 0);
    omlar->nSetBrowserType(1);
    omlar->nSetCommType(4);
    return QK_PLUGIN_NO_ERROR;
}

int16_t QkPluginShutdown()
{
    delete QuelmOmlar::pGetCurrent();
    return QK_PLUGIN_NO_ERROR;
}

// FIXME: windows and streams of the browser are not taken yet. Until they are, these
// entries refuse their work with the plug-in error codes, so a browser sees a plug-in
// that cannot show the data rather than one that silently drops it.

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
