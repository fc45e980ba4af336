// Worlds read and built into a 3D view: objects, containers, viewpoints, attributes,
// anchors, inlines, redraws and the budget that bounds worlds whose USEs multiply.
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>

#include <win32/testing_user.h>

#include "kit/QuelmConverterSettings.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "vrml/QvError.h"
#include "vrml/QvGroup.h"
#include "vrml/QvMaterial.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"
#include "TestCorpus.h"
#include "TestPicture.h"
#include "view_fixture.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"
#include "world3d/QvBuildAttributes.h"
#include "world3d/QvBuildState.h"

namespace {

// Read puts this line in front of each body, so the tests write nodes only.
const std::string kHeader = "#VRML V1.0 ascii\n";

// A view that counts its redraws. On the manual clock each new object and each redraw
// can take a time of their own.
class CountingView : public Quelm3DContainer {
public:
    using Quelm3DContainer::Quelm3DContainer;
    // Does not call the base class, so nothing is drawn. The clock moves inside the call, which
    // lets the build measure the redraw as having taken renderCost. The callback comes last, when
    // the redraw is already counted.
    void Render(int mode, HDC dc, RECT* rect) override
    {
        ++renders;
        if (renderCost)
            Win32TestAdvanceClock(renderCost);
        if (onRender)
            onRender();
    }
    // The clock moves before the object is made, so the time has already passed when the build
    // decides whether to redraw after it.
    QuelmObject* InstantiateObjectEx(int kind, QuelmObject* after, char* title, char* file, unsigned long flags) override
    {
        if (objectCost)
            Win32TestAdvanceClock(objectCost);
        return Quelm3DContainer::InstantiateObjectEx(kind, after, title, file, flags);
    }
    int renders = 0;
    // Both costs are milliseconds on the manual clock. With 0 the clock is left alone, so tests
    // that run on the real clock can use this view too.
    DWORD objectCost = 0;
    DWORD renderCost = 0;
    std::function<void()> onRender;
};

// The buffer starts as zeros, so an object that writes no title gives an empty string.
std::string Title(QuelmObject* object)
{
    char text[1024] = {};
    object->GetTitle(text);
    return text;
}

std::string URL(QuelmObject* object)
{
    char text[1024] = {};
    object->GetURL(text);
    return text;
}

// Copies the pointers in sibling order. The objects stay owned by their container, and the list
// goes stale as soon as one of them is deleted.
std::vector<QuelmObject*> ChildrenOf(QuelmObject* container)
{
    std::vector<QuelmObject*> out;
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling())
        out.push_back(c);
    return out;
}

// A child of the list that is no viewpoint would come out as a null pointer instead of being left
// out, so the size counts the whole list.
std::vector<Quelm3DViewPoint*> ViewPoints(Quelm3DContainer* view)
{
    std::vector<Quelm3DViewPoint*> out;
    for (QuelmObject* c : ChildrenOf(view->pGetViewPointsList()))
        out.push_back(dynamic_cast<Quelm3DViewPoint*>(c));
    return out;
}

// Gives the queued requests in order, or an empty list when there is no root.
std::vector<QuelmLoadContext*> Requests()
{
    std::vector<QuelmLoadContext*> out;
    if (QuelmLoadContext* root = QkGetRootLoadContext()) {
        for (QuelmLoadLink* l = root->GetFirstChild(); l; l = l->GetNext())
            out.push_back(static_cast<QuelmLoadContext*>(l));
    }
    return out;
}

// Requests has copied the pointers beforehand, so the walk does not depend on links of a request
// that is already deleted.
void DropRequests()
{
    for (QuelmLoadContext* request : Requests())
        delete request;
}

// The renderer shape holding an object's geometry.
Quelm3dHandle Geometry(QuelmObject* object)
{
    // Gives 0 for an object that is not a 3D object or has no shape yet.
    auto* world = dynamic_cast<Quelm3DObject*>(object);
    return world && world->pGetShape() ? world->pGetShape()->pGetShape() : 0;
}

// The node holds the placing, the parent and the scene of an object, while Geometry gives the
// handle that holds its vertices and materials.
Quelm3dHandle NodeOf(QuelmObject* object)
{
    auto* world = dynamic_cast<Quelm3DObject*>(object);
    return world && world->pGetShape() ? world->pGetShape()->pGetNode() : 0;
}

}  // namespace

class Build : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Each session's end takes the queue's root with it; the library makes it once.
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    }

    // The requests go first, while the views and placeholders they point to still exist. The
    // default budget is static and would otherwise carry over from a test that lowered it into the
    // next one.
    void TearDown() override
    {
        DropRequests();
        QvBuildState::setDefaultBudget(QvBuildState::kNodeBudget, QvBuildState::kShapeBudget);
        ViewTest::TearDown();
    }

    // The text and the stream are locals, so the read has to be complete when the call returns.
    // Nothing may keep the stream's address.
    QuelmReadResult Read(Quelm3DContainer* view, const std::string& body)
    {
        const std::string text = kHeader + body;
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        return QuelmReadVrmlFromMemory(view, &stream);
    }

    // The view goes into m_views for the fixture to clean up; a test that deletes a view itself
    // has to take it out of there as well. The window is set before the view is attached to it and
    // started.
    CountingView* NewCountingView()
    {
        auto* view = new CountingView(37, nullptr, nullptr, session);
        m_views.push_back(view);
        view->hwndSetObject(ViewWindow(320, 240));
        view->AttachObjectToWindow(0);
        view->LightsCamerasAction();
        return view;
    }

    // Objects of class ID 1 (3D objects) among the view's children.
    static std::vector<QuelmObject*> Objects(QuelmObject* view)
    {
        std::vector<QuelmObject*> out;
        for (QuelmObject* c : ChildrenOf(view)) {
            // Nested views have another class ID, so they are not counted here, and the objects
            // inside them are not either.
            if (c->nGetClassID() == 1)
                out.push_back(c);
        }
        return out;
    }

    // Gives the direct children that are 3D views, in the order they were built. Deeper views need
    // a call for each level.
    static std::vector<Quelm3DContainer*> Views(QuelmObject* view)
    {
        std::vector<Quelm3DContainer*> out;
        for (QuelmObject* c : ChildrenOf(view)) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(c))
                out.push_back(nested);
        }
        return out;
    }
};

TEST_F(Build, OneCubeGivesOneObjectAndTheEntryViewPlacedFromItsBounds)
{
    Quelm3DContainer* view = SetUpView();
    EXPECT_EQ(Read(view, "Cube {}"), QuelmReadResult::Built);
    ASSERT_EQ(Objects(view).size(), 1u);
    // Six faces with four corners each; the faces share no vertices.
    EXPECT_EQ(Vertices(Geometry(Objects(view)[0])).size(), 24u);
    std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
    ASSERT_EQ(viewpoints.size(), 1u);
    Quelm3DViewPoint* entry = viewpoints[0];
    EXPECT_EQ(Title(entry), "Entry View");
    EXPECT_EQ(entry->kind, 2);
    EXPECT_EQ(entry->nGetRestrictedOp(), 0xEBu);
    EXPECT_FLOAT_EQ(entry->position[2], 5.0f);
    EXPECT_FLOAT_EQ(entry->lookAt[2], -41.0f);
    // The viewpoint record keeps 1 and 10, while the camera checked below has the distances fitted
    // to the world.
    EXPECT_FLOAT_EQ(entry->nearDistance, 1.0f);
    EXPECT_FLOAT_EQ(entry->farDistance, 10.0f);
    EXPECT_FLOAT_EQ(entry->viewAngle, 0.785f);
    Quelm3dTestCamera camera = CameraState(view->pGetCurrentCamera());
    EXPECT_NEAR(camera.position[2], 5.0f, 1e-4f);
    // A world 2 across seen from outside: far 25, near 0.025.
    EXPECT_NEAR(camera.farClip, 25.0f, 1e-4f);
    // The near distance is a thousandth of the far one.
    EXPECT_NEAR(camera.nearClip, 0.025f, 1e-5f);
    // The mean extent over 40.
    EXPECT_NEAR(view->fGetNavigationSpeed(), 0.05f, 1e-6f);
    EXPECT_EQ(view->bGetDisplayStatus(0), 0);
    EXPECT_EQ(view->bGetDisplayStatus(1), 0);
}

