#include "plugin/QkPluginEntries.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmVocabulary.h"
#include "plugin/QkContainerLookups.h"
#include "plugin/QkPluginRecords.h"
#include "plugin/QuelmNetscapeCommunicationsHandler.h"
#include "plugin/QuelmOmlar.h"
#include "world3d/QuelmLoadContext.h"

namespace {

constexpr int kKitTextSize = 1024;
constexpr DWORD kLargestStream = 0x7FFFFFFE;  // what a memory stream can hold, its zero byte behind
constexpr ULONG kNoResizeFlag = 0x8;
constexpr LONG kClipStyles = 0x06000000;  // clip children and clip siblings

// A stream's data collected in memory. A block that cannot be held fails the stream, and
// nothing of a failed stream is handed on.
class QkPluginMemoryStream : public QuelmStreamHugeMemory {
public:
    QkPluginMemoryStream() : QuelmStreamHugeMemory(QUELM_STREAM_HUGEMEMORY, QK_PLUGIN_STREAM_START) {}

    bool Append(const void* data, DWORD count)
    {
        if (m_failed)
            return false;
        const uint64_t held = static_cast<uint64_t>(lGetStreamSize());
        const uint64_t needed = held + count + 1;
        if (needed > kLargestStream + 1ull || !pGetData()) {
            m_failed = true;
            return false;
        }
        // The buffer doubles, so a stream of many blocks is copied a bounded number of times.
        if (needed > dwGetCapacity()) {
            const uint64_t capacity = dwGetCapacity();
            uint64_t grown = capacity * 2 > needed ? capacity * 2 : needed;
            if (grown > kLargestStream + 1ull)
                grown = kLargestStream + 1ull;
            if (!ExtendBuffer(static_cast<DWORD>(grown - capacity)) &&
                !ExtendBuffer(static_cast<DWORD>(needed - capacity))) {
                m_failed = true;
                return false;
            }
        }
        // The block goes behind the data held; the reading position stays where it was,
        // so the world is read from its start.
        const LONG reading = Tell();
        Seek(0, QUELM_SEEK_END);
        const bool written = StreamOut(data, count) == static_cast<LONG>(count);
        Seek(reading, QUELM_SEEK_SET);
        if (!written) {
            m_failed = true;
            return false;
        }
        return true;
    }

    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }

private:
    bool m_failed = false;
};

// What the library keeps of each instance from its New to its Destroy: the embedding
// mode, and its frame container (the instance's data word), through which Destroy finds
// the container that holds all the instance opened.
struct InstanceState {
    uint16_t mode = 0;
    QkLiveRef<QuelmContainer> frame;  // with its serial: it may be deleted behind the instance's back
};

std::unordered_map<const void*, InstanceState>& Instances()
{
    static std::unordered_map<const void*, InstanceState> instances;
    return instances;
}

uint16_t ModeOf(const void* instance)
{
    auto found = Instances().find(instance);
    return found == Instances().end() ? 0 : found->second.mode;
}

// The instance's frame as the library kept it, while that frame lives.
QuelmContainer* KeptFrameOf(const void* instance)
{
    auto found = Instances().find(instance);
    return found == Instances().end() ? nullptr : found->second.frame.Get();
}

QuelmSessionMgr* Session();

// The instance's own outermost container: the frame's ancestor just below the session
// container (the top container, or the layout frame that took its place). The session
// container and the containers of other instances are not the instance's.
QuelmContainer* InstanceRootOf(QuelmContainer* frame)
{
    if (!frame)
        return nullptr;
    QuelmSessionMgr* session = Session();
    QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
    if (frame == sessionContainer)
        return nullptr;
    QuelmContainer* root = frame;
    while (QuelmContainer* parent = root->pGetParentContainer()) {
        if (parent == sessionContainer)
            break;
        root = parent;
    }
    return root;
}

void SetFrame(QkPluginInstance* record, QuelmContainer* frame)
{
    record->pdata = frame;
    Instances()[record].frame = frame;
}

