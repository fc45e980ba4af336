// A 3D view handled as one object: operations passed to its own object or down its
// children, making objects by kind, picking (the image map and shapes whose data names no
// object), drops of world files, images and colours, hiding in 3D, and streamed data.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "view_fixture.h"
#include "world3d/QuelmLoadContext.h"

namespace {

// Exercises a 3D view through the calls made on it as one object: moves, appearance, picking,
// hiding, drops and streamed data. Much of it turns on whether a view has an own 3D object: the
// top view from SetUpView has none and passes moves to its children, while a nested view made by
// InstantiateObject has one whose node carries what it holds. Results are read back from the
// renderer's nodes, materials and camera rather than from the view. The fixture owns the dragged
// objects and clears pending load requests, which must happen before the views are deleted.
struct Vec {
    float x, y, z;
};

std::string UrlOf(QuelmObject* object)
{
    // The buffer has room for the 600-character URL of the pick test, and its zero fill gives an
    // empty string if nothing is written.
    char url[1100] = {};
    object->GetURL(url);
    return url;
}

}  // namespace

class ViewObjects : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    }

    // The order matters: requests go while their views still exist, the queue is drained, and the
    // drag manager lets go of its object before that object is freed. The views are deleted last,
    // by the base class.
    void TearDown() override
    {
        if (QuelmLoadContext* root = QkGetRootLoadContext()) {
            // Ends only because deleting a request takes it off the root's list.
            while (QuelmLoadLink* request = root->GetFirstChild())
                delete request;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, QK_WM_COMMAND_MESSAGE, QK_WM_COMMAND_MESSAGE, PM_REMOVE)) {}
        // The session may be null if the set-up did not get that far.
        if (QuelmDragDropMgr* drags = session ? session->pGetQuelmDragDropMgr() : nullptr)
            drags->pSetDraggedObject(nullptr);
        // Only after the manager's pointer is cleared, or it would be left pointing at a freed
        // object.
        m_dragged.clear();
        ViewTest::TearDown();
    }

    // Makes a cube as a child of the view and places it at c. A size of 0 makes it flat along that
    // axis, as the shrink-wrap test needs.
    Quelm3DObject* Box(QuelmContainer* view, Vec c, Vec size)
    {
        Quelm3DObject* box = NewObject(view);
        box->InitShape(0);
        _Quelm3dState state = State();
        box->SetShapeCube(size.x, size.y, size.z, &state);
        box->Position3D(c.x, c.y, c.z);
        return box;
    }

    // Makes a view inside the view by kind 37, the way that gives it an own 3D object. No title is
    // passed on as null rather than as empty text.
    static Quelm3DContainer* Nested(Quelm3DContainer* view, const char* title = nullptr)
    {
        std::string text = title ? title : "";
        auto* nested = dynamic_cast<Quelm3DContainer*>(
            view->InstantiateObject(37, nullptr, title ? text.data() : nullptr, nullptr));
        EXPECT_NE(nested, nullptr);
        return nested;
    }

    static Quelm3dHandle NodeOf(Quelm3DObject* object) { return object->pGetShape()->pGetNode(); }
    static Quelm3dHandle GeometryOf(Quelm3DObject* object) { return object->pGetShape()->pGetShape(); }

    // Reads the modeling matrix, where elements 12 to 14 hold the translation. It is the object's
    // own place, so a child does not show a move of the node above it.
    static Vec Translation(Quelm3DObject* object)
    {
        const Quelm3dTestNode node = Node(NodeOf(object));
        return {node.modeling[12], node.modeling[13], node.modeling[14]};
    }

    // The node's own (local) transform, where shrink-wrapping puts its scale and place.
    static Vec JointDiagonal(Quelm3DObject* object)
    {
        const Quelm3dTestNode node = Node(NodeOf(object));
        // Elements 0, 5 and 10 are the diagonal, which is the scale per axis as long as the node
        // is not turned.
        return {node.joint[0], node.joint[5], node.joint[10]};
    }

    static Vec JointTranslation(Quelm3DObject* object)
    {
        const Quelm3dTestNode node = Node(NodeOf(object));
        return {node.joint[12], node.joint[13], node.joint[14]};
    }

    // An object of the class that the drag-and-drop manager hands the view as dragged.
    QuelmObject* Dragged(unsigned int classID)
    {
        // The fixture keeps each object until TearDown. Growth of the vector moves the owning
        // pointers and not the objects, so the address given to the manager stays good.
        m_dragged.push_back(std::make_unique<QuelmObject>(classID, nullptr, nullptr, session));
        session->pGetQuelmDragDropMgr()->pSetDraggedObject(m_dragged.back().get());
        return m_dragged.back().get();
    }

    static LONG Drop(Quelm3DContainer* view)
    {
        POINT point{10, 10};
        ULONG effect = 0;
        // The data object is null, so the view can learn what is dropped only from the drag
        // manager.
        return view->Drop(nullptr, 0, &point, &effect);
    }

    std::vector<std::unique_ptr<QuelmObject>> m_dragged;
};