TEST_F(Build, AnEmptyWorldStillEndsWithTheFixedEntryView)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "");
    std::vector<Quelm3DViewPoint*> viewpoints = ViewPoints(view);
    ASSERT_EQ(viewpoints.size(), 1u);
    // Without objects there are no bounds to place the view from, so it stands at fixed numbers,
    // and the speed is 1 instead of a fraction of the size.
    EXPECT_FLOAT_EQ(viewpoints[0]->position[2], 2.0f);
    EXPECT_FLOAT_EQ(viewpoints[0]->lookAt[2], -3.0f);
    EXPECT_FLOAT_EQ(view->fGetNavigationSpeed(), 1.0f);
}

TEST_F(Build, GzipAndPlainFilesBuildAlikeThroughTheViewsFill)
{
    // Both files hold the same red cube, so the checks below serve for the packed and the plain
    // one.
    for (const char* name : {"cube.wrl", "cube.wrz"}) {
        SCOPED_TRACE(name);
        const std::string source = std::string(VOK_TEST_DATA) + "/world3d/" + name;
        std::filesystem::copy_file(source, m_folder / name);
        Quelm3DContainer* view = NewView(nullptr, 320, 240);
        std::string file = WindowsPath(name);
        view->SetFile(file.data());
        EXPECT_EQ(view->FillWithPersistantObjects(nullptr), 1);
        ASSERT_EQ(Objects(view).size(), 1u);
        Quelm3dHandle cube = Geometry(Objects(view)[0]);
        EXPECT_EQ(Vertices(cube).size(), 24u);
        EXPECT_FLOAT_EQ(Material(cube, 0).color[0], 1.0f);
        EXPECT_FLOAT_EQ(Material(cube, 0).color[1], 0.0f);
        EXPECT_EQ(ViewPoints(view).size(), 1u);
    }
}

TEST_F(Build, AFileThatCannotBeOpenedIsReportedAndStillGetsTheEntryView)
{
    Quelm3DContainer* view = SetUpView();
    // The same failure through three entrances: the result value, the plain 0 and the fill's 0.
    // After all three the view still has one entry view, so repeated failures do not pile them up.
    EXPECT_EQ(QuelmReadVrmlFile(view, WindowsPath("missing.wrl").c_str()), QuelmReadResult::CannotOpen);
    EXPECT_EQ(nReadVrmlFile(view, WindowsPath("missing.wrl").c_str()), 0);
    // The fill tells its caller.
    std::string file = WindowsPath("missing.wrl");
    view->SetFile(file.data());
    EXPECT_EQ(view->FillWithPersistantObjects(nullptr), 0);
    EXPECT_EQ(ViewPoints(view).size(), 1u);
    EXPECT_TRUE(Objects(view).empty());
}

TEST_F(Build, AnErrorHalfWayKeepsTheObjectsBeforeIt)
{
    Quelm3DContainer* view = SetUpView();
    // The second Cube names a field without giving its value. The check below asks for at least
    // two objects, which leaves open whether the broken cube counts, but the Cube and Sphere
    // before it must remain.
    EXPECT_EQ(Read(view, "Cube {} Sphere {} Cube { width } } } Cone {}"), QuelmReadResult::ParseError);
    EXPECT_GE(Objects(view).size(), 2u);
}

TEST_F(Build, NamedSeparatorsBecomeTitledViewsAndUnnamedOnesAddNone)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "DEF Tower Separator { Cube {} Sphere {} } Separator { Cone {} }");
    std::vector<Quelm3DContainer*> views = Views(view);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(Title(views[0]), "Tower");
    EXPECT_EQ(Objects(views[0]).size(), 2u);
    // This is the cone: an unnamed Separator puts its objects straight into the surrounding view.
    EXPECT_EQ(Objects(view).size(), 1u);
    // The nested view's objects hang under its own object's node.
    EXPECT_EQ(Node(NodeOf(Objects(views[0])[0])).parent, NodeOf(views[0]->pGetOwn3DObject()));
}

TEST_F(Build, SwitchesBuildEveryChildAndHideTheUnchosen)
{
    // A choice of -3 shows all children and -1 none. A number past the last child, here 7 with
    // three children, also shows none.
    struct Case {
        int which;
        std::vector<bool> shown;
    };
    for (const Case& c : {Case{1, {false, true, false}}, Case{-3, {true, true, true}}, Case{-1, {false, false, false}},
                          Case{7, {false, false, false}}}) {
        SCOPED_TRACE(c.which);
        Quelm3DContainer* view = SetUpView();
        Read(view, "Switch { whichChild " + std::to_string(c.which) + " Cube {} Sphere {} Cone {} }");
        std::vector<Quelm3DContainer*> choices = Views(view);
        ASSERT_EQ(choices.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Objects(choices[i]).size(), 1u);
            // An unchosen child is built like the others, but its node belongs to no scene.
            // Showing it later needs no second build.
            EXPECT_EQ(Node(NodeOf(choices[i]->pGetOwn3DObject())).scene != 0, c.shown[i]) << "child " << i;
        }
    }
}

TEST_F(Build, LevelsOfDetailGetTheirRangesAndTheLastOneReachesAStepBeyond)
{
    // Two ranges for three children leave the last one without its own, so it gets 20 plus the
    // step of 10, which is 30. A single 10 for two children gives 10 and 20. Ranges beyond the
    // number of children are ignored, as the 20 in the third case.
    struct Case {
        const char* ranges;
        int children;
        std::vector<float> expected;
    };
    for (const Case& c : {Case{"[10, 20]", 3, {10, 20, 30}}, Case{"10", 2, {10, 20}}, Case{"[5, 8, 20]", 2, {5, 8}}}) {
        SCOPED_TRACE(c.ranges);
        Quelm3DContainer* view = SetUpView();
        std::string body = "LOD { center 0 0 -5 range " + std::string(c.ranges);
        for (int i = 0; i < c.children; ++i)
            body += " Cube {}";
        Read(view, body + " }");
        std::vector<Quelm3DContainer*> groups = Views(view);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0]->nGetProximityType(), QUELM3D_PROXIMITY_CONTAINER);
        // The centre of the LOD becomes the point from which the distance to the group is
        // measured.
        EXPECT_FLOAT_EQ(groups[0]->pGetProximityPoint()[2], -5.0f);
        std::vector<Quelm3DContainer*> levels = Views(groups[0]);
        ASSERT_EQ(levels.size(), c.expected.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_FLOAT_EQ(levels[i]->fGetProximityRange(), c.expected[i]) << "level " << i;
    }
}

TEST_F(Build, TwentyFiveCubesRedrawElevenTimesAndAnLodOnce)
{
    // Each object takes a tick of the view's timer to build.
    Win32TestUseManualClock(1000);
    CountingView* view = NewCountingView();
    // With 40 ms for each object the clock never holds a redraw back, so the number of redraws
    // shows the counting rule alone: objects 1 to 10 and then 20.
    view->objectCost = 40;
    std::string body;
    for (int i = 0; i < 25; ++i)
        body += "Cube {}\n";
    Read(view, body);
    EXPECT_EQ(Objects(view).size(), 25u);
    EXPECT_EQ(view->renders, 11);

    CountingView* lod = NewCountingView();
    lod->objectCost = 40;
    Read(lod, "LOD { range [1, 2] Cube {} Cube {} Cube {} }");
    // The three cubes take as long as those above, yet the levels of one LOD bring a single
    // redraw.
    EXPECT_EQ(lod->renders, 1);
    // The clock is shared by the whole process, so the real one must be back before another test
    // runs.
    Win32TestUseRealClock();
}

TEST_F(Build, RedrawsDuringTheBuildWaitForATickAndForThreeTimesTheirOwnCost)
{
    // At 40 ms an object and 30 a redraw, the wait after a redraw is 90: objects 2 and 3 bring 80,
    // object 4 brings 120 and is drawn. At 10 ms an object and free redraws, objects 2 to 4 bring
    // 30, which is less than a tick, and object 5 brings 40. Past object 10 the count allows only
    // object 20, whatever the time.
    struct Case {
        DWORD objectCost, renderCost;
        int renders;
    } cases[] = {
        {0, 0, 1},     // objects that cost nothing: only the first redraw
        {10, 0, 4},    // objects 1, 5, 9 and 20: a tick between the redraws
        {40, 30, 5},   // objects 1, 4, 7, 10 and 20: 90 ms after each redraw of 30
        {40, 0, 11},   // every redraw of the count
    };
    std::string body;
    for (int i = 0; i < 25; ++i)
        body += "Cube {}\n";
    Win32TestUseManualClock(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.objectCost) + " " + std::to_string(c.renderCost));
        CountingView* view = NewCountingView();
        view->objectCost = c.objectCost;
        view->renderCost = c.renderCost;
        Read(view, body);
        EXPECT_EQ(Objects(view).size(), 25u);
        EXPECT_EQ(view->renders, c.renders);
    }
    Win32TestUseRealClock();
}

