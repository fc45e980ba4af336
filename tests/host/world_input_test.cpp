// Worlds shown through the stand-in browser and driven by scripted input: levels of detail
// that change as the camera walks away, walking into a wall with collision on, the viewer's
// menu with its viewpoints and marks, the status line, and the chat log-on's notice.
#include "host/InputScript.h"
#include "host/StandInBrowser.h"
#include "host/UrlResolver.h"
#include "test_site.h"

#include "kit/QuelmContainer.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"

#include <windows.h>
#include <win32/testing.h>
#include <win32/testing_gdi.h>
#include <win32/testing_ui.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 200;
constexpr int kHeight = 120;

// The top 3D view under a container.
Quelm3DContainer* FindView(QuelmObject* container)
{
    // Searches depth first in sibling order: a child is tried before its own children, and those
    // before its next sibling. A null container has no children to try and gives null, and the
    // container passed in is not itself tested.
    for (QuelmObject* c = container ? container->pGetFirstChild() : nullptr; c; c = c->pGetNextSibling()) {
        if (c->nGetClassID() == QK_CLASSID_3D_CONTAINER)
            return dynamic_cast<Quelm3DContainer*>(c);
        if (Quelm3DContainer* view = FindView(c))
            return view;
    }
    return nullptr;
}

struct Rgb {
    int r, g, b;
};

