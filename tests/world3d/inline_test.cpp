// The download queue (links, contexts, the order and pace of requests) and the data
// that comes back for it: inline worlds built into their containers, the nesting bound,
// the ancestor rule, data of no use, a view closed during the build, inlines by hand.
#include <strings.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/QuelmStreamMemory.h"
#include "view_fixture.h"
#include "world3d/QuelmInline.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"

namespace {

// Plays both the browser and the frame for the inline code, so no network takes part. A test reads
// a world into a view, which queues requests as children of the root load context and posts a
// fetch command for one of them. TakeFetches takes the posted URLs off the message queue, Arrive
// hands data back through StreamInline, and the helpers then look at the requests left and the
// shapes built. The root context and the thread's message queue outlast a single test, so
// InlineQueue empties both around each one. The LoadLink and LoadContext tests need neither and
// work on links and contexts alone.
const std::string kHeader = "#VRML V1.0 ascii\n";

// A link that counts how many of its kind are alive.
class CountedLink : public QuelmLoadLink {
public:
    // The base constructor hooks the link under its owner, so a link made with plain new is freed
    // when its owner is deleted.
    explicit CountedLink(QuelmLoadLink* owner) : QuelmLoadLink(owner) { ++alive; }
    ~CountedLink() override { --alive; }
    static int alive;
};
// Shared by the whole run, so a test that counts sets it to zero first.
int CountedLink::alive = 0;

std::vector<QuelmLoadLink*> ChildLinks(QuelmLoadLink* owner)
{
    // Follows the forward pointers only. Comparing the result with ChildLinksBackwards shows
    // whether both directions of the list agree after a change.
    std::vector<QuelmLoadLink*> out;
    for (QuelmLoadLink* l = owner->GetFirstChild(); l; l = l->GetNext())
        out.push_back(l);
    return out;
}

// The children walked backwards from the last one.
std::vector<QuelmLoadLink*> ChildLinksBackwards(QuelmLoadLink* owner)
{
    // Each link goes in at the front, so the result is in forward order and can be compared with
    // the same expected list as ChildLinks.
    std::vector<QuelmLoadLink*> out;
    for (QuelmLoadLink* l = owner->GetLastChild(); l; l = l->GetPrevious())
        out.insert(out.begin(), l);
    return out;
}

std::vector<QuelmLoadContext*> Requests()
{
    // Returns a snapshot in queue order, so callers may delete requests while they loop over it.
    // It stays empty when there is no root context.
    std::vector<QuelmLoadContext*> out;
    if (QuelmLoadContext* root = QkGetRootLoadContext()) {
        // The cast is unchecked: whatever hangs directly under the root has to be a
        // QuelmLoadContext.
        for (QuelmLoadLink* l = root->GetFirstChild(); l; l = l->GetNext())
            out.push_back(static_cast<QuelmLoadContext*>(l));
    }
    return out;
}

// The URLs of the fetch commands waiting in the queue, taken off it.
std::vector<std::string> TakeFetches()
{
    // The texts are copied out of the messages, and the messages are gone afterwards. A second
    // call therefore reports only what was posted since the first, which is how the tests tell one
    // step's fetches from the next.
    std::vector<std::string> out;
    MSG message;
    // A null window takes messages for any window of this thread. The range of a single message
    // number leaves the others, such as a posted WM_CLOSE, in the queue.
    while (PeekMessageA(&message, nullptr, QK_WM_COMMAND_MESSAGE, QK_WM_COMMAND_MESSAGE, PM_REMOVE)) {
        // Other commands carried by the same message are taken off as well, but not reported.
        if (message.wParam == QK_CMD_RETRIEVE_URL)
            out.push_back(message.lParam ? reinterpret_cast<const char*>(message.lParam) : "(null)");
    }
    return out;
}

std::vector<Quelm3DContainer*> ChildViews(QuelmContainer* container)
{
    // Looks at direct children only and keeps their order, so index 0 is the first inline of the
    // world. Views nested deeper need another call on the child.
    std::vector<Quelm3DContainer*> out;
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        if (auto* view = dynamic_cast<Quelm3DContainer*>(c))
            out.push_back(view);
    }
    return out;
}

// The 3D objects of a container that have geometry.
int ShapesIn(QuelmContainer* container)
{
    // Counts direct children only. AllShapesIn goes down into the inner views.
    int count = 0;
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        auto* object = dynamic_cast<Quelm3DObject*>(c);
        // The first pGetShape gives the shape object, the second its geometry handle. A handle of
        // zero means there is nothing to draw, so such an object does not count.
        if (object && object->pGetShape() && object->pGetShape()->pGetShape())
            ++count;
    }
    return count;
}

// A view that counts its redraws.
class CountingView : public Quelm3DContainer {
public:
    using Quelm3DContainer::Quelm3DContainer;
    // Nothing is drawn. Each call only leaves a count and the value of the build flag at that
    // moment, so a test can tell redraws during a build from those after it.
    void Render(int, HDC, RECT*) override
    {
        ++renders;
        flagsSeen.push_back(QuelmInlineBuildFlag());
    }
    int renders = 0;
    std::vector<int> flagsSeen;
};

}  // namespace

