// VUE animation: the line grammar, what ends a text, frames given to the named objects,
// recordings that start again at frame 0, playback on the view's 40 ms ticks, spins, and
// the data of one VUE URL reaching every animator that asked for it.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "kit/QuelmStreamMemory.h"
#include "view_fixture.h"
#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm4x4Matrix.h"
#include "world3d/QuelmInline.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVRML.h"
#include "world3d/QuelmVUEReader.h"

namespace {

using Kind = QuelmVUELine::Kind;

// Takes the whole fixed array, so a comparison also covers the numbers that the line did not give.
std::vector<float> Numbers(const QuelmVUELine& line) { return {line.numbers, line.numbers + QUELM_VUE_NUMBERS}; }

// Feeds the text through a memory stream and copies each line the reader hands to the callback.
// Lines of kind Other do not arrive here, so the size of the result counts the frame and transform
// lines that were used.
std::vector<QuelmVUELine> ReadAll(const std::string& text)
{
    QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
    std::vector<QuelmVUELine> lines;
    QuelmReadVUE(&stream, [&](const QuelmVUELine& line) { lines.push_back(line); });
    return lines;
}

// The twelve numbers are the nine of an unturned 3 x 3 matrix and then the place, so x is number 9
// counted from 0. The line feed at the end is needed, since a last line without one is not used.
std::string Transform(const char* title, float x)
{
    return std::string("transform \"") + title + "\" 1 0 0 0 1 0 0 0 1 " + std::to_string(x) + " 0 0\n";
}

// Frames 0, 1 and 2 of `title`, at x = 10, 11 and 12.
std::string ThreeFrames(const char* title = "Box")
{
    // Each transform line belongs to the frame line before it, and frame 0 comes first because it
    // makes an object's recording start again.
    return "frame 0\n" + Transform(title, 10) + "frame 1\n" + Transform(title, 11) + "frame 2\n" +
           Transform(title, 12);
}

}  // namespace

