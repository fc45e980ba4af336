// Scripts of input: the line format, good and bad, and playing a script into a window of the
// host's own and into the fake plug-in's page through the stand-in browser.
#include "host/InputScript.h"
#include "host/PluginModule.h"
#include "host/StandInBrowser.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::InputScript;
using host::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Parses a one-line script and hands back its command. The function returns a value, so it can't
// use gtest's ASSERT macros, which need a void function. It records a failure instead and returns
// an empty command, so a caller's loop goes on to its next case.
ScriptCommand ParseOne(const std::string& line)
{
    auto parsed = host::ParseInputScript(line + "\n", "t.txt");
    EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error();
    // The order of the test matters: the value is looked at after the parse is known to have
    // worked.
    if (!parsed.ok() || parsed.value().commands.size() != 1) {
        ADD_FAILURE() << line << " gives no single command";
        return {};
    }
    return parsed.value().commands[0];
}

TEST(InputScriptFormat, ReadsEveryCommand)
{
    // The keys are listed in the order written, modifiers first, as virtual-key codes; for letters
    // and digits these equal the upper-case character. Commands without keys expect an empty list,
    // so the table also checks that none are left in it.
    struct Case {
        const char* line;
        Kind kind;
        std::vector<int> keys;
    } cases[] = {
        {"key down UP", Kind::KeyDown, {VK_UP}},
        {"key up up", Kind::KeyUp, {VK_UP}},
        {"KEY PRESS Shift+F", Kind::KeyPress, {VK_SHIFT, 'F'}},
        {"key press CTRL+ALT+DELETE", Kind::KeyPress, {VK_CONTROL, VK_MENU, VK_DELETE}},
        {"key press F12", Kind::KeyPress, {VK_F12}},
        {"key down 7", Kind::KeyDown, {'7'}},
        {"key down NUMPAD4", Kind::KeyDown, {VK_NUMPAD4}},
        {"key press PAGEDOWN", Kind::KeyPress, {VK_NEXT}},
        {"\t key   press   ESC  ", Kind::KeyPress, {VK_ESCAPE}},
        {"tick 25", Kind::Tick, {}},
        {"move 10 20", Kind::Move, {}},
        {"press left 1 2", Kind::Press, {}},
        {"release right 1 2", Kind::Release, {}},
        {"click middle 0 0", Kind::Click, {}},
        {"dblclick left 5 5", Kind::DoubleClick, {}},
        {"drag left 1 2 3 4", Kind::Drag, {}},
        {"char a", Kind::Char, {}},
        {"snap walk-1.png", Kind::Snap, {}},
    };
    // ParseOne passes the text as the first line, so the line number is 1 for each case, even the
    // one with leading and repeated blanks.
    for (const Case& c : cases) {
        const ScriptCommand command = ParseOne(c.line);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.keys, c.keys) << c.line;
        EXPECT_EQ(command.line, 1) << c.line;
    }
}

TEST(InputScriptFormat, ReadsTheArgumentsOfEachCommand)
{
    // The fifth number of a drag is its step count. Without it, as in the second drag below, the
    // default applies.
    ScriptCommand drag = ParseOne("drag right 10 20 110 60 5");
    EXPECT_EQ(drag.button, VK_RBUTTON);
    EXPECT_EQ(drag.from.x, 10);
    EXPECT_EQ(drag.from.y, 20);
    EXPECT_EQ(drag.to.x, 110);
    EXPECT_EQ(drag.to.y, 60);
    EXPECT_EQ(drag.steps, 5);
    EXPECT_EQ(ParseOne("drag left 0 0 9 9").steps, host::SCRIPT_DEFAULT_DRAG_STEPS);
    EXPECT_EQ(ParseOne("press middle 3 4").button, VK_MBUTTON);
    // The largest count a tick may have; the table of bad lines below refuses one more.
    EXPECT_EQ(ParseOne("tick 1000000").ticks, 1000000);
    EXPECT_EQ(ParseOne("char #").character, '#');
    EXPECT_EQ(ParseOne("char SPACE").character, ' ');
    // The name keeps its case, though command words and keys may be written in either case, and
    // the upper-case ending is accepted too.
    EXPECT_EQ(ParseOne("snap A.PNG").name, "A.PNG");
}

