// Viewpoints on the whole road: a world streamed through the stand-in browser under a URL
// whose fragment names a camera starts at that camera, the view lists the world's cameras,
// and a viewpoint command travels there over 15 ticks of scripted input, also when the
// cameras sit inside named groups.
#include "host/InputScript.h"
#include "host/StandInBrowser.h"
#include "test_site.h"

#include "kit/QuelmContainer.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DViewPoint.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "Top" is the beginning of "Topmost", which stands before it, so a match on the first letters
// alone would stop at the wrong camera. The three positions differ in z only, 7, 12 and 9, so z
// tells which camera is current.
const char kWorld[] = "#VRML V1.0 ascii\n"
                      "DEF Cameras Switch { whichChild 0\n"
                      "  DEF Front PerspectiveCamera { position 0 0 7 }\n"
                      "  DEF Topmost PerspectiveCamera { position 0 0 12 }\n"
                      "  DEF Top PerspectiveCamera { position 0 0 9 }\n"
                      "}\n"
                      "Cube {}\n";

class ViewpointRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // With a manual clock the view's timer advances only as the test plays ticks, so the
        // position after each tick can be foretold.
        Win32TestUseManualClock(0);
        m_folder = hosttest::MakeTestFolder("viewpointroad");
        m_module = hosttest::LoadPlugin();
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_module
        // without a check of their own; TearDown still runs and copes with null.
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        // The module goes before the platform is reset, so whatever it does as it is released
        // still finds the platform as the test set it up.
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    // The 3D view of the frame the streamed world opened.
    static Quelm3DContainer* ViewOf(host::StandInBrowser& browser)
    {
        // static_cast checks nothing, so pluginData has to be the frame container or null. The
        // dynamic_cast then gives null for a view that is not a 3D one.
        auto* frame = static_cast<QuelmContainer*>(browser.Instance().pluginData);
        return frame ? dynamic_cast<Quelm3DContainer*>(frame->pGetViewContainer()) : nullptr;
    }

    // Follows the list's sibling chain, so the titles come out in list order, which the tests
    // compare with the order of the cameras in the world.
    static std::vector<std::string> Titles(Quelm3DContainer* view)
    {
        std::vector<std::string> out;
        for (QuelmObject* p = view->pGetViewPointsList()->pGetFirstChild(); p; p = p->pGetNextSibling()) {
            char title[1024] = {};
            p->GetTitle(title);
            out.push_back(title);
        }
        return out;
    }

    // Needs a current camera; callers assert first that there is one. x and y are read only
    // because GetPosition fills all three.
    static float CameraZ(Quelm3DContainer* view)
    {
        float p[3] = {};
        view->pGetCurrentCamera()->GetPosition(&p[0], &p[1], &p[2]);
        return p[2];
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
};

TEST_F(ViewpointRoad, TheFragmentChoosesTheWholeTitleAndACommandTravelsInFifteenTicks)
{
    struct Case {
        const char* url;
        float z;
    };
    // "#Top" is Top and "#topmost" Topmost, not the Top after it whose title begins it;
    // "#To" names no camera and the first one is taken.
    for (const Case& c : {Case{"http://host/world.wrl#Top", 9}, Case{"http://host/world.wrl#topmost", 12},
                          Case{"http://host/world.wrl#To", 7}}) {
        SCOPED_TRACE(c.url);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        {
            // The inner block ends the browser's life before Shutdown, and each case goes through
            // a full Initialize and Shutdown of the same loaded module.
            host::StandInBrowser browser(*m_module, host::StandInBrowser::Settings{});
            ASSERT_TRUE(browser.OpenWindows());
            ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
            ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
            const host::StandInBrowser::StreamReport report = browser.Stream(c.url, kWorld);
            ASSERT_TRUE(report.ok()) << report.message;
            browser.Pump(100000);
            Quelm3DContainer* view = ViewOf(browser);
            ASSERT_NE(view, nullptr);
            ASSERT_NE(view->pGetCurrentCamera(), nullptr);
            EXPECT_EQ(Titles(view), (std::vector<std::string>{"Front", "Topmost", "Top"}));
            EXPECT_NEAR(CameraZ(view), c.z, 1e-4f);

            // Viewpoint 0 with the animation flag: fifteen ticks of the view's timer, one
            // fifteenth of the way on each.
            view->lSetClassFlagOn(0x10);
            // Taken before the command, as the start of the journey: 9, 12 or 7. In the last case
            // the camera is already at viewpoint 0, so it has to stay at 7 through all fifteen
            // ticks.
            const float from = CameraZ(view);
            SendMessageA(view->hwndGetPaintWindow(), WM_COMMAND, QUELM3D_CMD_VIEWPOINT_FIRST, 0);
            EXPECT_NEAR(CameraZ(view), from, 1e-4f) << "the camera starts where it was";
            // Parsed once and replayed fifteen times, one tick each, so the position can be read
            // between ticks.
            auto tick = host::ParseInputScript("tick 1\n", "tick.txt");
            ASSERT_TRUE(tick.ok()) << tick.error();
            for (int n = 1; n <= 15; ++n) {
                SCOPED_TRACE(n);
                ASSERT_TRUE(host::PlayScriptInBrowser(browser, tick.value(), m_folder.string()).ok());
                // From 12, tick 3 gives 12 + (7 - 12) * 3 / 15 = 11, and tick 15 arrives at 7.
                EXPECT_NEAR(CameraZ(view), from + (7 - from) * n / 15.0f, 1e-3f);
            }
            browser.DestroyInstance();
        }
        EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
    }
}