// Reads single lines and compares them with a table. In the row with 236 letters the title fills
// indexes 11 to 246, the quote is at 247 and 345 starts at 252; reading ends at 253, so that
// number is 34. With 250 letters the closing quote falls past the end, and the line has no title.
TEST(VueGrammar, LinesReadAsTheFormatSays)
{
    // Longer than the 47 characters that a title keeps.
    const std::string longTitle(60, 'T');
    struct Case {
        std::string line;
        Kind kind;
        // Compared for frame lines; in the other rows the 0 is a filler. Eleven characters of the
        // number count, so 000000000017 is read as ten zeros and a 1, and a value above INT32_MAX
        // becomes INT32_MAX.
        int32_t frame;
        std::string title;
        std::vector<float> numbers;  // the first ones; the rest are 0
    } cases[] = {
        {"frame 12", Kind::Frame, 12, "", {}},
        {"frame 0\r", Kind::Frame, 0, "", {}},
        {"xframe 7", Kind::Frame, 7, "", {}},
        // The digits follow the first blank of the line.
        {"  frame 3", Kind::Frame, 0, "", {}},
        {"frame x3", Kind::Frame, 0, "", {}},
        {"frame 000000000017", Kind::Frame, 1, "", {}},
        {"frame 2147483647", Kind::Frame, INT32_MAX, "", {}},
        {"frame 2147483648", Kind::Frame, INT32_MAX, "", {}},
        {"frame 99999999999", Kind::Frame, INT32_MAX, "", {}},
        {"frame", Kind::Other, 0, "", {}},
        {"frames 4", Kind::Other, 0, "", {}},
        {"transform \"Box\" 1 0 0 0 1 0 0 0 1 5 0 0", Kind::Transform, 0, "Box", {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0}},
        {"transform \"Box\" -1.5 .25 -.5 2", Kind::Transform, 0, "Box", {-1.5f, 0.25f, -0.5f, 2}},
        // 1e3 is 1, then 3: the e is the separator.
        {"transform \"Box\" 1e3 0 0 0 1", Kind::Transform, 0, "Box", {1, 3, 0, 0, 0, 1}},
        // Two blanks give an empty number; a plus sign is a separator.
        {"transform \"Box\" 1  2", Kind::Transform, 0, "Box", {1, 0, 2}},
        {"transform \"Box\" +5 2", Kind::Transform, 0, "Box", {0, 5, 2}},
        {"transform \"Box\" 1.2.3 4-5 --6", Kind::Transform, 0, "Box", {1.2f, 4, 0}},
        {"transform \"Box\" 1\t2,3", Kind::Transform, 0, "Box", {1, 2, 3}},
        // A number is cut after 19 characters; the 20th is the separator.
        {"transform \"Box\" 12345678901234567895 7", Kind::Transform, 0, "Box", {1234567890123456789.0f, 0, 7}},
        {"transform \"Box\"", Kind::Transform, 0, "Box", {}},
        {"transform \"Box\" ", Kind::Transform, 0, "Box", {}},
        {"transform \"\" 4", Kind::Transform, 0, "", {4}},
        {"transform \"" + longTitle + "\" 4", Kind::Transform, 0, longTitle.substr(0, 47), {4}},
        {"  my transform of \"Box\" 3", Kind::Transform, 0, "Box", {3}},
        // Without both quotes there is no title: the line is of no use.
        {"transform Box 1 0 0", Kind::Other, 0, "", {}},
        {"transform \"Box 1 0 0", Kind::Other, 0, "", {}},
        // A line with both words is a frame line.
        {"transform \"frame 1\" 1 0 0", Kind::Frame, 0, "", {}},
        {"transformation \"Box\" 1", Kind::Other, 0, "", {}},
        {"# frame", Kind::Other, 0, "", {}},
        {"", Kind::Other, 0, "", {}},
        // Nothing past index 253 is read.
        {"transform \"" + std::string(236, 'x') + "\" 12 345 6", Kind::Transform, 0, std::string(47, 'x'), {12, 34}},
        {"transform \"" + std::string(250, 'x') + "\" 1", Kind::Other, 0, "", {}},
        {std::string(250, ' ') + "frame 9", Kind::Other, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.size() > 60 ? c.line.substr(0, 60) + "..." : c.line);
        const QuelmVUELine line = QuelmReadVUELine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        if (c.kind == Kind::Frame) {
            EXPECT_EQ(line.frame, c.frame);
        }
        // Titles and numbers have a meaning in transform lines only.
        if (c.kind != Kind::Transform)
            continue;
        EXPECT_EQ(line.title, c.title);
        std::vector<float> expected = c.numbers;
        // A row lists the leading numbers; filling up with zeros also checks that the reader
        // leaves 0 where the line had no number.
        expected.resize(QUELM_VUE_NUMBERS, 0.0f);
        EXPECT_EQ(Numbers(line), expected);
    }
}

// The longest usable line has 255 characters before its line feed: the 7 of "frame 1" and 248
// blanks. One blank more ends the text there, so the good line after it is lost too and one line
// remains used.
TEST(VueGrammar, WhatEndsTheText)
{
    const std::string frame = "frame 1\n";
    struct Case {
        const char* name;
        // The row with a zero byte gives its length of 8, or the string would stop after "fr". The
        // literal with 0xFF is split in two because the digit 2 would otherwise be taken into the
        // hex escape.
        std::string text;
        // How many lines reach the callback before the text ends.
        size_t used;
    } cases[] = {
        {"lines ended by line feeds", frame + frame + frame, 3},
        {"a last line without a line feed is not used", frame + frame + "frame 1", 2},
        {"a line of 255 characters is used", frame + "frame 1" + std::string(248, ' ') + "\n" + frame, 3},
        {"a longer line and the rest are not used", frame + "frame 1" + std::string(249, ' ') + "\n" + frame, 1},
        {"a byte 0xFF ends the text", frame + "frame \xFF" "2\n" + frame, 1},
        {"a zero byte ends the text", frame + std::string("fr\0me 2\n", 8) + frame, 1},
        {"other lines are skipped", "VUE 1.0\n" + frame + "\n# comment\n" + frame, 2},
        {"carriage returns stay harmless", "frame 1\r\n" + Transform("Box", 5), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text).size(), c.used);
    }
    // The carriage return stays at the end of each line, and neither the frame number nor the
    // numbers of the matrix suffer from it.
    const std::vector<QuelmVUELine> lines = ReadAll("frame 4\r\n" + Transform("Box", 5));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].frame, 4);
    EXPECT_EQ(lines[1].numbers[9], 5.0f);
    // Without a stream the reader returns 0 and does not need the callback, which is null here as
    // well.
    EXPECT_EQ(QuelmReadVUE(nullptr, nullptr), 0);
}