TEST(InputScriptFormat, SkipsCommentsAndBlankLinesAndCountsLines)
{
    auto parsed = host::ParseInputScript("# a walk\r\n\r\n   # indented comment\nkey down UP\r\n\ntick 3", "w.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const InputScript& script = parsed.value();
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[1].line, 6);
    EXPECT_EQ(script.commands[1].ticks, 3);
    // A script with no commands is valid, not an error.
    EXPECT_TRUE(host::ParseInputScript("", "empty.txt").ok());
}

// A '#' word after a command starts a comment, as the format's own examples write them;
// char # still types the character.
TEST(InputScriptFormat, ACommentMayFollowACommand)
{
    // The third line holds two hashes: the first is the argument of char and the second starts the
    // comment. The last line shows that the comment's text may follow the hash without a blank.
    auto parsed = host::ParseInputScript("tick 1 # c\nkey down UP\t# hold it\nchar # # types a hash\n"
                                         "click left 3 4 #\nchar SPACE #x\n",
                                         "c.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const InputScript& script = parsed.value();
    ASSERT_EQ(script.commands.size(), 5u);
    EXPECT_EQ(script.commands[0].ticks, 1);
    EXPECT_EQ(script.commands[1].kind, ScriptCommand::Kind::KeyDown);
    EXPECT_EQ(script.commands[2].character, '#');
    EXPECT_EQ(script.commands[3].from.x, 3);
    EXPECT_EQ(script.commands[4].character, ' ');
    // What comes before the comment is still checked.
    auto bad = host::ParseInputScript("tick # 1\n", "b.txt");
    ASSERT_FALSE(bad.ok());
    // The 1 stands inside the comment, so the tick has no count and is refused.
    EXPECT_NE(bad.error().find("b.txt:1: tick"), std::string::npos) << bad.error();
}

TEST(InputScriptFormat, RefusesBadLinesWithFileLineAndReason)
{
    // The reason is the start of the expected message, so a row may leave out its tail, such as
    // the part that quotes the bad value. The number of twenty nines is past what 64 bits hold,
    // and must be refused rather than wrapped into a valid point.
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"walk 3", "unknown command walk"},
        {"key down", "key takes down, up or press and a key"},
        {"key hold UP", "key takes down, up or press, not hold"},
        {"key down UPP", "unknown key UPP"},
        {"key down F13", "unknown key F13"},
        {"key down F0", "unknown key F0"},
        {"key press SHIFT+", "unknown key SHIFT+"},
        {"key press +A", "unknown key +A"},
        {"key press A+A", "key A named twice"},
        {"key down SHIFT+A", "a combination of keys goes only with key press"},
        {"char ab", "char takes one printable character, not ab"},
        {"char", "char takes one character"},
        {"move 10", "move takes a point"},
        {"move 10 -1", "a point is two whole numbers from 0 to 8191 (got 10 -1)"},
        {"move 10 8192", "a point is two whole numbers"},
        {"move 1x 2", "a point is two whole numbers"},
        {"move 99999999999999999999 2", "a point is two whole numbers"},
        {"press left 1", "press takes a button and a point (press left X Y)"},
        {"click both 1 2", "the button is left, right or middle, not both"},
        {"drag left 1 2 3", "drag takes a button, two points and maybe steps"},
        {"drag left 1 2 3 4 0", "drag steps are a number from 1 to 1000 (got 0)"},
        {"drag left 1 2 3 4 1001", "drag steps are a number from 1 to 1000"},
        {"tick 0", "tick takes a number of ticks from 1 to 1000000"},
        {"tick", "tick takes a number of ticks"},
        {"tick 2.5", "tick takes a number of ticks"},
        {"tick 1000001", "tick takes a number of ticks"},
        {"snap", "snap takes a file name"},
        {"snap ../out.png", "a snap is a plain file name"},
        {"snap /tmp/out.png", "a snap is a plain file name"},
        {"snap sub\\out.png", "a snap is a plain file name"},
        {"snap .hidden.png", "a snap is a plain file name"},
        {"snap -o.png", "a snap is a plain file name"},
        {"snap out.bmp", "a snap is a plain file name"},
        {"snap .png", "a snap is a plain file name"},
        {"snap a b.png", "snap takes a file name"},
    };
    for (const Case& c : cases) {
        auto parsed = host::ParseInputScript(std::string("tick 1\n") + c.line + "\n", "bad.txt");
        ASSERT_FALSE(parsed.ok()) << c.line;
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a test for a prefix.
        EXPECT_EQ(parsed.error().rfind(std::string("bad.txt:2: ") + c.reason, 0), 0u)
            << c.line << " gave: " << parsed.error();
    }
}