TEST_F(ViewObjects, MovesGoToTheOwnObjectAloneOrDownEveryChild)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    // The rest depends on this: the top view has no own object, while the nested one below does.
    ASSERT_EQ(view->pGetOwn3DObject(), nullptr);
    Quelm3DObject* a = Box(view, {0, 0, 0}, {1, 1, 1});
    Quelm3DContainer* nested = Nested(view);
    Quelm3DObject* own = nested->pGetOwn3DObject();
    ASSERT_NE(own, nullptr);
    Quelm3DObject* b = Box(nested, {5, 0, 0}, {1, 1, 1});

    // No record: nothing moves.
    EXPECT_EQ(view->Translate(nullptr, 1, 0), 1);
    EXPECT_EQ(view->Scale(nullptr, 1, 0), 1);
    EXPECT_EQ(view->Rotate(nullptr, 1, 0), 1);
    EXPECT_EQ(view->TransformByMatrix(nullptr, 1), 1);
    EXPECT_EQ(Translation(a).x, 0.0f);

    // Without an own object every child moves: the nested view by its own object, whose
    // node carries what it holds.
    EXPECT_EQ(view->Position3D(1, 2, 3), 1);
    EXPECT_EQ(Translation(a).y, 2.0f);
    EXPECT_EQ(Translation(own).z, 3.0f);
    // b keeps its x of 5 because the nested view moved by its own node alone; b follows on screen
    // without a change to its own matrix.
    EXPECT_EQ(Translation(b).x, 5.0f);
    EXPECT_EQ(Translation(b).y, 0.0f);

    // With one, only it.
    EXPECT_EQ(nested->Position3D(7, 0, 0), 1);
    EXPECT_EQ(Translation(own).x, 7.0f);
    EXPECT_EQ(Translation(b).x, 5.0f);
    _Quelm3dTranslation step{0, 10, 0};
    // The step replaces the position instead of adding to it: a stood at y = 2 and ends at 10, not
    // 12.
    EXPECT_EQ(view->Translate(&step, 2, 0), 1);
    EXPECT_EQ(Translation(a).y, 10.0f);
    EXPECT_EQ(Translation(own).y, 10.0f);
    EXPECT_EQ(Translation(b).y, 0.0f);
    // The reset also stops at the nested view's own object, so b stays at x = 5.
    EXPECT_EQ(view->TransformByIdentity(), 1);
    EXPECT_EQ(Translation(a).y, 0.0f);
    EXPECT_EQ(Translation(own).y, 0.0f);
    EXPECT_EQ(Translation(b).x, 5.0f);

    // The own object's vertices only; none without one.
    EXPECT_EQ(view->GetNumVertices(), 0u);
    // Unlike the moves, which answer 1 after passing down to children, this gives 0 when there is
    // no own object.
    EXPECT_EQ(view->UVTranslate(1, 1, 0), 0);
    _Quelm3dState state = State();
    own->SetShapeCube(1, 1, 1, &state);
    EXPECT_EQ(nested->GetNumVertices(), own->GetNumVertices());
    // Without this the equality above would also hold if both counts were 0.
    EXPECT_GT(nested->GetNumVertices(), 0u);
}

