// Worlds whose lights, cameras, sounds, animation nodes and world nodes act on the view:
// viewpoints the view starts at, the world's lights in place of the default ones, the
// back colour, ground and fog, options, requests and sound objects.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "kit/QuelmStreamMemory.h"
#include "vrml/QvGroup.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"
#include "view_fixture.h"
#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"
#include "world3d/QvBuildState.h"

namespace {

// Read and BuildInline put this line before each body, so the test worlds give their nodes only.
const std::string kHeader = "#VRML V1.0 ascii\n";

// The buffer starts zeroed, so an object that writes no title gives an empty string.
std::string Title(QuelmObject* object)
{
    char text[1024] = {};
    object->GetTitle(text);
    return text;
}

// A null container gives an empty list, so callers can pass a list object that may not have been
// made.
std::vector<QuelmObject*> ChildrenOf(QuelmObject* container)
{
    std::vector<QuelmObject*> out;
    for (QuelmObject* c = container ? container->pGetFirstChild() : nullptr; c; c = c->pGetNextSibling())
        out.push_back(c);
    return out;
}

// Keeps the order of the children, which tests use to tell first from second.
template <typename T> std::vector<T*> ChildrenOfType(QuelmObject* container)
{
    std::vector<T*> out;
    for (QuelmObject* c : ChildrenOf(container)) {
        if (auto* typed = dynamic_cast<T*>(c))
            out.push_back(typed);
    }
    return out;
}

// Lists the contexts directly under the root. The result is a copy, so a caller can delete the
// requests while going through it without following links of a deleted one.
std::vector<QuelmLoadContext*> Requests()
{
    std::vector<QuelmLoadContext*> out;
    if (QuelmLoadContext* root = QkGetRootLoadContext()) {
        for (QuelmLoadLink* l = root->GetFirstChild(); l; l = l->GetNext())
            out.push_back(static_cast<QuelmLoadContext*>(l));
    }
    return out;
}

}  // namespace

// Reads small worlds into views and looks at what their nodes did. Loads asked for by a world stay
// in the root's queue, where Requests finds them.
class WorldInfo : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The root belongs to the process and stays for later tests, so it is made only when there
        // is none.
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    }

    void TearDown() override
    {
        // The root outlives the test, so requests left here would turn up in the next one and
        // point to views that are gone.
        for (QuelmLoadContext* request : Requests())
            delete request;
        ViewTest::TearDown();
    }

    void Read(Quelm3DContainer* view, const std::string& body, const std::string& url = "")
    {
        // The URL is set before the text is read, because the build takes the camera's name from
        // its fragment and resolves sound names against it.
        if (!url.empty()) {
            std::string text = url;
            view->SetURL(text.data());
        }
        const std::string text = kHeader + body;
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        QuelmReadVrmlFromMemory(view, &stream);
    }

    static std::vector<Quelm3DViewPoint*> ViewPoints(Quelm3DContainer* view)
    {
        return ChildrenOfType<Quelm3DViewPoint>(view->pGetViewPointsList());
    }

    // The renderer's state of the camera that the view shows now, as opposed to the values stored
    // in a viewpoint.
    Quelm3dTestCamera Camera(Quelm3DContainer* view) { return CameraState(view->pGetCurrentCamera()); }

    // Builds the text into the view as an inline world's build does.
    void BuildInline(Quelm3DContainer* view, const std::string& body)
    {
        const std::string text = kHeader + body;
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        // The parser's tables must exist before the reader meets the first word. They are freed
        // again at the end, after the nodes that use them.
        QvParser::init();
        QvReader reader;
        reader.setStream(&stream);
        auto* root = new QvGroup;
        QvParser::read(&reader, root);
        {
            // The inner block ends the build state before the nodes it went through are deleted.
            QvBuildState state;
            state.container = view;
            state.window = view->hwndGetObject();
            state.inlineFlag = 1;
            root->traverse(&state);
            // In an inline build the cameras are passed over, so none is recorded as met.
            EXPECT_EQ(state.cameraMet, 0);
        }
        delete root;
        QvAtomEntry::freeAll();
        QvNode::freeNameDictionary();
    }
};

