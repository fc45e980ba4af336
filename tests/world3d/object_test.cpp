/*
 * Drives 3D objects and views and checks what they leave in the renderer: nodes, materials,
 * vertices and cache entries. A test usually takes a view from SetUpView, puts objects in it with
 * NewObject and calls InitShape before it touches pGetShape, because the shape and its node come
 * from that call. Setters such as SetShapeCube return renderer handles, and helpers such as Node,
 * TopNodes, Children and Material read the result back by handle. Where a test counts a node or
 * cache entry instead of just finding it, a duplicate fails as surely as a missing one.
 */
#include <memory>

#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm3DShape.h"
#include "view_fixture.h"

using Objects = ViewTest;

namespace {

// Three floats a point, in the plane z = 0: points 0 to 3 are the corners of a unit square, and
// points 4 and 5 lie at height 2, above points 3 and 2.
std::vector<float> SixPoints() { return {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 2, 0, 1, 2, 0}; }

// Walks the cache container of that kind and counts the entries whose responder is the object. The
// object pointer is only compared, never followed, so the count can also be asked for after the
// object has been deleted.
int CacheEntries(QuelmContainerMgr* containers, int kind, QuelmObject* object)
{
    QuelmContainer* cache = containers->pGetCacheContainer(kind);
    int count = 0;
    // A kind without a cache container gives a count of 0 instead of a null dereference.
    for (QuelmObject* entry = cache ? cache->pGetFirstChild() : nullptr; entry; entry = entry->pGetNextSibling())
        count += entry->pGetResponderObject() == object;
    return count;
}

}  // namespace

TEST_F(Objects, AnObjectOfTheTopViewHangsInItsScene)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view, "Box");
    ASSERT_NE(object->InitShape(0), nullptr);
    const Quelm3dHandle node = object->pGetShape()->pGetNode();
    ASSERT_NE(node, 0u);
    // The node sits among the scene's top nodes exactly once; the cube made below hangs under this
    // node, not beside it in the scene.
    EXPECT_EQ(Count(TopNodes(view->pGetCurrentScene()), node), 1);

    _Quelm3dState state = State();
    Quelm3dHandle cube = object->SetShapeCube(1, 1, 1, &state);
    EXPECT_EQ(Node(cube).parent, node);
    // A pick leads from the renderer shape back to the object, and to nothing else.
    EXPECT_EQ(Quelm3DObjectFromShapeData(Node(cube).data), object);
    // The data pointer is asked for as each of the three kinds in turn, and just the matching kind
    // may answer; the others give null.
    EXPECT_EQ(Quelm3DShapeFromShapeData(Node(cube).data), nullptr);
    EXPECT_EQ(Quelm3DContainerFromShapeData(Node(cube).data), nullptr);
    EXPECT_EQ(Quelm3DObjectFromShapeData(nullptr), nullptr);
}

TEST_F(Objects, NestedViewsHangUnderTheirParentsOwnObject)
{
    Quelm3DContainer* top = SetUpView();
    // A view has a 3D object of its own, and InitShape on the view gives that object its shape and
    // node. Without this call there would be no node for nested content to hang under.
    ASSERT_NE(top->InitShape(0), nullptr);
    const Quelm3dHandle topNode = top->pGetOwn3DObject()->pGetShape()->pGetNode();
    EXPECT_EQ(Count(TopNodes(top->pGetCurrentScene()), topNode), 1);
    EXPECT_EQ(top->pGetOwn3DObject()->nGetStyle() & QUELM_STYLE_PLACED, QUELM_STYLE_PLACED);
    EXPECT_EQ(top->pGetOwn3DObject()->pGetParentContainer(), nullptr);

    Quelm3DContainer* nested = NewView(top);
    ASSERT_NE(nested->InitShape(0), nullptr);
    const Quelm3dHandle nestedNode = nested->pGetOwn3DObject()->pGetShape()->pGetNode();
    // The chain under test is scene, top view's node, nested view's node, inner object's node;
    // each link is checked through the parent handle.
    EXPECT_EQ(Node(nestedNode).parent, topNode);

    Quelm3DObject* inner = NewObject(nested);
    inner->InitShape(0);
    EXPECT_EQ(Node(inner->pGetShape()->pGetNode()).parent, nestedNode);
    // The nested view answers with the top view's camera and scene.
    EXPECT_EQ(nested->pGetCurrentCamera(), top->pGetCurrentCamera());
    EXPECT_EQ(nested->pGetCurrentScene(), top->pGetCurrentScene());
    // Camera and scene are answered on behalf of the top view, but the scene field stays null,
    // which tells a nested view from one that has a scene itself.
    EXPECT_EQ(nested->pGetCurrentSceneField(), nullptr);
}

