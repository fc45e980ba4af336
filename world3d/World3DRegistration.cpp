/*
 * Hands the kit a table that maps kinds and subtypes to object-making functions, then a factory
 * that builds two managers for a session, then the build handlers. Several rows can lead to one
 * class: a light comes from kind 10 and also from kind 2 with subtype 2, each with its own class
 * ID.
 */
#include "world3d/World3DRegistration.h"

#include <new>

#include "kit/QuelmFactories.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DLight.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DScene.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/Quelm3DViewPoint.h"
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

// The 3D world's extension manager and the multimedia manager.
class WorldFactory : public QuelmWorldFactory {
public:
    QuelmExtensionMgr* MakeExtensionMgr(QuelmSessionMgr* manager) override
    {
        // With nothrow, a failed allocation gives the caller a null pointer instead of
        // std::bad_alloc. The factory keeps no pointer to the new manager.
        return new (std::nothrow) Quelm3DExtensionMgr(manager);
    }
    QuelmMultiMediaMgr* MakeMultiMediaMgr(QuelmSessionMgr* manager) override
    {
        return new (std::nothrow) QuelmMultiMediaMgr(manager);
    }
};

// constinit makes the compiler reject any initializer that must run at startup, so the object is
// ready even if registration runs during static initialization. Its static storage keeps the
// address registered below valid after the function returns.
constinit WorldFactory g_factory;

}  // namespace

void QkRegisterWorld3D()
{
    QkRegisterClasses(kWorldClasses);
    QkRegisterFactory(&g_factory);
    QvRegisterBuildHandlers();
}