TEST_F(Build, PropertiesKeepTheScopeOfTheirGroup)
{
    // Each group sets a colour and the cube after it shows whether the colour got out. Separator
    // and WWWAnchor keep it in, so cube 0 has the default grey and cube 2 still has the blue of
    // the Group, which lets it out. Of two materials in a row the later one counts.
    Quelm3DContainer* view = SetUpView();
    Read(view,
         "Separator { Material { diffuseColor 0 1 0 } } Cube {}\n"
         "Group { Material { diffuseColor 0 0 1 } } Cube {}\n"
         "WWWAnchor { Material { diffuseColor 1 1 0 } } Cube {}\n"
         "Material { diffuseColor 1 0 0 } Material { diffuseColor 0 1 1 } Cube {}\n"
         "TransformSeparator { Translation { translation 5 0 0 } Material { diffuseColor 1 0 1 } } Cube {}\n");
    std::vector<QuelmObject*> cubes = Objects(view);
    ASSERT_EQ(cubes.size(), 5u);
    // Reads the colour of the first polygon, which stands for the whole cube, as each cube has a
    // single material.
    auto colour = [&](int i) {
        Quelm3dTestMaterial m = Material(Geometry(cubes[i]), 0);
        return std::vector<float>{m.color[0], m.color[1], m.color[2]};
    };
    EXPECT_EQ(colour(0), (std::vector<float>{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(colour(1), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(colour(2), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(colour(3), (std::vector<float>{0, 1, 1}));
    // The translation ended with the TransformSeparator, the material did not.
    EXPECT_EQ(colour(4), (std::vector<float>{1, 0, 1}));
    EXPECT_NEAR(Node(NodeOf(cubes[4])).modeling[12], 0.0f, 1e-6f);
}

TEST_F(Build, NestedTransformsReachTheObjectInnermostFirst)
{
    Quelm3DContainer* view = SetUpView();
    // The modeling matrix keeps the translation in elements 12 to 14. In the other order the
    // quarter turn about y would carry the move of 1 from x to z, and element 12 would be 0.
    // Element 0 is the cosine of the quarter turn.
    Read(view, "Translation { translation 1 0 0 } Separator { Rotation { rotation 0 1 0 1.5707963 } Cube {} }");
    ASSERT_EQ(Objects(view).size(), 1u);
    const Quelm3dTestNode node = Node(NodeOf(Objects(view)[0]));
    const float* m = node.modeling;
    // Rotated first, then moved: the translation row is untouched by the rotation.
    EXPECT_NEAR(m[12], 1.0f, 1e-5f);
    EXPECT_NEAR(m[13], 0.0f, 1e-5f);
    EXPECT_NEAR(m[14], 0.0f, 1e-5f);
    EXPECT_NEAR(m[0], 0.0f, 1e-5f);
}

TEST_F(Build, AThousandTransformsInARowAreAppliedWithoutDeepCalls)
{
    Quelm3DContainer* view = SetUpView();
    std::string body;
    // 100000 moves of 0.001 add up to 100; the wide tolerance allows for the rounding of that many
    // float additions. One nested call for each transform would use up the stack.
    for (int i = 0; i < 100000; ++i)
        body += "Translation { translation 0.001 0 0 }\n";
    Read(view, body + "Cube {}");
    ASSERT_EQ(Objects(view).size(), 1u);
    EXPECT_NEAR(Node(NodeOf(Objects(view)[0])).modeling[12], 100.0f, 0.05f);
}

TEST_F(Build, AnchorsComposeTheirURLAndGiveTheirDescriptionAsTitle)
{
    // The target is added to the URL after a blank, and POINT adds a question mark. The mark goes
    // directly after the address, so for "map.wrl x" it stands before the blank and not at the
    // end. An anchor without a name still gives its description as the title.
    struct Case {
        const char* fields;
        const char* url;
        const char* title;
    };
    const Case cases[] = {
        {"name \"map.wrl\" map POINT target \"main\" description \"Door\"", "map.wrl? target=main", "Door"},
        {"name \"map.wrl x\" map POINT", "map.wrl? x", ""},
        {"name \"a.wrl\"", "a.wrl", ""},
        {"description \"Only a title\"", "", "Only a title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Quelm3DContainer* view = SetUpView();
        Read(view, std::string("WWWAnchor { ") + c.fields + " Cube {} } Sphere {}");
        std::vector<QuelmObject*> objects = Objects(view);
        // Two objects are needed: the cube inside the anchor, and the sphere after it that shows
        // the anchor has ended.
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(URL(objects[0]), c.url);
        EXPECT_EQ(Title(objects[0]), c.title);
        // The anchor ends with its node.
        EXPECT_EQ(URL(objects[1]), "");
    }
}

TEST_F(Build, AnAnchorURLLongerThanAContextKeepsIsNotStored)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "WWWAnchor { name \"" + std::string(3000, 'u') + "\" description \"Long\" Cube {} }");
    ASSERT_EQ(Objects(view).size(), 1u);
    // The URL is dropped whole instead of cut, since a shortened one would name another place. The
    // cube is built all the same.
    EXPECT_EQ(URL(Objects(view)[0]), "");
}

TEST_F(Build, InlinesQueueTheirWorldAndShowAWireBoxWhereItWillAppear)
{
    Quelm3DContainer* view = SetUpView();
    // The first inline has a box of size 0 inside an anchor, the second is a sound with a name.
    // Together they cover the least box, the inherited URL and the case without a box.
    Read(view, "WWWAnchor { name \"door.wrl\" WWWInline { name \"room.wrl\" bboxSize 0 0 0 bboxCenter 1 2 3 } }"
               "DEF Tune WWWInline { name \"tune.wav\" bboxSize 4 4 4 }");
    std::vector<Quelm3DContainer*> placeholders = Views(view);
    ASSERT_EQ(placeholders.size(), 2u);
    Quelm3DObject* box = placeholders[0]->pGetOwn3DObject();
    ASSERT_NE(box, nullptr);
    std::vector<Vertex3D> corners = Vertices(Geometry(box));
    ASSERT_EQ(corners.size(), 24u);
    // A size of 0 in each direction is replaced by 1, so the corners lie half a unit from the
    // centre.
    EXPECT_VERTEX(corners[0], -0.5f, -0.5f, 0.5f);
    EXPECT_EQ(Material(Geometry(box), 0).geometrySampling, Quelm3dWireframe);
    const Quelm3dTestNode node = Node(NodeOf(box));
    const float* m = node.modeling;
    // The vertices stay around the origin, and the box gets to its bboxCenter through the node's
    // matrix.
    EXPECT_NEAR(m[12], 1.0f, 1e-6f);
    EXPECT_NEAR(m[13], 2.0f, 1e-6f);
    EXPECT_NEAR(m[14], 3.0f, 1e-6f);
    // The box takes the URL of the anchor around the inline, so it can be followed before the
    // world has arrived.
    EXPECT_EQ(URL(box), "door.wrl");
    // A sound gets no box.
    EXPECT_EQ(Title(placeholders[1]), "Tune");
    EXPECT_TRUE(Vertices(Geometry(placeholders[1]->pGetOwn3DObject())).empty());

    std::vector<QuelmLoadContext*> requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_STREQ(requests[0]->GetURL(), "room.wrl");
    EXPECT_STREQ(requests[0]->GetAnchorURL(), "door.wrl");
    EXPECT_EQ(requests[0]->GetTarget(), placeholders[0]);
    EXPECT_EQ(requests[0]->GetPlaceholder(), box);
    // The offset is the bboxCenter negated, 2 becoming -2, which cancels the move given to the
    // box.
    EXPECT_FLOAT_EQ(requests[0]->pGetPlacementOffset()[1], -2.0f);
    // The world was asked for at the end of the read; the sound waits.
    EXPECT_EQ(requests[0]->nGetRequested(), 1);
    EXPECT_EQ(requests[1]->nGetRequested(), 0);
    MSG message;
    // The request travels as a posted message with its URL as text in lParam. It must be taken out
    // of the queue here, or it would stay there for later code on this thread.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, QUELM3D_MSG_COMMAND, QUELM3D_MSG_COMMAND, PM_REMOVE));
    EXPECT_EQ(message.wParam, 60061u);
    EXPECT_STREQ(reinterpret_cast<const char*>(message.lParam), "room.wrl");
    // The name is matched without regard to case, and the request found is removed, so that only
    // the sound is left.
    EXPECT_EQ(nRidVRMLInlineNode("ROOM.WRL"), 0);
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(Build, ShapesUseThePartsAndPointRangesTheyName)
{
    // A point is drawn with four vertices, so the counts are points times four. From index 4 of
    // ten points six remain, which gives 24. A count of 30 is cut to the ten there are, and a
    // start of 10 or -2 gives no points.
    struct Case {
        const char* body;
        size_t vertices;
    };
    const std::string points = "Coordinate3 { point [0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0, 5 0 0, 6 0 0, 7 0 0, 8 0 0, "
                               "9 0 0] } ";
    const Case cases[] = {
        {"PointSet { startIndex 4 }", 6 * 4},
        {"PointSet { startIndex 4 numPoints 3 }", 3 * 4},
        {"PointSet { startIndex 10 }", 0},
        {"PointSet { startIndex -2 }", 0},
        {"PointSet { numPoints 30 }", 10 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Quelm3DContainer* view = SetUpView();
        Read(view, points + c.body);
        // The object is made even when the range holds no points; it just has no vertices.
        ASSERT_EQ(Objects(view).size(), 1u);
        EXPECT_EQ(Vertices(Geometry(Objects(view)[0])).size(), c.vertices);
    }
}

TEST_F(Build, IndexedSetsWithoutCoordinatesMakeNothing)
{
    CountingView* view = NewCountingView();
    Read(view, "IndexedFaceSet { coordIndex [0, 1, 2, -1] } IndexedLineSet {} PointSet {}");
    // Without a Coordinate3 there is not even an empty object, unlike a point range that selects
    // nothing. With no object made there is no redraw either.
    EXPECT_TRUE(Objects(view).empty());
    EXPECT_EQ(view->renders, 0);
}

TEST_F(Build, AFaceSetGetsAMaterialPerFaceUnderABinding)
{
    Quelm3DContainer* view = SetUpView();
    // Two triangles of a square with one material each: the first red, the second blue.
    Read(view, "Coordinate3 { point [0 0 0, 1 0 0, 1 1 0, 0 1 0] }"
               "Material { diffuseColor [1 0 0, 0 0 1] } MaterialBinding { value PER_FACE }"
               "IndexedFaceSet { coordIndex [0, 1, 2, -1, 0, 2, 3, -1] }");
    ASSERT_EQ(Objects(view).size(), 1u);
    Quelm3dHandle faces = Geometry(Objects(view)[0]);
    // Each face has its back face after it.
    const int polygons = static_cast<int>(Polygons(faces).size());
    ASSERT_EQ(polygons, 4);
    // Polygon 0 is the front of the first face and polygon 3 the back of the second, so a back
    // face has to carry the material of its own front.
    EXPECT_FLOAT_EQ(Material(faces, 0).diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(Material(faces, polygons - 1).diffuse[2], 1.0f);
    EXPECT_FLOAT_EQ(Material(faces, polygons - 1).diffuse[0], 0.0f);
}

TEST_F(Build, TextAndAnnotationsBuildAndAnnotationsJoinTheirViewsList)
{
    Quelm3DContainer* view = SetUpView();
    // The empty AnnotationText still gets an object and an entry in the list, while the AsciiText
    // gets an object alone. That makes three objects but two entries.
    Read(view, "AnnotationText { string [\"a\", \"bc\"] } AnnotationText { string [] } AsciiText { string \"x\" }");
    EXPECT_EQ(Objects(view).size(), 3u);
    QuelmContainer* list = view->pGetAnnotationList();
    ASSERT_NE(list, nullptr);
    std::vector<QuelmObject*> entries = ChildrenOf(list);
    ASSERT_EQ(entries.size(), 2u);
    char link[1024] = {};
    entries[0]->GetObjectLink(link);
    // The strings of one node are joined with line breaks.
    EXPECT_STREQ(link, "a\nbc");
    entries[1]->GetObjectLink(link);
    EXPECT_STREQ(link, "");
    // The entry leads back to the 3D object of its text, so the list and the scene stay connected.
    EXPECT_EQ(entries[0]->pGetResponderObject(), Objects(view)[0]);
}

TEST_F(Build, AnnotationsInNestedViewsJoinTheListOfTheViewThatDraws)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    // The three texts sit in a named separator, in a level of detail and in a switch, each of
    // which makes a nested view. Their labels must still end up in the outer view's list, in the
    // order of the text.
    Read(view,
         "DEF Room Separator { AnnotationText { string \"room\" } }"
         " LOD { range [ 100 ] Separator { AnnotationText { string \"near\" } } Cube {} }"
         " Switch { whichChild 0 AnnotationText { string \"on\" } }");
    QuelmContainer* list = view->pGetAnnotationList();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> links;
    for (QuelmObject* entry : ChildrenOf(list)) {
        char link[1024] = {};
        entry->GetObjectLink(link);
        links.push_back(link);
        // The text itself stays in the nested view that holds it.
        QuelmObject* text = entry->pGetResponderObject();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->pGetParentContainer(), view) << link;
    }
    EXPECT_EQ(links, (std::vector<std::string>{"room", "near", "on"}));
    // Kept in a std::function so that it can call itself for each view further down.
    std::function<void(QuelmContainer*)> noOwnList = [&](QuelmContainer* outer) {
        for (QuelmObject* child : ChildrenOf(outer)) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child)) {
                EXPECT_EQ(nested->pGetAnnotationList(), nullptr);
                noOwnList(nested);
            }
        }
    };
    noOwnList(view);

    // A nested view that goes takes its labels with it at the next paint.
    std::vector<Quelm3DContainer*> views = Views(view);
    ASSERT_FALSE(views.empty());
    // The label of the deleted view stays in the list until the Render below removes it, which
    // takes the entries from three to two. The first pointer in views must not be used after this.
    delete views[0];
    view->Render(0, nullptr, nullptr);
    EXPECT_EQ(ChildrenOf(list).size(), 2u);
}

TEST_F(Build, AnInlineImageBecomesABmpFileWithAName)
{
    Quelm3DContainer* view = SetUpView();
    // Two by two pixels with three components each, written as one number per pixel. The image is
    // stored as a file first and then asked for by name like a texture file.
    Read(view, "Texture2 { image 2 2 3 0xFF0000 0x00FF00 0x0000FF 0xFFFFFF } Cube {}");
    EXPECT_TRUE(std::filesystem::exists(WorkFolder() / "SFIMAGE.BMP"));
    std::vector<QuelmLoadContext*> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(std::string(requests[0]->GetURL()).find("SFIMAGE.BMP"), std::string::npos);
    // The file goes with the view of its world.
    for (QuelmLoadContext* request : requests)
        delete request;
    // The view is taken out of m_views before it is deleted, so that the fixture does not delete
    // it a second time.
    m_views.erase(std::find(m_views.begin(), m_views.end(), view));
    delete view;
    EXPECT_FALSE(std::filesystem::exists(WorkFolder() / "SFIMAGE.BMP"));
}

TEST_F(Build, ATextureWithoutAFreeNameIsSkipped)
{
    Quelm3DContainer* view = SetUpView();
    // Every name the unique names can take is taken.
    for (int i = 0; i <= 32766; ++i) {
        // The number takes the place of the last letters so that the name stays within eight
        // characters: 5 gives SFIMAGE5, 12 gives SFIMAG12 and 32766 gives SFI32766. The unnamed
        // stream creates an empty file and closes it at once.
        const std::string suffix = i ? std::to_string(i) : std::string();
        std::ofstream(WorkFolder() / (std::string("SFIMAGE").substr(0, 8 - suffix.size()) + suffix + ".BMP"));
    }
    Read(view, "Texture2 { image 1 1 1 0xFF } Cube {}");
    // With no file there is nothing to ask for; the cube is built without its texture.
    EXPECT_TRUE(Requests().empty());
    ASSERT_EQ(Objects(view).size(), 1u);
}

TEST_F(Build, TheViewGoneDuringTheBuildStaysGone)
{
    CountingView* view = NewCountingView();
    HWND window = view->hwndGetObject();
    // The first redraw posts a message whose handling destroys the view's window.
    WNDCLASSA wc{};
    // A window procedure cannot capture anything, so the handle of the window to destroy comes in
    // wParam.
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER)
            DestroyWindow(reinterpret_cast<HWND>(wp));
        return DefWindowProcA(w, m, wp, lp);
    };
    wc.lpszClassName = "BuildTestCloser";
    RegisterClassA(&wc);
    HWND closer = CreateWindowExA(0, "BuildTestCloser", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(closer);
    // The message is posted, not sent, so it is handled only when the build itself takes messages
    // from the queue. That is the moment under test: the window goes while the read is still on
    // the stack.
    view->onRender = [window, closer] { PostMessageA(closer, WM_USER, reinterpret_cast<WPARAM>(window), 0); };
    // The first cube is built and redrawn, and the view for Box is made. Then the window is found
    // gone, so Box stays empty and the later cubes are never added.
    EXPECT_EQ(Read(view, "Cube {} DEF Box Separator { Cube {} Cube {} } Cube {} Cube {}"), QuelmReadResult::ViewerGone);
    EXPECT_FALSE(IsWindow(window));
    std::vector<Quelm3DContainer*> views = Views(view);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(Objects(views[0]).empty());
    // Nothing was put back into the view after the separator.
    EXPECT_EQ(Objects(view).size(), 1u);
    EXPECT_EQ(view->renders, 1);
    EXPECT_TRUE(ViewPoints(view).size() == 1u);
}

namespace {

// Holds copies of the texts, so they can be checked after the call that reported them has
// returned.
struct SinkMessage {
    std::string file;
    std::string text;
};

// The context is the vector given to QvSetMessageSink. Either text may come as a null pointer,
// which a std::string cannot be made from, so it is stored as empty.
void CollectMessage(const char* file, int, const char* message, void* context)
{
    static_cast<std::vector<SinkMessage>*>(context)->push_back({file ? file : "", message ? message : ""});
}

// Gives an empty string when the fixture is missing. An empty world would stay within the limits,
// so callers that need the contents have to check for that.
std::string BudgetFixture(const char* name)
{
    std::ifstream in(std::string(VOK_TEST_DATA) + "/world3d/budget/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every nested view below a view.
size_t NestedViews(QuelmObject* view)
{
    size_t count = 0;
    for (QuelmObject* c = view->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        // Counts a nested view and then what lies inside it. Other children, such as the viewpoint
        // list, are not searched.
        if (dynamic_cast<Quelm3DContainer*>(c))
            count += 1 + NestedViews(c);
    }
    return count;
}

size_t AllObjects(QuelmObject* view)
{
    size_t count = 0;
    // An object counts as one and is not searched further; whatever else is found is searched for
    // objects inside it.
    for (QuelmObject* c = view->pGetFirstChild(); c; c = c->pGetNextSibling())
        count += c->nGetClassID() == 1 ? 1 : AllObjects(c);
    return count;
}

}  // namespace

TEST_F(Build, EachLimitOfTheBudgetStopsTheBuildShowsWhatWasBuiltAndSaysWhich)
{
    // The count is a pointer to a member, which picks the field of the read counts that the
    // setting bounds. A shape is added whole, so a count can pass its limit by at most the last
    // shape: a limit of 20000 polygons with a slack of 38 allows 20038.
    struct Case {
        const char* fixture;
        const char* setting;
        long long limit;
        long long QuelmReadCounts::*count;
        long long slack;   // the most the last shape adds past the limit
        const char* what;
        bool anythingShown;
    } cases[] = {
        {"face_set_uses.wrl", "MaxBuildPolygons", 20000, &QuelmReadCounts::polygons, 38, "polygons", true},
        {"face_set_uses.wrl", "MaxBuildVertices", 8000, &QuelmReadCounts::vertices, 160, "vertices", true},
        {"face_set_uses.wrl", "MaxBuildRendererNodes", 500, &QuelmReadCounts::rendererNodes, 2, "renderer nodes", true},
        {"face_set_uses.wrl", "MaxBuildShapes", 100, &QuelmReadCounts::shapesMade, 1, "shapes", true},
        {"switch_tree.wrl", "MaxBuildContainers", 300, &QuelmReadCounts::containers, 1, "nested views", true},
        {"lod_tree.wrl", "MaxBuildContainers", 300, &QuelmReadCounts::containers, 1, "nested views", true},
        // The one text is longer than the limit: it is not built at all.
        {"long_text.wrl", "MaxBuildGlyphs", 1000, &QuelmReadCounts::glyphs, 2160, "characters of text", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.setting);
        // The setting has to be in the file before the read, since the limit is expected to hold
        // for the world read next.
        WriteFile("world3d.ini", std::string("[QuelmKit]\n") + c.setting + "=" + std::to_string(c.limit) + "\n");
        std::vector<SinkMessage> messages;
        QvSetMessageSink(CollectMessage, &messages);
        Quelm3DContainer* view = SetUpView(160, 120);
        const std::string text = BudgetFixture(c.fixture);
        ASSERT_FALSE(text.empty());
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        EXPECT_EQ(QuelmReadVrmlFromMemory(view, &stream), QuelmReadResult::OverBudget);
        // The sink points to a local vector of this pass, so it must be taken out before the
        // vector goes.
        QvSetMessageSink(nullptr, nullptr);

        const QuelmReadCounts made = QuelmLastReadCounts();
        // Strictly more than the limit: reaching the limit exactly does not stop a build.
        EXPECT_GT(made.*c.count, c.limit);
        EXPECT_LE(made.*c.count, c.limit + c.slack);
        EXPECT_EQ(AllObjects(view) > 0, c.anythingShown);
        char status[1024] = {};
        view->GetStatusInfo(status);
        EXPECT_STREQ(status, kQvBudgetMessage);
        // One message for the whole read, although the build was stopped with many nodes still to
        // visit.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].text.find(kQvBudgetMessage), std::string::npos);
        EXPECT_NE(messages[0].text.find("More than " + std::to_string(c.limit) + " " + c.what + "."), std::string::npos)
            << messages[0].text;
        // The view is set up as after any read: the entry view fits what was built.
        EXPECT_EQ(ViewPoints(view).size(), 1u);
    }
}

TEST_F(Build, TheDefaultLimitsHoldTheFixturesWorldsOfManyNestedViewsAndLevels)
{
    // Thousands of nested views and levels of detail, each level in the proximity cache:
    // built whole, one cache entry for each level group.
    struct Case {
        const char* fixture;
        long long containers, shapes;
    } cases[] = {
        {"switch_tree.wrl", 3 * 4096 - 2, 4096},
        {"lod_tree.wrl", 6 * 1024 - 3, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        Quelm3DContainer* view = SetUpView(160, 120);
        const std::string text = BudgetFixture(c.fixture);
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        EXPECT_EQ(QuelmReadVrmlFromMemory(view, &stream), QuelmReadResult::Built);
        // The views are counted twice, by the build's own counter and by walking the finished
        // tree, so a view that is counted but not attached would show.
        EXPECT_EQ(QuelmLastReadCounts().containers, c.containers);
        EXPECT_EQ(QuelmLastReadCounts().shapesMade, c.shapes);
        EXPECT_EQ(static_cast<long long>(NestedViews(view)), c.containers);
    }
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    QuelmContainer* proximity = containers->pGetCacheContainer(QUELM_CACHE_PROXIMITY);
    ASSERT_NE(proximity, nullptr);
    // The lod_tree world has 6 * 1024 - 3 = 6141 nested views, which is three for each of these
    // 2047 level groups.
    EXPECT_EQ(ChildrenOf(proximity).size(), 2047u);
}

TEST_F(Build, TheDefaultLimitsHoldEveryCorpusWorldTenTimesOver)
{
    VOK_CORPUS_FOLDER_OR_SKIP(corpus, "vrml1");
    // The built-in limits are used, so the margin is measured against the defaults and not against
    // a setting.
    const QvBuildCounts limits = QvBuildState::builtInLimits();
    int worlds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".wrl")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep the line from being read as the declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Quelm3DContainer* view = SetUpView(160, 120);
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        EXPECT_NE(QuelmReadVrmlFromMemory(view, &stream), QuelmReadResult::OverBudget);
        const QuelmReadCounts made = QuelmLastReadCounts();
        // The count is multiplied instead of the limit being divided, so no remainder is lost.
        EXPECT_LE(made.nodesVisited * 10, limits.visits);
        EXPECT_LE(made.shapesMade * 10, limits.shapes);
        EXPECT_LE(made.polygons * 10, limits.polygons);
        EXPECT_LE(made.vertices * 10, limits.vertices);
        EXPECT_LE(made.rendererNodes * 10, limits.rendererNodes);
        EXPECT_LE(made.containers * 10, limits.containers);
        EXPECT_LE(made.glyphs * 10, limits.glyphs);
        ++worlds;
        // Each world's view goes before the next is read, which keeps the memory down over a long
        // corpus. It is the last one in m_views, so pop_back removes the right pointer.
        delete view;
        m_views.pop_back();
    }
    // A folder without worlds would otherwise pass without having tested anything.
    EXPECT_GT(worlds, 0);
}

TEST_F(Build, WorldsWhoseUsesMultiplyStopAtTheBudgetAndShowWhatWasBuilt)
{
    // Each name uses the one before twice: 2^199 leaves in 7 KB.
    auto bomb = [](const char* leaf) {
        // n0 is one leaf, n1 shows it twice and n2 four times, so each further line of text
        // doubles the work.
        std::string body = std::string("DEF n0 ") + leaf + "\n";
        for (int i = 1; i < 200; ++i)
            body += "DEF n" + std::to_string(i) + " Group { USE n" + std::to_string(i - 1) + " USE n" +
                    std::to_string(i - 1) + " }\n";
        return body;
    };
    {
        QvBuildState::setDefaultBudget(QvBuildState::kNodeBudget, 500);
        Quelm3DContainer* view = SetUpView();
        EXPECT_EQ(Read(view, bomb("Cube {}")), QuelmReadResult::OverBudget);
        // The limit counts shapes, so exactly 500 cubes are in the view when the build stops.
        EXPECT_EQ(Objects(view).size(), 500u);
        char status[1024] = {};
        view->GetStatusInfo(status);
        EXPECT_STREQ(status, kQvBudgetMessage);
        EXPECT_EQ(ViewPoints(view).size(), 1u);
        // An empty world puts the entry view at 2. A greater distance shows that it was placed
        // from the cubes that were built.
        EXPECT_GT(ViewPoints(view)[0]->position[2], 2.0f);
    }
    {
        // Leaves that build nothing are bounded by the visits alone, at the default budget.
        QvBuildState::setDefaultBudget(QvBuildState::kNodeBudget, QvBuildState::kShapeBudget);
        Quelm3DContainer* view = SetUpView();
        EXPECT_EQ(Read(view, bomb("Info {}")), QuelmReadResult::OverBudget);
        // The visit that breaks the budget is itself counted, hence the one more.
        EXPECT_LE(QuelmLastReadCounts().nodesVisited, QvBuildState::kNodeBudget + 1);
    }
}

TEST_F(Build, ASecondReadOfAViewStillLoadingIsRefused)
{
    CountingView* view = NewCountingView();
    QuelmReadResult inner = QuelmReadResult::Built;
    bool tried = false;
    // Runs inside the redraw that follows an object, while the outer read is still busy with the
    // same view. The flag is set before the inner read, so a redraw caused by that read could not
    // start yet another.
    view->onRender = [&] {
        if (tried)
            return;
        tried = true;
        inner = Read(view, "Cube {}");
    };
    Read(view, "Sphere {} Sphere {}");
    EXPECT_EQ(inner, QuelmReadResult::Busy);
    // Both spheres and no cube: the refused read changed nothing, and the outer one went on to its
    // end.
    EXPECT_EQ(Objects(view).size(), 2u);
}

TEST_F(Build, TheMemoryReadGivesTheStreamBackOnlyToAViewThatOwnedIt)
{
    Quelm3DContainer* view = SetUpView();
    const std::string text = kHeader + "Cube {}";
    // The view already holds this stream when the read begins, so it must hold it again
    // afterwards.
    auto* owned = new QuelmStreamMemory(text.data(), static_cast<UINT>(text.size()));
    view->pSetStream(owned);
    nReadVrmlFromMemory(view, owned);
    EXPECT_EQ(view->pGetStream(), owned);

    QuelmStreamMemory lent(text.data(), static_cast<UINT>(text.size()));
    nReadVrmlFromMemory(view, &lent);
    // The lent stream lives on this function's stack. If the view kept its address, it would point
    // to nothing after the test; the view must still have the stream it had before.
    EXPECT_EQ(view->pGetStream(), owned);
    // The view lets go of the stream before it is deleted here, so the view's own clean-up cannot
    // reach it.
    view->pSetStream(nullptr);
    delete owned;
}

TEST_F(Build, TheViewsFillChoosesItsWay)
{
    {
        Quelm3DContainer* view = NewView(nullptr, 320, 240);
        std::string url = "http://host/world.WRL";
        view->SetURL(url.data());
        // For a URL ending in .WRL nothing is read here: the fill posts a message with the URL and
        // answers 1 at once.
        EXPECT_EQ(view->FillWithPersistantObjects(nullptr), 1);
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, QUELM3D_MSG_COMMAND, QUELM3D_MSG_COMMAND, PM_REMOVE));
        EXPECT_EQ(message.wParam, 60062u);
        EXPECT_STREQ(reinterpret_cast<const char*>(message.lParam), url.c_str());
    }
    {
        Quelm3DContainer* view = NewView(nullptr, 320, 240);
        std::string url = "http://host/world.Wrl";
        view->SetURL(url.data());
        // The ending in mixed case is not taken for a world. The answer is still 1, but no message
        // is posted.
        EXPECT_EQ(view->FillWithPersistantObjects(nullptr), 1);
        MSG message;
        EXPECT_FALSE(PeekMessageA(&message, nullptr, QUELM3D_MSG_COMMAND, QUELM3D_MSG_COMMAND, PM_REMOVE));
    }
    {
        // A given stream is read even when the view has a URL.
        Quelm3DContainer* view = NewView(nullptr, 320, 240);
        std::string url = "http://host/world.wrl";
        view->SetURL(url.data());
        const std::string text = kHeader + "Cube {}";
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        // The cube below can only come from the stream, so the stream goes before the URL.
        EXPECT_EQ(view->FillWithPersistantObjects(&stream), 1);
        EXPECT_EQ(Objects(view).size(), 1u);
    }
}

