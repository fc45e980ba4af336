// The kit's objects whose classes live above it. The kit declares the classes and calls
// only their virtual operations; each layer above registers the factory that makes them
// when the library is loaded. Without a factory nothing is made, and the kit goes on
// without the object.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// The desktop shell: the session's file manager and the directory finder of a
// container's listing.
class QK_EXPORT QuelmShellFactory {
public:
    virtual ~QuelmShellFactory() = default;
    virtual QuelmFileMgr* MakeFileMgr(QuelmSessionMgr* manager) = 0;
    // With an owner, the finder keeps an object timer of that container.
    virtual QuelmFind* MakeFind(QuelmContainer* owner, int setting1, int setting2, int timeSlice,
                                QuelmSessionMgr* manager) = 0;
};

// The 3D world: the extension manager and the multimedia manager with the event sounds.
class QK_EXPORT QuelmWorldFactory {
public:
    virtual ~QuelmWorldFactory() = default;
    virtual QuelmExtensionMgr* MakeExtensionMgr(QuelmSessionMgr* manager) = 0;
    virtual QuelmMultiMediaMgr* MakeMultiMediaMgr(QuelmSessionMgr* manager) = 0;
};

// Pictures: the desktop bitmaps of the image cache.
class QK_EXPORT QuelmPictureLoader {
public:
    virtual ~QuelmPictureLoader() = default;
    // The bitmap of the named picture and its size; null when it cannot be read.
    virtual HBITMAP Load(char* name, int* width, int* height, QuelmSessionMgr* manager) = 0;
    virtual BOOL Destroy(HBITMAP bitmap) = 0;
};

// Each registration replaces the one before and answers it; the factory is not owned.
QK_EXPORT QuelmShellFactory* QkRegisterFactory(QuelmShellFactory* factory);
QK_EXPORT QuelmWorldFactory* QkRegisterFactory(QuelmWorldFactory* factory);
QK_EXPORT QuelmPictureLoader* QkRegisterFactory(QuelmPictureLoader* loader);

// Null when none is registered.
QK_EXPORT QuelmShellFactory* QkShellFactory();
QK_EXPORT QuelmWorldFactory* QkWorldFactory();
QK_EXPORT QuelmPictureLoader* QkPictureLoader();
