// vokfolder: opens a folder (a directory, or a .flr layout) in a kit frame window of the
// stand-in desktop, set up as an application sets up the kit, and writes the window as PNG.

#include <windows.h>

#include "host/FolderWindow.h"
#include "host/WindowSize.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "win32/testing.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kLargestSide = host::kLargestWindowSide;
constexpr int kSmallestWidth = 100;
constexpr int kSmallestHeight = 60;

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: vokfolder PATH [-o OUT.png] [--view large|small|list|details|tree] [--size WIDTHxHEIGHT]\n"
                 "Opens PATH, a directory or a .flr layout, in a folder window of the kit on the stand-in\n"
                 "desktop and writes the window to OUT.png (default vokfolder.png). A directory is listed\n"
                 "as the kit lists one (a tree shows its directories only); a layout shows the objects it\n"
                 "holds. The view is large icons unless --view says otherwise, and the window 480x320\n"
                 "unless --size says otherwise. Nothing is written into PATH.\n"
                 "Settings: VOK_WINDOWS_DIR (where win.ini and the kit's quelmkit.ini are read), VOK_SCREEN.\n");
}

struct Options {
    std::string path;
    std::string out = "vokfolder.png";
    // ParseOptions puts its answer for --view here and refuses a null one, so that word cannot
    // bring a null pointer to main, which dereferences the view.
    const host::FolderView* view = host::FindFolderView("large");
    int width = 480;
    int height = 320;
};

// 0 to go on, -1 after the usage was asked for, else the exit code.
int ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The lambda captures i by reference, so taking a value also moves the loop past it. The
        // next word is taken whatever it looks like: in "-o --size" the output name becomes
        // "--size".
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vokfolder: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return -1;
        } else if (arg == "-o") {
            const char* v = value("-o");
            if (!v)
                return 2;
            options.out = v;
        } else if (arg == "--size") {
            const char* v = value("--size");
            if (!v)
                return 2;
            if (!host::ParseWindowSize(v, kSmallestWidth, kSmallestHeight, options.width, options.height)) {
                std::fprintf(stderr, "vokfolder: size must be WIDTHxHEIGHT, from %dx%d to %dx%d (got %s)\n",
                             kSmallestWidth, kSmallestHeight, kLargestSide, kLargestSide, v);
                return 2;
            }
        } else if (arg == "--view") {
            const char* v = value("--view");
            if (!v)
                return 2;
            options.view = host::FindFolderView(v);
            if (!options.view) {
                std::fprintf(stderr, "vokfolder: the view is large, small, list, details or tree (got %s)\n", v);
                return 2;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is one character long, so it does not come here but counts as the
            // folder's path.
            std::fprintf(stderr, "vokfolder: unknown option %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        } else if (options.path.empty()) {
            options.path = arg;
        } else {
            std::fprintf(stderr, "vokfolder: one folder at a time (%s and %s)\n", options.path.c_str(), arg.c_str());
            return 2;
        }
    }
    if (options.path.empty()) {
        PrintUsage(stderr);
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // The code is declared in the condition: 0 falls through and the program goes on, -1 (usage
    // asked for) becomes exit status 0, and 2 is passed on as it is.
    if (int code = ParseOptions(argc, argv, options))
        return code < 0 ? 0 : code;

    // The path is checked before the screen is resized or the kit is started, so a wrong path can
    // return at once with nothing to shut down.
    host::Result<host::FolderPath> path = host::CheckFolderPath(options.path);
    if (!path) {
        std::fprintf(stderr, "vokfolder: cannot open %s: %s\n", options.path.c_str(), path.error().c_str());
        return 1;
    }

    // The window must fit on the screen, or the picture would be cut.
    SIZE screen = Win32TestGetScreenSize();
    // The screen is resized only when a side is too small, and neither side shrinks: a 1200x300
    // window on a 1024x768 screen asks for 1200x768.
    if ((options.width > screen.cx || options.height > screen.cy) &&
        !Win32TestSetScreenSize(std::max<int>(options.width, screen.cx), std::max<int>(options.height, screen.cy))) {
        std::fprintf(stderr, "vokfolder: the screen cannot grow to hold a %dx%d window\n", options.width,
                     options.height);
        return 1;
    }
    // The clock is put under manual control before the kit starts, and main does not advance it
    // afterwards.
    Win32TestUseManualClock(0);

    // A local array gives the kit a writable name; a string literal must not be written to.
    char ini[] = "quelmkit.ini";
    QuelmSessionMgr* session = QkInitializeQuelmKit(QkGetKitModule(), nullptr, nullptr, nullptr, ini, nullptr, 0);
    if (!session) {
        std::fprintf(stderr, "vokfolder: the kit did not start\n");
        return 1;
    }
    // From here on a failure sets exitCode instead of returning, so that UninitQuelmKit below is
    // reached whether or not the window opened or the picture was written.
    int exitCode = 0;
    host::Result<host::FolderWindow> shown =
        host::OpenFolderWindow(session, path.value(), *options.view, options.width, options.height);
    if (!shown) {
        std::fprintf(stderr, "vokfolder: cannot open %s: %s\n", options.path.c_str(), shown.error().c_str());
        exitCode = 1;
    } else if (!Win32TestSaveWindowPng(shown.value().window, options.out.c_str())) {
        std::fprintf(stderr, "vokfolder: cannot write %s\n", options.out.c_str());
        exitCode = 1;
    } else {
        std::printf("vokfolder: %s: %d objects in the %s view, %dx%d -> %s\n",
                    host::PlatformPath(path.value().absolute).c_str(), shown.value().objects, options.view->name,
                    options.width, options.height, options.out.c_str());
    }
    // This comes after the picture, which needs the window while its session is still up. The
    // return for a null session lies above, so only a session that started gets here.
    UninitQuelmKit(session);
    return exitCode;
}