TEST_F(Objects, AnObjectOutsideAViewHasNoNode)
{
    Quelm3DObject* loose = NewObject(nullptr);
    // The object was made without a container, so the test itself holds it and deletes it at the
    // end of the scope.
    std::unique_ptr<Quelm3DObject> owner(loose);
    ASSERT_NE(loose->InitShape(0), nullptr);
    // InitShape still succeeds and yields a shape; only the node handle is 0, so a caller can't
    // take a shape as proof of a node.
    EXPECT_EQ(loose->pGetShape()->pGetNode(), 0u);
}

TEST_F(Objects, HiddenObjectsLeaveTheSceneAndComeBackOnce)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    const Quelm3dHandle node = object->pGetShape()->pGetNode();
    const Quelm3dHandle scene = view->pGetCurrentScene();
    EXPECT_EQ(object->ShowObject(), 1);  // already shown: nothing is added
    EXPECT_EQ(Count(TopNodes(scene), node), 1);
    EXPECT_EQ(object->HideObject(), 1);
    // Hiding unhooks the node but keeps it: the same handle is looked for again after the object
    // is shown.
    EXPECT_EQ(Count(TopNodes(scene), node), 0);
    // Shown twice on purpose: the first call hangs the node back, the second must find it there
    // and add nothing, so the count below stays at 1.
    object->ShowObject();
    object->ShowObject();
    EXPECT_EQ(Count(TopNodes(scene), node), 1);

    // Nested: back under the view's own object.
    view->InitShape(0);
    Quelm3DContainer* nested = NewView(view);
    nested->InitShape(0);
    Quelm3DObject* inner = NewObject(nested);
    inner->InitShape(0);
    const Quelm3dHandle parentNode = nested->pGetOwn3DObject()->pGetShape()->pGetNode();
    inner->HideObject();
    // Parent 0 means that the node is detached. The shape and its node can still be read while the
    // object is hidden.
    EXPECT_EQ(Node(inner->pGetShape()->pGetNode()).parent, 0u);
    inner->ShowObject();
    EXPECT_EQ(Node(inner->pGetShape()->pGetNode()).parent, parentNode);
    EXPECT_EQ(Count(Children(parentNode), inner->pGetShape()->pGetNode()), 1);
}

TEST_F(Objects, PlacedMovedAndTurned)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    _Quelm3dState state = State();
    object->SetShapeCube(2, 2, 2, &state);
    object->Position3D(1, 2, 3);
    float c[3];
    object->GetBBoxCenter(&c[0], &c[1], &c[2], 0);
    // The cube is centred on its own origin, so after the move its box centre equals the position
    // (1, 2, 3), while its size stays 2.
    EXPECT_NEAR(c[0], 1, 1e-5);
    EXPECT_NEAR(c[2], 3, 1e-5);
    float s[3];
    object->GetBBoxSize(&s[0], &s[1], &s[2], 0);
    EXPECT_NEAR(s[1], 2, 1e-5);

    _Quelm3dRotation turn{0, 1, 0, 90};
    object->TransformByIdentity();
    object->Rotate(&turn, 1, 0);
    float m[4][4];
    object->GetModelingMatrix(m);
    // The angle is in degrees and the matrix works on row vectors: a quarter turn about y sends
    // the x axis, row 0, to (0, 0, -1). With column vectors this element would be +1.
    EXPECT_NEAR(m[0][2], -1, 1e-5);

    // Scale by 2 into the joint, then move by (1, 0, 0) after it.
    object->TransformByIdentity();
    object->PositionAndShrinkWrap(1, 0, 0, 2, 2, 2);
    Quelm3dTestNode node = Node(object->pGetShape()->pGetNode());
    EXPECT_FLOAT_EQ(node.joint[0], 2);
    // The translation sits in the fourth row of the joint. It reads 1 because the move follows the
    // scale; a move made before it would have been doubled to 2.
    EXPECT_FLOAT_EQ(node.joint[12], 1);
    // Six faces with four corners each; corners are not shared between faces.
    EXPECT_EQ(object->GetNumVertices(), 24u);
    // The buffer is sized in floats, the call below in vertices: 24 vertices of three coordinates
    // need 72 floats.
    std::vector<float> vertices(3 * 24);
    object->GetVertices(24, vertices.data());
    EXPECT_FLOAT_EQ(vertices[0], -1);
}

