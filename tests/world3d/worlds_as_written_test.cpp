// Small worlds as others write them, each seen as its file says: cameras placed by the
// transformations in force, parallel views of a given height, light colours, lights in
// choices a Switch does not make, faces with repeated corners and bridged holes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/QuelmStreamMemory.h"
#include "vrml/QvError.h"
#include "view_fixture.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"

namespace {

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(VOK_TEST_DATA) + "/world3d/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Rgb {
    int r, g, b;
};

Rgb Split(uint32_t pixel) { return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)}; }

}  // namespace

class WorldsAsWritten : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    }

    void TearDown() override
    {
        if (QuelmLoadContext* root = QkGetRootLoadContext()) {
            while (QuelmLoadLink* link = root->GetFirstChild())
                delete link;
        }
        ViewTest::TearDown();
    }

    Quelm3DContainer* Show(const std::string& fixture)
    {
        const std::string text = Fixture(fixture);
        EXPECT_FALSE(text.empty()) << fixture;
        Quelm3DContainer* view = SetUpView(160, 120);
        QuelmStreamMemory stream(const_cast<char*>(text.data()), static_cast<UINT>(text.size()));
        QuelmReadVrmlFromMemory(view, &stream);
        view->Render(0, nullptr, nullptr);
        return view;
    }

    // The pixel at a fraction of the viewport's width and height from its top left.
    Rgb At(Quelm3DContainer* view, float fx, float fy)
    {
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        const Quelm3dTestCamera state = CameraState(camera);
        const int x = state.viewport[0] + static_cast<int>(state.viewport[2] * fx);
        const int y = state.viewport[1] + static_cast<int>(state.viewport[3] * fy);
        return Split(Quelm3DTestGetPixel(camera->GetCameraHandle(), x, y, 0));
    }

    // How many pixels of the middle row are not the back colour.
    int WidthOfMiddleRow(Quelm3DContainer* view)
    {
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        const Quelm3dTestCamera state = CameraState(camera);
        const int y = state.viewport[1] + state.viewport[3] / 2;
        int count = 0;
        for (int x = state.viewport[0]; x < state.viewport[0] + state.viewport[2]; ++x)
            count += Quelm3DTestGetPixel(camera->GetCameraHandle(), x, y, 0) != 0x333333u;
        return count;
    }
};

TEST_F(WorldsAsWritten, ACameraIsPlacedByTheTransformationInForce)
{
    Quelm3DContainer* view = Show("camera_under_transform.wrl");
    // Below the cube, looking up at it.
    const Quelm3dTestCamera camera = CameraState(view->pGetCurrentCamera());
    EXPECT_NEAR(camera.position[0], 0.0f, 1e-4f);
    EXPECT_NEAR(camera.position[1], -10.0f, 1e-4f);
    EXPECT_NEAR(camera.position[2], 0.0f, 1e-4f);
    EXPECT_GT(camera.lookAt[1], 0.99f);
    const Rgb middle = At(view, 0.5f, 0.5f);
    EXPECT_GT(middle.r, 100);
    EXPECT_LT(middle.g, middle.r / 2);
    EXPECT_LT(middle.b, middle.r / 2);
}

TEST_F(WorldsAsWritten, AnOrthographicCameraLooksAtTheWorldAndShowsItsHeight)
{
    Quelm3DContainer* view = Show("orthographic_camera.wrl");
    const Rgb middle = At(view, 0.5f, 0.5f);
    EXPECT_GT(middle.r, 100);
    EXPECT_LT(middle.g, middle.r / 2);
    // The unit cube takes a quarter of the view's four units, across its longer side.
    const Quelm3dTestCamera camera = CameraState(view->pGetCurrentCamera());
    const int width = WidthOfMiddleRow(view);
    EXPECT_NEAR(width, camera.viewport[2] / 4, 2);
}

TEST_F(WorldsAsWritten, ADirectionalLightLightsInItsColour)
{
    Quelm3DContainer* view = Show("red_directional_light.wrl");
    const Rgb middle = At(view, 0.5f, 0.5f);
    // Red light on white; green and blue have the ambient light only.
    EXPECT_GT(middle.r, middle.g + 80);
    EXPECT_NEAR(middle.g, middle.b, 4);
}

