// The plug-in entry table against a session manager whose CreateContainer answers as
// each test asks.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "plugin/QuelmNetscapeCommunicationsHandler.h"
#include "plugin_fixture.h"
#include "world3d/QuelmLoadContext.h"

namespace plugintest {
namespace {

// The expected numbers are those of a 64-bit build. The window handle takes bytes 0 to 7, x, y,
// width and height take four each from 8, so the clip rect starts at 24. In the function table two
// 2-byte fields are followed by padding up to 8, where the get-URL pointer is aligned. Inserting,
// reordering or widening a field in these records breaks the match.
TEST(PluginRecords, FieldsSitAtTheOffsetsTheBrowserWrites)
{
    struct Offset {
        const char* field;
        size_t actual;
        size_t expected;
    };
    const Offset offsets[] = {
        {"instance data word", offsetof(QkPluginInstance, pdata), 0},
        {"instance browser word", offsetof(QkPluginInstance, ndata), 8},
        {"window handle", offsetof(QkPluginWindow, window), 0},
        {"window x", offsetof(QkPluginWindow, x), 8},
        {"window y", offsetof(QkPluginWindow, y), 12},
        {"window width", offsetof(QkPluginWindow, width), 16},
        {"window height", offsetof(QkPluginWindow, height), 20},
        {"window clip rect", offsetof(QkPluginWindow, clipRect), 24},
        {"stream data word", offsetof(QkPluginStream, pdata), 0},
        {"stream browser word", offsetof(QkPluginStream, ndata), 8},
        {"stream URL", offsetof(QkPluginStream, url), 16},
        {"stream end", offsetof(QkPluginStream, end), 24},
        {"stream last modified", offsetof(QkPluginStream, lastModified), 28},
        {"stream notify data", offsetof(QkPluginStream, notifyData), 32},
        {"table size", offsetof(BrowserFunctionTable, size), 0},
        {"table version", offsetof(BrowserFunctionTable, version), 2},
        {"table get-URL", offsetof(BrowserFunctionTable, geturl), 8},
    };
    for (const Offset& o : offsets)
        EXPECT_EQ(o.actual, o.expected) << o.field;
    // Offsets alone don't prove a field's width: a 2-byte width followed by a 4-byte aligned
    // height would still leave height at 20. The sizes are pinned for that reason.
    EXPECT_EQ(sizeof(QkPluginWindow::width), 4u);
    EXPECT_EQ(sizeof(BrowserFunctionTable::size), 2u);
}

// Instances showing a world whose handler asks the browser for the world's inlines.
class PluginEntries : public PluginTest {
protected:
    // A new instance with an empty world streamed in through the browser's `functions`:
    // the communications handler of the world's frame.
    QuelmNetscapeCommunicationsHandler* WorldHandler(QkPluginInstance& instance, QkPluginWindow& window,
                                                     BrowserFunctionTable* functions)
    {
        // A fatal assertion in a helper only leaves that helper, so the failure has to be asked
        // for here before going on. This method returns a value and can't use the ASSERT macros
        // itself, which is why the callers assert that the handler isn't null.
        OpenInstance(instance, window, 2);
        if (HasFatalFailure())
            return nullptr;
        EXPECT_EQ(Stream(instance, "http://host/one.wrl", "#VRML V1.0 ascii\n", functions), 0);
        // Read after Stream, because a world that opens moves the data word from the top container
        // to its new frame. The handler is looked up as the frame's last child; any other type
        // there, or an empty data word, gives null.
        auto* frame = static_cast<QuelmContainer*>(instance.pdata);
        return frame ? dynamic_cast<QuelmNetscapeCommunicationsHandler*>(frame->pGetLastChild()) : nullptr;
    }