// Moves one of four links and checks the list in both directions, since a wrong first, last or
// previous pointer can hide from a forward walk alone.
TEST(LoadLink, MovingKeepsTheOwnersEndsAndTheLinksOwnChildren)
{
    struct Case {
        int moved;
        int after;  // -1: no sibling, to the end
        std::vector<int> order;
    };
    // The order starts as 0 1 2 3. Moving 0 after 2 gives 1 2 0 3, and moving 3 after 0 gives 0 3
    // 1 2. Moving a link after itself, or the last one to the end, must change nothing.
    const Case cases[] = {
        {0, 2, {1, 2, 0, 3}}, {0, -1, {1, 2, 3, 0}}, {3, 0, {0, 3, 1, 2}},
        {2, 3, {0, 1, 3, 2}}, {1, 1, {0, 1, 2, 3}},  {3, -1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("move " + std::to_string(c.moved) + " after " + std::to_string(c.after));
        // The owner lives on the stack and takes its heap links with it at the end of each case,
        // grandchildren included.
        QuelmLoadLink owner(nullptr);
        QuelmLoadLink* links[4];
        for (auto*& link : links)
            link = new QuelmLoadLink(&owner);
        // Two children hang under the moved link, so the test also sees that a move carries them
        // along in their order and does not mix them into the owner's list.
        auto* grandchild1 = new QuelmLoadLink(links[c.moved]);
        auto* grandchild2 = new QuelmLoadLink(links[c.moved]);
        links[c.moved]->MoveAfter(c.after < 0 ? nullptr : links[c.after]);
        std::vector<QuelmLoadLink*> expected;
        for (int i : c.order)
            expected.push_back(links[i]);
        EXPECT_EQ(ChildLinks(&owner), expected);
        EXPECT_EQ(ChildLinksBackwards(&owner), expected);
        EXPECT_EQ(links[c.moved]->GetOwner(), &owner);
        EXPECT_EQ(ChildLinks(links[c.moved]), (std::vector<QuelmLoadLink*>{grandchild1, grandchild2}));
        EXPECT_EQ(links[c.moved]->GetLastChild(), grandchild2);
    }
}

TEST(LoadLink, ASiblingOfAnotherOwnerMovesNothing)
{
    QuelmLoadLink a(nullptr), b(nullptr);
    QuelmLoadLink* mine = new QuelmLoadLink(&a);
    QuelmLoadLink* other = new QuelmLoadLink(&b);
    // The two links have different owners, so the call must leave both lists alone and not carry
    // the link over to the other owner.
    mine->MoveAfter(other);
    EXPECT_EQ(ChildLinks(&a), std::vector<QuelmLoadLink*>{mine});
    EXPECT_EQ(ChildLinks(&b), std::vector<QuelmLoadLink*>{other});
}

TEST(LoadLink, DeletingALinkDeletesItsChildrenAndLeavesItsSiblings)
{
    CountedLink::alive = 0;
    QuelmLoadLink owner(nullptr);
    auto* first = new CountedLink(&owner);
    auto* middle = new CountedLink(&owner);
    auto* last = new CountedLink(&owner);
    new CountedLink(middle);
    // The inner link becomes a child of middle and the outer one a grandchild, so the deletion has
    // to reach two levels down.
    new CountedLink(new CountedLink(middle));
    // Three links under the owner, one more under middle, and the nested pair make 6. Deleting
    // middle takes 4 of them, itself and the three below it, which leaves 2.
    EXPECT_EQ(CountedLink::alive, 6);
    delete middle;
    EXPECT_EQ(CountedLink::alive, 2);
    EXPECT_EQ(ChildLinks(&owner), (std::vector<QuelmLoadLink*>{first, last}));
    EXPECT_EQ(ChildLinksBackwards(&owner), (std::vector<QuelmLoadLink*>{first, last}));
}

// Runs the same limits over four text fields through pointers to members. A field holds 1023
// characters and the terminator: 1023 are taken with 1, 1024 are refused with 0, and a null
// pointer clears the field and counts as success.
TEST(LoadContext, TextsOfTheFieldWidthOrMoreAreRefusedAndTheOldTextKept)
{
    using Setter = int (QuelmLoadContext::*)(const char*);
    using Getter = const char* (QuelmLoadContext::*)() const;
    const std::pair<Setter, Getter> fields[] = {
        {&QuelmLoadContext::SetURL, &QuelmLoadContext::GetURL},
        {&QuelmLoadContext::SetText, &QuelmLoadContext::GetText},
        {&QuelmLoadContext::SetAnchorURL, &QuelmLoadContext::GetAnchorURL},
        {&QuelmLoadContext::SetAnchorDescription, &QuelmLoadContext::GetAnchorDescription},
    };
    for (const auto& [set, get] : fields) {
        QuelmLoadContext context(nullptr);
        EXPECT_EQ((context.*get)(), nullptr);
        const std::string longest(1023, 'a');
        EXPECT_EQ((context.*set)(longest.c_str()), 1);
        EXPECT_EQ((context.*get)(), longest);
        // One character over the limit. The text is neither cut short nor stored, and the getter
        // still gives the 1023 characters set before.
        EXPECT_EQ((context.*set)(std::string(1024, 'b').c_str()), 0);
        EXPECT_EQ((context.*get)(), longest);
        EXPECT_EQ((context.*set)(std::string(100000, 'c').c_str()), 0);
        EXPECT_EQ((context.*get)(), longest);
        EXPECT_EQ((context.*set)(nullptr), 1);
        EXPECT_EQ((context.*get)(), nullptr);
    }
}

// Fixture for tests that need the queue. It makes sure there is a root context and starts and ends
// each test with no requests and no fetch commands waiting.
class InlineQueue : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Made only when missing. The tests do not delete it, so one root context serves the tests
        // that follow.
        if (!QkGetRootLoadContext())
            QkSetRootLoadContext(new QuelmLoadContext(nullptr));
        // A fetch command left over from earlier work would otherwise be counted as this test's
        // own.
        TakeFetches();
    }

    void TearDown() override
    {
        // Requests point at their target views, so they go before the base fixture tears down. The
        // root itself stays for the next test.
        for (QuelmLoadContext* request : Requests())
            delete request;
        TakeFetches();
        ViewTest::TearDown();
    }

    void Read(Quelm3DContainer* view, const std::string& body)
    {
        // The stream reads from this string's memory, so the string has to live until the read is
        // over.
        const std::string text = kHeader + body;
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        QuelmReadVrmlFromMemory(view, &stream);
    }

    // Hands the world `body` to the view as the data of `url`, which lies in /worlds/ when
    // it is relative; answers StreamInline's result.
    int Arrive(Quelm3DContainer* view, const std::string& url, const std::string& body)
    {
        const std::string text = kHeader + body;
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        std::string requested = url, name = url.find("file:") == 0 ? url : "file:///worlds/" + url;
        return view->StreamInline(&stream, requested.data(), name.data());
    }

    // A request for `url` into a new child view of `view`, as the build queues one.
    QuelmLoadContext* Queue(Quelm3DContainer* view, const char* url)
    {
        auto* child = dynamic_cast<Quelm3DContainer*>(view->InstantiateObject(37, nullptr, nullptr, nullptr));
        // The new request hangs itself at the end of the root's children, so Requests finds it and
        // TearDown frees it.
        auto* request = new QuelmLoadContext(QkGetRootLoadContext());
        request->SetURL(url);
        request->SetTarget(child);
        // The placeholder is the child view's own object, the one that shows the wire box until
        // the data comes.
        request->SetPlaceholder(child ? child->pGetOwn3DObject() : nullptr);
        return request;
    }
};