// InitShape is left out here, so each call has to cope with a null shape. Most answer 0 or null,
// but ChangeDrawMode and GetBBox answer 1, so 1 from these two doesn't prove that there is a
// shape.
TEST_F(Objects, ForwardersWithoutAShapeDoNothing)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    _Quelm3dTranslation t{1, 1, 1};
    _Quelm3dScale s{1, 1, 1};
    _Quelm3dRotation r{0, 0, 1, 10};
    _Quelm3dMatrix m{};
    _Quelm3dState state = State();
    float b[6];
    EXPECT_EQ(object->Translate(&t, 0, 0), 0);
    EXPECT_EQ(object->Scale(&s, 0, 0), 0);
    EXPECT_EQ(object->Rotate(&r, 0, 0), 0);
    EXPECT_EQ(object->RotateRPY(1, 2, 3, 0, 0), 0);
    EXPECT_EQ(object->TransformByMatrix(&m, 0), 0);
    EXPECT_EQ(object->Position3D(1, 2, 3), 0);
    EXPECT_EQ(object->GetNumVertices(), 0u);
    EXPECT_EQ(object->SetShapeCube(1, 1, 1, &state), 0u);
    EXPECT_EQ(object->UVScale(1, 1, 0, 0, 1), 0);
    EXPECT_EQ(object->ChangeDrawMode(Quelm3dWireframe), 1);
    EXPECT_EQ(object->GetBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0), 1);
    // The array starts uninitialised, so GetBBox has to fill it even without a shape. It gives an
    // inverted box, its first x above its second, which no real extent could produce.
    EXPECT_GT(b[0], b[3]);
    _Quelm3dPoint p{0, 0, 0};
    EXPECT_EQ(object->CheckCollision(&p), nullptr);
    EXPECT_EQ(object->TextureMe("a.bmp", "a", nullptr, nullptr), 0u);
}

TEST_F(Objects, ACloneHasNoShapeNoAnimatorAndFullDetail)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view, "Spinner");
    object->InitShape(0);
    object->Spin(1, 2, 3, 0, 1);
    // Shape, spin and detail level 0 are set on the original so that the clone's null shape, null
    // animator and level 2 can't be mere copies. The title is what carries over.
    object->nSetDetailLevel(0);
    auto* clone = dynamic_cast<Quelm3DObject*>(object->Clone(view, object));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->pGetShape(), nullptr);
    EXPECT_EQ(clone->pGetAnimator(), nullptr);
    EXPECT_EQ(clone->nGetDetailLevel(), 2);
    char title[1024];
    clone->GetTitle(title);
    EXPECT_STREQ(title, "Spinner");
    // The second argument of Clone names the sibling after which the copy is put.
    EXPECT_EQ(object->pGetNextSibling(), clone);
}

TEST_F(Objects, CollisionTakesPartOnlyWhenTheStateSaysSo)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    _Quelm3dState state = State();
    object->SetShapeCube(2, 2, 2, &state);
    _Quelm3dPoint inside{0, 0, 0};
    EXPECT_EQ(object->bGetCollision(), 0);
    EXPECT_EQ(object->CheckCollision(&inside), nullptr);
    // The flag says that the state carries a collision value, and the value switches it on. The
    // shape is then set again, because that is how the new state reaches the object.
    state.flags |= QUELM3D_STATE_COLLISION;
    state.collision = 1;
    object->SetShapeCube(2, 2, 2, &state);
    EXPECT_EQ(object->CheckCollision(&inside), object);
    // The cube reaches from -1 to 1 on each axis, so x = 5 is well clear of it.
    _Quelm3dPoint outside{5, 0, 0};
    EXPECT_EQ(object->CheckCollision(&outside), nullptr);
}