    // The world asks for an inline by the name it gives and the URL that resolves to.
    static void AskForInline(QuelmNetscapeCommunicationsHandler* handler, const char* name, const char* url)
    {
        // The name travels as the working directory and the resolved address as the URL, both set
        // before Open makes the request. For "in/box.wrl" the view later gets the first as
        // inlineURL and the second as inlineResolved.
        handler->SetWorkingDirectory(const_cast<char*>(name));
        handler->SetURL(const_cast<char*>(url));
        handler->Open(QK_OPEN_AS_DATA, 0, 0, 0, nullptr);
    }
};

TEST_F(PluginEntries, InitializeKeepsTheKitObjectItFinds)
{
    // The fixture already has a kit object, so this is a further initialization. It must succeed
    // and leave the current object as it was, since a replacement would cut off what is tied to
    // the first.
    EXPECT_EQ(QkPluginInitialize(QkGetKitModule()), QK_PLUGIN_NO_ERROR);
    EXPECT_EQ(QuelmOmlar::pGetCurrent(), omlar);
}

TEST_F(PluginEntries, SetWindowAnswersForEachMissingPiece)
{
    QkPluginInstance instance{};
    QkPluginWindow window{};
    // A missing window record and a missing instance give different errors, while a record with a
    // null native handle counts as success. None of the three may reach the session manager or
    // touch the data word.
    EXPECT_EQ(QkPluginSetWindow(&instance, nullptr), QK_PLUGIN_GENERIC_ERROR);
    EXPECT_EQ(QkPluginSetWindow(nullptr, &window), QK_PLUGIN_INVALID_INSTANCE);
    EXPECT_EQ(QkPluginSetWindow(&instance, &window), QK_PLUGIN_NO_ERROR) << "no native window: nothing to do";
    EXPECT_TRUE(session->calls.empty());
    EXPECT_EQ(instance.pdata, nullptr);

    // With a native window the call does get as far as CreateContainer, which here answers with
    // nothing. That failure is reported and the data word stays null, so it never points at a
    // container that wasn't made.
    window.window = MakeWindow("PluginTestWindow", nullptr);
    EXPECT_EQ(QkPluginSetWindow(&instance, &window), QK_PLUGIN_GENERIC_ERROR) << "no container was made";
    ASSERT_EQ(session->calls.size(), 1u);
    EXPECT_EQ(instance.pdata, nullptr);
}

TEST_F(PluginEntries, SetWindowOpensTheTopContainerByEachInstancesMode)
{
    session->answer = TestSessionMgr::Answer::Containers;
    struct Case {
        uint16_t mode;
        const char* layout;
        int style;
    };
    // Mode 1 takes the embedded layout and style 0x18; modes 2 and 0 share the plug-in layout and
    // 0x10, so 0 is handled like 2.
    const Case cases[] = {{1, "embed.flr", 0x18}, {2, "plugin.flr", 0x10}, {0, "plugin.flr", 0x10}};
    QkPluginInstance instances[3]{};
    // Declared outside the loop because each container keeps the address of its window record; the
    // records must stay in place while the containers exist.
    QkPluginWindow windows[3]{};
    // All three are made before the first window: each keeps its own mode.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(QkPluginNew(nullptr, &instances[i], cases[i].mode, 0, nullptr, nullptr, nullptr), 0);
    for (int i = 0; i < 3; ++i) {
        // The browser's window gets a parent of its own, so the style check below can look at both
        // levels.
        HWND parent = MakeWindow("PluginTestWindow", nullptr);
        windows[i].window = MakeWindow("PluginTestWindow", parent);
        windows[i].width = 300;
        windows[i].height = 200;
        ASSERT_EQ(QkPluginSetWindow(&instances[i], &windows[i]), QK_PLUGIN_NO_ERROR);
        // Taken after SetWindow, so it is the record of the container just made for this instance.
        const ContainerCall& call = session->calls.back();
        EXPECT_EQ(call.classID, 32);
        EXPECT_EQ(call.name, "");
        // The top container hangs on the browser's native window and has no parent container.
        // World frames are the other way round: a parent container and no parent window.
        EXPECT_EQ(call.parent, nullptr);
        EXPECT_EQ(call.parentWindow, windows[i].window);
        EXPECT_EQ(call.file, cases[i].layout);
        EXPECT_EQ(call.url, "");
        EXPECT_EQ(call.stream, nullptr);
        EXPECT_EQ(call.windowType, 2);
        EXPECT_EQ(call.viewType, 2);
        EXPECT_EQ(call.styleFlags, cases[i].style) << cases[i].layout;
        EXPECT_EQ(call.showCommand, 5);
        EXPECT_EQ(call.view, nullptr);
        // No frame layout goes with the call, and the frame's window and view types are then 5 and
        // 1, the same pair StreamAsFile passes. Frames that do have a layout are made with 2 and
        // 2.
        EXPECT_FALSE(call.frameLayoutGiven);
        EXPECT_EQ(call.frameWindowType, 5);
        EXPECT_EQ(call.frameViewType, 1);
        EXPECT_EQ(call.integer, 0);
        EXPECT_FALSE(call.textGiven);

        auto* top = static_cast<QuelmContainer*>(instances[i].pdata);
        ASSERT_EQ(top, call.answer);
        EXPECT_EQ(top->bGetNeverWriteToDisk(), 1);
        // The host data is the address of the caller's own record, not of a copy, so the record
        // has to outlive the container's use of it.
        EXPECT_EQ(top->ulGetHostData(), reinterpret_cast<ULONG_PTR>(&windows[i]));
        const LONG clip = 0x06000000;
        // Comparing with the whole mask requires both bits. A plain nonzero test would also pass
        // with one of them.
        EXPECT_EQ(GetWindowLongA(windows[i].window, GWL_STYLE) & clip, clip);
        EXPECT_EQ(GetWindowLongA(parent, GWL_STYLE) & clip, clip);
    }
    // Later calls only resize.
    ASSERT_EQ(QkPluginSetWindow(&instances[0], &windows[0]), QK_PLUGIN_NO_ERROR);
    // One creation per instance makes three. The fourth SetWindow finds the data word already set
    // and must not create again.
    EXPECT_EQ(session->calls.size(), 3u);
}

TEST_F(PluginEntries, WithoutAKitObjectSetWindowFails)
{
    // Shutdown takes the kit object away first. Instance and native window are both valid here, so
    // the error can only come from the missing kit object.
    QkPluginShutdown();
    QkPluginInstance instance{};
    QkPluginWindow window{};
    window.window = MakeWindow("PluginTestWindow", nullptr);
    EXPECT_EQ(QkPluginSetWindow(&instance, &window), QK_PLUGIN_GENERIC_ERROR);
}

TEST_F(PluginEntries, ResizeMakesEachWindowOnePixelNarrowerAndLower)
{
    session->answer = TestSessionMgr::Answer::Containers;
    struct Case {
        const char* grandparentClass;
        ULONG classFlags;
        bool ancestorsPlaced;
    };
    // The ancestors are resized only when the grandparent is of the container frame class and the
    // container's class flag 0x8 is clear. The second row breaks the flag condition and the third
    // the class condition; in both, only the container's own window changes.
    const Case cases[] = {
        {"TestQuelmContainerFrame", 0, true},
        {"TestQuelmContainerFrame", 0x8, false},
        {"PluginTestWindow", 0, false},
    };
    for (const Case& c : cases) {
        QkPluginInstance instance{};
        QkPluginWindow window{};
        // The ancestors get sizes well away from 119 by 89, so a window that was resized can't be
        // confused with one left alone.
        HWND desktop = MakeWindow("PluginTestWindow", nullptr, 800, 600);
        HWND grandparent = MakeWindow(c.grandparentClass, desktop, 500, 400);
        HWND parent = MakeWindow("PluginTestWindow", grandparent, 450, 350);
        window.window = parent;
        window.width = 120;
        window.height = 90;
        ASSERT_EQ(QkPluginNew(nullptr, &instance, 2, 0, nullptr, nullptr, nullptr), 0);
        // The top container's window sits in the browser's window, whose parent is the
        // grandparent tested.
        ASSERT_EQ(QkPluginSetWindow(&instance, &window), QK_PLUGIN_NO_ERROR);
        auto* top = static_cast<QuelmContainer*>(instance.pdata);
        ASSERT_NE(top, nullptr);
        // The flags and the positions are set after the first SetWindow, which makes the
        // container. What is measured below is then the work of the second call alone, starting
        // from known rectangles.
        top->nSetContainerClassFlags(c.classFlags);
        SetWindowPos(grandparent, nullptr, 10, 10, 500, 400, SWP_NOZORDER);
        SetWindowPos(parent, nullptr, 20, 30, 450, 350, SWP_NOZORDER);
        ASSERT_EQ(QkPluginSetWindow(&instance, &window), QK_PLUGIN_NO_ERROR);
        // GetWindowRect gives screen edges, so a size is a difference: 120 asked for gives 119
        // wide, and 90 gives 89 high.
        RECT own{}, middle{}, outer{};
        GetWindowRect(top->hwndGetObject(), &own);
        GetWindowRect(parent, &middle);
        GetWindowRect(grandparent, &outer);
        EXPECT_EQ(own.right - own.left, 119) << c.grandparentClass;
        EXPECT_EQ(own.bottom - own.top, 89);
        // When the ancestors follow, parent and grandparent shrink to the container's size as
        // well, and the parent, which stood at 20, moves to the left edge of the grandparent.
        if (c.ancestorsPlaced) {
            EXPECT_EQ(middle.right - middle.left, 119);
            EXPECT_EQ(outer.right - outer.left, 119);
            EXPECT_EQ(outer.bottom - outer.top, 89);
            EXPECT_EQ(middle.left, outer.left) << "placed at the origin of its parent";
        } else {
            // These are still the sizes SetWindowPos gave.
            EXPECT_EQ(middle.right - middle.left, 450) << c.grandparentClass << " flags " << c.classFlags;
            EXPECT_EQ(outer.right - outer.left, 500);
        }
        // Destroyed within each round, because the container holds the address of a window record
        // that ends with the loop body.
        QkPluginDestroy(&instance);
    }
}

TEST_F(PluginEntries, NewStreamCollectsTheStreamInMemory)
{
    QkPluginInstance instance{};
    QkPluginStream stream{};
    // Starts at a value no check expects, so the normal-stream type seen below has to be written
    // by NewStream.
    uint16_t type = 9;
    // Without an instance the stream is refused and its data word stays null. An instance that has
    // no container yet is good enough, as the next call shows.
    EXPECT_EQ(QkPluginNewStream(nullptr, nullptr, &stream, 0, &type), QK_PLUGIN_INVALID_INSTANCE);
    EXPECT_EQ(stream.pdata, nullptr);
    EXPECT_EQ(QkPluginNewStream(&instance, nullptr, &stream, 0, &type), QK_PLUGIN_NO_ERROR);
    EXPECT_EQ(type, QK_PLUGIN_NORMAL_STREAM);
    // A void pointer may only be cast back to the type it was stored as, so the cast to the
    // huge-memory stream comes first. Going up to the base and down again with dynamic_cast then
    // checks the object's real type.
    auto* memory = dynamic_cast<QuelmStreamHugeMemory*>(static_cast<QuelmStream*>(
        static_cast<QuelmStreamHugeMemory*>(stream.pdata)));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->uGetStreamType(), QUELM_STREAM_HUGEMEMORY);
    // Room for 32000 bytes is there before the first write, as this stream announced no length.
    EXPECT_EQ(memory->dwGetCapacity(), 32000u);