// A camera outside a Switch gives its values to the one viewpoint titled Entry View, and the
// view's own camera then moves there.
TEST_F(WorldInfo, APerspectiveCameraGivesTheEntryViewTheViewStartsAt)
{
    struct Case {
        float z, focal, lookAtZ;
    };
    // The look-at is the nearer of position minus focal distance and the mirrored position.
    const Case cases[] = {{10, 5, -10}, {-10, 5, -15}, {4, 1, -4}};
    // The rows expect the smaller of two values. For z 10 and focal distance 5 these are 5 and
    // -10, which gives -10; for z -10 they are -15 and 10, which gives -15.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Quelm3DContainer* view = SetUpView(320, 240);
        Read(view, "PerspectiveCamera { position 0 0 " + std::to_string(c.z) + " focalDistance " +
                       std::to_string(c.focal) + " heightAngle 0.5 nearDistance 0.5 farDistance 200 } Cube {}");
        std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
        ASSERT_EQ(viewpoints.size(), 1u);
        Quelm3DViewPoint* entry = viewpoints[0];
        EXPECT_EQ(Title(entry), "Entry View");
        // Kind 2 is a perspective viewpoint; an orthographic one has kind 1.
        EXPECT_EQ(entry->kind, 2);
        EXPECT_FLOAT_EQ(entry->lookAt[0], 0);
        EXPECT_FLOAT_EQ(entry->lookAt[2], c.lookAtZ);
        EXPECT_FLOAT_EQ(entry->position[2], c.z);
        EXPECT_FLOAT_EQ(entry->viewAngle, 0.5f);
        EXPECT_FLOAT_EQ(entry->nearDistance, 0.5f);
        EXPECT_FLOAT_EQ(entry->farDistance, 200.0f);
        // The view stands where the camera is, not where the bounds would put it.
        Quelm3dTestCamera camera = Camera(view);
        // These checks go past the viewpoint to the renderer's camera, so they fail if the values
        // were stored but not applied.
        EXPECT_NEAR(camera.position[2], c.z, 1e-4f);
        EXPECT_NEAR(camera.farClip, 200.0f, 1e-3f);
        EXPECT_NEAR(view->pGetCurrentCamera()->fGetViewAngle(), 0.5f, 1e-6f);
    }
}

TEST_F(WorldInfo, AnOrthographicCameraLooksAlongMinusZByItsFocalDistance)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Read(view, "OrthographicCamera { position 0 0 10 focalDistance 5 } Cube {}");
    std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
    ASSERT_EQ(viewpoints.size(), 1u);
    EXPECT_EQ(viewpoints[0]->kind, 1);
    // Position 10 less focal distance 5. The mirrored position, -10, plays no part for this kind
    // of camera.
    EXPECT_FLOAT_EQ(viewpoints[0]->lookAt[2], 5.0f);
    EXPECT_FLOAT_EQ(viewpoints[0]->position[2], 10.0f);
    // The camera's height (2 by default) is the view's full height: the view window's
    // half extent is half of it.
    EXPECT_FLOAT_EQ(viewpoints[0]->viewAngle, 1.0f);
    // The projection is 1 for an orthographic view.
    EXPECT_EQ(Camera(view).projection, 1);
    EXPECT_NEAR(Camera(view).position[2], 10.0f, 1e-4f);
    // It looks towards the point, along -z.
    EXPECT_NEAR(Camera(view).lookAt[0], 0.0f, 1e-5f);
    EXPECT_NEAR(Camera(view).lookAt[1], 0.0f, 1e-5f);
    // The viewpoint's look-at is a point with z 5, while the renderer's value is below 0: what it
    // keeps is a direction.
    EXPECT_LT(Camera(view).lookAt[2], 0.0f);
}

TEST_F(WorldInfo, TheFirstOfTwoCamerasIsShownAndTheLastOnesValuesRemain)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Read(view, "PerspectiveCamera { position 0 0 7 } PerspectiveCamera { position 0 0 12 } Cube {}",
         "http://example.test/world.wrl");
    std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
    ASSERT_EQ(viewpoints.size(), 1u);
    EXPECT_EQ(Title(viewpoints[0]), "Entry View");
    // Both cameras write to the same entry view, so the second one's 12 replaces the 7.
    EXPECT_FLOAT_EQ(viewpoints[0]->position[2], 12.0f);
    // The view moved at the first camera and does not follow the later change.
    EXPECT_NEAR(Camera(view).position[2], 7.0f, 1e-4f);
}

