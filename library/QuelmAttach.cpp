// The one place that puts libVOK together: when the library is attached to a process it
// publishes the plug-in entry table, finds its own module, makes the root of the
// download queue and lets each layer above the kit register what the kit calls.
#include <new>

#include "kit/QuelmLibrary.h"
#include "library/QkMapTable.h"
#include "picture/PictureRegistration.h"
#include "plugin/PluginRegistration.h"
#include "plugin/QkPluginEntries.h"
#include "shell/ShellRegistration.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/World3DRegistration.h"

QkMapEntry QKMapTable[QK_MAP_TABLE_SIZE];

namespace {

template <typename F>
QkMapEntry Entry(F function)
{
    return reinterpret_cast<QkMapEntry>(function);
}

// Runs after static initialisation has built the global instance manager and the
// factory's own table. It always succeeds.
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

    QkGetKitModule();

    // The root of the download queue lives until the process ends.
    QkSetRootLoadContext(new (std::nothrow) QuelmLoadContext(nullptr));

    // Lowest layer first.
    QkRegisterPicture();
    QkRegisterWorld3D();
    QkRegisterShell();
    QkRegisterPlugin();
}

}  // namespace