// Adds to the view fixture what animation needs: windows whose timers tick, cubes with titles, and
// access to an object's recording and modeling matrix.
class Vue : public ViewTest {
protected:
    void TearDown() override
    {
        // The windows go before the base teardown, so that messages sent by DestroyWindow meet a
        // fixture that is still up.
        for (HWND window : m_kitWindows)
            DestroyWindow(window);
        ViewTest::TearDown();
    }

    // A set-up view whose window runs the kit's window procedure, so its timer ticks.
    Quelm3DContainer* TickingView()
    {
        Quelm3DContainer* view = NewView();
        RegisterObjectClass("World3DVueView");
        HWND window =
            CreateWindowExA(0, "World3DVueView", "", WS_POPUP, 0, 0, 160, 120, nullptr, nullptr, nullptr, nullptr);
        m_kitWindows.push_back(window);
        view->hwndSetObject(window);
        view->AttachObjectToWindow(0);
        // Ties the window to the view for the kit's window procedure. This comes before the view
        // is set going, so that its timer messages find their view.
        QkRegisterObjectWindow(window, view);
        view->LightsCamerasAction();
        ShowWindow(window, SW_SHOW);
        // Handles the messages left by creating and showing the window, so that a test counting
        // ticks does not begin with them.
        Win32TestPump(1000);
        return view;
    }
    // The windows made by TickingView, kept for TearDown.
    std::vector<HWND> m_kitWindows;

    Quelm3DObject* Box(QuelmContainer* parent, const char* title = "Box")
    {
        Quelm3DObject* box = NewObject(parent, title);
        // The object needs its shape before the cube can be built into it.
        box->InitShape(0);
        // State returns by value and SetShapeCube wants an address, hence the named local.
        _Quelm3dState state = State();
        box->SetShapeCube(1, 1, 1, &state);
        return box;
    }

    // The stream lives for this one call and reads from the caller's text. A setting of 0 or more
    // is stored in the recording; one below 0 leaves the stored value as it is.
    static void Apply(Quelm3DContainer* view, const std::string& text, LONG start = 0, LONG end = 0, int mode = 0,
                      int reset = 0)
    {
        QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
        view->ApplyVUE(&stream, start, end, mode, reset);
    }

    // The 16 floats of the shape node's matrix, row after row, with the translation at 12, 13 and
    // 14.
    static std::vector<float> Modeling(Quelm3DObject* object)
    {
        Quelm3dTestNode node{};
        Quelm3DTestGetNode(object->pGetShape()->pGetNode(), &node);
        return std::vector<float>(node.modeling, node.modeling + 16);
    }

    // Null for an object without an animator, which is how the tests see that no frame reached it.
    static Quelm3DTransformAnimator* Recording(Quelm3DObject* object)
    {
        return object->pGetAnimator() ? object->pGetAnimator()->pGetTransformAnimator() : nullptr;
    }
};

