// The camera image as a win32 DIB section: a memory DC the kit can draw into, and the blit
// that shows the image on a window's DC.
#pragma once

namespace render3d {

class Camera;

namespace Gdi {

// Makes sure the camera's pixels live in a DIB section selected into a memory DC; returns
// the DC, or nullptr when the GDI layer cannot make one (the image then stays in memory).
void* ImageDc(Camera& camera);
// Copies the viewport of the camera's image to the DC at the same place.
bool Show(Camera& camera, void* hdc);
void ReleaseImage(Camera& camera);

} // namespace Gdi
} // namespace render3d