bool Holds(QuelmContainer* root, QuelmContainer* container)
{
    for (; container; container = container->pGetParentContainer()) {
        if (container == root)
            return true;
    }
    return false;
}

// The session's application container is the first container the session made, the first
// instance's top container: once that is gone (deleted with its instance, or replaced by a
// layout) the session names `successor` or none in its place.
void ForgetGoneAppContainer(QuelmContainer* successor)
{
    QuelmSessionMgr* session = Session();
    if (session && session->pGetAppContainer() && !session->pGetLiveAppContainer())
        session->pSetAppContainer(successor);
}

void DeleteInstanceContainers(InstanceState& state)
{
    QuelmContainer* root = InstanceRootOf(state.frame.Get());
    QuelmSessionMgr* session = Session();
    QuelmContainer* app = session ? session->pGetLiveAppContainer() : nullptr;
    if (root && app && Holds(root, app))
        session->pSetAppContainer(nullptr);
    delete root;
    ForgetGoneAppContainer(nullptr);
    state.frame = {};
}

QuelmSessionMgr* Session()
{
    QuelmOmlar* omlar = QuelmOmlar::pGetCurrent();
    return omlar ? omlar->pGetQuelmSessionMgr() : nullptr;
}

QuelmContainer* FrameOf(QkPluginInstance* instance) { return static_cast<QuelmContainer*>(instance->pdata); }

int ReducedSize(uint32_t size)
{
    if (size == 0)
        return 0;
    return size > 0x7FFFFFFFu ? 0x7FFFFFFE : static_cast<int>(size) - 1;
}

void PlaceAtOrigin(HWND window, const QkPluginWindow& record)
{
    SetWindowPos(window, nullptr, 0, 0, ReducedSize(record.width), ReducedSize(record.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void AddClipStyles(HWND window)
{
    if (window)
        SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | kClipStyles);
}

bool IsKitContainerWindow(HWND window)
{
    char name[40] = {};
    if (!window || GetClassNameA(window, name, sizeof name) <= 0)
        return false;
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper.find("QUELMCONTAINER") != std::string::npos;
}

// The stream was lent to the containers that read it; none of them keeps it once the
// entry that made it deletes it.
void ForgetStreamBelow(QuelmContainer* root, QuelmStream* stream)
{
    std::vector<QuelmObject*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        QuelmObject* object = pending.back();
        pending.pop_back();
        if (object->pGetStream() == stream)
            object->pSetStream(nullptr);
        if (QuelmContainer* container = QkAsContainer(object)) {
            for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling())
                pending.push_back(child);
        }
    }
}

// The containers are found again from the instance's frame as it is now: the ones the
// stream's entry began with may have been replaced and deleted. A container used again
// from the cache goes back under the session container.
void ForgetStream(QkPluginInstance* record, QuelmStream* stream)
{
    QuelmSessionMgr* session = Session();
    QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
    ForgetStreamBelow(sessionContainer, stream);
    QuelmContainer* root = InstanceRootOf(KeptFrameOf(record));
    if (root && root->pGetParentContainer() != sessionContainer)
        ForgetStreamBelow(root, stream);
}

void DeleteStream(QkPluginStream* record)
{
    delete static_cast<QuelmStreamHugeMemory*>(record->pdata);
    record->pdata = nullptr;
}

}  // namespace

int16_t QkPluginInitialize(HINSTANCE module)
{
    // The browser initialises a plug-in once; a second call keeps the kit object it made.
    if (QuelmOmlar::pGetCurrent())
        return QK_PLUGIN_NO_ERROR;
    QuelmOmlar* omlar = new (std::nothrow) QuelmOmlar();
    if (!omlar)
        return QK_PLUGIN_GENERIC_ERROR;
    char iniFile[] = "omlar.ini";
    if (!omlar->Init(module, nullptr, nullptr, nullptr, iniFile, nullptr, 0)) {
        delete omlar;
        return QK_PLUGIN_GENERIC_ERROR;
    }
    omlar->nSetBrowserType(1);
    omlar->nSetCommType(4);
    // The kit's shut-down ends the download queue; a plug-in started again in the same
    // process, without the library loaded anew, gets a queue of its own.
    if (!QkGetRootLoadContext())
        QkSetRootLoadContext(new (std::nothrow) QuelmLoadContext(nullptr));
    return QK_PLUGIN_NO_ERROR;
}