TEST_F(Vue, AFrameLineThenATransformLineGiveTheNamedObjectItsMatrix)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* box = Box(view);
    // The four settings differ from the defaults, and from each other where they could be mixed
    // up, so a swapped argument shows below.
    Apply(view, "frame 0\ntransform \"Box\" 1 0 0 0 1 0 0 0 1 5 0 0\n", 3, 9, 2, 1);
    Quelm3DTransformAnimator* recording = Recording(box);
    ASSERT_NE(recording, nullptr);
    ASSERT_NE(recording->frames[0], nullptr);
    // The nine numbers fill the first three columns of the upper rows and the last three become
    // the bottom row, so the 5 moves from place 9 in the line to place 12 here.
    const std::vector<float> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    EXPECT_EQ(std::vector<float>(recording->frames[0]->m, recording->frames[0]->m + 16), expected);
    EXPECT_EQ(recording->frameCount, 1);
    EXPECT_EQ(recording->startFrame, 3);
    EXPECT_EQ(recording->endFrame, 9);
    EXPECT_EQ(recording->playMode, 2);
    // The range to play takes its first values from the start and end frames.
    EXPECT_EQ(recording->playStart, 3);
    EXPECT_EQ(recording->playEnd, 9);
    EXPECT_EQ(box->pGetAnimator()->nGetAnimatorTypeFlags(), QUELM_ANIMATOR_VUE);
}

TEST_F(Vue, LinesOfNoUseChangeNothing)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* box = Box(view);
    Quelm3DContainer* nested = NewView(view);
    // SetTitle takes a pointer to writable characters, so the literal needs the cast.
    nested->SetTitle(const_cast<char*>("Room"));
    // Before any frame line, names of nothing, a view that is no plain 3D object, and
    // frames out of range.
    Apply(view, Transform("Box", 1) + "frame 0\n" + Transform("Nobody", 2) + Transform("Room", 3) + "frame 300\n" +
                    Transform("Box", 4) + "frame 99999999999\n" + Transform("Box", 5));
    EXPECT_EQ(box->pGetAnimator(), nullptr);
    // CheckAnimators returns 0 when the camera has no animated objects to advance.
    EXPECT_EQ(view->pGetCurrentCamera()->CheckAnimators(), 0) << "nothing joined the animated objects";
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(Modeling(box), identity);
    // A second pass checks that no frame was merely waiting for the next tick.
    view->pGetCurrentCamera()->CheckAnimators();
    EXPECT_EQ(Modeling(box), identity);
}

TEST_F(Vue, ARecordingOfFrameZeroReplacesTheOldOneAndSettingsBelowZeroAreKept)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* box = Box(view);
    // Gives the recording a start of 1, an end of 2 and a mode of 3, which the next text must
    // leave alone.
    Apply(view, ThreeFrames(), 1, 2, 3, 0);
    ASSERT_NE(Recording(box), nullptr);
    EXPECT_EQ(Recording(box)->frameCount, 3);
    // Frames that are not 0 go on with the same recording, a replaced frame counted too.
    Apply(view, "frame 2\n" + Transform("Box", 20) + "frame 5\n" + Transform("Box", 50), -1, -1, -1, 1);
    // The three frames from before and two more lines make 5, although frame 2 was given twice and
    // only four different frames exist.
    EXPECT_EQ(Recording(box)->frameCount, 5);
    EXPECT_EQ(Recording(box)->frames[2]->m[12], 20.0f);
    EXPECT_EQ(Recording(box)->startFrame, 1);
    EXPECT_EQ(Recording(box)->endFrame, 2);
    EXPECT_EQ(Recording(box)->playMode, 3);
    EXPECT_EQ(Recording(box)->playStart, 1);
    EXPECT_EQ(Recording(box)->playEnd, 2);
    // A text that begins at frame 0 discards the frames before.
    Apply(view, "frame 0\n" + Transform("Box", 7));
    // The count starts again as well: one frame, not 5 plus 1.
    EXPECT_EQ(Recording(box)->frameCount, 1);
    EXPECT_EQ(Recording(box)->frames[1], nullptr);
    EXPECT_EQ(Recording(box)->frames[5], nullptr);
    EXPECT_EQ(Recording(box)->frames[0]->m[12], 7.0f);
}