TEST_F(ViewObjects, AppearanceReachesTheOwnObjectAndEveryChild)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DObject* a = Box(view, {0, 0, 0}, {1, 1, 1});
    Quelm3DContainer* nested = Nested(view);
    Quelm3DObject* own = nested->pGetOwn3DObject();
    _Quelm3dState state = State();
    // The own object needs geometry here, as the checks read the material from it.
    own->SetShapeCube(1, 1, 1, &state);
    Quelm3DObject* b = Box(nested, {5, 0, 0}, {1, 1, 1});

    // Unlike a move, a change of look goes on past the own object to the children. It stays inside
    // the nested view, so a, which lies outside, keeps its mode.
    EXPECT_EQ(nested->ChangeDrawMode(Quelm3dWireframe), 1);
    EXPECT_EQ(Material(GeometryOf(own), 0).geometrySampling, Quelm3dWireframe);
    EXPECT_EQ(Material(GeometryOf(b), 0).geometrySampling, Quelm3dWireframe);
    EXPECT_NE(Material(GeometryOf(a), 0).geometrySampling, Quelm3dWireframe);

    // Called on the top view, it reaches a directly, then the nested view's own object, and b one
    // level further down.
    EXPECT_EQ(view->ChangeTransparency(0.5f), 1);
    for (Quelm3DObject* o : {a, own, b})
        EXPECT_FLOAT_EQ(Material(GeometryOf(o), 0).transparency, 0.5f);
}

TEST_F(ViewObjects, ShrinkWrapScalesTheOwnObjectToTheWantedSize)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DContainer* nested = Nested(view);
    Box(nested, {0, 0, 0}, {4, 1, 0});
    // The first three numbers are the place, the last three the wanted size. The content is 4 x 1
    // x 0, so the factors are 2 / 4 = 0.5 and 2 / 1 = 2.
    EXPECT_EQ(nested->PositionAndShrinkWrap(1, 2, 3, 2, 2, 2), 1);
    // The third axis has no extent and keeps its factor of 1.
    const Vec d = JointDiagonal(nested->pGetOwn3DObject());
    EXPECT_FLOAT_EQ(d.x, 0.5f);
    EXPECT_FLOAT_EQ(d.y, 2.0f);
    EXPECT_FLOAT_EQ(d.z, 1.0f);
    const Vec t = JointTranslation(nested->pGetOwn3DObject());
    EXPECT_FLOAT_EQ(t.x, 1.0f);
    EXPECT_FLOAT_EQ(t.z, 3.0f);

    // Without an own object the sizes are the children's factors.
    Quelm3DObject* a = Box(view, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(view->PositionAndShrinkWrap(4, 0, 0, 3, 3, 3), 1);
    EXPECT_FLOAT_EQ(JointDiagonal(a).x, 3.0f);
    EXPECT_FLOAT_EQ(JointTranslation(a).x, 4.0f);
    // The nested view, now 2 across, is wrapped to the size of 3.
    EXPECT_FLOAT_EQ(JointDiagonal(nested->pGetOwn3DObject()).x, 1.5f);
}