    EXPECT_EQ(QkPluginWriteReady(&instance, &stream), 0x0FFFFFFF);
    const std::string block(1000, 'b');
    // Each write names offset 12345, yet the blocks are appended one behind the other: 100 times
    // 1000 makes 100000 bytes. The capacity goes from 32000 to 64000 and then to 128000, the first
    // step that holds them all.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(QkPluginWrite(&instance, &stream, 12345, 1000, const_cast<char*>(block.data())), 1000);
    EXPECT_EQ(QkPluginWriteReady(&instance, &stream), 0x0FFFFFFF) << "whatever was written before";
    EXPECT_EQ(memory->lGetStreamSize(), 100000);
    EXPECT_EQ(memory->Tell(), 0) << "the blocks go behind the data; the stream is read from its start";
    // The buffer doubled from 32000 rather than growing by each block.
    EXPECT_EQ(memory->dwGetCapacity(), 128000u);
    // No bytes and no data is a valid write of nothing and returns 0. A null pointer with a
    // positive length is a failure instead, as the test of refused blocks shows.
    EXPECT_EQ(QkPluginWrite(&instance, &stream, 0, 0, nullptr), 0);
    EXPECT_EQ(QkPluginDestroyStream(&instance, &stream, 0, nullptr), QK_PLUGIN_NO_ERROR);
    EXPECT_EQ(stream.pdata, nullptr) << "no frame: the stream is dropped, not kept";
}

// The buffer doubles, but a stream that said its length takes no room past it (one
// byte for the zero behind the data); a length the data passes, or one far past the
// data, leaves the doubling as it was.
TEST_F(PluginEntries, AStreamOfAnnouncedLengthHoldsNoRoomPastIt)
{
    // The data is 100000 bytes in each case. The announced lengths cover an exact match, no length
    // at all, two that the data passes, and one a hundred times too large, which must not be
    // reserved just because the browser said so.
    const struct {
        uint32_t announced;
        bool exact;
    } cases[] = {{100000, true}, {0, false}, {50000, false}, {70000, false}, {10000000, false}};
    const std::string block(1000, 'b');
    for (const auto& c : cases) {
        QkPluginInstance instance{};
        QkPluginStream stream{};
        // The announced length travels in the stream record, so it is filled in before NewStream.
        stream.end = c.announced;
        uint16_t type = 0;
        ASSERT_EQ(QkPluginNewStream(&instance, nullptr, &stream, 0, &type), QK_PLUGIN_NO_ERROR);
        auto* memory = static_cast<QuelmStreamHugeMemory*>(stream.pdata);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(QkPluginWrite(&instance, &stream, 0, 1000, const_cast<char*>(block.data())), 1000);
        EXPECT_EQ(memory->lGetStreamSize(), 100000) << c.announced;
        // Strictly more than the data, since at least one byte behind it is needed for the zero.
        EXPECT_GT(memory->dwGetCapacity(), 100000u) << c.announced;
        if (c.exact) {
            // Doubling from 64000 would give 128000; the announced 100000 cuts that step short.
            // The bound leaves room for the zero and one spare byte.
            EXPECT_LE(memory->dwGetCapacity(), 100002u) << c.announced;
        } else if (c.announced == 0 || c.announced > 1000000) {
            EXPECT_EQ(memory->dwGetCapacity(), 128000u) << c.announced;
        }
        EXPECT_EQ(QkPluginDestroyStream(&instance, &stream, 0, nullptr), QK_PLUGIN_NO_ERROR);
    }
}

TEST_F(PluginEntries, ABlockThatCannotBeKeptFailsTheStream)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    // Counted after the top container was made, so a difference at the end can only come from one
    // of the streams.
    const size_t callsBefore = session->calls.size();
    struct Case {
        const char* why;
        int32_t length;
        bool data;
    };
    // The first length fits a 32-bit signed integer by itself, but added to the 17 bytes already
    // stored it goes past the largest value, 2147483647.
    const Case cases[] = {
        {"more than a stream can hold", 0x7FFFFFFF, true},
        {"a negative length", -5, true},
        {"a block without data", 10, false},
    };
    for (const Case& c : cases) {
        QkPluginStream stream{};
        stream.url = "http://host/world.wrl";
        uint16_t type = 0;
        ASSERT_EQ(QkPluginNewStream(&instance, nullptr, &stream, 0, &type), QK_PLUGIN_NO_ERROR);
        char head[] = "#VRML V1.0 ascii\n";
        // Seventeen is the length of the header line without its terminator. A good block goes in
        // first, so there is partial data that could wrongly be shown.
        ASSERT_EQ(QkPluginWrite(&instance, &stream, 0, 17, head), 17);
        // The buffer holds just 18 bytes, so the length must be refused before any data is read.
        // Copying first would run far past its end.
        EXPECT_LT(QkPluginWrite(&instance, &stream, 17, c.length, c.data ? head : nullptr), 0) << c.why;
        // This block is small and valid by itself. It is refused because the failure stays with
        // the stream, which would otherwise continue with a hole in its data.
        EXPECT_LT(QkPluginWrite(&instance, &stream, 17, 3, head), 0) << "a failed stream takes nothing more";
        // The browser ends the stream with the same reason as a good one, so it is the stream's
        // own failure that keeps it from being shown. The data word is cleared all the same.
        EXPECT_EQ(QkPluginDestroyStream(&instance, &stream, 0, nullptr), QK_PLUGIN_NO_ERROR);
        EXPECT_EQ(stream.pdata, nullptr);
    }
    EXPECT_EQ(session->calls.size(), callsBefore) << "no part of a failed stream is shown";
}