TEST_F(Vue, ThreeFramesPlayAsOneTwoZeroOneOnTheViewsTicks)
{
    // The manual clock is set before the view makes its timer, so that time passes only where the
    // loop below advances it.
    Win32TestUseManualClock(1000);
    Quelm3DContainer* view = TickingView();
    ASSERT_NE(view->nGetTimer(), QUELM3D_NO_TIMER);
    Quelm3DObject* box = Box(view);
    Apply(view, ThreeFrames());
    // The shown frame's place less frame 0's: 11, 12, 10, 11 ... less 10.
    std::vector<int> shown, frames;
    // Seven ticks go round the three frames twice and one step further, so the change from the
    // last frame back to frame 0 is seen twice.
    for (int tick = 0; tick < 7; ++tick) {
        Win32TestAdvanceClock(40);
        Win32TestPump(1000);
        // The matrix holds floats, so x is rounded to the nearest whole number: frame 1 at 11 less
        // frame 0 at 10 gives 1.
        shown.push_back(static_cast<int>(std::lround(Modeling(box)[12])));
        frames.push_back(Recording(box)->currentFrame);
    }
    // The first tick already steps on to frame 1; frame 0 is shown first after the wrap.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
}

// For each mode, one box gets a spin and a single animator step, and a twin gets the same turn by
// direct calls. The two matrices must then agree.
TEST_F(Vue, SpinsTurnByTheirModes)
{
    Quelm3DContainer* view = SetUpView();
    struct Case {
        int mode;
    } cases[] = {{0}, {1}, {2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Quelm3DObject* spun = Box(view, "Spun");
        Quelm3DObject* twin = Box(view, "Twin");
        // Away from the origin, a turn before the shift and a turn after it give different
        // matrices, so the modes can be told apart.
        _Quelm3dTranslation away{2, 0, 0};
        spun->Translate(&away, 1, 0);
        twin->Translate(&away, 1, 0);
        spun->Spin(0, 0, 30, 0, c.mode);
        ASSERT_NE(spun->pGetAnimator()->pGetSpinRecord(), nullptr);
        EXPECT_EQ(spun->pGetAnimator()->pGetSpinRecord()->mode, c.mode);
        // One call takes one step of the spin, here 30 about z.
        spun->CheckAnimator();
        // Mode 2 turns the object about the centre of its box. The two shifts are opposite and
        // cancel each other, so what remains is the turn about that centre.
        if (c.mode == 2) {
            float cx = 0, cy = 0, cz = 0;
            twin->GetBBoxCenter(&cx, &cy, &cz, 1);
            _Quelm3dTranslation to{cx, cy, cz}, back{-cx, -cy, -cz};
            twin->Translate(&to, 0, 1);
            twin->RotateRPY(0, 0, 30, 0, 1);
            twin->Translate(&back, 0, 1);
        } else if (c.mode == 1) {
            twin->RotateRPY(0, 0, 30, 0, 1);
        } else {
            // In this branch the mode is 0, so the last two arguments are 1 and 0, the reverse of
            // those for mode 1.
            twin->RotateRPY(0, 0, 30, 1, c.mode);
        }
        const std::vector<float> a = Modeling(spun), b = Modeling(twin);
        // The two sides reach their result through different float operations, so they are
        // compared with a small tolerance.
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], 1e-5) << i;
        // The next mode starts with a new pair that carries no spin from this one.
        delete spun;
        delete twin;
    }
}