TEST_F(WorldInfo, TheURLsFragmentChoosesTheNamedCamera)
{
    struct Case {
        const char* body;
        const char* url;
        // Where the view must stand, which tells which camera was chosen.
        float z;
        // Cameras outside a Switch share one entry view, so the count is 1; the two in the Switch
        // named Cameras give 2.
        size_t viewpoints;
    };
    const Case cases[] = {
        {"DEF Front PerspectiveCamera { position 0 0 7 } DEF Top PerspectiveCamera { position 0 0 9 } Cube {}",
         "http://example.test/w.wrl#Top", 9, 1},
        // The fragment is the whole name, in any case: "#topview" names no camera, "#top" names Top.
        {"DEF Front PerspectiveCamera { position 0 0 7 } DEF Top PerspectiveCamera { position 0 0 9 } Cube {}",
         "http://example.test/w.wrl#topview", 7, 1},
        {"DEF Front PerspectiveCamera { position 0 0 7 } DEF Top PerspectiveCamera { position 0 0 9 } Cube {}",
         "http://example.test/w.wrl#top", 9, 1},
        {"DEF T PerspectiveCamera { position 0 0 5 } DEF Top PerspectiveCamera { position 0 0 9 } Cube {}",
         "http://example.test/w.wrl#Top", 9, 1},
        {"DEF Cameras Switch { whichChild 0 DEF Front PerspectiveCamera { position 0 0 7 }"
         " DEF Top PerspectiveCamera { position 0 0 9 } } Cube {}",
         "http://example.test/w.wrl#Topview", 7, 2},
        {"DEF Front PerspectiveCamera { position 0 0 7 } DEF Top PerspectiveCamera { position 0 0 9 } Cube {}",
         "http://example.test/w.wrl#Side", 7, 1},
        // In a Switch named Cameras each camera is a viewpoint of its own name; the
        // named cameras take the place of the view made before the build.
        {"DEF Cameras Switch { whichChild 0 DEF Front PerspectiveCamera { position 0 0 7 }"
         " DEF Top PerspectiveCamera { position 0 0 9 } } Cube {}",
         "http://example.test/w.wrl#Top", 9, 2},
        {"DEF Cameras Switch { whichChild 1 DEF Front PerspectiveCamera { position 0 0 7 }"
         " DEF Top PerspectiveCamera { position 0 0 9 } } Cube {}",
         "http://example.test/w.wrl", 9, 2},
        {"DEF Cameras Switch { whichChild 0 DEF Front PerspectiveCamera { position 0 0 7 }"
         " DEF Top PerspectiveCamera { position 0 0 9 } } Cube {}",
         "http://example.test/w.wrl", 7, 2},
    };
    // A matching fragment wins over whichChild: with whichChild 0 and #Top the view stands at 9.
    // Without a fragment, or with one that names no camera, whichChild decides, and outside a
    // Switch the first camera does.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.url);
        Quelm3DContainer* view = SetUpView(320, 240);
        Read(view, c.body, c.url);
        EXPECT_NEAR(Camera(view).position[2], c.z, 1e-4f);
        EXPECT_EQ(ViewPoints(view).size(), c.viewpoints);
    }
}

TEST_F(WorldInfo, CamerasInASwitchAreListedByName)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Read(view, "DEF Cameras Switch { whichChild 1 DEF Near OrthographicCamera { position 0 0 3 }"
               " DEF Far OrthographicCamera { position 0 0 30 } } Cube {}");
    std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
    // Orthographic cameras keep the view made before the build.
    ASSERT_EQ(viewpoints.size(), 3u);
    EXPECT_EQ(Title(viewpoints[0]), "Entry View");
    EXPECT_EQ(Title(viewpoints[1]), "Near");
    EXPECT_EQ(Title(viewpoints[2]), "Far");
    // whichChild counts from 0, so 1 is Far, at 30.
    EXPECT_NEAR(Camera(view).position[2], 30.0f, 1e-4f);
}