TEST_F(ViewpointRoad, TheMouseOverAnImageMapWritesTheHitPointIntoItsURL)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    {
        host::StandInBrowser::Settings settings;
        settings.width = 160;
        settings.height = 120;
        host::StandInBrowser browser(*m_module, settings);
        ASSERT_TRUE(browser.OpenWindows());
        ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
        // The cube gives no depth, so the VRML 1.0 default of 2 applies and its front face lies at
        // z = 1. The anchor's name has a ? followed by extra text, and the point is to be written
        // between them.
        const std::string world = "#VRML V1.0 ascii\n"
                                  "PerspectiveCamera { position 0 0 5 }\n"
                                  "WWWAnchor { name \"http://host/map.wrl? target=main\" Cube { width 4 height 4 } }\n";
        ASSERT_TRUE(browser.Stream("http://host/world.wrl", world).ok());
        browser.Pump(100000);
        Quelm3DContainer* view = ViewOf(browser);
        ASSERT_NE(view, nullptr);
        QuelmObject* cube = nullptr;
        for (QuelmObject* child = view->pGetFirstChild(); child && !cube; child = child->pGetNextSibling()) {
            if (child->nGetClassID() == QK_CLASSID_3D_OBJECT)
                cube = child;
        }
        ASSERT_NE(cube, nullptr);
        // The mouse over the middle of the view: the cube's front face at z = 1.
        RECT client{};
        GetClientRect(view->hwndGetPaintWindow(), &client);
        POINT middle{client.right / 2, client.bottom / 2};
        // The script's mouse positions are in the page window's coordinates, while the middle was
        // measured in the view's.
        MapWindowPoints(view->hwndGetPaintWindow(), browser.PageWindow(), &middle, 1);
        auto script = host::ParseInputScript("move " + std::to_string(middle.x) + " " + std::to_string(middle.y) +
                                                 "\ntick 1\n",
                                             "move.txt");
        ASSERT_TRUE(script.ok()) << script.error();
        ASSERT_TRUE(host::PlayScriptInBrowser(browser, script.value(), m_folder.string()).ok());
        char url[1024] = {};
        cube->GetURL(url);
        float x = 9, y = 9, z = 9;
        char tail[64] = {};
        // All four parts must be read: three numbers and the rest of the line. %63 leaves room for
        // the terminator in tail, and a URL without the extra text would count 3.
        ASSERT_EQ(std::sscanf(url, "http://host/map.wrl?%f,%f,%f%63[^\n]", &x, &y, &z, tail), 4) << url;
        // The mouse points at a whole pixel, which need not lie exactly on the view's axis, so the
        // hit is only near 0.
        EXPECT_NEAR(x, 0, 0.1f);
        EXPECT_NEAR(y, 0, 0.1f);
        EXPECT_NEAR(z, 1, 0.05f);
        EXPECT_STREQ(tail, " target=main");
        browser.DestroyInstance();
    }
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

}  // namespace

// Cameras inside named groups, whose nested views hold no viewpoints: the fragment and the
// viewpoint commands still reach them through the view's own list.
TEST_F(ViewpointRoad, CamerasInsideNamedGroupsAreTheViewsViewpoints)
{
    const char world[] = "#VRML V1.0 ascii\n"
                         "DEF World Separator {\n"
                         "  DEF Views Separator { DEF Cameras Switch { whichChild 0\n"
                         "    DEF Front PerspectiveCamera { position 0 0 7 }\n"
                         "    DEF Top PerspectiveCamera { position 0 0 9 } } }\n"
                         "  DEF Shapes Separator { DEF Box Separator { Cube {} } }\n"
                         "}\n";
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    {
        host::StandInBrowser browser(*m_module, host::StandInBrowser::Settings{});
        ASSERT_TRUE(browser.OpenWindows());
        ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
        const host::StandInBrowser::StreamReport report = browser.Stream("http://host/world.wrl#Top", world);
        ASSERT_TRUE(report.ok()) << report.message;
        browser.Pump(100000);
        Quelm3DContainer* view = ViewOf(browser);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->pGetCurrentCamera(), nullptr);
        EXPECT_EQ(Titles(view), (std::vector<std::string>{"Front", "Top"}));
        EXPECT_NEAR(CameraZ(view), 9.0f, 1e-4f);
        SendMessageA(view->hwndGetPaintWindow(), WM_COMMAND, QUELM3D_CMD_VIEWPOINT_FIRST, 0);
        // This test does not set the animation flag, so the command puts the camera at Front at
        // once, with no tick in between.
        EXPECT_NEAR(CameraZ(view), 7.0f, 1e-4f);
        browser.DestroyInstance();
    }
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}