int16_t QkPluginShutdown()
{
    // Containers of instances still open go before the kit that they belong to.
    for (auto& entry : Instances())
        DeleteInstanceContainers(entry.second);
    Instances().clear();
    delete QuelmOmlar::pGetCurrent();
    return QK_PLUGIN_NO_ERROR;
}

int16_t QkPluginNew(char*, void* instance, uint16_t mode, int16_t, char**, char**, void*)
{
    auto* record = static_cast<QkPluginInstance*>(instance);
    if (!record)
        return QK_PLUGIN_INVALID_INSTANCE;
    record->pdata = nullptr;
    InstanceState& state = Instances()[record];
    DeleteInstanceContainers(state);
    state.mode = mode;
    return QK_PLUGIN_NO_ERROR;
}

void QkPluginDestroy(void* instance)
{
    auto* record = static_cast<QkPluginInstance*>(instance);
    if (!record)
        return;
    auto found = Instances().find(record);
    if (found != Instances().end()) {
        DeleteInstanceContainers(found->second);
        Instances().erase(found);
    }
    record->pdata = nullptr;
}

int16_t QkPluginSetWindow(void* instance, void* window)
{
    auto* windowRecord = static_cast<QkPluginWindow*>(window);
    auto* record = static_cast<QkPluginInstance*>(instance);
    if (!windowRecord)
        return QK_PLUGIN_GENERIC_ERROR;
    if (!record)
        return QK_PLUGIN_INVALID_INSTANCE;
    HWND browserWindow = windowRecord->window;
    if (!browserWindow)
        return QK_PLUGIN_NO_ERROR;

    if (!FrameOf(record)) {
        QuelmSessionMgr* session = Session();
        if (!session)
            return QK_PLUGIN_GENERIC_ERROR;
        AddClipStyles(browserWindow);
        AddClipStyles(GetParent(browserWindow));
        const bool embedded = ModeOf(record) == QK_PLUGIN_EMBED;
        char empty[] = "";
        std::string layout = embedded ? "embed.flr" : "plugin.flr";
        QuelmContainer* top = session->CreateContainer(
            QK_CLASSID_CONTAINER, empty, nullptr, browserWindow, layout.data(), empty, nullptr, QK_WINDOW_CHILD, 2,
            embedded ? 0x18 : 0x10, SW_SHOW, nullptr, nullptr, QK_WINDOW_TOP_LEVEL, 1, 0, nullptr);
        if (!top)
            return QK_PLUGIN_GENERIC_ERROR;
        top->bSetNeverWriteToDisk(1);
        SetFrame(record, top);
        top->ulSetHostData(reinterpret_cast<ULONG_PTR>(windowRecord));
    }

    QuelmContainer* frame = FrameOf(record);
    HWND own = frame->hwndGetObject();
    if (!own)
        return QK_PLUGIN_NO_ERROR;
    HWND parent = GetParent(own);
    HWND grandparent = parent ? GetParent(parent) : nullptr;
    if (IsKitContainerWindow(grandparent) && !(frame->nGetContainerClassFlags() & kNoResizeFlag)) {
        PlaceAtOrigin(grandparent, *windowRecord);
        PlaceAtOrigin(parent, *windowRecord);
    }
    PlaceAtOrigin(own, *windowRecord);
    return QK_PLUGIN_NO_ERROR;
}