TEST_F(Objects, ThePerformanceOptionChoosesTheFaceSetBuilder)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    object->pGetShape()->bSetCulling(1);
    std::vector<float> points = SixPoints();
    // An index of -1 ends a face. Both faces use points 0 and 1, so there are eight corners but
    // six distinct points.
    std::vector<int32_t> indices = {0, 1, 2, 3, -1, 0, 1, 5, 4, -1};
    _Quelm3dShapeIndexedPrimitive record{};
    record.coordinates = points.data();
    // Counted in points, not floats, whereas the index count below takes in the two -1 marks and
    // comes to 10.
    record.coordinateCount = 6;
    record.coordinateIndices = indices.data();
    record.coordinateIndexCount = static_cast<uint32_t>(indices.size());
    _Quelm3dState state = State();
    extension->lSetOptions(extension->lGetOptions() | QUELM3D_OPTION_PERFORMANCE);
    // With the option on, the points are shared between the faces, so 6 vertices; with it off,
    // further down, each face gets its own corners, 4 + 4 = 8.
    EXPECT_EQ(Vertices(object->SetShapeIndexedPrimitive(&record, &state)).size(), 6u);
    extension->lSetOptions(extension->lGetOptions() & ~QUELM3D_OPTION_PERFORMANCE);
    Quelm3dHandle second = object->SetShapeIndexedPrimitive(&record, &state);
    EXPECT_EQ(Vertices(second).size(), 8u);
    EXPECT_EQ(Quelm3DObjectFromShapeData(Node(second).data), object);
}

TEST_F(Objects, AnimatorsAreMadeOnceAndCachesAreLeftOnDeath)
{
    Quelm3DContainer* view = SetUpView();
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    // An animator type of 3 is refused: the call returns 0 and no animator is made.
    EXPECT_EQ(object->AddToCache(QUELM_CACHE_ANIMATED, 3), 0);
    EXPECT_EQ(object->pGetAnimator(), nullptr);
    object->AddToCache(QUELM_CACHE_ANIMATED, 1);
    Quelm3DAnimator* animator = object->pGetAnimator();
    ASSERT_NE(animator, nullptr);
    object->AddToCache(QUELM_CACHE_ANIMATED, 1);
    EXPECT_EQ(object->pGetAnimator(), animator);
    EXPECT_EQ(animator->nGetAnimatorTypeFlags(), 1);
    EXPECT_EQ(CacheEntries(containers, QUELM_CACHE_ANIMATED, object), 1);
    object->Spin(0, 5, 0, 0, 1);
    ASSERT_NE(animator->pGetSpinRecord(), nullptr);
    EXPECT_EQ(animator->pGetSpinRecord()->y, 5);

    object->AddToProximitySound();
    EXPECT_EQ(object->nGetProximityType(), QUELM3D_PROXIMITY_SOUND);
    object->AddToProximityEnvMap();
    EXPECT_EQ(object->nGetProximityType(), QUELM3D_PROXIMITY_ENVMAP);
    object->nSetProximityTypeFlagOn(5);
    object->nSetProximityTypeFlagOn(4);
    // The type is replaced, not combined: setting 5 and then 4 leaves 4, where or-ing the bits
    // would have left 5. The proximity cache still holds a single entry after all these changes.
    EXPECT_EQ(object->nGetProximityType(), 4);
    EXPECT_EQ(CacheEntries(containers, QUELM_CACHE_PROXIMITY, object), 1);

    // The destructor has to take the object out of both caches; an entry left behind would keep a
    // dangling responder for the next walk.
    delete object;
    EXPECT_EQ(CacheEntries(containers, QUELM_CACHE_ANIMATED, object), 0);
    EXPECT_EQ(CacheEntries(containers, QUELM_CACHE_PROXIMITY, object), 0);
    // The camera's tick walks the animation cache without meeting the dead object.
    EXPECT_EQ(view->pGetCurrentCamera()->CheckAnimators(), 0);
}