// The file order is wall.gif, a.wrl, tune.wav, b.WRZ. The two worlds go first, whatever the letter
// case of their extension, then the picture and the sound in file order. Only one URL is out at a
// time.
TEST_F(InlineQueue, WorldsAreAskedForFirstInFileOrderThenTheRestOneAtATime)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "Separator { Texture2 { filename \"wall.gif\" } Cube {} }"
               "WWWInline { name \"a.wrl\" }"
               "DEF Tune WWWInline { name \"tune.wav\" }"
               "WWWInline { name \"b.WRZ\" }");
    // The read asks for one URL only, and nothing more is asked while it is out.
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"a.wrl"});
    RequestNextInline();
    EXPECT_TRUE(TakeFetches().empty());
    // Each answer (here: the URL could not be served) lets the next one out.
    std::vector<std::string> asked;
    std::string out = "a.wrl";
    // Four URLs need four rounds. The bound of 5 ends the loop even if the queue kept repeating
    // itself.
    for (int i = 0; i < 5 && !out.empty(); ++i) {
        // Exactly the request whose URL is out is marked as requested. The comparison ignores
        // case, as the queue does when it matches URLs.
        for (QuelmLoadContext* request : Requests())
            EXPECT_EQ(request->nGetRequested(), strcasecmp(request->GetURL(), out.c_str()) == 0 ? 1 : 0);
        // Drops the requests for this URL and lets the queue ask for the next one, which the
        // following TakeFetches picks up.
        nRidVRMLInlineNode(out.c_str());
        std::vector<std::string> fetches = TakeFetches();
        EXPECT_LE(fetches.size(), 1u);
        asked.insert(asked.end(), fetches.begin(), fetches.end());
        out = fetches.empty() ? std::string() : fetches[0];
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"b.WRZ", "wall.gif", "tune.wav"}));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(InlineQueue, ARequestWhoseViewClosedIsGivenUpAndTheNextAskedForAtOnce)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DContainer* other = SetUpView(320, 240);
    // Queued first on purpose: the closed view's request stands at the head, so next.gif can only
    // come out if the queue steps over it.
    QuelmLoadContext* gone = Queue(other, "gone.gif");
    Queue(view, "next.gif");
    DestroyWindow(other->hwndGetObject());
    RequestNextInline();
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"next.gif"});
    // The request that was given up stays in the list but is marked as requested, so the queue
    // does not come back to it.
    EXPECT_EQ(gone->nGetRequested(), 1);
}

TEST_F(InlineQueue, APostedURLOutlivesItsRequest)
{
    Quelm3DContainer* view = SetUpView();
    Queue(view, "room.wrl");
    RequestNextInline();
    // The request is deleted while its fetch command still waits in the message queue. The
    // different letter case shows that URLs are matched without regard to it.
    EXPECT_EQ(nRidVRMLInlineNode("ROOM.wrl"), 0);
    EXPECT_TRUE(Requests().empty());
    // The message still names the URL.
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"room.wrl"});
}

// The names room.wrl and ROOM.WRL count as one URL, so a single fetch has to fill two views, while
// hall.wrl waits its turn.
TEST_F(InlineQueue, TwoInlinesOfOneURLAreServedByOneFetchEachWithItsOwnShapes)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "WWWInline { name \"room.wrl\" bboxCenter 0 1 0 }"
               "Translation { translation 5 0 0 } WWWInline { name \"ROOM.WRL\" }"
               "WWWInline { name \"hall.wrl\" }");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"room.wrl"});
    // The child views exist as soon as the world is read, before any data comes. These pointers
    // stay good through the arrivals below, which fill the same views.
    std::vector<Quelm3DContainer*> inlines = ChildViews(view);
    ASSERT_EQ(inlines.size(), 3u);

    // One call serves both requests for this URL. The cube and the sphere give 2 shapes in each of
    // the first two views and none in the third.
    EXPECT_EQ(Arrive(view, "room.wrl", "Cube {} Translation { translation 0 0 -3 } Sphere {}"), 1);
    EXPECT_EQ(ShapesIn(inlines[0]), 2);
    EXPECT_EQ(ShapesIn(inlines[1]), 2);
    EXPECT_EQ(ShapesIn(inlines[2]), 0);
    // The wire boxes went; each copy's shapes are its own.
    EXPECT_EQ(inlines[0]->pGetOwn3DObject()->pGetShape()->pGetShape(), 0u);
    EXPECT_NE(inlines[0]->pGetFirstChild(), inlines[1]->pGetFirstChild());
    // Served requests are gone and the next URL is asked for.
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_STREQ(Requests()[0]->GetURL(), "hall.wrl");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"hall.wrl"});

    EXPECT_EQ(Arrive(view, "hall.wrl", "Cone {}"), 1);
    EXPECT_EQ(ShapesIn(inlines[2]), 1);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(TakeFetches().empty());
}

