/*
 * Checks a path given by the user, then shows it in a kit window as a directory listing or a saved
 * layout. CheckFolderPath turns the text into an absolute path and refuses what cannot be opened
 * or named to the kit; OpenFolderWindow takes that result with a view from the table. It loads a
 * frame layout, sets the view on the frame's view container, and creates the folder container in
 * that place. A directory is filled through a search spec, while a layout file is named when the
 * container is created. Arranging, showing and message pumping come last.
 */
#include "host/FolderWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>

#include "kit/QuelmContainer.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFrameLayout = "folder.flr";
constexpr int kPumpLimit = 100000;

// Each row holds the lookup name, the view type, and the icon and text settings handed to the view
// container.
constexpr FolderView kViews[] = {
    {"large", QK_VIEW_ICONS, 2, 1}, {"small", QK_VIEW_ICONS, 1, 1},
    {"list", QK_VIEW_LIST, 1, 1},   {"details", QK_VIEW_LIST, 1, QK_SHOW_TEXT_DETAILS},
    {"tree", QK_VIEW_TREE, 1, 1},
};

bool IsLayoutName(const fs::path& path)
{
    // Lowercased first, so "PAGE.FLR" passes as well as "page.flr".
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".flr" || extension == ".zem";
}

QuelmContainer* HeaderBarOf(QuelmContainer* frame)
{
    // Looks at direct children only and takes the first header bar; null means the frame has none.
    for (QuelmObject* child = frame->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        QuelmContainer* container = QkAsContainer(child);
        if (container && container->nGetViewType() == QK_VIEW_HEADER_BAR)
            return container;
    }
    return nullptr;
}

