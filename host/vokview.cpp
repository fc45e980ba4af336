// vokview: opens a world file or URL through the plug-in entry table in a stand-in browser
// window, serves the window's queue until the world is in, runs a number of 40 ms ticks
// and writes the window as PNG; a script of input may be played between the ticks and the
// picture.

#include <windows.h>

#include "host/InputScript.h"
#include "host/PluginModule.h"
#include "host/StandInBrowser.h"
#include "host/UrlResolver.h"
#include "host/WindowSize.h"
#include "render3d/Quelm3DTesting.h"
#include "win32/testing.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kLargestSide = host::kLargestWindowSide;
// The length of one --ticks step: 25 ticks move the clock by 1000 ms.
constexpr int kTickMs = 40;
constexpr int kPumpLimit = 1000000;

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: vokview WORLD [-o OUT.png] [--size WIDTHxHEIGHT] [--ticks N] [--script FILE]\n"
                 "Opens WORLD (a file, or a file: or http: URL) in a stand-in browser window through\n"
                 "the plug-in library, runs N ticks of 40 ms (default 0), plays the script of input\n"
                 "FILE if given, and writes the window to OUT.png (default vokview.png). The window\n"
                 "is 640x480 unless --size says otherwise.\n"
                 "Settings: VOK_LIBRARY (the plug-in library), VOK_HTTP_ROOT (folder served for\n"
                 "http: URLs), VOK_FILE_ROOT (folder served for file: URLs, default the world's folder).\n"
                 "\n"
                 "A script has one command a line; a word starting with # begins a comment. Points are\n"
                 "in the plug-in window's client area; buttons are left, right or middle.\n"
                 "  key down KEY | key up KEY    hold or let go a key (UP, SHIFT, F5, A, 7, ...)\n"
                 "  key press KEY[+KEY...]       press and release, the keys before + held (SHIFT+F)\n"
                 "  char C                       type a character (char a, char SPACE)\n"
                 "  move X Y                     move the mouse\n"
                 "  press BUTTON X Y | release BUTTON X Y | click BUTTON X Y | dblclick BUTTON X Y\n"
                 "  drag BUTTON X1 Y1 X2 Y2 [STEPS]  press, move in STEPS (default 8), release\n"
                 "  tick N                       advance the clock N ticks of 40 ms, serving the queue\n"
                 "                               (1000000 ticks at most in a script)\n"
                 "  snap NAME.png                write the window to NAME.png beside OUT.png\n"
                 "Keys: A-Z 0-9 F1-F12 NUMPAD0-NUMPAD9 UP DOWN LEFT RIGHT SHIFT CONTROL (CTRL) ALT (MENU)\n"
                 "SPACE RETURN (ENTER) ESCAPE (ESC) TAB BACK (BACKSPACE) DELETE INSERT HOME END PRIOR\n"
                 "(PAGEUP) NEXT (PAGEDOWN) PAUSE CAPITAL ADD SUBTRACT MULTIPLY DIVIDE DECIMAL PLUS MINUS\n"
                 "COMMA PERIOD, in any case.\n"
                 "Every command is followed by serving the queue; the clock moves only with tick.\n"
                 "A script with a bad line is refused whole (FILE:LINE: reason) before anything runs.\n"
                 "\n"
                 "What the library says about the world is printed as FILE:LINE: message on stderr.\n"
                 "Exit status: 0 when the picture was written, 2 when it was written but nothing of the\n"
                 "world could be read (no header, or no node), 1 when something else failed.\n");
}

// The script is filled only when scriptPath is set. Main decides by scriptPath whether to play, so
// a script without commands is still announced, with 0 commands.
struct Options {
    std::string world;
    std::string out = "vokview.png";
    int width = 640;
    int height = 480;
    long ticks = 0;
    std::string scriptPath;
    host::InputScript script;
};