TEST_F(ViewObjects, ObjectsAreMadeByKind)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    char title[] = "Ignored";
    QuelmObject* cube = view->InstantiateObject(3, nullptr, title, nullptr);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->nGetClassID(), QK_CLASSID_3D_OBJECT);
    // The title is passed in but not taken for this kind, so the index stays 0.
    EXPECT_EQ(cube->nGetTitleStrIndex(), 0);
    EXPECT_EQ(cube->pGetParentContainer(), view);
    ASSERT_NE(dynamic_cast<Quelm3DObject*>(cube)->pGetShape(), nullptr);

    char house[] = "House";
    QuelmObject* nested = view->InstantiateObject(37, cube, house, nullptr);
    ASSERT_NE(nested, nullptr);
    // The second argument is the object to insert after, so the new view comes right behind the
    // cube.
    EXPECT_EQ(cube->pGetNextSibling(), nested);
    char text[64] = {};
    nested->GetTitle(text);
    EXPECT_STREQ(text, "House");
    EXPECT_NE(dynamic_cast<Quelm3DContainer*>(nested)->pGetOwn3DObject(), nullptr);

    QuelmObject* light = view->InstantiateObjectEx(10, nullptr, nullptr, nullptr, 1);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->nGetClassID(), QK_CLASSID_3D_LIGHT);

    QuelmObject* viewpoint = view->InstantiateObjectEx(2, nullptr, title, nullptr, 16);
    EXPECT_NE(dynamic_cast<Quelm3DViewPoint*>(viewpoint), nullptr);
    delete viewpoint;
}

TEST_F(ViewObjects, APickLeadsOnlyThroughShapesThatNameAnObjectOrAView)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DObject* box = Box(view, {0, 0, -3}, {2, 2, 2});
    // The middle of the 320 x 240 client area, where the box straight ahead is hit.
    POINT centre{160, 120};
    // Picks at the centre and returns the object found, checking on each call that the hit is on
    // the image and not on the title.
    auto picked = [&] {
        OBJECTFROMPOINTSTRUCT found{};
        view->ChildObjectFromPoint(&centre, &found, 0, 0);
        EXPECT_EQ(found.onImage, 1);
        EXPECT_EQ(found.onTitle, 0);
        return found.object;
    };
    // The plain hit is established first, so the later misses can be put down to the shape's data.
    ASSERT_EQ(picked(), box);

    // A long image-map URL keeps its whole tail.
    const std::string target(600, 'x');
    std::string url = "map.wrl? " + target;
    box->SetURL(url.data());
    ASSERT_EQ(picked(), box);
    const std::string rewritten = UrlOf(box);
    EXPECT_EQ(rewritten.rfind("map.wrl?", 0), 0u) << rewritten;
    // The tail starts 601 characters from the end, the space included. What the pick writes
    // between the question mark and that space is not checked. A URL cut shorter than the tail
    // would wrap the subtraction and make substr throw.
    EXPECT_EQ(rewritten.substr(rewritten.size() - target.size() - 1), " " + target);

    // No data, a shape's own tag, or a pointer that is no tag: nothing was hit, and the
    // URL is left alone.
    uint32_t foreign[8] = {0x51334454, 1, 0, 0, 0, 0, 0, 0};
    // The foreign block is a real array, so it can be read like a tag, yet it belongs to no
    // object.
    for (void* data : {static_cast<void*>(nullptr), static_cast<void*>(box->pGetShape()->pGetDataTag()),
                       static_cast<void*>(foreign)}) {
        _Quelm3DShapeSetData(GeometryOf(box), data);
        // Set afresh in each round, since a mistaken hit would rewrite an image-map URL and so
        // show up in the comparison below.
        box->SetURL(const_cast<char*>("map.wrl?"));
        // With no object to lead to, the pick answers with the view itself.
        EXPECT_EQ(picked(), view);
        EXPECT_EQ(UrlOf(box), "map.wrl?");
    }
    // Putting the object's own tag back brings the hit back, which shows that only the data had
    // stopped it.
    _Quelm3DShapeSetData(GeometryOf(box), box->pGetDataTag());
    EXPECT_EQ(picked(), box);
}

TEST_F(ViewObjects, ASpriteOfANestedViewLeadsBackToThatView)
{
    WriteBmp("data/face.bmp");
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DContainer* nested = Nested(view);
    // The call returns null here even though a sprite is made; the result is found in the own
    // object's geometry instead.
    EXPECT_EQ(nested->CreateSprite(WindowsPath("data/face.bmp").c_str(), "face.bmp", nullptr, nullptr), nullptr);
    const Quelm3dHandle sprite = GeometryOf(nested->pGetOwn3DObject());
    ASSERT_NE(sprite, 0u);
    EXPECT_EQ(Node(sprite).isSprite, 1);
    EXPECT_EQ(Quelm3DContainerFromShapeData(Node(sprite).data), nested);
    // The tag leads to the view and not to its own 3D object, so a pick on the sprite reports the
    // nested view.
    EXPECT_EQ(Quelm3DObjectFromShapeData(Node(sprite).data), nullptr);
    EXPECT_EQ(nested->pGetOwn3DObject()->nGetTextureMovieFrames(), 1);
    // Without an own object no sprite is made.
    EXPECT_EQ(view->CreateSprite(WindowsPath("data/face.bmp").c_str(), "face.bmp", nullptr, nullptr), nullptr);
}

