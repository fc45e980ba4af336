#include "picture/PictureRegistration.h"

#include "kit/QuelmServices.h"
#include "picture/QuelmPicture.h"

void QkRegisterPicture()
{
    QuelmPictureServices services;
    services.loadBitmap = &bLoadBitmap;
    services.destroyBitmap = &DestroyBitmap;
    QkRegisterPictureServices(services);
}