TEST_F(InlineQueue, AWorldNeverInlinesItselfOrAnAncestor)
{
    Quelm3DContainer* view = SetUpView();
    // The page has no URL of its own here, so the chain of ancestors begins with a.wrl.
    Read(view, "WWWInline { name \"a.wrl\" }");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"a.wrl"});
    // a.wrl holds itself and sub/b.wrl, which holds a.wrl again by the way up, and itself;
    // their names are read against the world that names them.
    Arrive(view, "a.wrl", "Cube {} WWWInline { name \"sub/b.wrl\" } WWWInline { name \"A.WRL\" }");
    const std::string b = "file://localhost/C|/worlds/sub/b.wrl";
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{b});
    // Read against worlds/sub/, "../a.wrl" leads back to the outer world and "./B.wrl" to this one
    // in another letter case. Both are refused, so nothing is queued or fetched.
    Arrive(view, b, "Sphere {} WWWInline { name \"../a.wrl\" } WWWInline { name \"./B.wrl\" }");
    EXPECT_TRUE(TakeFetches().empty());
    EXPECT_TRUE(Requests().empty());
    // Each world was built once, one inside the other.
    std::vector<Quelm3DContainer*> first = ChildViews(view);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(ShapesIn(first[0]), 1);
    std::vector<Quelm3DContainer*> second = ChildViews(first[0]);
    // A refused inline still gets its child view, only an empty one: the first view holds b.wrl's
    // sphere, the second stands for A.WRL and has no shapes.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(ShapesIn(second[0]), 1);
    EXPECT_EQ(ShapesIn(second[1]), 0);
}

TEST_F(InlineQueue, TheOutermostWorldsOwnURLIsAnAncestorToo)
{
    Quelm3DContainer* view = SetUpView();
    // Has to be set before the read, because the names are compared with the ancestors while the
    // world is built. Then home.wrl resolves to the page itself and only garden.wrl is queued.
    view->SetURL(const_cast<char*>("http://host/worlds/home.wrl"));
    Read(view, "WWWInline { name \"home.wrl\" } WWWInline { name \"garden.wrl\" }");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"garden.wrl"});
    ASSERT_EQ(Requests().size(), 1u);
}

// Each served world holds a cube and an inline of the next level, a chain without an end of its
// own. Since every name is new, the ancestor rule cannot stop it and only the depth bound can.
TEST_F(InlineQueue, InlineWorldsNestAtMostSixteenDeep)
{
    Quelm3DContainer* view = SetUpView();
    auto name = [](int level) { return "level" + std::to_string(level) + ".wrl"; };
    Read(view, "WWWInline { name \"" + name(1) + "\" }");
    int served = 0;
    // The 20 rounds must stay above QUELM_MAX_INLINE_DEPTH, or the loop would end the chain before
    // the bound does. The expected end is the break, when serving the deepest allowed world asks
    // for nothing more.
    for (int level = 1; level <= 20; ++level) {
        std::vector<std::string> fetches = TakeFetches();
        if (fetches.empty())
            break;
        // The page's own inline as it names it, the deeper ones read against their world.
        const std::string url = level == 1 ? name(1) : "file://localhost/C|/worlds/" + name(level);
        ASSERT_EQ(fetches, std::vector<std::string>{url});
        Arrive(view, url, "Cube {} WWWInline { name \"" + name(level + 1) + "\" }");
        ++served;
    }
    EXPECT_EQ(served, QUELM_MAX_INLINE_DEPTH);
    EXPECT_TRUE(Requests().empty());
    // Every level got its cube.
    QuelmContainer* level = view;
    // Walks down one view per level from the page, checking that the bound cuts off only what lies
    // below the last allowed world.
    for (int depth = 1; depth <= QUELM_MAX_INLINE_DEPTH; ++depth) {
        std::vector<Quelm3DContainer*> inner = ChildViews(level);
        ASSERT_EQ(inner.size(), 1u) << "depth " << depth;
        EXPECT_EQ(ShapesIn(inner[0]), 1) << "depth " << depth;
        level = inner[0];
    }
}

// Only b.wrl has the name of a world, so it goes first although it stands second in the file. The
// two text names follow in file order.
TEST_F(InlineQueue, DataOfNoUseDropsItsRequestsAndTheQueueGoesOn)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "WWWInline { name \"notes.txt\" } WWWInline { name \"b.wrl\" } WWWInline { name \"c.txt\" }");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"b.wrl"});
    Arrive(view, "b.wrl", "Cube {}");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"notes.txt"});
    const std::string text = "plain words";
    QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
    char url[] = "notes.txt";
    char name[] = "file:///notes.txt";
    // The data is no world and the call answers 0, but its request must go all the same. If it
    // stayed as the one that is out, c.txt would never be asked for.
    EXPECT_EQ(view->StreamInline(&stream, url, name), 0);
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"c.txt"});
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_STREQ(Requests()[0]->GetURL(), "c.txt");
}

TEST_F(InlineQueue, AViewClosedDuringTheBuildIsNotDrawnAndItsRequestsEnd)
{
    // Wired to its window by hand, because the test needs its own view class to count the redraws.
    auto* view = new CountingView(QK_CLASSID_3D_CONTAINER, nullptr, nullptr, session);
    m_views.push_back(view);
    HWND window = ViewWindow(320, 240);
    view->hwndSetObject(window);
    view->AttachObjectToWindow(0);
    QkRegisterObjectWindow(window, view);
    view->LightsCamerasAction();
    Read(view, "WWWInline { name \"a.wrl\" } WWWInline { name \"a.wrl\" } WWWInline { name \"c.wrl\" }");
    // Takes off the fetch for a.wrl, so the check at the end sees only what the build itself would
    // post.
    TakeFetches();
    // The window closes while the build pumps its messages.
    PostMessageA(window, WM_CLOSE, 0, 0);
    const int renders = view->renders;
    Arrive(view, "a.wrl", "Cube {} Cube {} Cube {}");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(view->renders, renders);
    std::vector<Quelm3DContainer*> inlines = ChildViews(view);
    ASSERT_EQ(inlines.size(), 3u);
    // The view closed before the second copy was begun, so the second a.wrl inline stays empty.
    // How far the first one got is left open.
    EXPECT_EQ(ShapesIn(inlines[1]), 0);
    // Neither a.wrl request is left; c.wrl's view is gone, so nothing is asked for.
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_STREQ(Requests()[0]->GetURL(), "c.wrl");
    EXPECT_TRUE(TakeFetches().empty());
}