TEST_F(ViewObjects, TheReportedObjectAndTheRenderingView)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    view->SetTitle(const_cast<char*>("World"));
    EXPECT_EQ(view->pGetObjectToReport(), nullptr);
    Quelm3DContainer* untitled = Nested(view);
    // The title "World" of the top view is not reported through an untitled child.
    EXPECT_EQ(untitled->pGetObjectToReport(), nullptr);
    Quelm3DContainer* house = Nested(view, "House");
    Quelm3DContainer* room = Nested(house);
    EXPECT_EQ(house->pGetObjectToReport(), house);
    // An untitled view reports the titled one it lies in.
    EXPECT_EQ(room->pGetObjectToReport(), house);
    // The search goes up through both levels to the top view, which draws them all.
    EXPECT_EQ(room->pGetRenderContainer(), view);
    EXPECT_EQ(view->pGetRenderContainer(), view);
}

TEST_F(ViewObjects, HidingAndShowingTheWholeViewInThreeD)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DContainer* house = Nested(view);
    Quelm3DContainer* room = Nested(house);
    // The handles are taken before hiding, because the later checks look for these same nodes in
    // the scene.
    const Quelm3dHandle houseNode = NodeOf(house->pGetOwn3DObject());
    const Quelm3dHandle roomNode = NodeOf(room->pGetOwn3DObject());
    const Quelm3dHandle scene = view->pGetCurrentScene();
    ASSERT_EQ(Count(TopNodes(scene), houseNode), 1);
    ASSERT_EQ(Node(roomNode).parent, houseNode);

    // The second round shows that hiding what is already hidden still succeeds and changes nothing
    // more.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(house->HideObject(), 1);
        EXPECT_EQ(room->HideObject(), 1);
    }
    EXPECT_NE(house->nGetState() & QUELM_STATE_NOTSHOWN, 0u);
    EXPECT_EQ(Count(TopNodes(scene), houseNode), 0);
    // The room was hidden by its own call as well, so its node is taken off the house's node.
    EXPECT_EQ(Node(roomNode).parent, 0u);
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(house->ShowObject(), 1);
        EXPECT_EQ(room->ShowObject(), 1);
    }
    EXPECT_EQ(house->nGetState() & QUELM_STATE_NOTSHOWN, 0u);
    // Exactly 1 after two rounds of showing: the node is not added to the scene a second time.
    EXPECT_EQ(Count(TopNodes(scene), houseNode), 1);
    EXPECT_EQ(Node(roomNode).parent, houseNode);

    // Without an own object only the flag changes.
    EXPECT_EQ(view->HideObject(), 1);
    EXPECT_NE(view->nGetState() & QUELM_STATE_NOTSHOWN, 0u);
    EXPECT_EQ(view->ShowObject(), 1);
    EXPECT_EQ(view->nGetState() & QUELM_STATE_NOTSHOWN, 0u);
}