// The browser is a member here and stays between calls, so a test can open a world, play several
// scripts and read pixels and camera in between. Teardown runs from the inside out: instance,
// browser, plug-in shutdown, library, folder, platform.
class WorldInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        Win32TestUseManualClock(0);
        m_folder = hosttest::MakeTestFolder("worldinput", {"site", "out"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
    }

    void TearDown() override
    {
        if (m_browser) {
            m_browser->DestroyInstance();
            m_browser.reset();
            m_module->Shutdown();
        }
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    // Opens the world in a page of kWidth x kHeight and answers its 3D view.
    Quelm3DContainer* Open(const std::string& world)
    {
        // A test that loops over worlds calls Open again: the former instance is shut down first,
        // so each Initialize has its Shutdown. A view from an earlier call must not be used after
        // this.
        if (m_browser) {
            m_browser->DestroyInstance();
            m_browser.reset();
            m_module->Shutdown();
        }
        // The header line is written here, so callers pass nodes only. The file is truncated each
        // time and closed at the end of the statement, before the page is opened.
        std::ofstream(m_folder / "site" / "world.wrl", std::ios::binary) << "#VRML V1.0 ascii\n" << world;
        // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and this function
        // returns one; callers test the view for null themselves.
        EXPECT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        host::StandInBrowser::Settings settings;
        settings.roots.fileRoot = (m_folder / "site").string();
        settings.width = kWidth;
        settings.height = kHeight;
        m_browser = std::make_unique<host::StandInBrowser>(*m_module, settings);
        EXPECT_TRUE(m_browser->OpenWindows());
        EXPECT_EQ(m_browser->NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        EXPECT_EQ(m_browser->SetWindow(), host::PLUGIN_NO_ERROR);
        const auto report =
            m_browser->OpenPage(host::UrlResolver::FileUrlOf((m_folder / "site" / "world.wrl").string()));
        EXPECT_TRUE(report.ok()) << report.message;
        m_browser->Pump(1000000);
        Quelm3DContainer* view = FindView(static_cast<QuelmObject*>(m_browser->Instance().pluginData));
        EXPECT_NE(view, nullptr);
        return view;
    }

    // A failed ASSERT leaves only this function: the test is marked failed, but its caller goes on
    // with the next line.
    void Play(const std::string& text)
    {
        auto script = host::ParseInputScript(text, "script.txt");
        ASSERT_TRUE(script.ok()) << script.error();
        auto played = host::PlayScriptInBrowser(*m_browser, script.value(), (m_folder / "out").string());
        ASSERT_TRUE(played.ok()) << played.error();
    }

    // A pixel of the page's client area as the screen shows it.
    Rgb Pixel(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(m_browser->PageWindow(), &p);
        const COLORREF c = Win32TestGetScreenPixel(p.x, p.y);
        return {GetRValue(c), GetGValue(c), GetBValue(c)};
    }

    static float Z(Quelm3DContainer* view)
    {
        float p[3] = {};
        view->pGetCurrentCamera()->GetPosition(&p[0], &p[1], &p[2]);
        return p[2];
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
    std::unique_ptr<host::StandInBrowser> m_browser;
};

TEST_F(WorldInput, TheNearLevelGivesWayToTheFarOneAsTheCameraWalksBack)
{
    Quelm3DContainer* view = Open("PerspectiveCamera { position 0 0 8 }\n"
                                  "LOD { center 0 0 0 range [ 10 ]\n"
                                  "  Separator { Material { emissiveColor 1 0 0 diffuseColor 1 0 0 }"
                                  " Cube { width 4 height 4 depth 4 } }\n"
                                  "  Separator { Material { emissiveColor 0 1 0 diffuseColor 0 1 0 }"
                                  " Cube { width 4 height 4 depth 4 } }\n"
                                  "}\n");
    ASSERT_NE(view, nullptr);
    struct Step {
        const char* script;
        bool far;  // beyond the near level's range of 10
        Rgb centre;
    };
    // Each row starts where the row before left the camera, so their order matters: 8 at first,
    // then back past 10, then forward to within it again.
    const Step steps[] = {
        {"tick 1\n", false, {255, 0, 0}},
        {"key down DOWN\ntick 40\nkey up DOWN\ntick 2\n", true, {0, 255, 0}},
        {"key down UP\ntick 40\nkey up UP\ntick 2\n", false, {255, 0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        Play(s.script);
        // The LOD centre is the origin and the camera starts on the z axis, so z stands for the
        // distance that the range of 10 is compared with.
        EXPECT_EQ(Z(view) > 10.0f, s.far) << Z(view);
        const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
        EXPECT_EQ(centre.r, s.centre.r);
        EXPECT_EQ(centre.g, s.centre.g);
        EXPECT_EQ(centre.b, s.centre.b);
    }
}

// Runs the same walk twice, with the CollisionDetection entry TRUE and then FALSE; the second run
// shows that collision stops the camera and not a walk too short to reach the wall.
TEST_F(WorldInput, WalkingIntoAWallStopsWhereTheProbeClampsTheStep)
{
    struct Case {
        const char* collision;
        bool stops;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{"FALSE", false}}) {
        SCOPED_TRACE(c.collision);
        // A wall whose face lies at z = 0.5, too wide to slide past in the walk.
        Quelm3DContainer* view = Open(std::string("DEF CollisionDetection Info { string \"") + c.collision +
                                      "\" }\nPerspectiveCamera { position 0 0 8 }\n"
                                      "Cube { width 400 height 20 depth 1 }\n");
        ASSERT_NE(view, nullptr);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        const float m = std::max(view->fGetNavigationSpeed(), 0.25f);
        // The key goes down in one script and comes up in another, and stays down over the sixty
        // one-tick scripts between, so z can be noted after each tick.
        Play("key down UP\n");
        std::vector<float> path;
        for (int i = 0; i < 60; ++i) {
            Play("tick 1\n");
            path.push_back(Z(view));
        }
        Play("key up UP\n");
        // Without collision the walk ends beyond z = 0, past the face at 0.5, and the checks for a
        // stopped camera do not apply.
        if (!c.stops) {
            EXPECT_LT(path.back(), 0.0f);
            continue;
        }
        // Looks at the whole path and not just its end, so a camera that dipped through the face
        // and came back fails too.
        for (float z : path)
            ASSERT_GT(z, 0.5f);
        // Stopped for good, with the surface as far ahead as the probe saw it: a further step
        // would have come within the clamp of max(speed, 0.25).
        EXPECT_EQ(path[40], path.back());
        const float ahead = camera->fGetDistanceAhead();
        EXPECT_NEAR(ahead, path.back() - 0.5f, 1e-3);
        EXPECT_GT(ahead, 0.0f);
        // The step still wanted would bring the camera within m of the face. With m = 0.25, a
        // camera 0.5 away and a step of 0.3 leave 0.2, which passes; a step of 0.1 leaves 0.4,
        // which means it stopped too early.
        EXPECT_LE(ahead - camera->Motion().z.step, m);
        EXPECT_LT(path.back(), path.front());
    }
}

namespace {

// The items of a shown menu: the viewpoints submenu's and the checked ones.
struct ShownItems {
    std::vector<std::string> top;
    std::vector<std::pair<UINT, std::string>> viewpoints;
    // Taken from every depth and sorted by ID, so that the comparison does not depend on where an
    // item stands in the menu.
    std::vector<UINT> checked;
};

// Reads back the menu shown as number index, counted from 0; all three lists are empty when there
// was none.
ShownItems Items(int index)
{
    ShownItems out;
    Win32ShownMenu shown{};
    if (!Win32TestGetShownMenu(index, &shown))
        return out;
    bool inViewpoints = false;
    for (int i = 0; i < shown.itemCount; ++i) {
        Win32ShownMenuItem item{};
        Win32TestGetShownMenuItem(index, i, &item);
        if (item.depth == 0) {
            out.top.push_back(item.text);
            // True only after the first top-level item, and only if that is the viewpoints
            // submenu. The next top-level item clears it, so the entries of other submenus are
            // left out.
            inViewpoints = out.top.size() == 1 && std::string(item.text) == "&ViewPoints";
        } else if (inViewpoints) {
            out.viewpoints.emplace_back(item.id, item.text);
        }
        if (item.state & MF_CHECKED)
            out.checked.push_back(item.id);
    }
    std::sort(out.checked.begin(), out.checked.end());
    return out;
}

}  // namespace

TEST_F(WorldInput, TheRightButtonMenuListsTheViewpointsMarksTheStateAndGoesThere)
{
    Quelm3DContainer* view = Open("DEF Cameras Switch { whichChild 0\n"
                                  "  DEF Door PerspectiveCamera { position 0 0 8 }\n"
                                  "  DEF Hall PerspectiveCamera { position 0 0 30 } }\n"
                                  "Cube {}\n");
    ASSERT_NE(view, nullptr);
    ASSERT_NEAR(Z(view), 8.0f, 1e-4);
    struct Step {
        UINT choice;
        float z;
        std::vector<UINT> checked;  // in the menu the choice was made from
    };
    // The session's defaults: headlight, aspect ratio, performance, back faces, download and
    // chat status, the navigation bar shown; the background parsing item carries its mark
    // from the resources.
    const std::vector<UINT> walking = {QK_CMD_3D_WALK,
                                       QK_CMD_3D_FIRST_PERSON,
                                       QK_CMD_3D_HUD_DOWNLOAD_STATUS,
                                       QK_CMD_3D_HUD_CHAT_STATUS,
                                       QK_CMD_3D_PRESERVE_ASPECT_RATIO,
                                       61081,
                                       QK_CMD_3D_OPTIMIZE_PERFORMANCE,
                                       QK_CMD_3D_BACK_FACES,
                                       QK_CMD_3D_NAVIGATION_BAR,
                                       QK_CMD_3D_HEADLIGHT};
    std::vector<UINT> flying = walking;
    flying[0] = QK_CMD_3D_FLY;
    // Items gives its IDs sorted, so this list is sorted after the swap. walking is compared as
    // written and so has to be kept in ascending order.
    std::sort(flying.begin(), flying.end());
    // The marks are those before the choice takes effect, so choosing fly still shows the walking
    // marks, and the row after it is the first with the flying ones.
    const Step steps[] = {
        {QK_CMD_FIRST_VIEWPOINT + 1, 30, walking}, {QK_CMD_3D_FLY, 30, walking}, {QK_CMD_FIRST_VIEWPOINT, 8, flying}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.choice);
        // The count before the click is the index the next menu will get.
        const int index = Win32TestShownMenuCount();
        // Queued before the click, because the menu opens and takes its answer while the click is
        // played.
        Win32TestQueueMenuChoice(s.choice);
        Play("click right 80 60\ntick 2\n");
        ASSERT_EQ(Win32TestShownMenuCount(), index + 1);
        const ShownItems items = Items(index);
        ASSERT_GE(items.top.size(), 2u);
        EXPECT_EQ(items.top[0], "&ViewPoints");
        EXPECT_EQ(items.top[1], "");
        // The world's own cameras take the place of the entry view.
        EXPECT_EQ(items.viewpoints,
                  (std::vector<std::pair<UINT, std::string>>{{QK_CMD_FIRST_VIEWPOINT, "Door"},
                                                             {QK_CMD_FIRST_VIEWPOINT + 1, "Hall"}}));
        EXPECT_EQ(items.checked, s.checked);
        EXPECT_NEAR(Z(view), s.z, 1e-3);
    }
    // Going to a viewpoint after fly was chosen does not change the mode back.
    EXPECT_EQ(view->nGetNavigationMode(), QUELM3D_NAV_FLY);
}

TEST_F(WorldInput, TheStatusLineShowsTheTextWhileTheHudHasAStatusBit)
{
    Quelm3DContainer* view = Open("Cube {}\n");
    ASSERT_NE(view, nullptr);
    // Green text with a black shadow in the bottom-left corner of the view, which ends
    // above the navigation bar.
    RECT client{};
    GetClientRect(view->hwndGetPaintWindow(), &client);
    POINT bottom{0, client.bottom};
    ClientToScreen(view->hwndGetPaintWindow(), &bottom);
    ScreenToClient(m_browser->PageWindow(), &bottom);
    ASSERT_GT(bottom.y, 24);
    auto greenPixels = [this, bottom]() {
        int n = 0;
        for (int y = bottom.y - 24; y < bottom.y; ++y) {
            for (int x = 0; x < 80; ++x) {
                const Rgb c = Pixel(x, y);
                n += c.r == 0 && c.g == 255 && c.b == 0;
            }
        }
        return n;
    };
    Play("tick 1\n");
    EXPECT_EQ(greenPixels(), 0);
    struct Step {
        const char* status;
        UINT menuChoice;  // 0 for none
        bool shown;
    };
    // Download status (QK_CMD_3D_HUD_DOWNLOAD_STATUS) and chat status (QK_CMD_3D_HUD_CHAT_STATUS) each keep the line on
    // alone.
    const Step steps[] = {{"Connected", 0, true},
                          {"", 0, false},
                          {"Connected", QK_CMD_3D_HUD_DOWNLOAD_STATUS, true},
                          {"Connected", QK_CMD_3D_HUD_CHAT_STATUS, false},
                          {"Connected", QK_CMD_3D_HUD_DOWNLOAD_STATUS, true}};
    // Both status bits are on at first and each menu choice toggles one. Row three turns download
    // off and chat still shows the line, row four turns chat off and the line goes, row five turns
    // download on again and it returns.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.status) + " " + std::to_string(s.menuChoice));
        if (s.menuChoice) {
            Win32TestQueueMenuChoice(s.menuChoice);
            Play("click right 80 60\n");
        }
        view->SetStatusInfo(s.status);
        char text[1024] = {};
        view->GetStatusInfo(text);
        // The text is kept whatever the bits say: row four reads back "Connected" while the line
        // is hidden.
        EXPECT_STREQ(text, s.status);
        // Marks the whole view for painting, so that the pixels read below come from a new picture
        // and not from the one before the change.
        InvalidateRect(view->hwndGetPaintWindow(), nullptr, TRUE);
        Play("tick 1\n");
        EXPECT_EQ(greenPixels() > 20, s.shown);
    }
}

TEST_F(WorldInput, TheChatLogOnShowsItsNoticeWithoutANickname)
{
    struct Case {
        const char* server;
        const char* ini;  // omlar.ini, or none
        bool notice;
    };
    // The notice needs both a server with a number after it and no nickname; without the number
    // the third row stays quiet although there is no omlar.ini at all. An empty NickName counts as
    // none.
    const Case cases[] = {
        {"chat.example.test 6667", nullptr, true},
        {"chat.example.test 6667", "[MultiUser]\nNickName=\n", true},
        {"chat.example.test", nullptr, false},
        {"chat.example.test 6667", "[MultiUser]\nNickName=Quelm\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + (c.ini ? c.ini : ""));
        // All cases share one folder, so the file of the case before would otherwise still be
        // there for the next one.
        fs::remove(m_folder / "windows" / "omlar.ini");
        if (c.ini)
            std::ofstream(m_folder / "windows" / "omlar.ini") << c.ini;
        // The box comes up while the world opens, so the counts are taken before Open; before is
        // then also the index of the new box.
        const int before = Win32TestMessageBoxCount();
        const UINT processes = Win32TestProcessLogCount();
        Quelm3DContainer* view =
            Open(std::string("DEF MultiUserServer Info { string \"") + c.server + "\" }\nCube {}\n");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(Win32TestMessageBoxCount(), before + (c.notice ? 1 : 0));
        if (c.notice) {
            Win32ShownMessageBox box{};
            ASSERT_TRUE(Win32TestGetMessageBox(before, &box));
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_STREQ(box.text, "You must enter a nickname in the omlar.ini file in order to chat.");
            EXPECT_STREQ(box.caption, "Notice");
            EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION | MB_TASKMODAL));
        }
        // No program is started for the chat, and the world is shown all the same.
        EXPECT_EQ(Win32TestProcessLogCount(), processes);
        Play("tick 1\n");
        const Rgb centre = Pixel(kWidth / 2, kHeight / 2);
        EXPECT_NE(centre.r + centre.g + centre.b, 0);
    }
}

}  // namespace

