// A script of input for a plug-in window: one command per line, read whole and checked
// before anything is played, then played through the window layer's input injection.
//
//   # a comment (a line whose first non-blank character is #)
//   key down UP            key up UP           key press SHIFT+F
//   char a                 move X Y
//   press left X Y         release left X Y    click left X Y     dblclick left X Y
//   drag left X1 Y1 X2 Y2 [STEPS]
//   tick N                 snap NAME.png
//
// Points are in the window's client coordinates; buttons are left, right and middle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "win32/Result.h"

namespace host {

using vok::Error;
using vok::Result;

struct ScriptCommand {
    enum class Kind { KeyDown, KeyUp, KeyPress, Char, Move, Press, Release, Click, DoubleClick, Drag, Tick, Snap };

    Kind kind = Kind::Tick;
    int line = 0;
    std::vector<int> keys;   // virtual keys: one, or for KeyPress the modifiers first
    char character = 0;
    int button = 0;          // VK_LBUTTON, VK_RBUTTON or VK_MBUTTON
    POINT from = {0, 0};     // the point of mouse commands; where a drag starts
    POINT to = {0, 0};       // where a drag ends
    int steps = 0;           // moves of a drag, the last one at `to`
    long ticks = 0;
    std::string name;        // the snapshot's file name
};

constexpr std::size_t SCRIPT_LARGEST_FILE = 1 << 20;
constexpr std::size_t SCRIPT_LONGEST_LINE = 1024;
constexpr int SCRIPT_DEFAULT_DRAG_STEPS = 8;
constexpr int SCRIPT_MOST_DRAG_STEPS = 1000;
constexpr long SCRIPT_MOST_TICKS = 1000000; // in one line, and in the whole script
constexpr int SCRIPT_LARGEST_COORDINATE = 8192;
constexpr std::size_t SCRIPT_MOST_REPORTED_ERRORS = 20;
constexpr int SCRIPT_TICK_MS = 40;

struct InputScript {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

// Parses a whole script. A bad line is reported as "FILE:LINE: reason"; every bad line is
// reported (up to a limit), one a line, and no script is answered.
Result<InputScript> ParseInputScript(const std::string& text, const std::string& fileName);
// Reads and parses the file at `path` (a POSIX path).
Result<InputScript> ReadInputScript(const std::string& path);

// The virtual key of a key name ("UP", "F5", "A", "SHIFT"), case aside; 0 for none.
int VirtualKeyOf(const std::string& name);

// Checks every point against a client area of width x height, reported as the parser does.
Result<bool> CheckScriptPoints(const InputScript& script, int width, int height);

// Plays a script into a window. Each command is followed by a pump; a tick advances the
// manual clock by 40 ms and pumps. Before the first command the focus is given to the window
// unless it already lies in it, as a user's first click would.
class ScriptPlayer {
public:
    struct Hooks {
        std::function<void()> pump;                       // serves the queue
        std::function<bool(const std::string&)> snap;     // writes the window to a path
    };

    ScriptPlayer(HWND window, std::string outputFolder, Hooks hooks);

    // Plays every command; answers the paths of the snapshots written, or why it stopped.
    Result<std::vector<std::string>> Play(const InputScript& script);

private:
    POINT ToScreen(POINT client) const;
    bool Run(const ScriptCommand& command, const std::string& fileName, std::vector<std::string>& snaps,
             std::string& error);

    HWND m_window;
    std::string m_outputFolder;
    Hooks m_hooks;
};

class StandInBrowser;

// Plays a script into the browser's page as vokview does: the browser's queue and its
// waiting fetches are served after each command, and a snap repaints the page first.
Result<std::vector<std::string>> PlayScriptInBrowser(StandInBrowser& browser, const InputScript& script,
                                                     const std::string& outputFolder);

}  // namespace host