TEST_F(PluginEntries, AStreamTheBrowserBrokeOffIsNotShown)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    // The data is the same header that opens a frame elsewhere, so the way the stream ends, not
    // its content, keeps it from being shown. Breaking off is no error for the instance.
    EXPECT_EQ(Stream(instance, "http://host/a.wrl", "#VRML V1.0 ascii\n", nullptr, 7, 1), QK_PLUGIN_NO_ERROR);
    // The one call is the top container's, made while the instance was opened.
    EXPECT_EQ(session->calls.size(), 1u);
}

TEST_F(PluginEntries, AWorldOpensA3DFrameWithItsHandler)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 1);
    auto* top = static_cast<QuelmContainer*>(instance.pdata);
    // The top container's first child is its view, the place the new frame is put into.
    QuelmContainer* topView = top->pGetFirstChild() ? QkAsContainer(top->pGetFirstChild()) : nullptr;
    ASSERT_NE(topView, nullptr);
    // The handler keeps the address of this table, as checked below, so the table must live as
    // long as the handler may ask the browser for something.
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RecordGetURL};
    const std::string world = "#VRML V1.0 ascii\nSeparator { Cube {} }\n";

    EXPECT_EQ(Stream(instance, "http://host/one.wrl", world, &functions), QK_PLUGIN_NO_ERROR);
    ASSERT_EQ(session->calls.size(), 2u);
    // This reference is used only up to the second Stream call, which adds to the recorded calls.
    // From there on the test goes by the frame pointer.
    const ContainerCall& call = session->calls[1];
    EXPECT_EQ(call.classID, 32);
    EXPECT_EQ(call.parent, top);
    EXPECT_EQ(call.parentWindow, nullptr);
    // A world comes from its stream and carries no file name; a layout is opened by file name and
    // carries no stream.
    EXPECT_FALSE(call.fileGiven);
    EXPECT_EQ(call.url, "http://host/one.wrl");
    EXPECT_EQ(call.streamData, world) << "every block, in order";
    EXPECT_EQ(call.windowType, 2);
    EXPECT_EQ(call.viewType, 2);
    EXPECT_EQ(call.styleFlags, 0x18) << "the instance is embedded";
    EXPECT_EQ(call.showCommand, 5);
    EXPECT_EQ(call.view, topView);
    EXPECT_EQ(call.frameLayout, "3dframe.flr");
    EXPECT_EQ(call.frameWindowType, 2);
    EXPECT_EQ(call.frameViewType, 2);
    EXPECT_EQ(call.integer, 5);
    EXPECT_TRUE(call.textGiven);
    EXPECT_EQ(call.text, "");

    // CreateContainer answers with the innermost viewer, and the frame is two containers up. The
    // data word must hold the frame, because later streams look there for the parent and the view.
    QuelmContainer* frame = call.answer->pGetParentContainer()->pGetParentContainer();
    EXPECT_EQ(instance.pdata, frame) << "the data word moves to the new frame";
    // The collected stream is deleted once the world is loaded, so a viewer still pointing to it
    // would be left with a dangling pointer.
    EXPECT_EQ(call.answer->pGetStream(), nullptr) << "the viewer no longer holds the deleted stream";
    // The handler is found as the last child, behind the frame's view.
    auto* handler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(frame->pGetLastChild());
    ASSERT_NE(handler, nullptr);
    char title[1024] = {};
    handler->GetTitle(title);
    EXPECT_STREQ(title, "QUELMNETSCAPECOMMUNICATIONS");
    EXPECT_EQ(handler->nGetClassID(), QK_CLASSID_MESSAGE_HANDLER);
    EXPECT_EQ(handler->pGetHostFunctionTable(), &functions);
    EXPECT_EQ(handler->pGetPluginInstance(), &instance);
    EXPECT_EQ(handler->pGetHostWindowRecord(), &window);
    EXPECT_EQ(handler->nGetState() & QUELM_STATE_OPEN, 0u) << "the browser handler stays closed";
    // Closed, it still serves the frame's commands given to it, but an earlier sibling
    // handler's broadcast passes it by.
    char inlineURL[] = "in.wrl";
    // The cast gives both elements of the braced list one type, which the loop needs. Each message
    // returns 0 for handled and reaches the frame once, hence two entries of "in.wrl" below.
    for (UINT message : {UINT(WM_COMMAND), QK_WM_COMMAND_MESSAGE})
        EXPECT_EQ(handler->MessageProc(nullptr, message, QK_CMD_RETRIEVE_URL, reinterpret_cast<LPARAM>(inlineURL)), 0);
    auto* recordingFrame = dynamic_cast<RecordingContainer*>(frame);
    ASSERT_NE(recordingFrame, nullptr);
    EXPECT_EQ(recordingFrame->retrieved, (std::vector<std::string>{"in.wrl", "in.wrl"}));
    // A plain handler is put in behind the frame's first child, which is directly in front of the
    // browser handler.
    auto* sibling = dynamic_cast<QuelmMessageHandler*>(session->pGetQuelmInstantiationMgr()->NewObject(
        262, const_cast<char*>("PLAIN"), frame, frame->pGetFirstChild()));
    ASSERT_NE(sibling, nullptr);
    // The broadcast proves something only if the browser handler really is next in line, so this
    // has to hold before going on.
    ASSERT_EQ(sibling->pGetNextSibling(), handler);
    // The answer 1 means nobody took the command, and the frame's list stays at two entries.
    EXPECT_EQ(sibling->ContinueMessageHandlerBroadCast(nullptr, WM_COMMAND, QK_CMD_RETRIEVE_URL,
                                                       reinterpret_cast<LPARAM>(inlineURL)),
              1);
    EXPECT_EQ(recordingFrame->retrieved.size(), 2u);
    // Removed before the next stream, so the checks that follow see the frame with its own
    // children only.
    delete sibling;

    // A second world in the same frame opens a further frame inside it, with a handler of its
    // own: the first frame's would read the new world's URLs against a frame that has none.
    EXPECT_EQ(Stream(instance, "http://host/two.wrl", world, &functions), QK_PLUGIN_NO_ERROR);
    ASSERT_EQ(session->calls.size(), 3u);
    // The data word named the first frame when this stream ended, so that frame becomes the parent
    // and its first child the view. The data word then moves on to the second frame.
    EXPECT_EQ(session->calls[2].parent, frame);
    EXPECT_EQ(session->calls[2].view, frame->pGetFirstChild());
    QuelmContainer* second = session->calls[2].answer->pGetParentContainer()->pGetParentContainer();
    EXPECT_EQ(instance.pdata, second);
    auto* secondHandler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(second->pGetLastChild());
    ASSERT_NE(secondHandler, nullptr);
    EXPECT_NE(secondHandler, handler);
    EXPECT_EQ(secondHandler->pGetHostFunctionTable(), &functions);
    EXPECT_EQ(secondHandler->pGetPluginInstance(), &instance);
    // Finding it as the last child again also shows that nothing added to the frame since has gone
    // behind the handler, which would break the lookup.
    EXPECT_EQ(dynamic_cast<QuelmNetscapeCommunicationsHandler*>(frame->pGetLastChild()), handler)
        << "the first frame keeps its own";

    // Each frame keeps one handler, whatever arrives after it.
    EXPECT_EQ(Stream(instance, "http://host/three.wrl", world, &functions), QK_PLUGIN_NO_ERROR);
    ASSERT_EQ(session->calls.size(), 4u);
    QuelmContainer* third = session->calls[3].answer->pGetParentContainer()->pGetParentContainer();
    EXPECT_EQ(instance.pdata, third);
    // Counts by type over all children instead of looking at the last one, so a second handler
    // anywhere in a frame is noticed.
    for (QuelmContainer* each : {frame, second, third}) {
        int handlers = 0;
        for (QuelmObject* child = each->pGetFirstChild(); child; child = child->pGetNextSibling())
            handlers += dynamic_cast<QuelmNetscapeCommunicationsHandler*>(child) != nullptr;
        EXPECT_EQ(handlers, 1);
    }
}