TEST_F(WorldInput, TheNavigationBarShowsItsFourButtonsAlongTheBottomEachTimeItIsShown)
{
    Quelm3DContainer* view = Open("Cube {}\n");
    ASSERT_NE(view, nullptr);
    QuelmContainer* frame = view->pGetFrameContainer();
    ASSERT_NE(frame, nullptr);
    auto* bar = dynamic_cast<QuelmContainer*>(frame->ChildObjectFromControlID(61120));
    ASSERT_NE(bar, nullptr);
    // Shown, toggled off from the menu, and shown again as a later world shows it.
    const struct Step {
        UINT menuChoice;  // 0 for none
        bool shown;
    } steps[] = {{0, true}, {QK_CMD_3D_NAVIGATION_BAR, false}, {QK_CMD_3D_NAVIGATION_BAR, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.menuChoice);
        if (s.menuChoice) {
            Win32TestQueueMenuChoice(s.menuChoice);
            Play("click right 80 40\ntick 2\n");
        }
        // The two bits have opposite senses: 0x10 in the view's options is set while the bar
        // shows, 0x400 in the bar's state while it is hidden. Both must agree with the window
        // itself.
        EXPECT_EQ((view->lGetOptions() & 0x10) != 0, s.shown);
        EXPECT_EQ((bar->nGetState() & 0x400) == 0, s.shown);
        HWND window = bar->hwndGetObject();
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(IsWindowVisible(window) != 0, s.shown);
        if (!s.shown)
            continue;
        // Along the bottom of the page, the whole width, with nothing to scroll.
        RECT client{};
        GetClientRect(window, &client);
        POINT corner{0, 0};
        ClientToScreen(window, &corner);
        // From here corner is the bar's top left in the page, and the button areas below are added
        // to it to find their pixels.
        ScreenToClient(m_browser->PageWindow(), &corner);
        EXPECT_EQ(corner.x, 0);
        // The frame docks it on its remaining rectangle, which ends a pixel above the page's.
        EXPECT_GE(corner.y + client.bottom, kHeight - 1);
        EXPECT_LE(corner.y + client.bottom, kHeight);
        EXPECT_EQ(client.bottom, 32);
        EXPECT_EQ(client.right, kWidth);
        for (int which : {SB_VERT, SB_HORZ}) {
            // Starting at -1 tells a range that was read as 0 from one that was never filled in.
            int low = -1, high = -1;
            GetScrollRange(window, which, &low, &high);
            EXPECT_EQ(high, 0) << "scroll bar " << which;
        }
        // Each radio button draws its box and its title inside the page; Walk is chosen.
        const char* titles[] = {"Walk", "Fly", "Point", "Author"};
        // Button IDs are the menu's command IDs, and they run on without a gap in the order of
        // titles, which the subtraction relies on.
        for (UINT id = QK_CMD_3D_WALK; id <= QK_CMD_3D_AUTHOR; ++id) {
            SCOPED_TRACE(titles[id - QK_CMD_3D_WALK]);
            QuelmObject* button = bar->ChildObjectFromControlID(id);
            ASSERT_NE(button, nullptr);
            char title[64] = {};
            button->GetTitle(title);
            EXPECT_STREQ(title, titles[id - QK_CMD_3D_WALK]);
            auto darkIn = [&](const RECT& area) {
                int n = 0;
                for (int y = area.top; y < area.bottom; ++y) {
                    for (int x = area.left; x < area.right; ++x) {
                        const Rgb c = Pixel(corner.x + x, corner.y + y);
                        n += c.r < 96 && c.g < 96 && c.b < 96;
                    }
                }
                return n;
            };
            const RECT image = *button->rcGetImageArea();
            const RECT text = *button->rcGetTitleArea();
            EXPECT_LE(text.right, kWidth);
            EXPECT_GT(darkIn(image), 8) << "the radio box";
            EXPECT_GT(darkIn(text), 8) << "the title";
            // The box's centre is dark only for the chosen button.
            const Rgb dot = Pixel(corner.x + (image.left + image.right) / 2, corner.y + (image.top + image.bottom) / 2);
            EXPECT_EQ(dot.r < 96, id == QK_CMD_3D_WALK);
        }
    }
}