TEST(InputScriptFormat, ReportsEveryBadLineAndRefusesTheWholeScript)
{
    auto parsed = host::ParseInputScript("key down UP\nfly\ntick 1\nsnap a.png\nsnap A.png\nmove 1\n", "s.txt");
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error(), "s.txt:2: unknown command fly\n"
                              "s.txt:5: A.png is snapped already on line 4\n"
                              "s.txt:6: move takes a point (move X Y)");

    auto long_ = host::ParseInputScript("tick 600000\ntick 400000\ntick 1\ntick 1\n", "t.txt");
    ASSERT_FALSE(long_.ok());
    EXPECT_EQ(long_.error(), "t.txt:3: the ticks add up to more than 1000000");

    // The report is cut after 20 messages. Of these 30 bad lines, 1 to 20 are named, 21 is not,
    // and the closing line counts the 10 left over.
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "nothing\n";
    auto flood = host::ParseInputScript(many, "m.txt");
    ASSERT_FALSE(flood.ok());
    EXPECT_NE(flood.error().find("m.txt:20: unknown command"), std::string::npos);
    EXPECT_EQ(flood.error().find("m.txt:21:"), std::string::npos);
    EXPECT_NE(flood.error().find("m.txt: and 10 more bad lines"), std::string::npos) << flood.error();
}

TEST(InputScriptFormat, RefusesOverlongLinesBinaryAndOversizedFiles)
{
    // The long line is a comment of 2002 characters: the length limit applies to comments too.
    auto longLine = host::ParseInputScript("tick 1\n# " + std::string(2000, 'x') + "\n", "l.txt");
    ASSERT_FALSE(longLine.ok());
    EXPECT_EQ(longLine.error(), "l.txt:2: line longer than 1024 characters");
    auto binary = host::ParseInputScript(std::string("tick 1\nmo\0ve\n", 12), "b.txt");
    ASSERT_FALSE(binary.ok());
    EXPECT_EQ(binary.error(), "b.txt:2: not a text file (a zero byte at column 3)");
    auto zeroFirst = host::ParseInputScript(std::string("\0", 1), "z.txt");
    ASSERT_FALSE(zeroFirst.ok());
    EXPECT_EQ(zeroFirst.error(), "z.txt:1: not a text file (a zero byte at column 1)");
    // Newlines alone would make a valid script of blank lines, so the size, one byte over the
    // limit, is what gets it refused. The message names the file without a line.
    auto huge = host::ParseInputScript(std::string(host::SCRIPT_LARGEST_FILE + 1, '\n'), "h.txt");
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error().find("h.txt: a script is at most"), std::string::npos);
    auto missing = host::ReadInputScript("/nonexistent/walk.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot open the script /nonexistent/walk.txt"), std::string::npos);
}