TEST_F(PluginEntries, AStreamForAWaitingInlineGoesToTheView)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RecordGetURL};
    QuelmNetscapeCommunicationsHandler* handler = WorldHandler(instance, window, &functions);
    ASSERT_NE(handler, nullptr);
    auto* frame = static_cast<QuelmContainer*>(instance.pdata);
    // The record is global and may hold calls from earlier tests or from opening the world.
    g_getURLCalls.clear();
    AskForInline(handler, "in/box.wrl", "http://host/in/box.wrl");
    ASSERT_EQ(g_getURLCalls.size(), 1u);
    EXPECT_EQ(g_getURLCalls[0].url, "http://host/in/box.wrl");
    EXPECT_FALSE(g_getURLCalls[0].targetGiven);
    // The flag marks the request as waiting. Without it the next stream would be taken for a
    // world, and the checks below would fail for another reason.
    ASSERT_EQ(handler->bGetInlineRequest(), 1);

    const std::string inlineWorld = "#VRML V1.0 ascii\nCube {}\n";
    ASSERT_EQ(Stream(instance, "http://host/in/box.wrl", inlineWorld, &functions), 0);
    // The two calls are those for the top container and the world's frame.
    EXPECT_EQ(session->calls.size(), 2u) << "no new frame for an inline";
    auto* view = dynamic_cast<RecordingContainer*>(frame->pGetFirstChild());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->inlineURL, "in/box.wrl");
    EXPECT_EQ(view->inlineResolved, "http://host/in/box.wrl");
    EXPECT_EQ(view->inlineData, inlineWorld) << "read from the start";
    // An inline belongs to the world already shown, so the data word stays on the same frame.
    EXPECT_EQ(instance.pdata, frame);
}