TEST_F(WorldInfo, CamerasAndBackgroundsOfAnInlineWorldChangeNothing)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Read(view, "Cube {}");
    // Taken after the main world is built, so that any difference later comes from the inline one.
    const Quelm3dTestCamera before = Camera(view);
    BuildInline(view, "PerspectiveCamera { position 0 0 30 } OrthographicCamera { position 0 0 40 }"
                      " Background { skyColors 1 0 0 groundColors 0 1 0 }");
    // Still the entry view alone: the inline cameras neither add a viewpoint nor move the view.
    EXPECT_EQ(ViewPoints(view).size(), 1u);
    const Quelm3dTestCamera after = Camera(view);
    EXPECT_FLOAT_EQ(after.position[2], before.position[2]);
    EXPECT_FLOAT_EQ(after.backColor[0], before.backColor[0]);
    // The cube only: no ground.
    EXPECT_EQ(ChildrenOf(view).size(), 1u);
}

// A look-at equal to the position leaves no direction to look in. The view must then be placed
// from the bounds, and no value may become infinite or undefined.
TEST_F(WorldInfo, ACameraThatLooksAtItsOwnPlaceIsRefused)
{
    // With focal distance 0 an orthographic camera always looks at itself. A perspective one does
    // so for z of 0 or less: for -2 the smaller of -2 and 2 is -2 again, while for 2 it would be
    // -2 and the camera would be usable.
    const char* bodies[] = {
        "OrthographicCamera { position 1 2 3 focalDistance 0 } Cube {}",
        "PerspectiveCamera { position 0 0 0 focalDistance 0 } Cube {}",
        "PerspectiveCamera { position 0 0 -2 focalDistance 0 } Cube {}",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Quelm3DContainer* view = SetUpView(320, 240);
        Read(view, body);
        // The view is placed from the bounds as in a world without a camera.
        std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
        ASSERT_EQ(viewpoints.size(), 1u);
        EXPECT_EQ(viewpoints[0]->kind, 2);
        // The place that the cube's bounds give, not one of the places in the texts.
        EXPECT_FLOAT_EQ(viewpoints[0]->position[2], 5.0f);
        Quelm3dTestCamera camera = Camera(view);
        for (int i = 0; i < 3; ++i) {
            // Dividing by the length of a zero direction would show up here.
            EXPECT_TRUE(std::isfinite(camera.lookAt[i]));
            EXPECT_TRUE(std::isfinite(camera.lookUp[i]));
        }
        EXPECT_NEAR(camera.position[2], 5.0f, 1e-4f);
    }
    // Going to such a viewpoint by hand is refused and leaves the camera as it was.
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
    ASSERT_NE(viewpoint, nullptr);
    // Position and look-at are the same point, 4 4 4, so the direction is zero in all three axes.
    viewpoint->position[0] = viewpoint->lookAt[0] = 4;
    viewpoint->position[1] = viewpoint->lookAt[1] = 4;
    viewpoint->position[2] = viewpoint->lookAt[2] = 4;
    const Quelm3dTestCamera before = Camera(view);
    // The refusal is the return value 0.
    EXPECT_EQ(view->GoToViewPoint(viewpoint, 0), 0);
    const Quelm3dTestCamera after = Camera(view);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(after.position[i], before.position[i]);
        EXPECT_FLOAT_EQ(after.lookAt[i], before.lookAt[i]);
    }
}