// 0 to go on, else the exit code.
int ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // It advances the loop's own index through the captured reference, so the value is not
        // read again as an option or as the world.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vokview: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            // Help needs a value apart from 0, which would mean go on; main turns -1 into exit
            // status 0.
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
            if (!host::ParseWindowSize(v, 1, 1, options.width, options.height)) {
                std::fprintf(stderr, "vokview: size must be WIDTHxHEIGHT, each side from 1 to %d (got %s)\n",
                             kLargestSide, v);
                return 2;
            }
        } else if (arg == "--ticks") {
            const char* v = value("--ticks");
            if (!v)
                return 2;
            // strtol leaves end at the first character it cannot use, so "12x" is refused because
            // end points at "x", and an empty value because *v is zero. A number too large for a
            // long comes back as the largest long and fails the upper limit.
            char* end = nullptr;
            options.ticks = std::strtol(v, &end, 10);
            if (!*v || *end || options.ticks < 0 || options.ticks > 1000000) {
                std::fprintf(stderr, "vokview: ticks must be a number from 0 to 1000000 (got %s)\n", v);
                return 2;
            }
        } else if (arg == "--script") {
            const char* v = value("--script");
            if (!v)
                return 2;
            options.scriptPath = v;
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "vokview: unknown option %s\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        } else if (options.world.empty()) {
            options.world = arg;
        } else {
            std::fprintf(stderr, "vokview: one world at a time (%s and %s)\n", options.world.c_str(), arg.c_str());
            return 2;
        }
    }
    if (options.world.empty()) {
        PrintUsage(stderr);
        return 2;
    }
    // The script is read only after the whole command line, because its checks use the final
    // window size and output name, and --size or -o may come after --script.
    if (!options.scriptPath.empty()) {
        // This one result carries the outcome through all the checks. A check that fails replaces
        // the script with an error, which makes the later checks skip and the refusal below print
        // the reason.
        host::Result<host::InputScript> script = host::ReadInputScript(options.scriptPath);
        if (script) {
            if (auto inside = host::CheckScriptPoints(script.value(), options.width, options.height); !inside)
                script = host::Error{inside.error()};
        }
        if (script) {
            // Only the file name is compared, because main has the snaps written to the folder of
            // the output file. With "-o shots/a.png", a "snap a.png" would be overwritten by the
            // final picture, so it is refused. The comparison is exact, letter case included.
            const std::string out = fs::path(options.out).filename().string();
            for (const host::ScriptCommand& command : script.value().commands)
                if (command.kind == host::ScriptCommand::Kind::Snap && command.name == out) {
                    // The message is put together before the assignment takes effect, so command
                    // can still be read while it is built.
                    script = host::Error{options.scriptPath + ":" + std::to_string(command.line) + ": " + command.name +
                                         " is the picture vokview writes at the end"};
                    // The loop must end here: the assignment replaced the script whose commands it
                    // was walking, so command and the range can no longer be used.
                    break;
                }
        }
        if (!script) {
            std::fprintf(stderr, "%s\nvokview: the script %s was refused; nothing was played\n",
                         script.error().c_str(), options.scriptPath.c_str());
            return 2;
        }
        options.script = std::move(script.value());
    }
    return 0;
}

// An unset variable and one set to nothing both come back as an empty string, which callers treat
// as "use the default". The null from getenv must not reach std::string, which cannot be built
// from it.
std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What the library says about the world (its reader's and its build's messages), as
// FILE:LINE: message on stderr.
extern "C" void PrintWorldMessage(const char* file, int line, const char* message, void*)
{
    // A message without a file name is put under the program's own name, and one without a
    // positive line number drops that part: "world.wrl:12: text" against "vokview: text". A null
    // message prints as empty text.
    const char* name = file && file[0] ? file : "vokview";
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", name, line, message ? message : "");
    else
        std::fprintf(stderr, "%s: %s\n", name, message ? message : "");
}

using MessageSinkFn = void (*)(const char*, int, const char*, void*);
using SetMessageSinkFn = void (*)(MessageSinkFn, void*);
using TopNodesFn = int (*)();

struct RendererCounts {
    int nodes = 0;
    long polygons = 0;
};