TEST_F(ViewObjects, ADroppedWorldFileIsRequestedTenSpeedUnitsAhead)
{
    struct Case {
        const char* file;
        const char* url;  // used when the file name is empty
        Vec camera;
        float speed;
        bool requested;
        float z;
    };
    // The step is ten times the speed, subtracted from a z of zero or more and added to a negative
    // one: 20 gives 10, 0 gives -10, and -20 at speed 0.5 gives -15. The third name shows that
    // .wrl counts in any letter case and before a further extension.
    const Case cases[] = {
        {"C:\\worlds\\scene.wrl", "", {0, 1.6f, 20}, 1.0f, true, 10},
        {"", "http://example.test/model.rwx", {2, 0, -20}, 0.5f, true, -15},
        {"C:\\worlds\\Packed.Wrl.gz", "", {0, 0, 0}, 1.0f, true, -10},
        {"C:\\worlds\\notes.txt", "", {0, 0, 0}, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.url);
        // Each case has a view of its own, so the check for no children is not upset by the case
        // before.
        Quelm3DContainer* view = SetUpView(320, 240);
        view->pGetCurrentCamera()->SetPosition(c.camera.x, c.camera.y, c.camera.z);
        view->fSetNavigationSpeed(c.speed);
        QuelmObject* file = Dragged(0x100 | 0x20);
        file->SetFile(const_cast<char*>(c.file));
        file->SetURL(const_cast<char*>(c.url));
        // The answer is 0 for a refused file too, so only the request and the children tell the
        // cases apart.
        EXPECT_EQ(Drop(view), 0);
        QuelmLoadContext* root = QkGetRootLoadContext();
        ASSERT_NE(root, nullptr);
        QuelmLoadContext* request = static_cast<QuelmLoadContext*>(root->GetLastChild());
        if (!c.requested) {
            EXPECT_EQ(view->pGetFirstChild(), nullptr);
            continue;
        }
        ASSERT_NE(request, nullptr);
        EXPECT_STREQ(request->GetURL(), c.file[0] ? c.file : c.url);
        // The request already has a target object inside the view, which is why a refused file
        // must leave the view without a child.
        EXPECT_EQ(request->GetTarget()->pGetParentContainer(), view);
        EXPECT_FLOAT_EQ(request->pGetPosition()[0], c.camera.x);
        EXPECT_FLOAT_EQ(request->pGetPosition()[1], c.camera.y);
        EXPECT_FLOAT_EQ(request->pGetPosition()[2], c.z);
        // Removed so that the root's last child in the next case is not this request.
        delete request;
    }
}

TEST_F(ViewObjects, ADroppedImageBecomesTheBackdropAndAColourTheBackColour)
{
    WriteBmp("sky.bmp");
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    QuelmObject* image = Dragged(0x100 | 0x20);
    image->SetFile(const_cast<char*>(WindowsPath("sky.bmp").c_str()));
    EXPECT_EQ(Drop(view), 0);
    EXPECT_NE(CameraState(camera).backdrop, 0u);

    QuelmResourceMgr* resources = session->pGetQuelmResourceMgr();
    const int red = resources->CreateABrush(RGB(255, 0, 0));
    const int gone = resources->CreateABrush(RGB(0, 255, 0));
    ASSERT_GE(red, 0);
    ASSERT_GE(gone, 0);
    // This number was valid a moment ago, so it tests a freed entry and not merely one out of
    // range.
    resources->DeleteABrush(gone);
    // A colour that none of the brushes has, so a change would be seen.
    camera->SetBackColor(0.25f, 0.25f, 0.25f);
    // A number that names no brush changes nothing, the backdrop stays.
    for (LONG_PTR bad : {LONG_PTR{-1}, LONG_PTR{50}, LONG_PTR{1} << 40, static_cast<LONG_PTR>(gone)}) {
        // The value 1 << 40 has only zeros in its low 32 bits, so cutting it to an int would turn
        // it into number 0, which may name a real brush.
        SCOPED_TRACE(bad);
        Dragged(0x400)->lSetResponderParam1(bad);
        EXPECT_EQ(Drop(view), 0);
        const Quelm3dTestCamera state = CameraState(camera);
        EXPECT_FLOAT_EQ(state.backColor[0], 0.25f);
        EXPECT_NE(state.backdrop, 0u);
    }
    // A valid brush sets the back colour, with 255 becoming 1.0, and takes the backdrop away so
    // that the colour can be seen.
    Dragged(0x400)->lSetResponderParam1(red);
    EXPECT_EQ(Drop(view), 0);
    const Quelm3dTestCamera state = CameraState(camera);
    EXPECT_FLOAT_EQ(state.backColor[0], 1.0f);
    EXPECT_FLOAT_EQ(state.backColor[1], 0.0f);
    EXPECT_FLOAT_EQ(state.backColor[2], 0.0f);
    EXPECT_EQ(state.backdrop, 0u);

    // Other objects, and no dragged object at all, change nothing.
    camera->SetBackColor(0.25f, 0.25f, 0.25f);
    // The brush number is good here but the class is another, so the class decides whether a
    // colour is taken.
    Dragged(1)->lSetResponderParam1(red);
    EXPECT_EQ(Drop(view), 0);
    session->pGetQuelmDragDropMgr()->pSetDraggedObject(nullptr);
    EXPECT_EQ(Drop(view), 0);
    EXPECT_FLOAT_EQ(CameraState(camera).backColor[0], 0.25f);
    ULONG effect = 7;
    POINT point{1, 1};
    // The other drag calls accept a null data object as well and answer 0.
    EXPECT_EQ(view->DragEnter(nullptr, 0, &point, &effect), 0);
    EXPECT_EQ(view->DragOver(0, &point, &effect), 0);
    EXPECT_EQ(view->DragLeave(), 0);
}