// The default lights are made first, so that the world has something to replace. Afterwards the
// world's own light must be the single one left in the scene.
TEST_F(WorldInfo, ADirectionalLightReplacesTheDefaultLightAndTheHeadlight)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    view->CreateDefaultLights();
    ASSERT_NE(view->pGetHeadLight(), nullptr);
    const Quelm3dHandle scene = view->pGetCurrentScene();
    // The headlight and the default light.
    ASSERT_EQ(SceneLights(scene).size(), 2u);
    // The rotation stands before the light and so turns its direction: 0 -1 0, turned by half of
    // pi about x, has y = -cos = 0 and z = -sin = -1.
    Read(view, "Rotation { rotation 1 0 0 1.5707963 }"
               " DEF Sun DirectionalLight { direction 0 -1 0 intensity 0.75 color 1 0 0 } Cube {}");
    // The headlight leaves in three places: the view's pointer, its option bit and the list of
    // lights.
    EXPECT_EQ(view->pGetHeadLight(), nullptr);
    EXPECT_EQ(view->lGetOptions() & QUELM3D_OPTION_HEADLIGHT, 0);
    EXPECT_TRUE(ChildrenOfType<Quelm3DLight>(view->pGetLightsList()).empty());
    // The new light is a child of the view itself, not of the lights list checked above.
    std::vector<Quelm3DLight*> lights = ChildrenOfType<Quelm3DLight>(view);
    ASSERT_EQ(lights.size(), 1u);
    Quelm3DLight* sun = lights[0];
    EXPECT_EQ(Title(sun), "Sun");
    EXPECT_EQ(sun->bGetOn(), 1);
    std::vector<Quelm3dHandle> inScene = SceneLights(scene);
    ASSERT_EQ(inScene.size(), 1u);
    // The scene holds the handle of this very light object.
    EXPECT_EQ(inScene[0], sun->GetLightHandle());
    Quelm3dTestLight light{};
    ASSERT_EQ(Quelm3DTestGetLight(sun->GetLightHandle(), &light), 1);
    EXPECT_EQ(light.kind, 1);
    // Straight down turned a quarter about x points along -z.
    EXPECT_NEAR(light.direction[0], 0, 1e-5f);
    EXPECT_NEAR(light.direction[1], 0, 1e-5f);
    EXPECT_NEAR(light.direction[2], -1, 1e-5f);
    EXPECT_NEAR(light.position[2], -1, 1e-5f);
    // The node's colour.
    EXPECT_FLOAT_EQ(light.color[0], 1.0f);
    EXPECT_FLOAT_EQ(light.color[1], 0.0f);
    EXPECT_FLOAT_EQ(light.color[2], 0.0f);
    EXPECT_FLOAT_EQ(light.intensity, 0.75f);
    // Pi, the angle that this light gets without the node naming one.
    EXPECT_NEAR(light.outerAngle, 3.14159f, 1e-5f);
}

TEST_F(WorldInfo, ALightThatIsOffIsMadeButNotLitAndOtherLightsMakeNone)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    view->CreateDefaultLights();
    Read(view, "DirectionalLight { on FALSE } PointLight {} SpotLight {} Cube {}");
    std::vector<Quelm3DLight*> lights = ChildrenOfType<Quelm3DLight>(view);
    // One light from three nodes: the point light and the spotlight make no object.
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->bGetOn(), 0);
    // The light exists in the renderer and is merely not part of the scene, which the next check
    // shows.
    EXPECT_NE(lights[0]->GetLightHandle(), 0u);
    EXPECT_TRUE(SceneLights(view->pGetCurrentScene()).empty());

    // Without a directional light the default lighting stays.
    Quelm3DContainer* other = SetUpView(320, 240);
    // The same two lights as in the test above; with no directional light in the text both must
    // survive the build.
    other->CreateDefaultLights();
    Read(other, "PointLight {} SpotLight {} Cube {}");
    EXPECT_NE(other->pGetHeadLight(), nullptr);
    EXPECT_EQ(SceneLights(other->pGetCurrentScene()).size(), 2u);
    EXPECT_TRUE(ChildrenOfType<Quelm3DLight>(other).empty());
}

// Reads one node per view and follows its values to the renderer: the back colour to the camera,
// the fog to the scene.
TEST_F(WorldInfo, BackgroundColourAndFogReachTheCameraAndTheScene)
{
    struct Case {
        const char* body;
        float back[3];
        int fogOn;
        // Distance and colour are compared for Environment rows only; in the others they are
        // fillers.
        float fogDistance;
        float fogColor[3];
    };
    const Case cases[] = {
        {"DEF BackgroundColor Info { string \"0.1 0.2 0.3\" }", {0.1f, 0.2f, 0.3f}, 0, 0, {0, 0, 0}},
        // Missing words are 0; over-long words are cut at 11 characters.
        {"DEF backgroundcolor Info { string \"0.5\" }", {0.5f, 0, 0}, 0, 0, {0, 0, 0}},
        {"DEF BackgroundColor Info { string \"0.2500000000009 1 1\" }", {0.25f, 1, 1}, 0, 0, {0, 0, 0}},
        {"Background { skyColors [0.4 0.5 0.6, 1 1 1] }", {0.4f, 0.5f, 0.6f}, 0, 0, {0, 0, 0}},
        {"Environment { fogType FOG fogColor 0.7 0.8 0.9 fogVisibility 40 }", {0.2f, 0.2f, 0.2f}, 1, 40,
         {0.7f, 0.8f, 0.9f}},
        {"Environment { fogType SMOKE fogVisibility 5 }", {0.2f, 0.2f, 0.2f}, 1, 5, {1, 1, 1}},
        // No fog switched on, but the distance and colour are given in every case.
        {"Environment { fogType NONE fogColor 0.3 0.3 0.3 fogVisibility 9 }", {0.2f, 0.2f, 0.2f}, 0, 9,
         {0.3f, 0.3f, 0.3f}},
    };
    // In the row with the long word, 0.2500000000009 is cut after 11 characters to 0.250000000,
    // which gives exactly 0.25. Rows that set no back colour expect the view's own grey of 0.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Quelm3DContainer* view = SetUpView(160, 120);
        Read(view, std::string(c.body) + " Cube {}");
        Quelm3dTestCamera camera = Camera(view);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(camera.backColor[i], c.back[i], 1e-6f) << i;
        Quelm3dTestScene scene{};
        ASSERT_EQ(Quelm3DTestGetScene(view->pGetCurrentScene(), &scene), 1);
        EXPECT_EQ(scene.fogOn, c.fogOn);
        // The text of the row itself tells whether fog values were given.
        if (std::string(c.body).find("Environment") != std::string::npos) {
            EXPECT_FLOAT_EQ(scene.fogDistance, c.fogDistance);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(scene.fogColor[i], c.fogColor[i]);
        }
    }
}

