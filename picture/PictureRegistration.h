// What the pictures register into the kit when the library is loaded: the desktop
// bitmap loader of the image cache.
#pragma once

void QkRegisterPicture();