TEST(InputScriptFormat, ChecksPointsAgainstTheWindow)
{
    // Parsing accepts these points, as it knows just the general range of 0 to 8191; the window's
    // size comes in with the separate check.
    auto parsed = host::ParseInputScript("move 159 119\nclick left 160 5\ndrag left 0 0 10 120\n", "p.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // In a 160x120 window x runs from 0 to 159 and y from 0 to 119. The move to 159 119 is the
    // last point inside, the click is one too far right, and the drag starts inside but ends one
    // too low. Both bad lines are reported together.
    auto inside = host::CheckScriptPoints(parsed.value(), 160, 120);
    ASSERT_FALSE(inside.ok());
    EXPECT_EQ(inside.error(), "p.txt:2: point 160 5 lies outside the 160x120 window\n"
                              "p.txt:3: point 10 120 lies outside the 160x120 window");
    // One pixel more each way brings 160 and 120 inside.
    EXPECT_TRUE(host::CheckScriptPoints(parsed.value(), 161, 121).ok());
}

// A window of the host's own, placed away from the screen's corner, that writes down its input.
class ScriptIntoWindow : public ::testing::Test {
protected:
    // The window procedure is a static callback with no fixture object at hand, so it finds the
    // running test's log through this pointer. It is null outside a test and while the window is
    // being set up, and then nothing is written down.
    static std::vector<std::string>* s_log;

    // Turns each message it knows into one line of the log and reports it as handled. Other
    // messages go to the default procedure and leave no line, so the tests can compare the whole
    // log exactly.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        std::ostringstream line;
        // The halves are read as signed 16-bit numbers, so a point left of or above the client
        // area comes out negative: 0xFFFF is -1, not 65535. Key and timer messages carry something
        // else here and don't use x and y.
        const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
        switch (message) {
        // GetKeyState is negative while the key is held. Shift's own press is logged with the mark
        // as well, since the state has changed by the time its message is handled.
        case WM_KEYDOWN: line << "down " << wParam << (GetKeyState(VK_SHIFT) < 0 ? " shift" : ""); break;
        case WM_KEYUP: line << "up " << wParam; break;
        case WM_CHAR: line << "char " << static_cast<char>(wParam); break;
        case WM_SETFOCUS: line << "focus"; break;
        case WM_MOUSEMOVE: line << "move " << x << " " << y << ((wParam & MK_LBUTTON) ? " left" : ""); break;
        case WM_LBUTTONDOWN: line << "ldown " << x << " " << y; break;
        case WM_LBUTTONUP: line << "lup " << x << " " << y; break;
        case WM_LBUTTONDBLCLK: line << "ldbl " << x << " " << y; break;
        case WM_RBUTTONDOWN: line << "rdown " << x << " " << y; break;
        case WM_RBUTTONUP: line << "rup " << x << " " << y; break;
        // The time logged is that of the manual clock when the message is handled.
        case WM_TIMER: line << "timer " << GetTickCount(); break;
        default: return DefWindowProcA(window, message, wParam, lParam);
        }
        if (s_log)
            s_log->push_back(line.str());
        return 0;
    }

    void SetUp() override
    {
        Win32TestReset();
        // The clock starts at 1000, so times in the expected logs are 1000 plus 40 for each tick.
        Win32TestUseManualClock(1000);
        WNDCLASSA wc = {};
        // Without this style Windows sends a second quick press as an ordinary button-down, and no
        // double-click message arrives.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "ScriptTestWindow";
        RegisterClassA(&wc);
        // A popup without a border has its client area at its own corner, so client point 10 20 is
        // screen point 110 70. A player that mixed up the two kinds of coordinates would log wrong
        // points.
        m_window = CreateWindowExA(0, "ScriptTestWindow", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100, nullptr,
                                   nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_window, nullptr);
        // Handles the messages left from creating and showing the window before the log is
        // connected, so they don't appear in a test's expected lines.
        Win32TestPump(1000);
        s_log = &m_log;
    }
    void TearDown() override
    {
        // The pointer is cleared before the reset, so a message sent while windows are taken down
        // is not written to the log.
        s_log = nullptr;
        Win32TestReset();
    }

    // Plays a script into the window and returns the input it caused. When the caller passes a
    // result, a failed play is handed over there for the test to examine; without one, it counts
    // as a test failure.
    std::vector<std::string> Play(const std::string& text, host::Result<std::vector<std::string>>* result = nullptr)
    {
        auto parsed = host::ParseInputScript(text, "w.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.error();
        // Drops what came before, such as the messages of a test's own preparation, so the log
        // holds this script's input alone.
        m_log.clear();
        host::ScriptPlayer::Hooks hooks;
        hooks.pump = [] { Win32TestPump(100000); };
        hooks.snap = [this](const std::string& path) { return Win32TestSaveWindowPng(m_window, path.c_str()) != FALSE; };
        auto played = host::ScriptPlayer(m_window, m_folder, hooks).Play(parsed.value());
        EXPECT_TRUE(played.ok() || result) << played.error();
        if (result)
            *result = played;
        return m_log;
    }

    HWND m_window = nullptr;
    // Where snaps go. It stays empty in tests that take none.
    std::string m_folder;
    std::vector<std::string> m_log;
};
std::vector<std::string>* ScriptIntoWindow::s_log = nullptr;

TEST_F(ScriptIntoWindow, KeysReachTheFocusWindowWithTheirState)
{
    // With the focus already there, no focus line comes before the first key. The expected log
    // shows a combination pressed in the order written and released in reverse: 16, 70, then 70,
    // 16. Typing a character presses its key too, so char a gives key 65 down, the character, and
    // key 65 up.
    ASSERT_EQ(GetFocus(), m_window);
    const std::vector<std::string> expected = {
        "down 38", "up 38", "down 16 shift", "down 70 shift", "char F", "up 70", "up 16", "down 65", "char a", "up 65",
    };
    EXPECT_EQ(Play("key down UP\nkey up UP\nkey press SHIFT+F\nchar a\n"), expected);
}

TEST_F(ScriptIntoWindow, GivesTheFocusToTheWindowFirst)
{
    // Takes the focus away and lets the messages settle, so the player has to give it back before
    // the key, or the key would not reach this window.
    SetFocus(nullptr);
    Win32TestPump(1000);
    const std::vector<std::string> expected = {"focus", "down 38"};
    EXPECT_EQ(Play("key down UP\n"), expected);
}

// The drag covers 100 by 40 in 4 steps, so each adds 25 and 10: 25 10, 50 20, 75 30, 100 40. The
// point 100 40 then appears again, from the cursor move that goes with the release. The moves are
// marked for the left button alone, so the one to 7 8 has no mark although the right button is
// held.
TEST_F(ScriptIntoWindow, MouseCommandsLandAtClientPoints)
{
    // The layer moves the cursor to each press and release, as real input does.
    const std::vector<std::string> expected = {
        "move 10 20", "move 10 20", "ldown 10 20", "move 10 20 left", "lup 10 20", "move 5 6", "rdown 5 6",
        "move 7 8",   "rup 7 8",    "move 0 0",    "ldown 0 0",       "move 25 10 left", "move 50 20 left",
        "move 75 30 left", "move 100 40 left", "move 100 40 left", "lup 100 40",
    };
    EXPECT_EQ(Play("move 10 20\nclick left 10 20\npress right 5 6\nrelease right 7 8\ndrag left 0 0 100 40 4\n"),
              expected);
}

TEST_F(ScriptIntoWindow, ClicksCloserThanTheDoubleClickTimeMakeADoubleClick)
{
    // 13 ticks are 520 ms, past the double-click time of 500 ms; 12 are not.
    const std::vector<std::string> log = Play("click left 30 30\ntick 13\nclick left 30 30\ntick 12\nclick left 30 30\n");
    // Keeps the left button's lines, which start with l, and drops the cursor moves around them.
    std::vector<std::string> buttons;
    for (const std::string& line : log)
        if (line[0] == 'l')
            buttons.push_back(line);
    // The second click comes too late and is a plain one. The third follows it by 480 ms, so its
    // press arrives as ldbl in place of ldown, while its release is still lup.
    const std::vector<std::string> expected = {"ldown 30 30", "lup 30 30", "ldown 30 30", "lup 30 30", "ldbl 30 30",
                                               "lup 30 30"};
    EXPECT_EQ(buttons, expected);
}

TEST_F(ScriptIntoWindow, TicksMoveTheManualClockAndFireTimers)
{
    // The timer's period equals one tick of 40 ms. Three different times in the log show that
    // messages are handled after each tick, not once after all three.
    SetTimer(m_window, 7, 40, nullptr);
    const std::vector<std::string> expected = {"timer 1040", "timer 1080", "timer 1120"};
    EXPECT_EQ(Play("tick 3\n"), expected);
    EXPECT_EQ(GetTickCount(), 1120u);
}

TEST_F(ScriptIntoWindow, SnapsIntoTheOutputFolderAndStopsWhenTheWindowIsGone)
{
    // The process number keeps test runs at the same time out of each other's folder; anything
    // left under that name is removed first.
    const fs::path folder = fs::temp_directory_path() / ("vok_script_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    m_folder = folder.string();
    host::Result<std::vector<std::string>> played = std::vector<std::string>{};
    Play("snap one.png\n", &played);
    ASSERT_TRUE(played.ok()) << played.error();
    ASSERT_EQ(played.value().size(), 1u);
    EXPECT_EQ(played.value()[0], (folder / "one.png").string());
    EXPECT_TRUE(fs::is_regular_file(folder / "one.png"));
    // Nothing has drawn in the window since the snap, so its picture must still match the file,
    // which a result of 0 means.
    EXPECT_EQ(Win32TestCompareWindowPng(m_window, (folder / "one.png").c_str(), nullptr), 0);

    // The player doesn't create the output folder: the snap fails and the error names its line, 2,
    // and the whole path.
    m_folder = (folder / "missing").string();
    Play("tick 1\nsnap two.png\n", &played);
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error(), "w.txt:2: cannot write " + (folder / "missing" / "two.png").string());

    // The good folder is put back so that the missing window is the one thing that can fail. That
    // error belongs to no command and has no line number.
    m_folder = folder.string();
    DestroyWindow(m_window);
    Play("tick 1\n", &played);
    ASSERT_FALSE(played.ok());
    EXPECT_EQ(played.error(), "w.txt: the window to play into is gone");
    fs::remove_all(folder);
}

// The fake plug-in library loaded as vokview loads the real one, in a stand-in browser.
TEST(ScriptIntoPlugin, PlaysThroughTheBrowserIntoTheFakePluginsPage)
{
#ifndef VOK_FAKE_PLUGIN
    GTEST_SKIP() << "the fake plug-in library is not built";
#else
    Win32TestReset();
    Win32TestUseManualClock(0);
    const fs::path worlds = fs::path(VOK_TEST_DATA) / "host" / "worlds";
    const fs::path folder = fs::temp_directory_path() / ("vok_script_plugin_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        auto loaded = host::PluginModule::Load(VOK_FAKE_PLUGIN);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        host::PluginModule& plugin = *loaded.value();
        ASSERT_EQ(plugin.Initialize(), host::PLUGIN_NO_ERROR);
        // With RTLD_NOLOAD this gives a handle to the library already loaded and doesn't load it
        // anew, so the log read through it is the one the running plug-in writes. It adds a
        // reference, which the dlclose at the end gives back.
        void* self = dlopen(VOK_FAKE_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(self, nullptr);
        auto inputLog = reinterpret_cast<const char* (*)()>(dlsym(self, "VokFakePluginInputLog"));
        ASSERT_NE(inputLog, nullptr);
        {
            // The browser lives in this inner block so that it is destroyed before the plug-in is
            // shut down and its library let go.
            host::StandInBrowser::Settings settings;
            // The root and the page's path are both made canonical; with a symbolic link in just
            // one of them, the page would not appear to lie under the root.
            settings.roots.fileRoot = fs::canonical(worlds).string();
            settings.width = 160;
            settings.height = 120;
            host::StandInBrowser browser(plugin, settings);
            ASSERT_TRUE(browser.OpenWindows());
            ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
            ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
            ASSERT_TRUE(browser.OpenPage(host::UrlResolver::FileUrlOf(fs::canonical(worlds / "first.wrl").string())).ok());
            // Lets the page finish its pending work before input starts.
            browser.Pump(1000000);

            auto script = host::ReadInputScript((fs::path(VOK_TEST_DATA) / "host" / "scripts" / "walk.txt").string());
            ASSERT_TRUE(script.ok()) << script.error();
            auto played = host::PlayScriptInBrowser(browser, script.value(), folder.string());
            ASSERT_TRUE(played.ok()) << played.error();
            ASSERT_EQ(played.value().size(), 1u);

            // The input as the plug-in's window received it, in client coordinates.
            std::istringstream lines(inputLog());
            std::vector<std::string> log;
            for (std::string line; std::getline(lines, line);)
                log.push_back(line);
            // The last figure of a mouse line is the button state: 0x1 for left, 0x2 for right,
            // and 0x0 on a release, as the released button no longer counts. The drag from 40 60
            // to 100 60 takes 4 steps of 15, to 55, 70, 85 and 100, then repeats 100 60 for the
            // release.
            const std::vector<std::string> expected = {
                "WM_SETFOCUS",
                "WM_KEYDOWN 0x26",
                "WM_KEYUP 0x26",
                "WM_KEYDOWN 0x10",
                "WM_KEYDOWN 0x46",
                "WM_CHAR F",
                "WM_KEYUP 0x46",
                "WM_KEYUP 0x10",
                "WM_KEYDOWN 0x41",
                "WM_CHAR a",
                "WM_KEYUP 0x41",
                "WM_MOUSEMOVE 20 30 0x0",
                "WM_MOUSEMOVE 20 30 0x0",
                "WM_LBUTTONDOWN 20 30 0x1",
                "WM_MOUSEMOVE 20 30 0x1",
                "WM_LBUTTONUP 20 30 0x0",
                "WM_MOUSEMOVE 40 60 0x0",
                "WM_LBUTTONDOWN 40 60 0x1",
                "WM_MOUSEMOVE 55 60 0x1",
                "WM_MOUSEMOVE 70 60 0x1",
                "WM_MOUSEMOVE 85 60 0x1",
                "WM_MOUSEMOVE 100 60 0x1",
                "WM_MOUSEMOVE 100 60 0x1",
                "WM_LBUTTONUP 100 60 0x0",
                "WM_MOUSEMOVE 120 90 0x0",
                "WM_RBUTTONDOWN 120 90 0x2",
                "WM_MOUSEMOVE 120 90 0x2",
                "WM_RBUTTONUP 120 90 0x0",
            };
            EXPECT_EQ(log, expected);

            // The snap shows the page after the click: its yellow mark at the click, and the
            // picture as a whole as expected.
            const fs::path snap = folder / "after-click.png";
            EXPECT_EQ(played.value()[0], snap.string());
            const fs::path expectedSnap = fs::path(VOK_TEST_DATA) / "expected" / "vokview_script_snap.png";
            // The files are compared byte for byte, so the PNG encoding must match as well as the
            // pixels.
            std::ifstream a(snap, std::ios::binary), b(expectedSnap, std::ios::binary);
            const std::string made((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
            const std::string wanted((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
            // A file that can't be opened reads as empty, and two empty strings would compare
            // equal.
            EXPECT_FALSE(made.empty());
            // Comparing inside EXPECT_TRUE keeps a failure from printing both pictures' bytes.
            EXPECT_TRUE(made == wanted) << snap << " differs from " << expectedSnap;
            // The pixel is read in screen coordinates, so the click's client point is converted
            // first.
            POINT click = {20, 30};
            ClientToScreen(browser.PageWindow(), &click);
            EXPECT_EQ(Win32TestGetScreenPixel(click.x, click.y), RGB(0xFF, 0xE0, 0x00));
            const std::string actual = (folder / "end_actual.png").string();
            // Unlike the snap, this shows the page after the whole script, with the drag and the
            // right click done.
            EXPECT_EQ(Win32TestCompareWindowPng(
                          browser.PageWindow(),
                          (fs::path(VOK_TEST_DATA) / "expected" / "vokview_script_end.png").c_str(), actual.c_str()),
                      0)
                << "the window at the end, written to " << actual;
        }
        // The log function must not be called after this. The browser is gone by now, and the
        // plug-in is shut down while its module is still loaded.
        dlclose(self);
        plugin.Shutdown();
    }
    fs::remove_all(folder);
    Win32TestReset();
#endif
}

} // namespace