void Pump()
{
    MSG msg{};
    // Handling a message can post another, so the count bounds a queue that never runs empty.
    for (int i = 0; i < kPumpLimit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

const FolderView* FindFolderView(const std::string& name)
{
    const FolderView* found =
        std::find_if(std::begin(kViews), std::end(kViews), [&](const FolderView& view) { return name == view.name; });
    return found == std::end(kViews) ? nullptr : found;
}

std::string PlatformPath(const fs::path& path)
{
    // "/home/a" becomes "C:\home\a": the POSIX root stands as drive C.
    std::string text = "C:" + path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

Result<FolderPath> CheckFolderPath(const std::string& given)
{
    FolderPath path;
    std::error_code error;
    path.absolute = fs::absolute(given, error);
    if (!error)
        path.absolute = fs::weakly_canonical(path.absolute, error).lexically_normal();
    // A trailing slash leaves an empty file name, so "/a/b/" becomes "/a/b" and later yields "b"
    // as the title; the root "/" has no relative part and is kept.
    if (!path.absolute.has_filename() && path.absolute.has_relative_path())
        path.absolute = path.absolute.parent_path();
    fs::file_status status;
    if (!error)
        status = fs::status(path.absolute, error);
    // A missing path is let through here to get the fixed message below; other failures report the
    // system's own text.
    if (error && error != std::errc::no_such_file_or_directory)
        return Error{error.message()};
    if (error || !fs::exists(status))
        return Error{"no such file or directory"};
    path.directory = fs::is_directory(status);
    if (path.directory) {
        // A directory can exist and still refuse to be listed, so it is opened once as a probe and
        // closed again.
        DIR* listing = opendir(path.absolute.c_str());
        if (!listing)
            return Error{std::strerror(errno)};
        closedir(listing);
    } else if (!fs::is_regular_file(status) || !IsLayoutName(path.absolute)) {
        return Error{"not a folder (a directory or a .flr layout)"};
    } else if (std::FILE* probe = std::fopen(path.absolute.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        return Error{std::strerror(errno)};
    }
    // The kit's names are ANSI paths of fewer than MAX_PATH characters, with room for "\*.*".
    if (PlatformPath(path.absolute).size() + 4 >= MAX_PATH)
        return Error{"the path is too long for the kit"};
    return path;
}

Result<FolderWindow> OpenFolderWindow(QuelmSessionMgr* session, const FolderPath& path, const FolderView& view,
                                      int width, int height)
{
    if (!session)
        return Error{"the kit is not started"};
    char empty[] = "";
    std::string frameLayout = kFrameLayout;
    FolderWindow shown;
    shown.frame =
        session->CreateContainer(QK_CLASSID_CONTAINER, empty, nullptr, nullptr, frameLayout.data(), empty, nullptr,
                                 QK_WINDOW_TOP_LEVEL, 1, 0, 0, nullptr, empty, QK_WINDOW_TOP_LEVEL, 1, 0, nullptr);
    // Covers both a frame that was not created and one without a view container.
    QuelmContainer* place = shown.frame ? shown.frame->pGetViewContainer() : nullptr;
    if (!place)
        return Error{std::string("the kit's folder window (") + kFrameLayout + ") is not in its data folder"};
    shown.frame->InitializeContainer();
    shown.frame->bSetNeverWriteToDisk(1);
    shown.window = shown.frame->hwndGetObject();
    SetWindowPos(shown.window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    // The folder takes these over from the view it takes the place of.
    place->nSetViewType(view.viewType);
    place->nSetShowIcons(view.showIcons);
    place->nSetShowText(view.showText);
    // The link is set in both directions, and skipped when the frame has no header bar.
    if (QuelmContainer* header = HeaderBarOf(shown.frame)) {
        place->pSetConnectedContainer(header);
        header->pSetConnectedContainer(place);
    }

    const std::string platformPath = PlatformPath(path.absolute);
    // Empty for a directory, whose contents come from the search spec instead; a layout file
    // passes its own path.
    std::string layout = path.directory ? std::string() : platformPath;
    shown.folder =
        session->CreateContainer(QK_CLASSID_CONTAINER, empty, nullptr, place->hwndGetParent(), layout.data(), empty,
                                 nullptr, QK_WINDOW_CHILD, 2, 0, 5, place, empty, QK_WINDOW_NONE, 0, 0, nullptr);
    if (!shown.folder)
        return Error{"the kit made no container for it"};
    shown.folder->bSetNeverWriteToDisk(1);
    if (path.directory) {
        std::string name = path.absolute.filename().string();
        // The root has no file name, so its title is the whole platform path, "C:\".
        if (name.empty())
            name = platformPath;
        shown.folder->SetTitle(name.data());
        std::string spec = platformPath;
        // The root already ends in a backslash: "C:\" gives "C:\*.*", and "C:\home" gives
        // "C:\home\*.*".
        if (spec.back() != '\\')
            spec += '\\';
        spec += "*.*";
        // A tree lists the directories only.
        shown.folder->SetSearchSpecs(spec.c_str(), view.viewType == QK_VIEW_TREE ? 13 : 1, "", 0, "", 0, "", 0, "", 0);
        shown.folder->Fill(nullptr);
    }
    // The header bar is shown or hidden by the view first: the rows of the details view
    // reach to the columns where the header bar has them.
    shown.folder->InitHeaderBar();
    shown.frame->ArrangeChildren(0, 0, 0, 0);
    shown.folder->SortChildren(0);
    shown.folder->ArrangeChildren(1, 0, 0, 0);
    // An empty folder has no first child, so nothing is selected or made current.
    if (QuelmObject* first = shown.folder->pGetFirstChild()) {
        shown.folder->SelectSingleObject(first, 0, 0);
        shown.folder->pSetCurrentObject(first);
    }
    // Counts direct children only, after the fill and sort.
    for (QuelmObject* child = shown.folder->pGetFirstChild(); child; child = child->pGetNextSibling())
        ++shown.objects;

    char title[1024] = {};
    shown.folder->GetTitle(title);
    shown.frame->SetObjectWindowText(title);
    shown.frame->Show(5, 0);  // a hidden header bar stays hidden
    SetFocus(shown.folder->hwndGetObject());
    // Messages queued by showing and focusing are handled before the forced paint, and those the
    // paint leaves are handled after it.
    Pump();
    UpdateWindow(shown.window);
    Pump();
    return shown;
}

}  // namespace host
