#include "world3d/World3DRegistration.h"

#include <new>

#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmServices.h"
#include "vrml/QvError.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d/QuelmMultiMediaMgr.h"
#include "world3d/QvBuildState.h"

namespace {

// 3D objects of every kind from 1 to 8 (but 2) are made with class ID 1.
constexpr QuelmClassEntry kWorldClasses[] = {
    {"Quelm3DContainer", 37, 0, &QkMakeObject<Quelm3DContainer, 37>},
    {"Quelm3DObject", 1, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 3, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 4, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 5, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 6, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 7, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 8, 0, &QkMakeObject<Quelm3DObject, 1>},
    {nullptr, 9, 0, &QkMakeObject<Quelm3DSound, 1>},
    {nullptr, 10, 0, &QkMakeObject<Quelm3DLight, 10>},
    // Kind 2 by subtype.
    {nullptr, QK_KIND_SCENE, 1, &QkMakeObject<Quelm3DCamera, QK_KIND_SCENE>},
    {nullptr, QK_KIND_SCENE, 2, &QkMakeObject<Quelm3DLight, QK_KIND_SCENE>},
    {nullptr, QK_KIND_SCENE, 4, &QkMakeObject<Quelm3DScene, QK_KIND_SCENE>},
    {nullptr, QK_KIND_SCENE, 16, &QkMakeObject<Quelm3DViewPoint, QK_KIND_SCENE>},
};

QuelmExtensionMgr* MakeExtensionMgr(QuelmSessionMgr* manager)
{
    return new (std::nothrow) Quelm3DExtensionMgr(manager);
}

QuelmMultiMediaMgr* MakeMultiMediaMgr(QuelmSessionMgr* manager)
{
    return new (std::nothrow) QuelmMultiMediaMgr(manager);
}

void DeleteMultiMediaMgr(QuelmMultiMediaMgr* multimedia) { delete multimedia; }

void SetDefaultSounds(QuelmMultiMediaMgr* multimedia) { multimedia->SetDefaultSounds(); }

int PlaySoundNumber(QuelmMultiMediaMgr* multimedia, int number, unsigned int flags)
{
    return multimedia->PlaySoundFile(number, flags);
}

int PlaySoundFile(QuelmMultiMediaMgr* multimedia, char* file, unsigned int flags)
{
    return multimedia->PlaySoundFile(file, flags);
}

void PostWorldMessage(const char* file, const char* text) { postWorldMessage(file, 0, "%s", text); }

}  // namespace

void QkRegisterWorld3D()
{
    QkRegisterClasses(kWorldClasses);
    QuelmWorldServices services;
    services.makeExtensionMgr = &MakeExtensionMgr;
    services.makeMultiMediaMgr = &MakeMultiMediaMgr;
    services.deleteMultiMediaMgr = &DeleteMultiMediaMgr;
    services.setDefaultSounds = &SetDefaultSounds;
    services.playSoundNumber = &PlaySoundNumber;
    services.playSoundFile = &PlaySoundFile;
    services.postWorldMessage = &PostWorldMessage;
    QkRegisterWorldServices(services);
    QvRegisterBuildHandlers();
}