TEST_F(WorldsAsWritten, ALightInAChoiceTheSwitchDoesNotMakeLightsNothing)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    view->CreateDefaultLights();
    const size_t lightsBefore = SceneLights(view->pGetCurrentScene()).size();
    const std::string text = Fixture("switch_hidden_light.wrl");
    QuelmStreamMemory stream(const_cast<char*>(text.data()), static_cast<UINT>(text.size()));
    QuelmReadVrmlFromMemory(view, &stream);
    view->Render(0, nullptr, nullptr);
    // The default lights stay, and the hidden light does not join them.
    EXPECT_EQ(SceneLights(view->pGetCurrentScene()).size(), lightsBefore);
    EXPECT_NE(view->pGetHeadLight(), nullptr);
    // A white cube lit white, not blue.
    const Rgb middle = At(view, 0.5f, 0.5f);
    EXPECT_GT(middle.r, 60);
    EXPECT_NEAR(middle.r, middle.b, 8);
    EXPECT_NEAR(middle.g, middle.b, 8);
}

TEST_F(WorldsAsWritten, FacesWithRepeatedCornersAndBridgedHolesAreFilledAsDrawn)
{
    // Points of the face's plane, `distance` ahead of the camera, and what is seen there.
    enum Seen { Back, Face, Yellow };
    struct Sample {
        float x, y;
        Seen seen;
    };
    struct Case {
        const char* fixture;
        float distance;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        // The yellow cube is seen through the window; the wall is round it.
        {"keyhole_face.wrl", 8,
         {{0, 0, Yellow}, {1.5f, 0.5f, Back}, {-1.5f, -0.5f, Back}, {0, 0.7f, Back}, {0, -0.7f, Back},
          {2.5f, 0, Face}, {-2.5f, 0, Face}, {0, 1.5f, Face}, {0, -1.5f, Face}, {2.5f, -1.5f, Face}}},
        // The notch at the upper right of the L stays open.
        {"repeated_corner_face.wrl", 9,
         {{1, 1, Back}, {1.5f, 0.5f, Back}, {0.5f, 1.5f, Back}, {-1, 1, Face}, {1, -1, Face}, {-1, -1, Face},
          {0.5f, -0.5f, Face}}},
    };
    for (const Case& c : cases) {
        Quelm3DContainer* view = Show(c.fixture);
        const Quelm3dTestCamera camera = CameraState(view->pGetCurrentCamera());
        for (const Sample& s : c.samples) {
            SCOPED_TRACE(std::string(c.fixture) + " at " + std::to_string(s.x) + ", " + std::to_string(s.y));
            const float fx = 0.5f + s.x / c.distance * 0.5f / camera.viewWindow[0];
            const float fy = 0.5f - s.y / c.distance * 0.5f / camera.viewWindow[1];
            const Rgb pixel = At(view, fx, fy);
            const bool back = pixel.r == 0x33 && pixel.g == 0x33 && pixel.b == 0x33;
            EXPECT_EQ(back, s.seen == Back) << pixel.r << " " << pixel.g << " " << pixel.b;
            if (s.seen == Yellow) {
                EXPECT_GT(pixel.r, 100);
                EXPECT_GT(pixel.g, 100);
                EXPECT_LT(pixel.b, pixel.r / 2);
            } else if (s.seen == Face) {
                EXPECT_NEAR(pixel.r, pixel.b, 8);
            }
        }
    }
}

namespace {

struct Said {
    std::string file;
    int line;
    std::string text;
};

void Collect(const char* file, int line, const char* message, void* context)
{
    static_cast<std::vector<Said>*>(context)->push_back({file, line, message});
}

}  // namespace

TEST_F(WorldsAsWritten, TheReadersMessagesNameTheWorldAndItsLineAndAWorldOfNothingSaysSo)
{
    struct Case {
        const char* text;
        int topNodes;
        int line;  // of the first message; 0: none
    };
    const Case cases[] = {
        {"This is no world.\n", 0, 1},
        {"#VRML V1.0 ascii\nSeparator {\n  foo 1\n  Cube { }\n}\n", 0, 3},
        {"#VRML V1.0 ascii\nCube { }\nSphere { }\n", 2, 0},
    };
    std::vector<Said> said;
    QvSetMessageSink(Collect, &said);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        said.clear();
        Quelm3DContainer* view = SetUpView(80, 60);
        std::string url = "http://example.test/worlds/w.wrl";
        view->SetURL(url.data());
        const std::string text = c.text;
        QuelmStreamMemory stream(const_cast<char*>(text.data()), static_cast<UINT>(text.size()));
        QuelmReadVrmlFromMemory(view, &stream);
        EXPECT_EQ(nGetLastWorldTopNodes(), c.topNodes);
        if (c.line == 0) {
            EXPECT_TRUE(said.empty());
            continue;
        }
        ASSERT_GE(said.size(), 2u);
        EXPECT_EQ(said.front().file, url);
        EXPECT_EQ(said.front().line, c.line) << said.front().text;
        EXPECT_EQ(said.back().file, url);
        EXPECT_EQ(said.back().line, 0);
        EXPECT_EQ(said.back().text, "nothing of the world could be read");
    }
    QvSetMessageSink(nullptr, nullptr);
}
