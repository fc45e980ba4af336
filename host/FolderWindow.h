// A folder (a directory, or a .flr layout) opened in a kit frame window of the stand-in
// desktop, as an application opens one in a started kit session: the frame from the
// kit's folder layout, and the folder in the place of the frame's view.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "win32/Result.h"

class QuelmContainer;
class QuelmSessionMgr;

namespace host {

using vok::Error;
using vok::Result;

// The views of the kit's View menu.
struct FolderView {
    const char* name;
    int viewType;
    int showIcons;
    int showText;
};

// The view of that name (large, small, list, details, tree), or null.
const FolderView* FindFolderView(const std::string& name);

// The absolute path of a folder the kit can show, or why it cannot be shown.
struct FolderPath {
    std::filesystem::path absolute;
    bool directory = false;
};
Result<FolderPath> CheckFolderPath(const std::string& given);

// The path as the platform names it: drive C: is the root of the file system.
std::string PlatformPath(const std::filesystem::path& path);

struct FolderWindow {
    QuelmContainer* frame = nullptr;   // the frame window's container
    QuelmContainer* folder = nullptr;  // the folder shown in it
    HWND window = nullptr;             // the frame's top-level window
    int objects = 0;                   // the objects the folder holds
};

// Opens the folder in a new frame window of width x height pixels, in the view given,
// with its first object selected, and shows it. Nothing is written into the folder.
// The session keeps the containers; they go with it.
Result<FolderWindow> OpenFolderWindow(QuelmSessionMgr* session, const FolderPath& path, const FolderView& view,
                                      int width, int height);

}  // namespace host