TEST_F(PluginEntries, AFailedStreamForAWaitingInlineEndsItsRequestsAndTheQueueGoesOn)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RecordGetURL};
    QuelmNetscapeCommunicationsHandler* handler = WorldHandler(instance, window, &functions);
    ASSERT_NE(handler, nullptr);
    auto* frame = static_cast<QuelmContainer*>(instance.pdata);
    AskForInline(handler, "in/box.wrl", "http://host/in/box.wrl");
    ASSERT_EQ(handler->bGetInlineRequest(), 1);

    std::unique_ptr<QuelmLoadContext> madeRoot;
    // A root is made only if there is none. One that exists already belongs to others and is left
    // in place at the end.
    if (!QkGetRootLoadContext()) {
        madeRoot = std::make_unique<QuelmLoadContext>(nullptr);
        QkSetRootLoadContext(madeRoot.get());
    }
    QuelmLoadContext* root = QkGetRootLoadContext();
    // Requests hang under the root by the name the world gave, not by the resolved URL. Two of
    // them name the same inline in different case, with an unrelated one in between.
    for (const char* url : {"in/box.wrl", "other.wrl", "IN/BOX.WRL"})
        (new QuelmLoadContext(root))->SetURL(url);

    // The stream breaks off after part of the header. Every request for that inline has to go,
    // since no further data will come for it and a request left behind would hold up the queue.
    ASSERT_EQ(Stream(instance, "http://host/in/box.wrl", "#VRML", &functions, 7, 1), 0);
    EXPECT_EQ(session->calls.size(), 2u) << "nothing is shown";
    auto* view = dynamic_cast<RecordingContainer*>(frame->pGetFirstChild());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->inlineURL, "");
    ASSERT_NE(root->GetFirstChild(), nullptr);
    // Both spellings of in/box.wrl are gone, so names are compared without regard to case and the
    // search doesn't stop at the first match. Only other.wrl is left.
    EXPECT_STREQ(static_cast<QuelmLoadContext*>(root->GetFirstChild())->GetURL(), "other.wrl");
    EXPECT_EQ(root->GetFirstChild()->GetNext(), nullptr);
    // The loop ends because a deleted request takes itself out of the root's list.
    while (QuelmLoadLink* request = root->GetFirstChild())
        delete request;
    // Clears the global pointer before the local owner frees the root at the end of the scope.
    if (madeRoot)
        QkSetRootLoadContext(nullptr);
}

// The queue as the tests make it: requests for the URLs under the root load context.
class QueuedRequests {
public:
    // The requests are made with new and belong to the root's list; the destructor empties that
    // list. Their order is the order of the given URLs, which URLs() relies on.
    explicit QueuedRequests(std::initializer_list<const char*> urls)
    {
        if (!QkGetRootLoadContext()) {
            m_madeRoot = std::make_unique<QuelmLoadContext>(nullptr);
            QkSetRootLoadContext(m_madeRoot.get());
        }
        for (const char* url : urls)
            (new QuelmLoadContext(QkGetRootLoadContext()))->SetURL(url);
    }
    // Requests go first, while the root is still there. The global pointer is reset in the body,
    // before the member frees a root made here, so it never names a deleted object.
    ~QueuedRequests()
    {
        while (QuelmLoadLink* request = QkGetRootLoadContext()->GetFirstChild())
            delete request;
        if (m_madeRoot)
            QkSetRootLoadContext(nullptr);
    }
    // Copies the names into strings, so the result stays valid when requests are deleted later.
    // Each link is cast down to a load context, which holds because the list here is filled with
    // nothing else.
    std::vector<std::string> URLs() const
    {
        std::vector<std::string> urls;
        for (QuelmLoadLink* link = QkGetRootLoadContext()->GetFirstChild(); link; link = link->GetNext())
            urls.push_back(static_cast<QuelmLoadContext*>(link)->GetURL());
        return urls;
    }

private:
    // Empty when a root was there already; the destructor then leaves that root set.
    std::unique_ptr<QuelmLoadContext> m_madeRoot;
};

// Records the call before refusing it, so a test can tell a refused request from one that was
// never made.
int16_t RefuseGetURL(void* instance, const char* url, const char* target)
{
    RecordGetURL(instance, url, target);
    return QK_PLUGIN_GENERIC_ERROR;
}