TEST_F(WorldInfo, TheFirstBackgroundGivesTheGroundAndTheSceneryRequest)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Read(view, "Background { skyColors 0 0 1 groundColors 0 0.5 0 scenery \"hills.gif\" }"
               " Background { skyColors 1 0 0 groundColors 1 1 1 scenery \"other.gif\" }");
    // Blue from the first Background; the second one's red would show in element 0.
    EXPECT_NEAR(Camera(view).backColor[2], 1.0f, 1e-6f);
    EXPECT_NEAR(Camera(view).backColor[0], 0.0f, 1e-6f);
    std::vector<Quelm3DObject*> objects;
    for (QuelmObject* c : ChildrenOf(view)) {
        // Class 1 is the plain 3D object. The text has no shapes, so the one found must be the
        // ground.
        if (c->nGetClassID() == 1)
            objects.push_back(dynamic_cast<Quelm3DObject*>(c));
    }
    ASSERT_EQ(objects.size(), 1u);
    float box[6] = {};
    ASSERT_NE(objects[0]->pGetShape(), nullptr);
    _Quelm3DGetShapeBBox(objects[0]->pGetShape()->pGetShape(), &box[0], &box[1], &box[2], &box[3], &box[4], &box[5],
                         1);
    // The ground is a slab of 1000 by 1 by 1000, measured from the smallest to the largest corner.
    EXPECT_NEAR(box[3] - box[0], 1000.0f, 1e-2f);
    EXPECT_NEAR(box[4] - box[1], 1.0f, 1e-4f);
    EXPECT_NEAR(box[5] - box[2], 1000.0f, 1e-2f);
    // The green of the first groundColors; the second Background would have given 1.
    EXPECT_FLOAT_EQ(Material(objects[0]->pGetShape()->pGetShape(), 0).color[1], 0.5f);
    std::vector<QuelmLoadContext*> requests = Requests();
    // One request, since the second Background's scenery is not asked for.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_STREQ(requests[0]->GetURL(), "hills.gif");
    // Marks the picture as a backdrop, so that it goes behind the view when it arrives.
    EXPECT_EQ(requests[0]->nGetBackdrop(), 1);
    EXPECT_EQ(requests[0]->GetTarget(), view);
    EXPECT_EQ(requests[0]->GetPlaceholder(), view);

    // A negative ground colour makes no ground; an unsupported scenery asks for nothing.
    Quelm3DContainer* bare = SetUpView(160, 120);
    // The hills.gif request of the first view is still queued and would spoil the check for an
    // empty queue below.
    for (QuelmLoadContext* request : Requests())
        delete request;
    Read(bare, "Background { groundColors -1 0 0 scenery \"notes.txt\" }");
    EXPECT_TRUE(ChildrenOf(bare).empty());
    EXPECT_TRUE(Requests().empty());
}