int16_t QkPluginNewStream(void* instance, char*, void* stream, int, uint16_t* streamType)
{
    auto* record = static_cast<QkPluginStream*>(stream);
    if (!instance)
        return QK_PLUGIN_INVALID_INSTANCE;
    if (!record)
        return QK_PLUGIN_GENERIC_ERROR;
    auto* memory = new (std::nothrow) QkPluginMemoryStream();
    if (memory && !memory->pGetData()) {
        delete memory;
        memory = nullptr;
    }
    record->pdata = static_cast<QuelmStreamHugeMemory*>(memory);
    // A stream with nowhere to go is refused rather than taken and lost.
    if (!memory)
        return QK_PLUGIN_GENERIC_ERROR;
    if (streamType)
        *streamType = QK_PLUGIN_NORMAL_STREAM;
    return QK_PLUGIN_NO_ERROR;
}

void QkPluginStreamAsFile(void* instance, void* stream, const char* fileName)
{
    auto* record = static_cast<QkPluginInstance*>(instance);
    auto* streamRecord = static_cast<QkPluginStream*>(stream);
    QuelmSessionMgr* session = Session();
    if (!record || !session)
        return;
    QuelmContainer* view = QkViewContainerOf(FrameOf(record));
    if (!view)
        return;
    char empty[] = "";
    std::string file = fileName ? fileName : "";
    std::string url = streamRecord && streamRecord->url ? streamRecord->url : "";
    session->CreateContainer(QK_CLASSID_3D_CONTAINER, empty, nullptr, view->hwndGetParent(), file.data(), url.data(),
                             nullptr, view->nGetWindowType(), view->nGetPositionMethod(),
                             static_cast<int>(view->nGetContainerClassFlags()), SW_SHOW, view, nullptr,
                             QK_WINDOW_TOP_LEVEL, 1, 0, nullptr);
}

int32_t QkPluginWriteReady(void*, void*) { return QK_PLUGIN_WRITE_READY; }

int32_t QkPluginWrite(void*, void* stream, int32_t, int32_t length, void* data)
{
    auto* record = static_cast<QkPluginStream*>(stream);
    auto* memory = record ? static_cast<QkPluginMemoryStream*>(static_cast<QuelmStreamHugeMemory*>(record->pdata))
                          : nullptr;
    if (length == 0)
        return 0;
    if (!memory)
        return -1;
    // A negative answer stops the stream: the block could not be kept, and a stream that
    // misses one holds no whole document.
    if (length < 0 || !data) {
        memory->Fail();
        return -1;
    }
    return memory->Append(data, static_cast<DWORD>(length)) ? length : -1;
}