TEST_F(InlineQueue, InsertInlineQueuesAPlacedRequestForANewChildView)
{
    Quelm3DContainer* view = SetUpView();
    // Without a parent view nothing can be made. The next call fails on a URL of 1024 characters,
    // one more than a request can hold, and must leave neither a child view nor a request behind.
    EXPECT_EQ(InsertInline("x.wrl", "", nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1), nullptr);
    EXPECT_EQ(InsertInline(std::string(1024, 'u').c_str(), "", view, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1), nullptr);
    EXPECT_TRUE(ChildViews(view).empty());
    EXPECT_TRUE(Requests().empty());

    // The numbers are the position 1 2 3, three zeros, the size 2 0 2, and a last argument of 0
    // for no box. The height of 0 must reach the request as it is.
    Quelm3DContainer* child = InsertInline("chair.wrl", "shop.html", view, 1, 2, 3, 0, 0, 0, 2, 0, 2, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ChildViews(view), std::vector<Quelm3DContainer*>{child});
    ASSERT_EQ(Requests().size(), 1u);
    QuelmLoadContext* request = Requests()[0];
    EXPECT_STREQ(request->GetURL(), "chair.wrl");
    EXPECT_STREQ(request->GetAnchorURL(), "shop.html");
    EXPECT_EQ(request->GetTarget(), child);
    EXPECT_EQ(request->GetPlaceholder(), child->pGetOwn3DObject());
    EXPECT_EQ(request->nGetPlaced(), 1);
    EXPECT_FLOAT_EQ(request->pGetPosition()[2], 3.0f);
    EXPECT_FLOAT_EQ(request->pGetSize()[0], 2.0f);
    EXPECT_FLOAT_EQ(request->pGetSize()[1], 0.0f);
    // Without a box no box is drawn; the request is asked for all the same.
    EXPECT_EQ(child->pGetOwn3DObject()->pGetShape()->pGetShape(), 0u);
    // InsertInline asks for the URL by itself when nothing else is out, so the test does not call
    // RequestNextInline.
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"chair.wrl"});

    Arrive(view, "chair.wrl", "Cube {}");
    EXPECT_EQ(ShapesIn(child), 1);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(InlineQueue, InsertInlineWithABoxShowsItAndWithoutARootMakesNothing)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DContainer* boxed = InsertInline("box.wrl", nullptr, view, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
    ASSERT_NE(boxed, nullptr);
    // Here the last argument is 1, so the child's own object has geometry, a handle other than
    // zero, before any data has come.
    EXPECT_NE(boxed->pGetOwn3DObject()->pGetShape()->pGetShape(), 0u);
    for (QuelmLoadContext* request : Requests())
        delete request;
    QuelmLoadContext* root = QkGetRootLoadContext();
    // With no root there is nothing to hang a request under, so the call must fail without adding
    // a child view. The old root is put back afterwards, since later tests and the teardown use
    // it.
    QkSetRootLoadContext(nullptr);
    EXPECT_EQ(InsertInline("box.wrl", nullptr, view, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1), nullptr);
    QkSetRootLoadContext(root);
    EXPECT_EQ(ChildViews(view).size(), 1u);
}

TEST_F(InlineQueue, AnInlineSoundIsSavedUnderANewNameForItsViewAndObject)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "WWWInline { name \"tune.wav\" }");
    // Does no harm if the read has asked already: while one URL is out the call asks for nothing,
    // so there is one fetch either way.
    RequestNextInline();
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"tune.wav"});
    // Only the opening marks of a wave file, with no sound data behind them. The test is about
    // where the data is saved, not about playing it.
    const std::string wave = "RIFF....WAVEfmt ";
    QuelmStreamMemory stream(wave.data(), static_cast<UINT>(wave.size()));
    char url[] = "tune.wav";
    char name[] = "http://host/tune.wav";
    EXPECT_EQ(view->StreamInline(&stream, url, name), 1);
    std::vector<Quelm3DContainer*> inlines = ChildViews(view);
    ASSERT_EQ(inlines.size(), 1u);
    char file[1024] = {};
    inlines[0]->GetSoundFile(file);
    EXPECT_NE(std::string(file).find("plenov"), std::string::npos) << file;
    // The view and its own object must name the same file, so either one can be used to find the
    // sound.
    char objectFile[1024] = {};
    inlines[0]->pGetOwn3DObject()->GetSoundFile(objectFile);
    EXPECT_STREQ(objectFile, file);
    EXPECT_TRUE(Requests().empty());
    // It lies among the session's work files, not in the data path, and goes with its world.
    const std::string work = session->pGetQuelmResourceMgr()->szGetWorkPath();
    // A search from the back that may only match at position 0 is a test for the beginning of the
    // string.
    EXPECT_EQ(std::string(file).rfind(work, 0), 0u) << file;
    // The part after the work path is looked up in the test's own work folder, which turns the
    // name the program uses into a path the standard library can open.
    const std::filesystem::path saved = WorkFolder() / std::string(file).substr(work.size());
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
    // Deleting the inline view is what ends the saved file's life, so the file must be gone as
    // soon as the delete returns.
    delete inlines[0];
    EXPECT_FALSE(std::filesystem::exists(saved)) << "deleted with its world";
}

TEST_F(InlineQueue, ATextureFetchedOverTheNetworkIsSavedOnceAsTheWorkFileForEveryShape)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "Separator { Texture2 { filename \"wall.gif\" } Cube {} Sphere {} }");
    RequestNextInline();
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"wall.gif"});
    // The cube and the sphere each have a request for the same picture, but only one fetch went
    // out. The one answer below has to serve both.
    ASSERT_EQ(Requests().size(), 2u);
    const std::string data = "GIF89a not really a picture";
    QuelmStreamMemory stream(data.data(), static_cast<UINT>(data.size()));
    // Again in another letter case than the request. The saved file takes its name from neither
    // this text nor the server's.
    char url[] = "WALL.GIF";
    char name[] = "http://host/textures/wall.gif";
    EXPECT_EQ(view->StreamInline(&stream, url, name), 1);
    EXPECT_TRUE(Requests().empty());
    std::ifstream saved(WorkFolder() / "tovalesk.gif", std::ios::binary);
    ASSERT_TRUE(saved.good());
    // The bytes are saved exactly as they came, though they are no picture that could be decoded.
    // The file is opened as binary so that no line end is changed on reading.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), data);
}