// Each Info node acts by its DEF name. Gravity and the unnamed one leave no trace in what is
// checked here.
TEST_F(WorldInfo, InfoNodesByTheirNames)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Read(view, "DEF CollisionDetection Info { string \"true\" } DEF BackgroundImage Info { string \"sky.JPG\" }"
               " DEF MultiUserServer Info { string \"chat.example.test\" } DEF Title Info { string \"x\" }"
               " DEF Gravity Info { string \"1\" } Info { string \"unnamed\" }");
    // Collision detection switches two option bits together, 0x8 and 0x1.
    EXPECT_EQ(view->lGetOptions() & 0x9, 0x9);
    // The server's name becomes the view's title, and the Title node after it does not replace it.
    EXPECT_EQ(Title(view), "chat.example.test");
    std::vector<QuelmLoadContext*> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The ending is accepted in capitals, and the name is kept as written.
    EXPECT_STREQ(requests[0]->GetURL(), "sky.JPG");
    EXPECT_EQ(requests[0]->nGetBackdrop(), 1);
    EXPECT_EQ(requests[0]->GetTarget(), view);
    EXPECT_TRUE(ChildrenOf(view).empty());

    Read(view, "DEF CollisionDetection Info { string \"no\" }");
    // A string other than true clears both bits on the same view, so a second world can undo the
    // setting.
    EXPECT_EQ(view->lGetOptions() & 0x9, 0);
}

TEST_F(WorldInfo, SoundsArePlacedHiddenAndPlayed)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Read(view, "Translation { translation 1 0 0 }"
               " DEF Bell PointSound { name \"bell.wav\" location 0 2 3 minRange 4 maxRange 9 intensity 0.5 loop TRUE }"
               " DirectedSound { name \"file:///C|/sounds/hum.wav\" direction 1 0 0 minFrontRange 2 maxFrontRange 6"
               " minBackRange 1 maxBackRange 3 intensity 0.25 loop FALSE }");
    std::vector<Quelm3DSound*> sounds = ChildrenOfType<Quelm3DSound>(view);
    ASSERT_EQ(sounds.size(), 2u);
    Quelm3DSound* bell = sounds[0];
    EXPECT_EQ(Title(bell), "Bell");
    char file[1024] = {};
    bell->GetSoundFile(file);
    // The world has no URL here, so the relative name stays as it is.
    EXPECT_STREQ(file, "bell.wav");
    // The model holds the smaller range to the back and front, then the larger range to the back
    // and front, then the intensity. A point sound is the same on both sides, which gives 4, 4, 9,
    // 9.
    const float pointModel[5] = {4, 4, 9, 9, 0.5f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(bell->pGetModel()[i], pointModel[i]) << i;
    // A looping sound has play mode 2, one played once has 1.
    EXPECT_EQ(bell->nGetPlayMode(), 2);
    float m[4][4] = {};
    ASSERT_EQ(bell->GetModelingMatrix(m), 1);
    // The last row holds the place: the translation 1 0 0 plus the location 0 2 3 gives 1 2 3.
    EXPECT_FLOAT_EQ(m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(m[3][2], 3.0f);

    Quelm3DSound* hum = sounds[1];
    // Clears the first sound's name, so that a call that writes nothing cannot pass with the old
    // text.
    file[0] = '\0';
    hum->GetSoundFile(file);
    // A file URL becomes a Windows path: the bar after the drive letter turns into a colon and the
    // slashes into backslashes.
    EXPECT_STREQ(file, "C:\\sounds\\hum.wav");
    // Here the sides differ, which shows the order: back 1 and front 2 for the smaller ranges,
    // back 3 and front 6 for the larger.
    const float directedModel[5] = {1, 2, 3, 6, 0.25f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(hum->pGetModel()[i], directedModel[i]) << i;
    EXPECT_FLOAT_EQ(hum->pGetDirection()[0], 1.0f);
    EXPECT_EQ(hum->nGetPlayMode(), 1);
}

TEST_F(WorldInfo, SoundNamesAreResolvedAgainstTheWorldsURL)
{
    const struct {
        // The world's URL, whose last part is replaced by a relative sound name. A name with its
        // own scheme and host stands alone, and a file URL without a drive ends up on C.
        const char* world;
        const char* name;
        const char* file;
    } cases[] = {
        {"http://h/w/world.wrl", "bell.wav", "http://h/w/bell.wav"},
        {"http://h/w/world.wrl", "http://o/hum.wav", "http://o/hum.wav"},
        {"file:///sounds/world.wrl", "bell.wav", "C:\\sounds\\bell.wav"},
    };
    for (const auto& c : cases) {
        Quelm3DContainer* view = SetUpView(160, 120);
        Read(view, std::string("PointSound { name \"") + c.name + "\" }", c.world);
        std::vector<Quelm3DSound*> sounds = ChildrenOfType<Quelm3DSound>(view);
        ASSERT_EQ(sounds.size(), 1u) << c.world;
        char file[1024] = {};
        sounds[0]->GetSoundFile(file);
        EXPECT_STREQ(file, c.file) << c.world << " + " << c.name;
    }
}

// A Spin acts at the moment it is met, so its object must stand earlier in the text. An Animator
// only queues a request, and its frames come with the data later.
TEST_F(WorldInfo, AnimatorsAreQueuedAndSpinsNeedTheirObjectBuiltFirst)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Read(view, "Animator { filename \"walk.vue\" playmode ONCE defaultanimation TRUE startframe 3 endframe 9 }"
               " Animator { } Spin { objectname \"Box\" yangle 0.1 } DEF Box Separator { Cube {} }"
               " DEF Wheel Separator { Cylinder {} } Spin { objectname \"Wheel\" yangle 0.2 }");
    std::vector<QuelmLoadContext*> requests = Requests();
    // The Animator without a file name asks for nothing.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_STREQ(requests[0]->GetURL(), "walk.vue");
    EXPECT_EQ(requests[0]->GetTarget(), view);
    // The play mode ONCE is stored as 1.
    EXPECT_EQ(requests[0]->nGetPlayMode(), 1);
    EXPECT_EQ(requests[0]->nGetDefaultAnimation(), 1);
    EXPECT_EQ(requests[0]->nGetStartFrame(), 3);
    EXPECT_EQ(requests[0]->nGetEndFrame(), 9);
    std::vector<Quelm3DContainer*> nested = ChildrenOfType<Quelm3DContainer>(view);
    ASSERT_EQ(nested.size(), 2u);
    // The spin sits in the animator of the container's own 3D object; a missing link on the way
    // there gives null, not a crash.
    auto spinOf = [](Quelm3DContainer* container) -> Quelm3DSpinRecord* {
        Quelm3DObject* own = container->pGetOwn3DObject();
        return own && own->pGetAnimator() ? own->pGetAnimator()->pGetSpinRecord() : nullptr;
    };
    // The Spin for Box came before Box was built, found no object and was not tried again.
    EXPECT_EQ(spinOf(nested[0]), nullptr);
    // Wheel stood before its Spin and so received the record.
    ASSERT_NE(spinOf(nested[1]), nullptr);
    EXPECT_FLOAT_EQ(spinOf(nested[1])->y, 0.2f);
}

TEST_F(WorldInfo, MotionBlurAndNodesOfProgressOnly)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Read(view, "MotionBlur { on FALSE } NavigationInfo { } WorldInfo { }");
    // The node sets class flag 0x20 on the view even with on FALSE.
    EXPECT_NE(view->lGetClassFlags() & 0x20, 0);
    EXPECT_TRUE(ChildrenOf(view).empty());
}