int16_t QkPluginDestroyStream(void* instance, void* stream, int16_t reason, void* browserFunctions)
{
    auto* record = static_cast<QkPluginInstance*>(instance);
    auto* streamRecord = static_cast<QkPluginStream*>(stream);
    if (!streamRecord)
        return record ? QK_PLUGIN_NO_ERROR : QK_PLUGIN_INVALID_INSTANCE;
    auto* memory = static_cast<QkPluginMemoryStream*>(static_cast<QuelmStreamHugeMemory*>(streamRecord->pdata));
    if (!record) {
        DeleteStream(streamRecord);
        return QK_PLUGIN_INVALID_INSTANCE;
    }
    QuelmContainer* frame = FrameOf(record);
    QuelmSessionMgr* session = Session();
    std::string url = streamRecord->url ? streamRecord->url : "";
    // The stream answers an inline request when its URL is one asked for as inline data;
    // the data goes to the view of the frame that asked, whichever frame is the
    // instance's now.
    QuelmNetscapeCommunicationsHandler::InlineRequest request;
    const bool inlineRequest =
        streamRecord->url && QuelmNetscapeCommunicationsHandler::TakeInlineRequest(record, url.c_str(), request);
    // A stream that ended early or lost a block holds no whole document: it is dropped.
    if (!frame || !memory || !session || memory->Failed() || reason != 0) {
        DeleteStream(streamRecord);
        // The waiting inline requests of a URL that failed are dropped, and the queue
        // goes on with the next.
        if (inlineRequest)
            nRidVRMLInlineNode(request.requested.c_str());
        return QK_PLUGIN_NO_ERROR;
    }
    auto* windowRecord = reinterpret_cast<QkPluginWindow*>(frame->ulGetHostData());

    const bool layout = url.find(".flr") != std::string::npos || url.find(".FLR") != std::string::npos;
    const int styleFlags = ModeOf(record) == QK_PLUGIN_EMBED ? 0x18 : 0x10;
    char empty[] = "";
    QuelmContainer* result = nullptr;
    if (inlineRequest) {
        memory->Seek(0, QUELM_SEEK_SET);
        std::vector<char> requested(request.requested.begin(), request.requested.end());
        requested.push_back('\0');
        std::vector<char> resolved(request.url.begin(), request.url.end());
        resolved.push_back('\0');
        QuelmContainer* asking =
            QkIsLiveObject(request.handler, request.handlerSerial) ? request.handler->pGetParentContainer() : nullptr;
        QuelmContainer* view = QkViewContainerOf(asking ? asking : frame);
        if (view)
            view->StreamInline(memory, requested.data(), resolved.data());
        else
            nRidVRMLInlineNode(request.requested.c_str());
        ForgetStream(record, memory);
        DeleteStream(streamRecord);
        return QK_PLUGIN_NO_ERROR;
    }
    if (!layout) {
        char frameLayout[] = "3dframe.flr";
        result = session->CreateContainer(QK_CLASSID_CONTAINER, empty, frame, nullptr, nullptr, url.data(), memory,
                                          QK_WINDOW_CHILD, 2, styleFlags, SW_SHOW, QkViewContainerOf(frame),
                                          frameLayout, QK_WINDOW_CHILD, 2, 5, empty);
    } else {
        char local[kKitTextSize] = {};
        if (QuelmResourceMgr* resources = session->pGetQuelmResourceMgr())
            resources->ConvertURLtoLocalFile(url.c_str(), local);
        char frameLayout[] = "2dframe.flr";
        // The new frame takes the place of the instance's frame, which is deleted: nothing
        // of it is used after this call.
        result = session->CreateContainer(QK_CLASSID_CONTAINER, empty, nullptr, GetParent(frame->hwndGetObject()),
                                          local, url.data(), nullptr, QK_WINDOW_CHILD, 2, styleFlags, SW_SHOW, frame,
                                          frameLayout, QK_WINDOW_CHILD, 2, 5, empty);
        ForgetGoneAppContainer(result ? QkFrameContainerOf(result) : nullptr);
        frame = nullptr;
    }

    QuelmContainer* newFrame = result ? QkFrameContainerOf(result) : nullptr;
    if (newFrame)
        SetFrame(record, newFrame);
    // Each world's frame talks to the browser through a handler of its own. A second world in
    // one instance opens a frame inside the first one's, whose handler would answer for it
    // with the new frame as its view and so with no base URL: the new frame gets its own.
    const bool frameHasHandler = newFrame && QkChildObjectFromTitle(newFrame, "QUELMNETSCAPECOMMUNICATIONS");
    if (!layout && result && newFrame && !frameHasHandler) {
        QuelmInstantiationMgr* factory = session->pGetQuelmInstantiationMgr();
        auto* made262 = factory ? dynamic_cast<QuelmNetscapeCommunicationsHandler*>(
                                      factory->NewObject(QK_CLASSID_MESSAGE_HANDLER, "QUELMNETSCAPECOMMUNICATIONS",
                                                         newFrame, nullptr))
                                : nullptr;
        if (made262) {
            made262->pSetHostFunctionTable(static_cast<BrowserFunctionTable*>(browserFunctions));
            char title[] = "QUELMNETSCAPECOMMUNICATIONS";
            made262->SetTitle(title);
            made262->pSetPluginInstance(record);
            made262->pSetHostWindowRecord(windowRecord);
            QuelmOmlar* omlar = QuelmOmlar::pGetCurrent();
            made262->hwndSetCallback(omlar ? omlar->hwndGetCallback() : nullptr);
        }
    }
    ForgetStream(record, memory);
    DeleteStream(streamRecord);
    return QK_PLUGIN_NO_ERROR;
}
