#include "kit/QuelmLibrary.h"

#include <new>

#include "kit/QuelmLibraryInstanceMgr.h"
#include "plugin/QkPluginEntries.h"
#include "world3d/QuelmLoadContext.h"

QkMapEntry QKMapTable[QK_MAP_TABLE_SIZE];

namespace {

HINSTANCE g_kitModule = nullptr;
HINSTANCE g_worldModule = nullptr;
QuelmLoadContext* g_rootLoadContext = nullptr;

template <typename F>
QkMapEntry Entry(F function)
{
    return reinterpret_cast<QkMapEntry>(function);
}

// The module of the library's resource table. That table registers itself from a static
// initialiser of its own, which may run after the attach routine: the handle is looked
// up again until it is known.
HINSTANCE LookUpKitModule()
{
    if (!g_kitModule)
        g_kitModule = g_worldModule = GetModuleHandleA("VOK.dll");
    return g_kitModule;
}

// Runs when the library is attached to a process, after static initialisation has
// built the global instance manager. It always succeeds.
__attribute__((constructor(200))) void AttachLibrary()
{
    QKMapTable[0] = Entry(&QkPluginInitialize);
    QKMapTable[1] = Entry(&QkPluginShutdown);
    QKMapTable[2] = Entry(&QkPluginNew);
    QKMapTable[3] = Entry(&QkPluginDestroy);
    QKMapTable[4] = Entry(&QkPluginSetWindow);
    QKMapTable[5] = Entry(&QkPluginNewStream);
    QKMapTable[6] = Entry(&QkPluginStreamAsFile);
    QKMapTable[7] = Entry(&QkPluginWriteReady);
    QKMapTable[8] = Entry(&QkPluginWrite);
    QKMapTable[9] = Entry(&QkPluginDestroyStream);

    LookUpKitModule();

    // The root of the download queue lives until the process ends.
    g_rootLoadContext = new (std::nothrow) QuelmLoadContext(nullptr);
}

}  // namespace

HINSTANCE QkGetKitModule() { return LookUpKitModule(); }
void QkSetKitModule(HINSTANCE module) { g_kitModule = module; }
HINSTANCE QkGetWorldModule()
{
    LookUpKitModule();
    return g_worldModule;
}
QuelmLoadContext* QkGetRootLoadContext() { return g_rootLoadContext; }
void QkSetRootLoadContext(QuelmLoadContext* context) { g_rootLoadContext = context; }
