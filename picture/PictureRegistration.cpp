/*
 * Hands the kit one loader object whose Load and Destroy calls go straight to bLoadBitmap and
 * DestroyBitmap.
 */
#include "picture/PictureRegistration.h"

#include "kit/QuelmFactories.h"
#include "picture/QuelmPicture.h"

namespace {

// The image cache's desktop bitmaps, read from picture files.
class PictureLoader : public QuelmPictureLoader {
public:
    HBITMAP Load(char* name, int* width, int* height, QuelmSessionMgr* manager) override
    {
        return bLoadBitmap(name, width, height, manager);
    }
    BOOL Destroy(HBITMAP bitmap) override { return DestroyBitmap(bitmap); }
};

// The kit is given this object's address, so it has static storage; constinit rules out dynamic
// initialisation.
constinit PictureLoader g_loader;

}  // namespace

void QkRegisterPicture() { QkRegisterFactory(&g_loader); }