// Two views that post their URLs before either message is handled: each message keeps
// the text of its own view.
TEST_F(Build, EachPostedURLKeepsItsOwnText)
{
    // The messages are read only after both views have posted. If the views shared one buffer,
    // both messages would show the second URL.
    const std::string urls[] = {"http://host/first.WRL", "http://host/second.WRL"};
    for (const std::string& url : urls) {
        Quelm3DContainer* view = NewView(nullptr, 320, 240);
        std::string text = url;
        view->SetURL(text.data());
        EXPECT_EQ(view->FillWithPersistantObjects(nullptr), 1);
    }
    for (const std::string& url : urls) {
        MSG message;
        // Posted messages come out in the order they went in, so the first URL is expected first.
        ASSERT_TRUE(PeekMessageA(&message, nullptr, QUELM3D_MSG_COMMAND, QUELM3D_MSG_COMMAND, PM_REMOVE));
        EXPECT_EQ(message.wParam, 60062u);
        EXPECT_STREQ(reinterpret_cast<const char*>(message.lParam), url.c_str());
    }
}

TEST_F(Build, AFileThatIsNoWorldIsReadAsALayout)
{
    // The layout is put together in memory and written by the kit's own writer, so the file has
    // the form the reader expects without a stored fixture.
    QkLayout layout;
    layout.header.record.version = 6;
    std::strncpy(layout.header.record.title, "Layout", sizeof layout.header.record.title - 1);
    layout.header.record.imageArea = {0, 0, 300, 200};
    for (const char* title : {"first", "second"}) {
        QkLayoutChild child;
        child.child.record.classID = 267;
        std::strncpy(child.child.record.title, title, sizeof child.child.record.title - 1);
        child.child.record.imageArea = {1, 2, 33, 34};
        layout.children.push_back(std::move(child));
    }
    // Has to agree with the two children added above.
    layout.header.record.persistentChildCount = 2;
    QuelmStreamHugeMemory memory;
    ASSERT_EQ(QkWriteLayout(&memory, 32, &layout), 0);
    // The size is passed along because the data is binary: a string made from the pointer alone
    // would end at the first zero byte.
    WriteFile("room.flr", std::string(memory.pGetData(), static_cast<size_t>(memory.lGetStreamSize())));

    Quelm3DContainer* view = NewView(nullptr, 320, 240);
    std::string file = WindowsPath("room.flr");
    ASSERT_EQ(view->LoadHeader(file.data()), 0);
    view->nSetUseDefaultPaths(0);  // the file where it is, not in the kit's folder
    // The plain container's answer: 0 for a layout read whole.
    EXPECT_EQ(view->FillWithPersistantObjects(nullptr), 0);
    std::vector<std::string> titles;
    for (QuelmObject* child : ChildrenOf(view))
        titles.push_back(Title(child));
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Build, ClippingFollowsTheSizeOfTheWorld)
{
    // The speed is the size over 40, so 100 gives 2.5 and 1 gives 0.025. The near distance is the
    // far one over 1000: 600 gives 0.6. For the small cube the far distance does not fall below
    // the 25 that a cube of size 2 also gets.
    struct Case {
        const char* body;
        float far, near, speed;
    };
    const Case cases[] = {
        {"Cube { width 100 height 100 depth 100 }", 600.0f, 0.6f, 2.5f},
        {"Cube { width 1 height 1 depth 1 }", 25.0f, 0.025f, 0.025f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Quelm3DContainer* view = SetUpView();
        // The Entry View before the build is inside nothing: read with the camera outside.
        Read(view, c.body);
        // The read placed the Entry View from the bounds; put the camera back to the
        // automatic distances outside the box and fit again.
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        camera->SetPosition(0, 0, 500);
        // The distances 10 and 1 mark the camera as not set by hand, so InitializeContainer fits
        // them anew.
        camera->SetFarClipping(10.0f);
        camera->SetNearClipping(1.0f);
        view->InitializeContainer();
        Quelm3dTestCamera state = CameraState(camera);
        EXPECT_NEAR(state.farClip, c.far, 1e-3f);
        EXPECT_NEAR(state.nearClip, c.near, 1e-4f);
        EXPECT_NEAR(view->fGetNavigationSpeed(), c.speed, 1e-5f);
    }
    {
        Quelm3DContainer* view = SetUpView();
        Read(view, "Cube { width 100 height 100 depth 100 }");
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        // The camera now stands in the middle of the cube. The same world then gets a far distance
        // of 150 instead of 600, with the near one again a thousandth of it.
        camera->SetPosition(0, 0, 0);
        camera->SetFarClipping(10.0f);
        camera->SetNearClipping(1.0f);
        view->InitializeContainer();
        Quelm3dTestCamera state = CameraState(camera);
        EXPECT_NEAR(state.farClip, 150.0f, 1e-3f);
        EXPECT_NEAR(state.nearClip, 0.15f, 1e-4f);
    }
}

// The attribute record, straight from property nodes on the state's stacks.
class Attributes : public Build {
protected:
    // Reads the nodes into a group, puts each on the stack that a build would use and asks for the
    // attributes without building a shape. Everything that is not a Material goes on the base
    // colour stack, so the text may hold only these two kinds of node.
    _Quelm3dState Record(Quelm3DContainer* view, const std::string& material)
    {
        const std::string text = kHeader + material;
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        QvParser::init();
        QvReader reader;
        reader.setStream(&stream);
        auto* root = new QvGroup;
        QvParser::read(&reader, root);
        QvBuildState state;
        state.container = view;
        state.window = view->hwndGetObject();
        for (int i = 0; i < root->getNumChildren(); ++i) {
            QvNode* node = root->getChild(i);
            int stack = dynamic_cast<QvMaterial*>(node) ? QvStackMaterial : QvStackBaseColor;
            state.addElement(stack, new QvBuildElement(node, 0));
        }
        _Quelm3dState record{};
        BuildShapeAttributes(&state, nullptr, nullptr, &record);
        // The stacks are emptied while the nodes still exist, since the elements point to them;
        // the group with its nodes goes after that, and the name tables last.
        while (state.top(QvStackMaterial))
            state.popElement(QvStackMaterial);
        while (state.top(QvStackBaseColor))
            state.popElement(QvStackBaseColor);
        delete root;
        QvAtomEntry::freeAll();
        QvNode::freeNameDictionary();
        return record;
    }
};

TEST_F(Attributes, MaterialsGiveTheirColourByTheRulesOfTheDefaults)
{
    // In the second case red comes from the emissive 0.5 and the other two channels from the
    // diffuse 0.2. An ambient colour given alone replaces the default grey. A BaseColor wins over
    // a Material even when the Material comes later in the text.
    struct Case {
        const char* nodes;
        std::vector<float> colour;   // empty: no colour set
        uint32_t without;            // bits that must stay clear
    };
    const Case cases[] = {
        {"", {0.8f, 0.8f, 0.8f}, 0},
        {"Material { diffuseColor 0.2 0.2 0.2 emissiveColor 0.5 0 0 }", {0.5f, 0.2f, 0.2f}, 0},
        {"Material { ambientColor 0 0 0 diffuseColor 0 0 0 emissiveColor 1 0 0 }", {1, 0, 0},
         QUELM3D_STATE_AMBIENT | QUELM3D_STATE_SPECULAR | QUELM3D_STATE_EMISSIVE},
        {"Material { ambientColor 0.5 0.5 0 }", {0.5f, 0.5f, 0}, 0},
        {"Material { }", {0.8f, 0.8f, 0.8f}, 0},
        // Near the default grey but not it: a sum that truncates to the default's.
        {"Material { diffuseColor 0.81 0.8 0.8 }", {0.81f, 0.8f, 0.8f}, 0},
        {"Material { diffuseColor 0.8 0.8 0.85 ambientColor 0 0 0 }", {0.8f, 0.8f, 0.85f}, 0},
        {"BaseColor { rgb 0 1 0 } Material { diffuseColor 0 0 1 }", {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        Quelm3DContainer* view = SetUpView();
        _Quelm3dState record = Record(view, c.nodes);
        ASSERT_TRUE(record.flags & QUELM3D_STATE_COLOR);
        // Compared without a tolerance: the numbers must come through unchanged, so that 0.81 is
        // not taken for the default 0.8.
        EXPECT_EQ(std::vector<float>(record.color, record.color + 3), c.colour);
        EXPECT_EQ(record.flags & c.without, 0u);
        // The shininess comes from the material, so it is required in each case except the one
        // that starts with a BaseColor.
        EXPECT_TRUE(record.flags & QUELM3D_STATE_SHININESS || std::string(c.nodes).find("BaseColor") == 0);
    }
}

TEST_F(Attributes, AnEmissiveOnlyMaterialIsUnlit)
{
    Quelm3DContainer* view = SetUpView();
    // The diffuse red is written as -0, which must count as black like a plain 0.
    _Quelm3dState record = Record(view, "Material { ambientColor 0 0 0 diffuseColor -0 0 0 specularColor 0 0 0 "
                                        "emissiveColor 1 0 0 }");
    EXPECT_TRUE(record.flags & QUELM3D_STATE_LIGHTSAMPLING);
    EXPECT_EQ(record.lightSampling, Quelm3dUnlit);
    // The emissive colour is moved into the diffuse one, and the unlit sampling shows it as it is.
    EXPECT_FLOAT_EQ(record.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(record.shininess, 0.2f);
}

TEST_F(Build, EveryCorpusWorldBuildsWithoutHarm)
{
    VOK_CORPUS_FOLDER_OR_SKIP(folder, "vrml1");
    int worlds = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".wrl")
            continue;
        SCOPED_TRACE(entry.path().string());
        Quelm3DContainer* view = SetUpView();
        // The reader takes Windows paths, so the path gets a drive and backslashes.
        std::string file = "C:" + entry.path().string();
        for (char& ch : file) {
            if (ch == '/')
                ch = '\\';
        }
        QuelmReadResult result = QuelmReadVrmlFile(view, file.c_str());
        // A corpus world may have errors in its text, so ParseError is accepted. What must not
        // happen is that the file is not found or the view is lost.
        EXPECT_NE(result, QuelmReadResult::CannotOpen);
        EXPECT_NE(result, QuelmReadResult::ViewerGone);
        EXPECT_GE(ViewPoints(view).size(), 1u);
        // Requests for inlines and textures are never answered here, so they are dropped before
        // the next world adds its own.
        DropRequests();
        ++worlds;
    }
    EXPECT_GT(worlds, 0);
}

TEST_F(Build, ARedCubeShowsInTheMiddleOfTheView)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Read(view, "Material { diffuseColor 1 0 0 } Cube {}");
    view->Render(0, nullptr, nullptr);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Quelm3dTestCamera state = CameraState(camera);
    // The viewport is left, top, width and height, so the middle is the start plus half the size.
    const int x = state.viewport[0] + state.viewport[2] / 2, y = state.viewport[1] + state.viewport[3] / 2;
    const uint32_t middle = Quelm3DTestGetPixel(camera->GetCameraHandle(), x, y, 0);
    const uint32_t corner = Quelm3DTestGetPixel(camera->GetCameraHandle(), state.viewport[0] + 1,
                                                 state.viewport[1] + 1, 0);
    const int red = (middle >> 16) & 0xFF, green = (middle >> 8) & 0xFF, blue = middle & 0xFF;
    // The limits are loose because the lighting decides how bright the red is; it only has to
    // stand out clearly from green and blue.
    EXPECT_GT(red, 100) << std::hex << middle;
    EXPECT_LT(green, red / 2);
    EXPECT_LT(blue, red / 2);
    // The back colour around it.
    EXPECT_EQ(corner, 0x333333u) << std::hex << corner;
}

TEST_F(Build, TexturesAreAskedForOncePerShapeAndOnlyForImageFiles)
{
    Quelm3DContainer* view = SetUpView();
    // Four shapes but two requests: the cube and the sphere under wall.GIF ask for it separately,
    // each for itself. The ending is recognised in capitals too.
    Read(view, "Texture2 { filename \"wall.GIF\" wrapS CLAMP } Cube {} Sphere {}"
               "Texture2 { } Cone {}"
               "Separator { Texture2 { filename \"notes.txt\" } Cube {} }");
    std::vector<QuelmLoadContext*> requests = Requests();
    // The empty Texture2 turns texturing off for the cone; the text file sets none.
    ASSERT_EQ(requests.size(), 2u);
    std::vector<QuelmObject*> objects = Objects(view);
    ASSERT_EQ(objects.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_STREQ(requests[i]->GetURL(), "wall.GIF");
        // The placeholder is the shape that will get the texture, and the target is the view that
        // holds it.
        EXPECT_EQ(requests[i]->GetPlaceholder(), objects[i]);
        EXPECT_EQ(requests[i]->GetTarget(), view);
    }
}

TEST_F(Build, CylinderAndConePartsMapToTheRenderersParts)
{
    // Gives 0 unless exactly one object was built, so a failed build cannot pass for a cylinder
    // with few faces.
    auto polygons = [this](const std::string& body) {
        Quelm3DContainer* view = SetUpView();
        Read(view, body);
        return Objects(view).size() == 1 ? Polygons(Geometry(Objects(view)[0])).size() : 0;
    };
    const size_t all = polygons("Cylinder {}");
    const size_t sides = polygons("Cylinder { parts SIDES }");
    const size_t top = polygons("Cylinder { parts TOP }");
    const size_t bottom = polygons("Cylinder { parts BOTTOM }");
    // Without this a build that makes nothing would satisfy the sums below with zeros.
    EXPECT_GT(all, 0u);
    EXPECT_LT(sides, all);
    EXPECT_LT(top, sides);
    // The three parts add up to the whole, so no polygon belongs to two parts or to none.
    EXPECT_EQ(sides + top + bottom, all);
    // Each part whose bit is set is drawn, and no other.
    EXPECT_EQ(polygons("Cylinder { parts (SIDES | TOP) }"), sides + top);
    EXPECT_EQ(polygons("Cylinder { parts (TOP | BOTTOM) }"), top + bottom);
    EXPECT_EQ(polygons("Cylinder { parts (SIDES | BOTTOM) }"), sides + bottom);
    EXPECT_EQ(polygons("Cylinder { parts ALL }"), all);
    EXPECT_LT(polygons("Cone { parts BOTTOM }"), polygons("Cone {}"));
    EXPECT_EQ(polygons("Cone { parts SIDES }") + polygons("Cone { parts BOTTOM }"), polygons("Cone {}"));
}

TEST_F(Build, TheDeepestNestingTheReaderAllowsBuilds)
{
    Quelm3DContainer* view = SetUpView();
    std::string body;
    // Each separator has a name, so each makes a nested view inside the one before.
    for (int i = 0; i < 480; ++i)
        body += "DEF Level" + std::to_string(i) + " Separator { Translation { translation 0 0.01 0 }\n";
    body += "Cube {}";
    body += std::string(480, '}');
    Read(view, body);
    Quelm3DContainer* inner = view;
    int depth = 0;
    while (!Views(inner).empty()) {
        inner = Views(inner)[0];
        ++depth;
    }
    EXPECT_EQ(depth, 480);
    ASSERT_EQ(Objects(inner).size(), 1u);
    // 480 moves of 0.01 make 4.8. The whole sum is in the cube's own matrix, not spread over the
    // nodes of the views around it.
    EXPECT_NEAR(Node(NodeOf(Objects(inner)[0])).modeling[13], 4.8f, 1e-3f);
}

TEST_F(Build, AGzipWorldIsUnpackedOnlyUpToTheCap)
{
    std::filesystem::copy_file(std::string(VOK_TEST_DATA) + "/world3d/cube.wrz", m_folder / "cube.wrz");
    Quelm3DContainer* view = SetUpView();
    // Unpacking past the cap fails, and nothing of the world is read.
    QuelmConverterSettings::SetGzipOutputLimit(60);
    // The file itself opens, so the failure shows as a parse error and not as CannotOpen.
    const QuelmReadResult result = QuelmReadVrmlFile(view, WindowsPath("cube.wrz").c_str());
    // The limit is static, so it is put back right after the read and before the results are
    // checked.
    QuelmConverterSettings::SetGzipOutputLimit(QuelmConverterSettings::kDefaultGzipOutputLimit);
    EXPECT_EQ(result, QuelmReadResult::ParseError);
    EXPECT_TRUE(Objects(view).empty());
    EXPECT_LE(QuelmLastReadCounts().bytesRead, 60);
}

TEST_F(Build, ASmallWorldLooksAsExpected)
{
    Quelm3DContainer* view = SetUpView(200, 150);
    // Shown without taking the focus, so the test does not disturb the active window.
    ShowWindow(view->hwndGetObject(), SW_SHOWNOACTIVATE);
    Read(view, "Separator { Translation { translation -2.5 0 0 } Material { diffuseColor 1 0 0 } Cube {} }\n"
               "Separator { Material { diffuseColor 0 1 0 } Sphere {} }\n"
               "Separator { Translation { translation 2.5 0 0 } Rotation { rotation 1 0 0 0.5 }"
               " Material { diffuseColor 0 0 1 } Cone {} }\n");
    // The whole paint: the scene through the camera, shown in the view's window.
    view->Render(0, nullptr, nullptr);
    ExpectWindowPicture(view->hwndGetObject(), "world3d/build_small_world");
}

TEST_F(Build, GridsAndStripsBuildFromTheirRecords)
{
    // The second grid has 2500 points but two heights. In the line set index 7 points past the two
    // coordinates, and the part from 0 to 1 must still be drawn.
    struct Case {
        const char* body;
        bool geometry;
    };
    const Case cases[] = {
        {"ElevationGrid { verticesPerRow 3 verticesPerColumn 3 gridStep 1 1 height [0 1 0, 1 2 1, 0 1 0] }", true},
        // Fewer heights than points: the missing ones are 0, nothing is read past the list.
        {"ElevationGrid { verticesPerRow 50 verticesPerColumn 50 gridStep 1 1 height [1, 2] }", true},
        {"Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, 1 1 0] } IndexedTriangleStripSet { coordIndex [0, 1, 2, 3] }",
         true},
        {"Coordinate3 { point [0 0 0, 1 0 0] } IndexedLineSet { coordIndex [0, 1, 7, -1] }", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Quelm3DContainer* view = SetUpView();
        Read(view, c.body);
        ASSERT_EQ(Objects(view).size(), 1u);
        EXPECT_EQ(!Vertices(Geometry(Objects(view)[0])).empty(), c.geometry);
    }
}

TEST_F(Build, AViewDeletedBeforeItsDataCameLeavesNoRequestBehind)
{
    Quelm3DContainer* view = NewView(nullptr, 320, 240);
    view->LightsCamerasAction();
    Read(view, "WWWInline { name \"a.wrl\" } Texture2 { filename \"b.gif\" } Cube {}");
    // One request for the inline and one for the cube's texture. Both name this view or something
    // inside it, so they have to go when it is deleted.
    EXPECT_EQ(Requests().size(), 2u);
    m_views.erase(std::find(m_views.begin(), m_views.end(), view));
    delete view;
    EXPECT_TRUE(Requests().empty());
    // The queue goes on without touching what is gone.
    RequestNextInline();
}

TEST_F(Build, NestedAnchorsGiveTheInnermostURLAndEndInOrder)
{
    Quelm3DContainer* view = SetUpView();
    // The sphere comes after the inner anchor has ended but still inside the outer one, so it
    // shows that the outer URL is restored and not just cleared.
    Read(view, "WWWAnchor { name \"outer.wrl\" WWWAnchor { name \"inner.wrl\" Cube {} } Sphere {} } Cone {}");
    std::vector<QuelmObject*> objects = Objects(view);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(URL(objects[0]), "inner.wrl");
    EXPECT_EQ(URL(objects[1]), "outer.wrl");
    EXPECT_EQ(URL(objects[2]), "");
}