TEST_F(InlineQueue, TheInlineBuildFlagIsSetOnlyWhileDataIsApplied)
{
    auto* view = new CountingView(QK_CLASSID_3D_CONTAINER, nullptr, nullptr, session);
    m_views.push_back(view);
    HWND window = ViewWindow(320, 240);
    view->hwndSetObject(window);
    view->AttachObjectToWindow(0);
    QkRegisterObjectWindow(window, view);
    view->LightsCamerasAction();
    Read(view, "WWWInline { name \"a.wrl\" }");
    // Forgets the redraws of the read itself, so that the first and last entries below belong to
    // the arrival.
    view->flagsSeen.clear();
    EXPECT_EQ(QuelmInlineBuildFlag(), 0);
    Arrive(view, "a.wrl", "Cube {}");
    ASSERT_FALSE(view->flagsSeen.empty());
    // Drawn during the build with the flag set, and once more by the view after it.
    EXPECT_EQ(view->flagsSeen.front(), 1);
    EXPECT_EQ(view->flagsSeen.back(), 0);
    EXPECT_EQ(QuelmInlineBuildFlag(), 0);
}

namespace {

// Every object of a container and the containers in it, depth first.
void CollectObjects(QuelmContainer* container, std::vector<QuelmObject*>& out)
{
    // An object is added before the contents of its container, so the list follows the order of
    // the world files and can be compared with a fixed list.
    for (QuelmObject* c = container->pGetFirstChild(); c; c = c->pGetNextSibling()) {
        out.push_back(c);
        if (auto* inner = dynamic_cast<QuelmContainer*>(c))
            CollectObjects(inner, out);
    }
}

std::string TextOf(QuelmObject* object, void (QuelmObject::*get)(char*))
{
    // Cleared first, so a getter that writes nothing gives an empty text. The last byte is set to
    // zero again after the call, so the text ends inside the buffer.
    char text[1024] = {};
    (object->*get)(text);
    text[sizeof text - 1] = '\0';
    return text;
}

std::vector<std::string> QueuedURLs()
{
    // In queue order, asked for or not. TakeFetches shows only what was posted, so the two
    // together tell a waiting request from one that is out.
    std::vector<std::string> out;
    for (QuelmLoadContext* request : Requests())
        out.push_back(request->GetURL() ? request->GetURL() : "(null)");
    return out;
}

}  // namespace

// The names an inline world holds lie beside that world, not beside the page: page ->
// a/inner.wrl -> b/deep.wrl (in a/b/), each with a texture beside it, whether the data came
// from a local file or over the browser.
TEST_F(InlineQueue, AnInlineWorldsNamesAreReadAgainstItsOwnURL)
{
    struct Case {
        const char* how;
        std::string inner;  // where a/inner.wrl's data came from
        std::string dir;    // a/ as the names in inner.wrl come out
        std::string soundDir;  // a/ as sound files are named
    };
    const Case cases[] = {
        {"local file", "C:\\site\\a\\inner.wrl", "file://localhost/C|/site/a/", "C:\\site\\a\\"},
        {"over the browser", "http://host/site/a/inner.wrl", "http://host/site/a/", "http://host/site/a/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Quelm3DContainer* view = SetUpView();
        Read(view, "WWWInline { name \"a/inner.wrl\" } Texture2 { filename \"top.gif\" } Cube {}");
        // The page's own names go as they stand: the frame reads them against the page.
        EXPECT_EQ(TakeFetches(), std::vector<std::string>{"a/inner.wrl"});
        EXPECT_EQ(QueuedURLs(), (std::vector<std::string>{"a/inner.wrl", "top.gif"}));

        // One node for each kind of name: an inline, a texture, three anchors, a sound and an
        // animation. The anchors cover a relative name with a target, a place within the page, and
        // a full URL.
        const std::string inner = kHeader +
                                  "WWWInline { name \"b/deep.wrl\" }"
                                  "Separator { Texture2 { filename \"tex/wall.gif\" } Cube {} }"
                                  "WWWAnchor { name \"next.wrl\" target \"side\" Sphere {} }"
                                  "WWWAnchor { name \"#Top\" Cone {} }"
                                  "WWWAnchor { name \"http://other/far.wrl\" Cylinder {} }"
                                  "PointSound { name \"bell.wav\" }"
                                  "Animator { filename \"walk.vue\" }";
        QuelmStreamMemory innerStream(inner.data(), static_cast<UINT>(inner.size()));
        std::string requested = "a/inner.wrl", innerName = c.inner;
        view->StreamInline(&innerStream, requested.data(), innerName.data());

        const std::string deep = c.dir + "b/deep.wrl";
        EXPECT_EQ(TakeFetches(), std::vector<std::string>{deep});
        // The served a/inner.wrl is gone, top.gif keeps its place, and the new names follow in
        // file order. The sound is not in the queue: its name goes straight to the object and is
        // checked below.
        EXPECT_EQ(QueuedURLs(), (std::vector<std::string>{"top.gif", deep, c.dir + "tex/wall.gif", c.dir + "walk.vue"}));
        std::vector<QuelmObject*> objects;
        CollectObjects(view, objects);
        std::vector<std::string> links, sounds;
        for (QuelmObject* object : objects) {
            // Views are left out, so the lists hold only the links and sounds of the objects
            // inside them.
            if (dynamic_cast<Quelm3DContainer*>(object))
                continue;
            const std::string url = TextOf(object, &QuelmObject::GetURL);
            if (!url.empty())
                links.push_back(url);
            const std::string sound = TextOf(object, &QuelmObject::GetSoundFile);
            if (!sound.empty())
                sounds.push_back(sound);
        }
        // Only the relative name gets the folder in front, with its target added after a space. A
        // name that starts with # and a full URL stay as written.
        EXPECT_EQ(links, (std::vector<std::string>{c.dir + "next.wrl target=side", "#Top", "http://other/far.wrl"}));
        EXPECT_EQ(sounds, std::vector<std::string>{c.soundDir + "bell.wav"});

        // The deeper world's names lie beside it in turn.
        const std::string deepWorld = kHeader + "Texture2 { filename \"c/pic.gif\" } Cube {}";
        QuelmStreamMemory deepStream(deepWorld.data(), static_cast<UINT>(deepWorld.size()));
        // The queued URL serves as the data's name as well, so the base moves down one folder:
        // "c/pic.gif" in b/deep.wrl comes out as b/c/pic.gif under the same folder a/.
        std::string deepRequested = deep, deepName = deep;
        view->StreamInline(&deepStream, deepRequested.data(), deepName.data());
        EXPECT_EQ(QueuedURLs(), (std::vector<std::string>{"top.gif", c.dir + "tex/wall.gif", c.dir + "walk.vue",
                                                          c.dir + "b/c/pic.gif"}));
        std::vector<Quelm3DContainer*> first = ChildViews(view);
        ASSERT_EQ(first.size(), 1u);
        std::vector<Quelm3DContainer*> second = ChildViews(first[0]);
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(ShapesIn(second[0]), 1) << "the deeper world was built into its inline";
        // Emptied for the next case. A request still out would hold back that case's first fetch.
        for (QuelmLoadContext* request : Requests())
            delete request;
        TakeFetches();
    }
}

TEST_F(InlineQueue, ANameFromTheServersRootKeepsTheInlineWorldsHost)
{
    Quelm3DContainer* view = SetUpView();
    Read(view, "WWWInline { name \"a/inner.wrl\" } Cube {}");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"a/inner.wrl"});
    const std::string inner = kHeader + "WWWInline { name \"/w/deep.wrl\" }"
                                        "Separator { Texture2 { filename \"/pics/x.gif\" } Cube {} }";
    QuelmStreamMemory innerStream(inner.data(), static_cast<UINT>(inner.size()));
    std::string requested = "a/inner.wrl", innerName = "http://host/site/a/inner.wrl";
    view->StreamInline(&innerStream, requested.data(), innerName.data());
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"http://host/w/deep.wrl"});
    // Only the texture's presence matters here, not its place in the queue.
    const std::vector<std::string> queued = QueuedURLs();
    EXPECT_NE(std::find(queued.begin(), queued.end(), "http://host/pics/x.gif"), queued.end());
    for (QuelmLoadContext* request : Requests())
        delete request;
    TakeFetches();
}