TEST_F(Vue, EveryAnimatorOfOneVueURLGetsAllItsFrames)
{
    if (!QkGetRootLoadContext())
        QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    Quelm3DContainer* view = SetUpView();
    std::vector<Quelm3DObject*> boxes;
    for (int i = 0; i < 2; ++i) {
        // Class 37 is created by number and comes back as a general object; the cast checks that
        // it is a 3D container.
        auto* room = dynamic_cast<Quelm3DContainer*>(view->InstantiateObject(37, nullptr, nullptr, nullptr));
        ASSERT_NE(room, nullptr);
        // Both boxes have the same title but stand in different rooms, so each request must look
        // inside its own target.
        boxes.push_back(Box(room));
        // Giving the root as parent puts the request in the queue, where the loader finds it by
        // its URL.
        auto* request = new QuelmLoadContext(QkGetRootLoadContext());
        request->SetURL("walk.vue");
        request->SetTarget(room);
    }
    const std::string text = ThreeFrames();
    QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
    // The data arrives read to its end already, as a stream the browser filled.
    stream.Seek(0, 2);
    // The name differs from the requests' URL in case only and still matches both of them.
    EXPECT_EQ(nReadVRMLInlineNode("WALK.VUE", &stream, view, "file:///worlds/walk.vue"), 0);
    for (Quelm3DObject* box : boxes) {
        Quelm3DTransformAnimator* recording = Recording(box);
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->frameCount, 3);
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_NE(recording->frames[frame], nullptr) << frame;
            // The places are 10, 11 and 12, as ThreeFrames wrote them.
            EXPECT_EQ(recording->frames[frame]->m[12], 10.0f + frame);
        }
    }
    EXPECT_EQ(QkGetRootLoadContext()->GetFirstChild(), nullptr) << "both requests were served";
    MSG message;
    // Removes command messages still waiting on this thread, so that a later test does not receive
    // them.
    while (PeekMessageA(&message, nullptr, QUELM3D_MSG_COMMAND, QUELM3D_MSG_COMMAND, PM_REMOVE)) {
    }
}

namespace {

// A memory stream that counts the lines read from it.
class CountingStream : public QuelmStreamMemory {
public:
    using QuelmStreamMemory::QuelmStreamMemory;
    int Gets(char* buffer, int limit) override
    {
        const int got = QuelmStreamMemory::Gets(buffer, limit);
        // Gets returns 1 for a line it read, so the attempt that meets the end of the text adds
        // nothing.
        lines += got == 1;
        return got;
    }
    int lines = 0;
};

}  // namespace

// Many Animators of one world naming one VUE file: the text is read once, and each
// target with each set of settings gets its frames.
TEST_F(Vue, OneVueTextIsReadOnceForAllTheAnimatorsThatNameIt)
{
    if (!QkGetRootLoadContext())
        QkSetRootLoadContext(new QuelmLoadContext(nullptr));
    Quelm3DContainer* view = SetUpView();
    Quelm3DObject* box = Box(view);
    auto* room = dynamic_cast<Quelm3DContainer*>(view->InstantiateObject(37, nullptr, nullptr, nullptr));
    ASSERT_NE(room, nullptr);
    Quelm3DObject* other = Box(room);
    // Three requests are alike in target and settings, and the fourth differs in its target.
    for (Quelm3DContainer* target : {view, view, view, room}) {
        auto* request = new QuelmLoadContext(QkGetRootLoadContext());
        request->SetURL("walk.vue");
        request->SetTarget(target);
    }
    const std::string text = ThreeFrames();
    CountingStream stream(text.data(), static_cast<UINT>(text.size()));
    EXPECT_EQ(nReadVRMLInlineNode("walk.vue", &stream, view, "file:///worlds/walk.vue"), 0);
    // Three frame lines and three transform lines; a reading for each request would give 24.
    EXPECT_EQ(stream.lines, 6) << "the six lines of the text, once";
    for (Quelm3DObject* animated : {box, other}) {
        Quelm3DTransformAnimator* recording = Recording(animated);
        ASSERT_NE(recording, nullptr);
        // A frame given again is counted again, so 3 also shows that the three equal requests did
        // not each apply every line.
        EXPECT_EQ(recording->frameCount, 3);
        ASSERT_NE(recording->frames[2], nullptr);
        EXPECT_EQ(recording->frames[2]->m[12], 12.0f);
    }
    EXPECT_EQ(QkGetRootLoadContext()->GetFirstChild(), nullptr);
    MSG message;
    while (PeekMessageA(&message, nullptr, QUELM3D_MSG_COMMAND, QUELM3D_MSG_COMMAND, PM_REMOVE)) {
    }
}
