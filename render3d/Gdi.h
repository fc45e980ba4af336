// The camera image as a win32 DIB section: a memory DC the kit can draw into, and the blit
// that shows the image on a window's DC.
#pragma once

namespace render3d {

class Camera;

namespace Gdi {

// Makes sure the camera's pixels live in a DIB section selected into a memory DC, which the
// renderer draws into directly; returns the DC, or nullptr when none can be made (the image
// then stays in the framebuffer's own memory).
void* ImageDc(Camera& camera);
// Copies the viewport of the camera's image to the DC at the same place.
bool Show(Camera& camera, void* hdc);
void ReleaseImage(Camera& camera);

}  // namespace Gdi
}  // namespace render3d