// Asks the renderer twice, first with no buffer to learn how many nodes there are, then with a
// vector of that size to get their handles. Nodes whose details cannot be read are left out of
// both sums, so the count can be lower than the renderer's own. With no nodes, or a negative
// answer, both sums are 0.
RendererCounts CountRendererNodes()
{
    RendererCounts counts;
    const int total = Quelm3DTestListNodes(nullptr, 0);
    if (total <= 0)
        return counts;
    std::vector<Quelm3dHandle> nodes(static_cast<std::size_t>(total));
    const int listed = Quelm3DTestListNodes(nodes.data(), total);
    // Both limits matter: the second call may list fewer nodes than the first announced, and an
    // answer above total must not lead past the end of the vector.
    for (int i = 0; i < listed && i < total; ++i) {
        Quelm3dTestNode node = {};
        if (Quelm3DTestGetNode(nodes[static_cast<std::size_t>(i)], &node)) {
            ++counts.nodes;
            counts.polygons += node.polygonCount;
        }
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (int code = ParseOptions(argc, argv, options))
        return code < 0 ? 0 : code;
    // The time printed at the end runs from here, so it covers loading the library, the ticks and
    // the script, but not the reading of the script file.
    const auto started = std::chrono::steady_clock::now();

    // The world as a URL, and the folders the browser serves.
    host::UrlResolver::Roots roots;
    roots.httpRoot = Setting("VOK_HTTP_ROOT");
    roots.fileRoot = Setting("VOK_FILE_ROOT");
    std::string url;
    // The scheme decides the way: an http: URL is kept as given, a file: URL is turned into a path
    // first, and a word without a scheme is taken as a path. The last two then share the same
    // checks and end up as a file: URL.
    const std::string scheme = host::SplitUrl(options.world).scheme;
    if (scheme == "http") {
        url = options.world;
    } else {
        std::string path = options.world;
        if (scheme == "file") {
            // This resolver serves only to turn the URL into a local path. It is not built from
            // the roots read above, so VOK_FILE_ROOT has no say in this step.
            host::UrlResolver any({"/", ""});
            host::Result<std::string> local = any.LocalFile(options.world);
            if (!local) {
                std::fprintf(stderr, "vokview: cannot open %s: %s\n", options.world.c_str(), local.error().c_str());
                return 1;
            }
            path = local.value();
        } else if (!scheme.empty()) {
            std::fprintf(stderr, "vokview: cannot open %s: only files and file: or http: URLs are served\n",
                         options.world.c_str());
            return 1;
        }
        std::error_code error;
        // weakly_canonical resolves links and ".." but accepts a path whose last parts do not
        // exist, which is why existence is tested separately. The URL and the default root come
        // from the resolved path: if /a/w.wrl is a link to /b/w.wrl, the root becomes /b.
        const fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
        if (error || !fs::exists(absolute, error)) {
            std::fprintf(stderr, "vokview: cannot open %s: no such file\n", options.world.c_str());
            return 1;
        }
        if (!fs::is_regular_file(absolute, error)) {
            std::fprintf(stderr, "vokview: cannot open %s: not a file\n", options.world.c_str());
            return 1;
        }
        // A file can exist and be regular and still be closed to this user. Opening it once
        // settles that, and errno then holds the reason for the message.
        if (std::FILE* probe = std::fopen(absolute.c_str(), "rb")) {
            std::fclose(probe);
        } else {
            std::fprintf(stderr, "vokview: cannot open %s: %s\n", options.world.c_str(), std::strerror(errno));
            return 1;
        }
        url = host::UrlResolver::FileUrlOf(absolute.string());
        // A root given by the user is kept even when the world lies elsewhere; the world's own
        // folder is only the default.
        if (roots.fileRoot.empty())
            roots.fileRoot = absolute.parent_path().string();
    }

    // Whatever the world is, it must be there before the library is loaded for it.
    if (scheme == "http") {
        // An http: world has not been checked yet. Here the URL is mapped to a file by a resolver
        // built from the configured roots, and that file must be there; the message names both the
        // URL and the file looked for.
        host::Result<std::string> local = host::UrlResolver(roots).LocalFile(url);
        std::error_code error;
        if (!local) {
            std::fprintf(stderr, "vokview: cannot open %s: %s\n", url.c_str(), local.error().c_str());
            return 1;
        }
        if (!fs::is_regular_file(local.value(), error)) {
            std::fprintf(stderr, "vokview: cannot open %s: no such file %s\n", url.c_str(), local.value().c_str());
            return 1;
        }
    }

    // The page must fit on the screen, or the picture would be cut.
    SIZE screen = Win32TestGetScreenSize();
    // Each side is raised on its own and never lowered, so a 300x900 page on a 1024x768 screen
    // asks for 1024x900. When the page already fits, the screen is left alone.
    if ((options.width > screen.cx || options.height > screen.cy) &&
        !Win32TestSetScreenSize(std::max<int>(options.width, screen.cx), std::max<int>(options.height, screen.cy))) {
        std::fprintf(stderr, "vokview: the screen cannot grow to hold a %dx%d window\n", options.width, options.height);
        return 1;
    }
    // Time stands at 0 from before the library is loaded, and main moves it only in the --ticks
    // loop. The same world and tick count therefore start from the same clock reading however long
    // the loading takes.
    Win32TestUseManualClock(0);

    // VOK_LIBRARY wins when it is set and not empty; otherwise the path built into the program is
    // used.
    std::string libraryPath = Setting("VOK_LIBRARY");
    if (libraryPath.empty())
        libraryPath = VOK_LIBRARY_PATH;
    auto loaded = host::PluginModule::Load(libraryPath);
    if (!loaded) {
        std::fprintf(stderr, "vokview: %s\n", loaded.error().c_str());
        return 1;
    }
    // The reference points into loaded, which lives until main returns and so outlasts the browser
    // declared in the block below.
    host::PluginModule& plugin = *loaded.value();
    // A library without these says nothing and reports nothing; the world is shown all the same.
    auto setSink = reinterpret_cast<SetMessageSinkFn>(plugin.Symbol("QvSetMessageSink"));
    auto topNodes = reinterpret_cast<TopNodesFn>(plugin.Symbol("nGetLastWorldTopNodes"));
    // The sink is set before Initialize, so that messages sent while the library starts are
    // printed too. PrintWorldMessage ignores its last argument, hence the null.
    if (setSink)
        setSink(&PrintWorldMessage, nullptr);
    // Initialize, like NewInstance and SetWindow below, answers 0 for success; any other value
    // goes into the message and ends the program with status 1.
    if (int16_t result = plugin.Initialize()) {
        std::fprintf(stderr, "vokview: the plug-in library did not start (Initialize answered %d)\n", result);
        return 1;
    }

    int exitCode = 0;
    {
        // The browser lives in a block of its own so that it is destroyed before the sink is taken
        // away at the end; what the library says while the instance closes can still be printed.
        host::StandInBrowser::Settings settings;
        settings.roots = roots;
        settings.width = options.width;
        settings.height = options.height;
        host::StandInBrowser browser(plugin, settings);
        // The order is fixed: the windows first, then the plug-in instance, then the window handed
        // to that instance, and only then the page. Each step is checked before the next one
        // relies on it.
        if (!browser.OpenWindows()) {
            std::fprintf(stderr, "vokview: cannot open the browser's windows\n");
            return 1;
        }
        if (int16_t result = browser.NewInstance("x-world/x-vrml")) {
            std::fprintf(stderr, "vokview: the library refused the plug-in instance (New answered %d)\n", result);
            return 1;
        }
        if (int16_t result = browser.SetWindow()) {
            std::fprintf(stderr, "vokview: the library refused the window (SetWindow answered %d)\n", result);
            return 1;
        }

        // No report gives a tenth of -1, so the first one is printed even when nothing has been
        // written yet.
        int lastTenth = -1;
        browser.SetProgressHook([&](const host::StandInBrowser::StreamReport& report) {
            // Progress is cut down to whole tenths, and a line is printed only when the tenth
            // changes: 4500 of 10000 bytes give 4, and 4900 bytes print nothing new. A large block
            // can skip tenths. A size of 0 counts as 10, which also avoids dividing by zero.
            const int tenth = report.size ? static_cast<int>(report.written * 10 / report.size) : 10;
            if (tenth == lastTenth)
                return;
            lastTenth = tenth;
            const RendererCounts counts = CountRendererNodes();
            std::printf("vokview: %s: %llu of %llu bytes, %d renderer nodes\n", report.url.c_str(),
                        static_cast<unsigned long long>(report.written),
                        static_cast<unsigned long long>(report.size), counts.nodes);
            // Flushing makes the progress show at once and keeps it in step with the messages on
            // stderr when the output goes to a file or a pipe.
            std::fflush(stdout);
        });
        std::printf("vokview: opening %s\n", url.c_str());
        const host::StandInBrowser::StreamReport report = browser.OpenPage(url);
        if (!report.ok()) {
            std::fprintf(stderr, "vokview: %s: %s\n", url.c_str(), report.message.c_str());
            exitCode = 1;
        } else {
            // Progress lines are meant for the page itself, so the hook goes before the queue is
            // served for whatever else the world asks for.
            browser.SetProgressHook({});
            // The queue is served once with the clock still unmoved, so that even with --ticks 0
            // work already posted is handled before the picture.
            browser.Pump(kPumpLimit);
            // A fetch without a resolved URL is listed by the text that was requested.
            for (const auto& fetch : browser.Fetches())
                std::printf("vokview: asked for %s: %s\n", fetch.url.empty() ? fetch.requested.c_str() : fetch.url.c_str(),
                            fetch.delivered ? "delivered" : fetch.message.c_str());
            // The clock moves one step at a time and the queue is served after each, so the world
            // sees the steps between. With --ticks 3 it runs at 40, 80 and 120 ms, not just once
            // at 120.
            for (long tick = 0; tick < options.ticks; ++tick) {
                Win32TestAdvanceClock(kTickMs);
                browser.Pump(kPumpLimit);
            }
            if (!options.scriptPath.empty()) {
                std::printf("vokview: playing %s, %zu commands\n", options.scriptPath.c_str(),
                            options.script.commands.size());
                // Snaps go to the folder of the output file. For a bare name such as "vokview.png"
                // the parent path is empty.
                auto played = host::PlayScriptInBrowser(browser, options.script,
                                                        fs::path(options.out).parent_path().string());
                if (!played) {
                    std::fprintf(stderr, "vokview: %s\n", played.error().c_str());
                    // A script that stops does not end the run here. The pages and navigations it
                    // caused are still listed below, and only the final picture is skipped.
                    exitCode = 1;
                } else {
                    for (const std::string& snap : played.value())
                        std::printf("vokview: snap -> %s\n", snap.c_str());
                }
            }
            // Listed only now, so that pages opened during the ticks or by the script are
            // included.
            for (const auto& shown : browser.ShownPages())
                std::printf("vokview: shown %s in %s%s\n", shown.url.c_str(), shown.target.c_str(),
                            shown.replacesPage ? ", in place of the page" : "");
            for (const auto& page : browser.Navigations()) {
                if (page.ok())
                    std::printf("vokview: went to %s: %llu bytes\n", page.url.c_str(),
                                static_cast<unsigned long long>(page.written));
                else
                    std::printf("vokview: stayed on the page: %s: %s\n", page.url.c_str(), page.message.c_str());
            }
            // UpdateWindow has a pending repaint done at once, and serving the queue afterwards
            // handles what the painting may have posted. Without the two, the picture could show
            // the window as it was before the last change.
            UpdateWindow(browser.PageWindow());
            browser.Pump(kPumpLimit);
            if (exitCode) {
                // The script stopped; the picture would not show what it asked for.
            } else if (!Win32TestSaveWindowPng(browser.PageWindow(), options.out.c_str())) {
                std::fprintf(stderr, "vokview: cannot write %s\n", options.out.c_str());
                exitCode = 1;
            } else {
                // Counted again after the last repaint, so the figures belong to the picture just
                // written. The ticks printed are those of --ticks alone; ticks made by the script
                // are not added.
                const RendererCounts counts = CountRendererNodes();
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - started)
                                    .count();
                std::printf("vokview: %s: %llu bytes in %d blocks, %zu URLs fetched, %d renderer nodes, %ld polygons, "
                            "%ld ticks, %lld ms -> %s\n",
                            url.c_str(), static_cast<unsigned long long>(report.written), report.blocks,
                            browser.Fetches().size(), counts.nodes, counts.polygons, options.ticks,
                            static_cast<long long>(ms), options.out.c_str());
                // The picture is written; a world of which nothing could be read says so.
                if (topNodes && topNodes() == 0) {
                    // With a sink in place the library has had its chance to explain, so the line
                    // is printed only without one; the status is 2 either way. A library without
                    // the node count leaves the status at 0.
                    if (!setSink)
                        std::fprintf(stderr, "vokview: %s: nothing of the world could be read\n", url.c_str());
                    exitCode = 2;
                }
            }
        }
    }
    // The sink is cleared once the browser is gone but while the library is still loaded, since
    // setSink is a function inside it.
    if (setSink)
        setSink(nullptr, nullptr);
    return exitCode;
}