// Takes the modes one after another in one world, so each round also shows that the dot left the
// button chosen before.
TEST_F(WorldInput, AModeChosenFromTheMenuMovesTheBarsDotToItsButton)
{
    Quelm3DContainer* view = Open("Cube {}\n");
    ASSERT_NE(view, nullptr);
    QuelmContainer* frame = view->pGetFrameContainer();
    ASSERT_NE(frame, nullptr);
    auto* bar = dynamic_cast<QuelmContainer*>(frame->ChildObjectFromControlID(61120));
    ASSERT_NE(bar, nullptr);
    for (UINT chosen : {61001u, 61002u, 61000u}) {
        SCOPED_TRACE(chosen);
        Win32TestQueueMenuChoice(chosen);
        Play("click right 80 40\ntick 2\n");
        POINT corner{0, 0};
        ClientToScreen(bar->hwndGetObject(), &corner);
        ScreenToClient(m_browser->PageWindow(), &corner);
        for (UINT id = QK_CMD_3D_WALK; id <= QK_CMD_3D_AUTHOR; ++id) {
            QuelmObject* button = bar->ChildObjectFromControlID(id);
            ASSERT_NE(button, nullptr);
            // The button's state bit and, below, the drawn dot are checked apart, since either
            // could change without the other.
            EXPECT_EQ((button->nGetState() & QUELM_STATE_CHECKED) != 0, id == chosen) << id;
            const RECT image = *button->rcGetImageArea();
            const Rgb dot = Pixel(corner.x + (image.left + image.right) / 2, corner.y + (image.top + image.bottom) / 2);
            EXPECT_EQ(dot.r < 96, id == chosen) << "the dot of " << id;
        }
    }
}