TEST_F(Objects, ATextureArrivesByItsNameAndAnAnimatedOneMarksTheView)
{
    WriteBmp("data/a.bmp");
    // A strip of five square frames.
    {
        std::string bytes = "BM";
        // BMP fields are little-endian, so the lowest byte goes first, whatever the byte order of
        // the machine.
        auto u32 = [&bytes](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        auto u16 = [&bytes](uint16_t v) {
            bytes.push_back(static_cast<char>(v & 0xFF));
            bytes.push_back(static_cast<char>(v >> 8));
        };
        // The headers take 14 + 40 = 54 bytes, where the pixels start. A row of 2 pixels at 24
        // bits is 6 bytes, padded to 8; 10 rows make 80. A picture 2 wide and 10 high holds five 2
        // by 2 frames.
        u32(54 + 80), u32(0), u32(54);
        u32(40), u32(2), u32(10), u16(1), u16(24), u32(0), u32(80), u32(2835), u32(2835), u32(0), u32(0);
        bytes += std::string(80, '\x40');
        WriteFile("data/movie.bmp", bytes);
    }
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_TEXTURE;
    std::snprintf(state.texture.file, sizeof state.texture.file, "brick.gif");
    Quelm3dHandle cube = object->SetShapeCube(1, 1, 1, &state);
    object->Texturize(WindowsPath("data/a.bmp").c_str(), "wall.gif");
    // The state asked for another file name, so this picture is not taken. The next call differs
    // from the wanted name in letter case alone and does match.
    EXPECT_EQ(Material(cube, 0).texture, 0u);
    object->Texturize(WindowsPath("data/a.bmp").c_str(), "Brick.GIF");
    EXPECT_NE(Material(cube, 0).texture, 0u);
    EXPECT_EQ(object->nGetTextureMovieFrames(), 1);
    EXPECT_EQ(view->nGetAnimationMode() & QUELM3D_ANIMATION_TEXTURES, 0);

    EXPECT_NE(object->TextureMe(WindowsPath("data/movie.bmp").c_str(), "movie", nullptr, nullptr), 0u);
    EXPECT_EQ(object->nGetTextureMovieFrames(), 5);
    EXPECT_EQ(object->pGetRenderContainer(), view);
    EXPECT_EQ(view->nGetAnimationMode() & QUELM3D_ANIMATION_TEXTURES, QUELM3D_ANIMATION_TEXTURES);
}

TEST_F(Objects, TextGlyphsAllLeadBackToTheObject)
{
    // The glyph file is named after the character code in three digits: 'A' is 65, hence 065.
    WriteFile("data/065.rwx", "Vertex 0 0 0\nVertex 1 0 0\nVertex 1 1 0\nPolygon 3 1 2 3\nx offset = 0.8\n");
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* object = NewObject(view);
    object->InitShape(0);
    char text[] = "AA";
    _Quelm3dShapeText record{};
    record.text = text;
    record.lineCount = 1;
    record.size = 1;
    record.state.flags = QUELM3D_STATE_COLLISION;
    record.state.collision = 1;
    Quelm3dHandle child = object->SetShapeText(&record);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(object->bGetCollision(), 1);
    std::vector<Quelm3dHandle> glyphs = Children(child);
    // Two letters give three children under the text's node, and each of them, not just the
    // letters, must carry the object's data for a pick to work.
    ASSERT_EQ(glyphs.size(), 3u);
    for (Quelm3dHandle glyph : glyphs)
        EXPECT_EQ(Quelm3DObjectFromShapeData(Node(glyph).data), object);
}

TEST_F(Objects, TheObjectToReportIsTheNearestTitledOne)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* untitled = NewObject(view);
    EXPECT_EQ(untitled->pGetObjectToReport(), nullptr);
    // The top view never reports itself, titled or not; a titled nested view does.
    view->SetTitle(const_cast<char*>("World"));
    EXPECT_EQ(untitled->pGetObjectToReport(), nullptr);
    char house[] = "House";
    auto* nested = dynamic_cast<Quelm3DContainer*>(view->InstantiateObject(37, nullptr, house, nullptr));
    ASSERT_NE(nested, nullptr);
    Quelm3DObject* inside = NewObject(nested);
    // The search climbs from the untitled object to the titled nested view and stops there; an
    // object with a title of its own, like the door below, reports itself.
    EXPECT_EQ(inside->pGetObjectToReport(), nested);
    Quelm3DObject* door = NewObject(nested, "Door");
    EXPECT_EQ(door->pGetObjectToReport(), door);
}