TEST_F(WorldInfo, ALitWorldSeenFromItsCameraLooksAsExpected)
{
    Quelm3DContainer* view = SetUpView(200, 150);
    // Shows the window without making it active, since the picture is taken from the window.
    ShowWindow(view->hwndGetObject(), SW_SHOWNOACTIVATE);
    // Made before the read, so that the world's directional light replaces them as it would in
    // use.
    view->CreateDefaultLights();
    Read(view, "PerspectiveCamera { position 2 1.5 6 orientation 0 1 0 0.3 focalDistance 6 }\n"
               "DirectionalLight { direction -1 -0.5 -1 }\n"
               "DEF BackgroundColor Info { string \"0.1 0.1 0.3\" }\n"
               "Separator { Material { diffuseColor 1 0.8 0.2 } Rotation { rotation 0 1 0 0.6 } Cube {} }\n"
               "Separator { Translation { translation -2 0 -1 } Material { diffuseColor 0.2 0.6 1 } Sphere {} }\n");
    // Draws at once, so the picture does not depend on a paint message or a timer tick.
    view->Render(0, nullptr, nullptr);
    // Compares the whole chain of camera, light, back colour and materials with a stored picture
    // of that name.
    ExpectWindowPicture(view->hwndGetObject(), "world3d/world_lit_camera");
}