TEST_F(PluginEntries, ARefusedGetURLGivesItsInlineRequestsUp)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RefuseGetURL};
    QuelmNetscapeCommunicationsHandler* handler = WorldHandler(instance, window, &functions);
    ASSERT_NE(handler, nullptr);
    // The same inline is queued twice around another one, to show that all its requests are given
    // up and the rest stay.
    QueuedRequests queue{"in/box.wrl", "other.wrl", "in/box.wrl"};
    g_getURLCalls.clear();
    AskForInline(handler, "in/box.wrl", "http://host/in/box.wrl");
    ASSERT_EQ(g_getURLCalls.size(), 1u);
    EXPECT_EQ(queue.URLs(), std::vector<std::string>{"other.wrl"}) << "no data will come for in/box.wrl";

    // A handler without the browser's table cannot ask at all.
    handler->pSetHostFunctionTable(nullptr);
    AskForInline(handler, "other.wrl", "http://host/other.wrl");
    EXPECT_TRUE(queue.URLs().empty());
}

// While an inline request is out, a stream of another URL is a world of its own; the
// inline's stream, when it comes, goes to the view of the frame that asked for it.
TEST_F(PluginEntries, AStreamGoesToTheInlineRequestItsURLAnswers)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RecordGetURL};
    QuelmNetscapeCommunicationsHandler* handler = WorldHandler(instance, window, &functions);
    ASSERT_NE(handler, nullptr);
    auto* asking = static_cast<QuelmContainer*>(instance.pdata);
    // The URL is asked for with a detour through "..", while the browser will report it in another
    // spelling.
    AskForInline(handler, "in/../in/box.wrl", "http://host/in/../in/box.wrl");

    const size_t calls = session->calls.size();
    ASSERT_EQ(Stream(instance, "http://host/two.wrl", "#VRML V1.0 ascii\nCube {}\n", &functions), 0);
    ASSERT_EQ(session->calls.size(), calls + 1) << "another URL's data opens a frame";
    EXPECT_EQ(session->calls.back().frameLayout, "3dframe.flr");
    // The data word now names another frame than the one that asked. The inline's stream therefore
    // can't be matched by looking at the current frame alone.
    EXPECT_NE(instance.pdata, asking);

    const std::string inlineWorld = "#VRML V1.0 ascii\nSphere {}\n";
    // The two spellings have to compare equal: the scheme's case is ignored, "in/../in" reduces to
    // "in", and the part from "#" on is dropped.
    ASSERT_EQ(Stream(instance, "HTTP://host/in/box.wrl#x", inlineWorld, &functions), 0);
    EXPECT_EQ(session->calls.size(), calls + 1) << "no frame for the inline's data";
    auto* view = dynamic_cast<RecordingContainer*>(asking->pGetFirstChild());
    ASSERT_NE(view, nullptr);
    // The view gets the name exactly as the world wrote it, not the reduced form used for
    // matching.
    EXPECT_EQ(view->inlineURL, "in/../in/box.wrl");
    EXPECT_EQ(view->inlineData, inlineWorld);

    // The request was answered: the same URL once more is a world again.
    ASSERT_EQ(Stream(instance, "http://host/in/box.wrl", inlineWorld, &functions), 0);
    // Two more than before the streams: one for two.wrl and one for this repeat. The inline's own
    // stream in between added none.
    EXPECT_EQ(session->calls.size(), calls + 2);
}

TEST_F(PluginEntries, ALayoutOpensA2DFrame)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 1);
    struct Case {
        const char* url;
        bool layout;
    };
    // The extension counts as a layout in all lower or all upper case. The mixed spelling does
    // not, and is opened as a world.
    const Case cases[] = {
        {"file:///C|/pages/home.flr", true},
        {"file:///C|/pages/HOME.FLR", true},
        {"file:///C|/pages/home.Flr", false},
    };
    for (const Case& c : cases) {
        const size_t before = session->calls.size();
        // Frame and parent window are read before the stream, because a layout that opens replaces
        // the data word.
        auto* frameBefore = static_cast<QuelmContainer*>(instance.pdata);
        HWND parentWindow = GetParent(frameBefore->hwndGetObject());
        ASSERT_EQ(Stream(instance, c.url, "data"), 0);
        ASSERT_EQ(session->calls.size(), before + 1);
        const ContainerCall& call = session->calls.back();
        if (!c.layout) {
            EXPECT_EQ(call.frameLayout, "3dframe.flr") << c.url << " is a world";
            continue;
        }
        EXPECT_EQ(call.frameLayout, "2dframe.flr") << c.url;
        // Unlike a world's frame, this one has no parent container. It sits beside the previous
        // frame, in the window that holds that frame's window.
        EXPECT_EQ(call.parent, nullptr);
        EXPECT_EQ(call.parentWindow, parentWindow);
        EXPECT_TRUE(call.file == "C:\\pages\\home.flr" || call.file == "C:\\pages\\HOME.FLR") << call.file;
        EXPECT_EQ(call.url, c.url);
        EXPECT_EQ(call.stream, nullptr);
        EXPECT_EQ(call.styleFlags, 0x18);
        EXPECT_EQ(call.view, frameBefore) << "the frame is handed over in the view's place";
        EXPECT_EQ(call.frameWindowType, 2);
        EXPECT_EQ(call.frameViewType, 2);
        EXPECT_EQ(call.integer, 5);
        EXPECT_EQ(call.text, "");
        EXPECT_EQ(instance.pdata, call.answer->pGetParentContainer()->pGetParentContainer());
    }
}

TEST_F(PluginEntries, AFailedContainerLeavesTheDataWord)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    void* top = instance.pdata;
    // Switched after the top container was made, so only the world's creation fails. The stream
    // still ends without error, and the data word must keep naming the container that exists.
    session->answer = TestSessionMgr::Answer::Nothing;
    EXPECT_EQ(Stream(instance, "http://host/a.wrl", "#VRML V1.0 ascii\n"), QK_PLUGIN_NO_ERROR);
    EXPECT_EQ(instance.pdata, top);
}