// The page and its inline world each texture a cube with a "tex.bmp" of their own folder.
// Deleting the inline world gives back its own texture and leaves the page's alive.
TEST_F(InlineQueue, DeletingAnInlineWorldReleasesItsOwnTexturesNotThePagesOfTheSameName)
{
    WriteBmp("tex.bmp");
    WriteBmp("sub/tex.bmp");
    // Counted before the view exists, so textures that are alive for other reasons do not disturb
    // the sums below.
    const int before = Quelm3DTestTextureCount();
    Quelm3DContainer* view = SetUpView();
    Read(view, "WWWInline { name \"sub/in.wrl\" } Separator { Texture2 { filename \"tex.bmp\" } Cube {} }");
    EXPECT_EQ(TakeFetches(), std::vector<std::string>{"sub/in.wrl"});
    const std::string inner = kHeader + "Texture2 { filename \"tex.bmp\" } Cube {}";
    QuelmStreamMemory innerStream(inner.data(), static_cast<UINT>(inner.size()));
    std::string requested = "sub/in.wrl", innerName = WindowsPath("sub/in.wrl");
    view->StreamInline(&innerStream, requested.data(), innerName.data());
    // The two textures have the same name in their files but different URLs in the queue, which is
    // what keeps them apart.
    const std::string innerTexture = "file://localhost/C|" + (m_folder / "sub" / "tex.bmp").string();
    EXPECT_EQ(QueuedURLs(), (std::vector<std::string>{"tex.bmp", innerTexture}));
    // Each URL is answered with the path of the file written above. The stream holds just two
    // bytes, so the pictures have to come from those files and not from the stream.
    for (const auto& [url, file] : {std::pair<std::string, std::string>{"tex.bmp", WindowsPath("tex.bmp")},
                                    {innerTexture, WindowsPath("sub/tex.bmp")}}) {
        const std::string data = "BM";
        QuelmStreamMemory stream(data.data(), static_cast<UINT>(data.size()));
        std::string u = url, name = file;
        view->StreamInline(&stream, u.data(), name.data());
    }
    EXPECT_TRUE(Requests().empty());
    // Two new textures and not one: a texture shared by the bare name tex.bmp would give before +
    // 1.
    EXPECT_EQ(Quelm3DTestTextureCount(), before + 2);

    Quelm3DObject* cube = nullptr;
    // Looks for the page's own cube, so views are skipped and an object without geometry does not
    // count.
    for (QuelmObject* child = view->pGetFirstChild(); child && !cube; child = child->pGetNextSibling()) {
        auto* object = dynamic_cast<Quelm3DObject*>(child);
        if (object && !dynamic_cast<Quelm3DContainer*>(child) && object->pGetShape() && object->pGetShape()->pGetShape())
            cube = object;
    }
    ASSERT_NE(cube, nullptr);
    // Kept before the deletion, so the checks afterwards can show that the cube still uses the
    // same texture and that its texels can still be read.
    const Quelm3dHandle texture = Material(cube->pGetShape()->pGetShape(), 0).texture;
    ASSERT_NE(texture, 0u);
    EXPECT_NE(Quelm3DTestGetTexel(texture, 0, 0), 0u);

    std::vector<Quelm3DContainer*> inlines = ChildViews(view);
    ASSERT_EQ(inlines.size(), 1u);
    delete inlines[0];
    // Of the two textures one is left. If the deletion released by name, the page's texture would
    // go or lose its hold as well.
    EXPECT_EQ(Quelm3DTestTextureCount(), before + 1) << "the inline world's texture went with it";
    EXPECT_NE(Quelm3DTestGetTexel(texture, 0, 0), 0u) << "the page's texture is alive";
    EXPECT_EQ(Material(cube->pGetShape()->pGetShape(), 0).texture, texture);
}

namespace {

// The shapes of a container and of every container in it.
int AllShapesIn(QuelmContainer* container)
{
    // Adds up this container's own shapes and those of each view below it, so it shows at once
    // whether a world was built more often than it should be.
    int count = ShapesIn(container);
    for (Quelm3DContainer* view : ChildViews(container))
        count += AllShapesIn(view);
    return count;
}

}  // namespace