TEST_F(ViewObjects, StreamedWorldsAndModelsAreReadAndOtherDataFallsBack)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    const std::string world = "#VRML V1.0 ascii\nCube { width 3 }\n";
    QuelmStreamMemory worldStream(world.data(), static_cast<UINT>(world.size()));
    // The stream has no name, so the type is worked out from the text itself.
    ASSERT_EQ(worldStream.uGetFileType(), 1u);
    view->StreamInFile(worldStream.uGetFileType(), &worldStream);
    float size[3] = {};
    view->GetBBoxSize(&size[0], &size[1], &size[2], 0);
    EXPECT_NEAR(size[0], 3.0f, 1e-4f);

    // A model goes through the work file in the data path.
    const std::string model = "ModelBegin\nClumpBegin\nVertex 0 0 0\nVertex 5 0 0\nVertex 0 5 0\nTriangle 1 2 3\n"
                              "ClumpEnd\nModelEnd\n";
    QuelmStreamHugeMemory modelStream;
    modelStream.StreamOut(model.data(), static_cast<UINT>(model.size()));
    // Writing leaves the position at the end; without going back to the start, the reader would
    // find no data.
    modelStream.Seek(0, QUELM_SEEK_SET);
    modelStream.uSetFileType(6);
    EXPECT_EQ(view->StreamInFile(6, &modelStream), 1);
    // Opened as binary so that line ends are compared byte for byte.
    std::ifstream work(WorkFolder() / "tesquibo.rwx", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    const std::string written((std::istreambuf_iterator<char>(work)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, model);
    // The model is added behind the cube, so it is the last child.
    auto* made = dynamic_cast<Quelm3DObject*>(view->pGetLastChild());
    ASSERT_NE(made, nullptr);
    char file[1024] = {};
    made->GetFile(file);
    EXPECT_NE(std::strstr(file, "tesquibo.rwx"), nullptr);
    // The model's 0 to 5 beside the cube's -1.5 to 1.5.
    view->GetBBoxSize(&size[0], &size[1], &size[2], 0);
    // The two extents join to -1.5 to 5, which is 6.5 wide.
    EXPECT_NEAR(size[0], 6.5f, 1e-4f);

    // Text under a .txt URL is no inline data of this view.
    const std::string text = "plain text";
    QuelmStreamMemory textStream(text.data(), static_cast<UINT>(text.size()));
    EXPECT_EQ(textStream.uGetFileType(), 3u);
    char url[] = "http://example.test/notes.txt";
    // The result 0 says the data was not taken, and a null stream gives the same answer.
    EXPECT_EQ(view->StreamInline(&textStream, url, nullptr), 0);
    EXPECT_EQ(view->StreamInline(nullptr, url, nullptr), 0);
}
