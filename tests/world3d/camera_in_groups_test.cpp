// Cameras inside named groups: the nested views of named Separators hold no camera and no
// viewpoints, so a camera there becomes a viewpoint of the viewer, which goes to it, and the
// world is drawn from it as the same world without names is.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "kit/QuelmStreamMemory.h"
#include "view_fixture.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d/QuelmVRML.h"

namespace {

// GetTitle is given no buffer size, so the buffer must be big enough for the longest title used
// here. It starts zeroed, so an object that writes nothing reads as an empty title.
std::string Title(QuelmObject* object)
{
    char text[1024] = {};
    object->GetTitle(text);
    return text;
}

// Walks the view's list by sibling links and keeps the children that really are viewpoints. A view
// without a list gives an empty vector rather than a crash, and the pointers are borrowed, so
// callers must not delete them.
std::vector<Quelm3DViewPoint*> ViewPoints(Quelm3DContainer* view)
{
    std::vector<Quelm3DViewPoint*> out;
    QuelmContainer* list = view->pGetViewPointsList();
    for (QuelmObject* c = list ? list->pGetFirstChild() : nullptr; c; c = c->pGetNextSibling()) {
        if (auto* viewpoint = dynamic_cast<Quelm3DViewPoint*>(c))
            out.push_back(viewpoint);
    }
    return out;
}

// Binary mode hands the reader the bytes exactly as stored, with no line-end conversion. A missing
// file gives an empty string, which the drawing test turns into a failure before it compares
// anything.
std::string Fixture()
{
    std::ifstream in(std::string(VOK_TEST_DATA) + "/world3d/camera_in_groups.wrl", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class CameraInGroups : public ViewTest {
protected:
    // The URL is set before the world is read, because its fragment can choose the camera, as
    // "#Top" does below. SetURL takes a writable pointer, hence the local copy. An empty url
    // leaves the view's own untouched.
    void Read(Quelm3DContainer* view, const std::string& text, const std::string& url = "")
    {
        if (!url.empty()) {
            std::string copy = url;
            view->SetURL(copy.data());
        }
        // The text belongs to the caller and outlives this local stream, so its buffer stays valid
        // for the whole read.
        QuelmStreamMemory stream(const_cast<char*>(text.data()), static_cast<UINT>(text.size()));
        QuelmReadVrmlFromMemory(view, &stream);
    }

    Quelm3dTestCamera Camera(Quelm3DContainer* view) { return CameraState(view->pGetCurrentCamera()); }
};

TEST_F(CameraInGroups, TheCameraOfANamedGroupIsTheViewersViewpoint)
{
    const std::string header = "#VRML V1.0 ascii\n";
    struct Case {
        const char* body;
        const char* url;
        float position[3];
        std::vector<std::string> titles;
    };
    // In the Switch case whichChild counts from zero, so 1 selects Top and the camera stands at z
    // 9. That case alone expects a viewpoint per camera, titled with its own name, where the
    // others share a single "Entry View".
    const Case cases[] = {
        {"DEF World Separator { PerspectiveCamera { position -1 1.2 10 } Cube {} }", "", {-1, 1.2f, 10},
         {"Entry View"}},
        {"DEF A Separator { DEF B Separator { DEF C Separator { PerspectiveCamera { position 2 0 7 } } } Cube {} }",
         "", {2, 0, 7}, {"Entry View"}},
        // The first camera is shown, the last one's values remain in the one Entry View.
        {"DEF A Separator { PerspectiveCamera { position 0 0 7 } } DEF B Separator { PerspectiveCamera "
         "{ position 0 0 12 } } Cube {}",
         "", {0, 0, 7}, {"Entry View"}},
        // The fragment of the viewer's URL names a camera inside a named group.
        {"DEF A Separator { DEF Front PerspectiveCamera { position 0 0 7 } DEF Top PerspectiveCamera "
         "{ position 0 0 9 } } Cube {}",
         "http://example.test/w.wrl#Top", {0, 0, 9}, {"Entry View"}},
        {"DEF A Separator { DEF Cameras Switch { whichChild 1 DEF Front PerspectiveCamera { position 0 0 7 }"
         " DEF Top PerspectiveCamera { position 0 0 9 } } } Cube {}",
         "", {0, 0, 9}, {"Front", "Top"}},
        {"DEF A Separator { OrthographicCamera { position 1 2 30 } } Cube {}", "", {1, 2, 30},
         {"Entry View"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.url);
        // Each case reads into a view set up for it, so the titles compared below come from that
        // world alone.
        Quelm3DContainer* view = SetUpView(320, 240);
        Read(view, header + c.body, c.url);
        const Quelm3dTestCamera camera = Camera(view);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(camera.position[i], c.position[i], 1e-4f) << "axis " << i;
        std::vector<std::string> titles;
        for (Quelm3DViewPoint* viewpoint : ViewPoints(view))
            titles.push_back(Title(viewpoint));
        EXPECT_EQ(titles, c.titles);
        // The nested views keep none of their own.
        for (QuelmObject* child = view->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            // The list has to be missing, not merely empty. The loop visits the view's direct
            // children and does not descend into groups nested deeper.
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child)) {
                EXPECT_EQ(nested->pGetViewPointsList(), nullptr);
            }
        }
    }
}

// Draws the fixture twice, with and without its names, and holds both against the same reference
// picture, so a camera or transform lost through naming shows up as a difference.
TEST_F(CameraInGroups, AWorldOfNamedGroupsIsDrawnFromItsCameraAsWithoutNames)
{
    const std::string named = Fixture();
    ASSERT_FALSE(named.empty());
    // The same world with every name taken away.
    const std::string plain = std::regex_replace(named, std::regex("DEF [A-Za-z]+ "), "");
    ASSERT_EQ(plain.find("DEF"), std::string::npos);

    for (const std::string* text : {&named, &plain}) {
        SCOPED_TRACE(text == &named ? "named groups" : "no names");
        Quelm3DContainer* view = SetUpView(200, 150);
        // The picture is taken from the window, so it is shown before drawing, without taking the
        // focus.
        ShowWindow(view->hwndGetObject(), SW_SHOWNOACTIVATE);
        view->CreateDefaultLights();
        Read(view, *text);
        const Quelm3dTestCamera camera = Camera(view);
        // The position is checked before the picture, so a wrong camera is reported as numbers and
        // not just as differing pixels.
        EXPECT_NEAR(camera.position[0], -1.0f, 1e-4f);
        EXPECT_NEAR(camera.position[1], 1.2f, 1e-4f);
        EXPECT_NEAR(camera.position[2], 10.0f, 1e-4f);
        view->Render(0, nullptr, nullptr);
        ExpectWindowPicture(view->hwndGetObject(), "world3d/camera_in_groups",
                            text == &named ? "" : "world3d/camera_in_groups.plain");
    }
}