// A world that names itself under a name that is not a world's: the data is read as a
// world, and counts as an inline world for the ancestor rule; where a picture or an
// animation was wanted it is not used at all.
TEST_F(InlineQueue, DataReadAsAWorldIsAnInlineWorldWhateverItsName)
{
    struct Case {
        const char* node;
        int shapes;  // in the whole tree once nothing more is asked for
    };
    // The body's first cube always counts 1. The first case has a second cube beside its texture,
    // which makes 2. In the second the page and one copy have a cube each, also 2, and the copy's
    // own self.gif is refused. The sprite and the animation add no shape.
    const Case cases[] = {
        {"Separator { Texture2 { filename \"self.gif\" } Cube {} }", 2},
        {"WWWInline { name \"self.gif\" }", 2},  // one copy, as of any other world
        {"Sprite { texture \"self.gif\" }", 1},
        {"Animator { filename \"self.vue\" }", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Quelm3DContainer* view = SetUpView();
        view->SetURL(const_cast<char*>("file:///worlds/self.wrl"));
        const std::string body = std::string("Cube {} ") + c.node;
        Read(view, body);
        int rounds = 0;
        // Answers every fetch with the same world until nothing more is asked for. Without the
        // ancestor rule this would go on without end, so the rounds stop at 10 and the check after
        // the loop reports it.
        for (std::vector<std::string> fetches = TakeFetches(); !fetches.empty() && rounds < 10;
             fetches = TakeFetches(), ++rounds) {
            for (const std::string& url : fetches)
                Arrive(view, url, body);
        }
        EXPECT_LT(rounds, 10) << "the world went on inlining itself";
        EXPECT_TRUE(Requests().empty());
        EXPECT_EQ(AllShapesIn(view), c.shapes);
        for (QuelmLoadContext* request : Requests())
            delete request;
        TakeFetches();
    }
}

// Names that lead to the world's own file by other ways are the world itself.
TEST_F(InlineQueue, AWorldNamedByAnotherWayToItsOwnFileIsNotInlined)
{
    // Read against the folder w, "sub/../self.wrl" and "../w/self.wrl" both come back to
    // w/self.wrl. A part after # or ?, a leading ./ and another letter case do not make it a
    // different file.
    const char* names[] = {"./self.wrl", "sub/../self.wrl", "self.wrl#v", "self.wrl?q", "./SELF.WRL#v",
                           "../w/self.wrl"};
    struct Way {
        const char* how;
        const char* url;
        const char* file;
    };
    const Way ways[] = {{"served", "http://host/w/self.wrl", ""}, {"local file", "", "C:\\w\\self.wrl"}};
    for (const Way& way : ways) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(way.how) + ": " + name);
            Quelm3DContainer* view = SetUpView();
            view->SetURL(const_cast<char*>(way.url));
            view->SetFile(const_cast<char*>(way.file));
            // The second inline is the counter-check: other.wrl must still be queued and fetched,
            // so an empty queue cannot pass for a correct refusal.
            Read(view, std::string("Cube {} WWWInline { name \"") + name + "\" } WWWInline { name \"other.wrl\" }");
            EXPECT_EQ(TakeFetches(), std::vector<std::string>{"other.wrl"});
            EXPECT_EQ(QueuedURLs(), std::vector<std::string>{"other.wrl"});
            for (QuelmLoadContext* request : Requests())
                delete request;
        }
    }
}

TEST_F(InlineQueue, AWorldMadeOfInlineWorldsIsSeenWholeOnceTheyArriveUnlessTheUserMoved)
{
    // The cube is 8 deep around z 0, so its front face lies at z 4. That is where the camera
    // checks below get their middle of 20 and 10 and their bound of 4.
    const std::string far = "Translation { translation 20 10 0 } Cube { width 8 height 8 depth 8 }";
    struct Case {
        const char* world;
        bool moves;
        bool refits;
    };
    const Case cases[] = {
        {"WWWInline { name \"far.wrl\" }", false, true},
        // The user moved before the inline world came: the view stays where they put it.
        {"WWWInline { name \"far.wrl\" }", true, false},
        // A world with a camera of its own keeps it.
        {"PerspectiveCamera { position 0 0 12 } WWWInline { name \"far.wrl\" }", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        Quelm3DContainer* view = SetUpView(160, 120);
        Read(view, c.world);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        float before[3] = {};
        camera->GetPosition(&before[0], &before[1], &before[2]);
        if (c.moves) {
            // The moved position also becomes the one to compare with, so the last check proves
            // that the arrival left the user's own place alone.
            before[0] += 1;
            camera->SetPosition(before[0], before[1], before[2]);
        }
        ASSERT_EQ(Arrive(view, "far.wrl", far), 1);
        float after[3] = {};
        camera->GetPosition(&after[0], &after[1], &after[2]);
        if (c.refits) {
            // Placed from the bounds again: in front of the middle of the cube.
            EXPECT_NEAR(after[0], 20.0f, 1e-3f);
            EXPECT_NEAR(after[1], 10.0f, 1e-3f);
            EXPECT_GT(after[2], 4.0f);
        } else {
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(after[i], before[i]) << "axis " << i;
        }
    }
}

TEST_F(InlineQueue, ALightOfAnInlineWorldInAHiddenChoiceLightsNothing)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    // Gives the scene lights before the world is read, so the count below starts above zero and a
    // light lost by the arrival would show as well.
    view->CreateDefaultLights();
    // The switch shows child 0, the empty group. The inline is child 1 and hidden, so its
    // directional light must not join the scene when lamp.wrl arrives.
    Read(view, "Switch { whichChild 0 Group { } WWWInline { name \"lamp.wrl\" } } Cube {}");
    const Quelm3dHandle scene = view->pGetCurrentScene();
    const size_t lights = SceneLights(scene).size();
    ASSERT_GT(lights, 0u);
    ASSERT_EQ(Arrive(view, "lamp.wrl", "DirectionalLight { color 0 0 1 } Sphere {}"), 1);
    EXPECT_EQ(SceneLights(scene).size(), lights);
    EXPECT_NE(view->pGetHeadLight(), nullptr);
}