TEST_F(PluginEntries, DestroyDeletesTheInstancesContainers)
{
    session->answer = TestSessionMgr::Answer::Containers;
    // The count is shared by all containers of this kind, so the test compares with where it
    // started and not with zero.
    const int before = RecordingContainer::alive;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    ASSERT_EQ(Stream(instance, "http://host/a.wrl", "#VRML V1.0 ascii\n"), 0);
    // The layout's frame has no parent container, so deleting the top container alone would not
    // reach it. Destroy has to know about it separately.
    ASSERT_EQ(Stream(instance, "file:///C|/a.flr", "layout"), 0);
    EXPECT_GT(RecordingContainer::alive, before);
    QkPluginDestroy(&instance);
    EXPECT_EQ(instance.pdata, nullptr);
    EXPECT_EQ(RecordingContainer::alive, before) << "the top container, its frames and the layout frame";
    // After the first Destroy the data word is null, so a repeat has nothing to delete; a null
    // instance is accepted as well.
    QkPluginDestroy(&instance);
    QkPluginDestroy(nullptr);
}

// What the library keeps across entries may be deleted behind its back; a new container made
// at the same address is then neither the instance's frame nor the application container.
TEST_F(PluginEntries, AFrameDeletedFirstIsNotTakenForANewObjectAtItsAddress)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    auto* first = static_cast<QuelmContainer*>(instance.pdata);
    ASSERT_NE(first, nullptr);
    // Running the destructor by hand and building the second container in the same storage
    // guarantees the same address. With delete and new it would be up to the allocator.
    void* storage = first;
    first->~QuelmContainer();
    auto* second = new (storage) QuelmContainer(32u, nullptr, nullptr, session);
    // The serial tells this object from an earlier one at its address, which the pointer alone
    // can't do. It is taken before Destroy, whose data word still holds that address.
    const uint64_t serial = QkLiveSerial(second);
    QkPluginDestroy(&instance);
    EXPECT_TRUE(QkIsLiveObject(second, serial)) << "Destroy deleted the new container";
    // Cleaned up only if it is still alive, as a second destructor call would be undefined. The
    // storage is released separately because the destructor was called by hand.
    if (QkIsLiveObject(second, serial)) {
        second->~QuelmContainer();
        ::operator delete(storage);
    }
}

TEST_F(PluginEntries, AnApplicationContainerDeletedFirstIsNotTakenForANewObjectAtItsAddress)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    // Raw storage owned by the test, so both containers are built and destroyed in place without
    // the block being freed in between.
    void* storage = ::operator new(sizeof(QuelmContainer));
    auto* first = new (storage) QuelmContainer(32u, nullptr, nullptr, session);
    session->pSetAppContainer(first);
    ASSERT_EQ(session->pGetLiveAppContainer(), first);
    first->~QuelmContainer();
    auto* second = new (storage) QuelmContainer(32u, nullptr, nullptr, session);
    // The stored address is the same and a living container is there, but not the one that was
    // set, so the answer is null.
    EXPECT_EQ(session->pGetLiveAppContainer(), nullptr);
    QkPluginDestroy(&instance);
    // Destroy clears the stale pointer and must not delete the second container, which the test
    // itself takes down next.
    EXPECT_EQ(session->pGetAppContainer(), nullptr) << "the gone application container is forgotten";
    second->~QuelmContainer();
    ::operator delete(storage);
}

TEST_F(PluginEntries, ShutdownDeletesTheContainersOfInstancesStillOpen)
{
    session->answer = TestSessionMgr::Answer::Containers;
    const int before = RecordingContainer::alive;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    ASSERT_EQ(Stream(instance, "http://host/a.wrl", "#VRML V1.0 ascii\n"), 0);
    // Shutdown has to find the containers by itself, since this instance was never destroyed.
    EXPECT_EQ(QkPluginShutdown(), QK_PLUGIN_NO_ERROR);
    EXPECT_EQ(RecordingContainer::alive, before);
    EXPECT_EQ(QuelmOmlar::pGetCurrent(), nullptr);
    QkPluginDestroy(&instance);  // a late Destroy finds nothing to delete
}

TEST_F(PluginEntries, StreamAsFileOpensA3DViewInTheFramesView)
{
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    auto* top = static_cast<QuelmContainer*>(instance.pdata);
    auto* view = QkAsContainer(top->pGetFirstChild());
    ASSERT_NE(view, nullptr);
    // Set on the view before StreamAsFile, whose call is checked below for window type 3 and view
    // type 4.
    view->nSetWindowType(QK_WINDOW_ATTACHED);
    view->nSetPositionMethod(QK_POSITION_DOCK_LEFT);
    QkPluginStream stream{};
    stream.url = "http://host/a.wrl";
    // No NewStream came before, so the stream has no data word. The entry works from the cached
    // file's path and the stream's URL alone.
    QkPluginStreamAsFile(&instance, &stream, "C:\\cache\\a.wrl");
    ASSERT_EQ(session->calls.size(), 2u);
    const ContainerCall& call = session->calls[1];
    EXPECT_EQ(call.classID, 37);
    // The new container is tied to the frame through the view argument, not through a parent.
    EXPECT_EQ(call.parent, nullptr);
    EXPECT_EQ(call.file, "C:\\cache\\a.wrl");
    EXPECT_EQ(call.url, "http://host/a.wrl");
    EXPECT_EQ(call.windowType, 3);
    EXPECT_EQ(call.viewType, 4);
    // The cast makes both sides int, so the comparison doesn't mix signed and unsigned.
    EXPECT_EQ(call.styleFlags, static_cast<int>(kViewFlag));
    EXPECT_EQ(call.view, view);
    EXPECT_FALSE(call.frameLayoutGiven);
    EXPECT_EQ(call.frameWindowType, 5);
    EXPECT_EQ(call.frameViewType, 1);
}

}  // namespace
}  // namespace plugintest
