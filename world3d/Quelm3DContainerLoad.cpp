// How a 3D view gets its world (a world or model file, a stream, or its URL fetched by
// its frame) and fits navigation and clipping to what was built.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/QuelmVRML.h"

namespace {

constexpr int kTextSize = 1024;

// A world that could not be read at all (or whose view went away) is a failed fill.
int FillResult(QuelmReadResult result)
{
    return result == QuelmReadResult::CannotOpen || result == QuelmReadResult::ViewerGone ||
                   result == QuelmReadResult::Busy
               ? 0
               : 1;
}

bool HasWorldSubstring(const char* url)
{
    for (const char* extension : {".WRL", ".WRZ", ".wrl", ".wrz"}) {
        if (std::strstr(url, extension))
            return true;
    }
    return false;
}

// The upper-cased extension of a drive path ("" for a name without one).
std::string DriveExtension(const char* file)
{
    const char* slash = std::strrchr(file, '\\');
    const char* name = slash ? slash + 1 : file;
    const char* dot = std::strrchr(name, '.');
    std::string extension = dot ? dot : "";
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

// 1 for a world read (also one cut short by an error or the budget, which shows what
// was built); 0 when the world could not be read or its view went away. A file that is
// no world is read as a layout, with the plain container's result.
int Quelm3DContainer::FillWithPersistantObjects(QuelmStream* stream)
{
    if (!m_bReadyToRender)
        LightsCamerasAction();

    char file[kTextSize] = {};
    GetFile(file);
    std::string extension;
    bool worldFile = false;
    if (std::strlen(file) > 2 && file[1] == ':' && file[2] == '\\') {
        extension = DriveExtension(file);
        worldFile = extension == ".RWX" || extension == ".WRZ" || extension == ".CGI" || extension == ".WRL";
    }
    if (file[0]) {
        if (!worldFile)
            return QuelmContainer::FillWithPersistantObjects(stream);  // a layout file
        if (extension == ".RWX") {
            CreateShapeFromFile(file);
            return 1;
        }
        return FillResult(QuelmReadVrmlFile(this, file));
    }

    QuelmStream* source = stream ? stream : pGetStream();
    if (source) {
        char data[kTextSize] = {};
        if (pGetSessionMgr())
            pGetSessionMgr()->GetDataPath(data);
        InitVRML(data);
        return FillResult(QuelmReadVrmlFromMemory(this, source));
    }

    char url[kTextSize] = {};
    GetURL(url);
    url[kTextSize - 1] = '\0';
    // The message carries a copy of its own: the receiver reads it when it arrives.
    if (HasWorldSubstring(url))
        PostMessageA(hwndGetPaintWindow(), QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL,
                     reinterpret_cast<LPARAM>(Quelm3DKeptURL(url)));
    return 1;
}

void Quelm3DContainer::InitializeContainer()
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (pGetFirstChild() && camera) {
        float p[3] = {};
        camera->GetPosition(&p[0], &p[1], &p[2]);
        camera->Tilt(90);
        _Quelm3dPoint point{p[0], p[1], p[2]};
        m_fEyeHeight = CheckCollision(&point, 0) ? camera->fGetDistanceAhead() : 0;
        camera->Tilt(-90);

        float b[6] = {};
        GetBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
        const float dx = b[3] - b[0], dy = b[4] - b[1], dz = b[5] - b[2];
        if (dx != 0 || dy != 0 || dz != 0)
            m_fNavigationSpeed = (dz + dy + dx) * 0.33333334f * 0.025f;

        float near = camera->GetNearClipping();
        float far = camera->GetFarClipping();
        const float size = std::max({dx, dy, dz});
        const bool inside = b[0] < p[0] && p[0] < b[3] && b[1] < p[1] && p[1] < b[4] && b[2] < p[2] && p[2] < b[5];
        if (far == 10.0f && near == 1.0f && inside) {
            far = size * 1.5f;
            near = std::max(size * 0.0015f, 0.025f);
            camera->SetFarClipping(far);
            camera->SetNearClipping(near);
        } else if (far == 10.0f) {
            far = size <= 10.0f ? 25.0f : size < 20000.0f ? std::min(size * 6.0f, 20000.0f) : size * 2.0f;
            camera->SetFarClipping(far);
            if (near == 1.0f)
                camera->SetNearClipping(std::max(far * 0.001f, 0.025f));
        } else if (near == 1.0f) {
            camera->SetNearClipping(size > 25.0f ? size * 0.001f : 0.025f);
        }
    }

    if (m_lClassFlags & 0x2) {
        char data[kTextSize] = {};
        if (pGetSessionMgr())
            pGetSessionMgr()->GetDataPath(data);
        std::string grid = data;
        // The data path ends with a backslash of its own.
        grid += "\\grid.rwx";
        if (grid.size() < kTextSize) {
            std::vector<char> name(grid.begin(), grid.end());
            name.push_back('\0');
            SetFile(name.data());
            CreateShapeFromFile(name.data());
            if (camera) {
                camera->SetPosition(0, 10, 0);
                camera->SetLookAt(0, 3, -200);
                camera->SetLookUp(0, 1, 0);
            }
        }
    }
    QuelmContainer::InitializeContainer();
}
