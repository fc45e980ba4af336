/*
 * Keeps one pointer per factory kind, null until a layer registers its own. Registering swaps the
 * pointer and hands back the previous one, so a caller can put it back; registering null removes
 * the factory.
 */
#include "kit/QuelmFactories.h"

#include <utility>

namespace {

QuelmShellFactory* g_shell = nullptr;
QuelmWorldFactory* g_world = nullptr;
QuelmPictureLoader* g_picture = nullptr;

}  // namespace

QuelmShellFactory* QkRegisterFactory(QuelmShellFactory* factory) { return std::exchange(g_shell, factory); }
QuelmWorldFactory* QkRegisterFactory(QuelmWorldFactory* factory) { return std::exchange(g_world, factory); }
QuelmPictureLoader* QkRegisterFactory(QuelmPictureLoader* loader) { return std::exchange(g_picture, loader); }

QuelmShellFactory* QkShellFactory() { return g_shell; }
QuelmWorldFactory* QkWorldFactory() { return g_world; }
QuelmPictureLoader* QkPictureLoader() { return g_picture; }
