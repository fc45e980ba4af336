/*
 * Applies data that has arrived for a URL to the queued requests waiting for it.
 * nReadVRMLInlineNode hands the stream to an InlineApplier, which sorts it into world, image,
 * sound or animation, serves the matching requests one after another, and then either asks for the
 * next inline or renders the view. InsertInline is the other end: it queues a request and creates
 * the container the world is later built into. Messages can run in between, so the queue is
 * searched afresh for each request and the applier checks the window before it renders.
 */
#include "world3d/QuelmInline.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmVocabulary.h"
#include "picture/QuelmPicture.h"
#include "vrml/QvAtom.h"
#include "vrml/QvError.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QuelmVUEReader.h"
#include "world3d/QvBuildAttributes.h"
#include "world3d/QvBuildState.h"

namespace {

// Commands sent to a request's target before and after its data is applied.
constexpr const char* kEntryView = "Entry View";

// Inline builds under way: data may arrive for another URL while one is built.
int g_inlineBuilds = 0;

// The global flag, 1 from the checks to every return, until the outermost build ends.
class InlineBuildMark {
public:
    // A count instead of a plain flag: a build nested in another brings it to 2 and back to 1, so
    // the outer build still reads as under way.
    InlineBuildMark() { ++g_inlineBuilds; }
    ~InlineBuildMark() { --g_inlineBuilds; }
    InlineBuildMark(const InlineBuildMark&) = delete;
    InlineBuildMark& operator=(const InlineBuildMark&) = delete;
};

enum class DataKind { World, Sound, Animation, Image };

// Finds a part anywhere in the text, not just at its end, so "tune.wav?x=1" counts as a wave file.
// Case matters: ".Wav" matches neither ".wav" nor ".WAV".
bool Contains(const char* text, std::initializer_list<const char*> parts)
{
    if (!text)
        return false;
    for (const char* part : parts) {
        if (std::strstr(text, part))
            return true;
    }
    return false;
}

// The tests run left to right and stop at the first failure, so a short string is not read past
// its terminator. The cast is needed because isalpha is undefined for negative characters.
bool BeginsWithDrive(const char* text)
{
    return text && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' && text[2] == '\\';
}

DataKind KindOf(QuelmStream* stream, const char* dataName)
{
    // The stream's file type goes before the name, so a world delivered under a picture's name is
    // still a world. Whatever matches nothing is tried as an image.
    const UINT type = stream->uGetFileType();
    if (type == QUELM_FILETYPE_VRML10 || type == QUELM_FILETYPE_GZIP || type == QUELM_FILETYPE_INVENTOR)
        return DataKind::World;
    if (Contains(dataName, {".wav", ".WAV", ".mid", ".MID"}))
        return DataKind::Sound;
    if (Contains(dataName, {".vue", ".VUE"}))
        return DataKind::Animation;
    return DataKind::Image;
}

// The first queued request of the URL, or null.
QuelmLoadContext* FirstRequestOf(const char* url)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return nullptr;
    // The cast relies on the root's children all being load contexts. The whole URL is compared
    // without regard to case.
    for (QuelmLoadLink* link = root->GetFirstChild(); link; link = link->GetNext()) {
        auto* request = static_cast<QuelmLoadContext*>(link);
        const char* queued = request->GetURL();
        if (queued && strcasecmp(queued, url) == 0)
            return request;
    }
    return nullptr;
}

// The work files made for worlds, each with the views that use it.
std::map<std::string, std::set<const QuelmObject*>>& WorkFiles()
{
    // The owners serve only as keys and are not dereferenced here, so an object can be looked up
    // while it is being destroyed.
    static std::map<std::string, std::set<const QuelmObject*>> files;
    return files;
}

std::string WorkPathOf(Quelm3DContainer* viewer)
{
    // The result is empty without a resource manager, and a file name joined to it is then a
    // relative one. Otherwise the backslash is added so that callers can append a name directly.
    QuelmResourceMgr* resources = viewer->pGetQuelmResourceMgr();
    std::string path = resources ? resources->szGetWorkPath() : "";
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

// Writes the stream whole into the file; false when the file cannot be made.
bool SaveStream(QuelmStream* stream, const std::string& file, UINT flags)
{
    // Open takes a writable pointer, hence the copy of the name.
    std::string name = file;
    QuelmStreamFile out(QUELM_STREAM_FILE);
    if (!out.Open(name.data(), flags, 0))
        return false;
    // Block by block, as any stream reads, whether or not it has a copy of its own.
    stream->Seek(0, QUELM_SEEK_SET);
    // A stream of 150000 bytes goes over in blocks of 65536, 65536 and 18928. The first short read
    // or write ends the loop and makes the result false; an empty stream gives an empty file and
    // true.
    std::vector<char> block(64 * 1024);
    const LONG size = stream->lGetStreamSize();
    bool whole = true;
    for (LONG done = 0; whole && done < size;) {
        const DWORD count = static_cast<DWORD>(std::min<LONG>(size - done, static_cast<LONG>(block.size())));
        whole = stream->StreamIn(block.data(), count) == static_cast<LONG>(count) &&
                out.StreamOut(block.data(), count) == static_cast<LONG>(count);
        done += static_cast<LONG>(count);
    }
    // Rewound so that the next reader of the same stream starts at its beginning.
    stream->Seek(0, QUELM_SEEK_SET);
    return whole;
}

// The extension follows the name, not the data, and the first match in this order wins. A name
// such as "a.jpeg" matches none and falls back to ".bmp".
const char* ImageExtension(const char* dataName)
{
    if (Contains(dataName, {".BMP", ".bmp"}))
        return ".bmp";
    if (Contains(dataName, {".RAS", ".ras"}))
        return ".ras";
    if (Contains(dataName, {".GIF", ".gif"}))
        return ".gif";
    if (Contains(dataName, {".RGB", ".rgb"}))
        return ".rgb";
    if (Contains(dataName, {".JPG", ".jpg"}))
        return ".jpg";
    if (Contains(dataName, {".PNG", ".png"}))
        return ".png";
    return ".bmp";
}

// The view is still there to be drawn.
bool ViewerAlive(HWND window) { return window && IsWindow(window); }

void Notify(QuelmLoadContext* request, WPARAM command, const char* url)
{
    // A direct call, not a posted message. The target receives the caller's own pointer, so it has
    // to copy the URL if it wants to keep it.
    if (QuelmObject* target = request->GetTarget())
        target->MessageProc(nullptr, WM_COMMAND, command, reinterpret_cast<LPARAM>(url));
}

// Serves one arrival of data. Each Apply method does the costly part once, be it parsing, saving
// or reading, and shares the result among the requests for m_url. All of them drain those requests
// even when the data turns out to be unusable, so that none is left waiting.
class InlineApplier {
public:
    InlineApplier(const char* url, QuelmStream* stream, Quelm3DContainer* viewer, const char* dataName)
        : m_url(url), m_stream(stream), m_viewer(viewer), m_dataName(dataName ? dataName : ""),
          m_window(viewer->hwndGetPaintWindow())
    {}

    void Apply()
    {
        m_stream->Seek(0, QUELM_SEEK_SET);
        switch (KindOf(m_stream, m_dataName.c_str())) {
        case DataKind::World: ApplyWorld(); break;
        case DataKind::Image: ApplyImage(); break;
        case DataKind::Sound: ApplySound(); break;
        case DataKind::Animation: ApplyAnimation(); break;
        }
        // The root is fetched again because serving the requests may have ended the queue. While
        // other requests wait, the next one is asked for and this render is left out.
        if (QkGetRootLoadContext() && QkGetRootLoadContext()->GetFirstChild())
            RequestNextInline();
        else if (ViewerAlive(m_window))
            m_viewer->Render(0, nullptr, nullptr);
    }

private:
    // One build state per request: the properties one copy of the world leaves at its
    // top level do not reach the next copy.
    void PrepareState(QvBuildState& state) const
    {
        state.container = m_viewer;
        state.setViewer(m_viewer);
        state.window = m_window;
        state.inlineFlag = 1;
        state.baseURL = BaseURL();
    }

    // What the world's relative names are read against: where its data came from, or the
    // URL it was asked for. A local file as its file URL, so that what is read against it
    // is a URL the browser can be handed as well.
    std::string BaseURL() const
    {
        // The part from "#" or "?" on is cut off, so "C:\w\a.wrl#Cam" is read as "C:\w\a.wrl". The
        // reference keeps the temporary string made here alive to the end of the method.
        const std::string& from = m_dataName.empty() ? std::string(m_url) : m_dataName;
        std::string base = from.substr(0, from.find_first_of("#?"));
        QuelmResourceMgr* resources = m_viewer->pGetQuelmResourceMgr();
        if (resources && BeginsWithDrive(base.c_str())) {
            std::vector<char> url(4 * QK_URL_SIZE, '\0');
            resources->ConvertLocalFiletoURL(base.c_str(), url.data());
            url.back() = '\0';
            // A URL that fills the conversion's field may be cut: the path serves then.
            const size_t length = std::strlen(url.data());
            if (length > 0 && length < static_cast<size_t>(QK_URL_SIZE - 1))
                base = url.data();
        }
        return base;
    }

    // Parses the data into one tree and traverses that tree once for each request that is allowed
    // a world. The tree, the name tables and the unpacked stream belong to this method and are
    // released after the last traverse.
    void ApplyWorld()
    {
        QvParser::init();
        QvGroup* tree = new QvGroup;
        QuelmStream* unpacked = nullptr;
        QuelmStream* input = m_stream;
        if (m_stream->uGetFileType() == QUELM_FILETYPE_GZIP) {
            // A null result leaves input null: nothing is parsed, but the loop below still takes
            // the requests off the queue.
            unpacked = nGzipUncompressFromMemory(m_stream);
            input = unpacked;
        }
        bool alive = ViewerAlive(m_window);
        if (input && alive) {
            QvReader reader;
            reader.setStream(input);
            reader.setFileName(m_dataName.empty() ? m_url : m_dataName.c_str());
            reader.setContainer(m_viewer);
            reader.setWindow(m_window);
            QvParser::read(&reader, tree);
            // The read may let messages run. A reader that has lost its container, or a window
            // that no longer exists, means the view was closed meanwhile.
            alive = reader.getContainer() != nullptr && ViewerAlive(m_window);
        }
        // The search starts again from the head because a build can change the queue. The loop
        // ends only if QuelmServedRequest takes its request out of the queue, also on the continue
        // path.
        while (QuelmLoadContext* next = FirstRequestOf(m_url)) {
            QuelmServedRequest request(next);
            // Once the view is gone the rest are only dropped. A world is built only where
            // an inline world waits for it, and there as an inline world whatever its name.
            if (!alive || !input || !WaitsForWorld(request.get()) || !QuelmInlineWorldAllowed(request.get()))
                continue;
            alive = ServeWorld(request.get(), tree);
        }
        // The tree is deleted before the tables are emptied, so no node outlives a name it may
        // refer to.
        delete tree;
        QvAtomEntry::freeAll();
        QvNode::freeNameDictionary();
        delete unpacked;
        // A world without a camera of its own is seen whole again, unless the user moved.
        if (alive && ViewerAlive(m_window)) {
            Quelm3DCamera* camera = m_viewer->pGetCurrentCamera();
            if (Quelm3DContainer* view = camera ? camera->pGetRenderContainer() : nullptr)
                view->RefitEntryView();
        }
    }

    // An inline world's container waits for a world; a texture, sprite, backdrop or
    // animation that turns out to be a world is none of them and is dropped.
    bool WaitsForWorld(QuelmLoadContext* request) const
    {
        // This is the arrangement InsertInline sets up: the placeholder is the target container's
        // own 3D object. A placeholder that is some other object in the container marks a request
        // for something else.
        auto* target = dynamic_cast<Quelm3DContainer*>(request->GetTarget());
        QuelmObject* placeholder = request->GetPlaceholder();
        if (target && placeholder && target->pGetOwn3DObject() == placeholder && !request->nGetSprite() &&
            !request->nGetBackdrop())
            return true;
        if (target)
            postWorldMessage(m_url, 0, "%s holds a world, not the picture or animation it was named for: not used",
                             m_url);
        return false;
    }

    // False when the view went away during the build.
    bool ServeWorld(QuelmLoadContext* request, QvGroup* tree)
    {
        QvBuildState state;
        PrepareState(state);
        Notify(request, QK_CMD_BEFORE_INLINE, m_url);
        QuelmLoadContext* anchor = nullptr;
        // The request's link is put into the state's context for the length of the traverse, so
        // that it is in place while the world's objects are built. Without memory for it the world
        // is built all the same.
        if (request->GetAnchorURL() && state.ownContext) {
            anchor = new (std::nothrow) QuelmLoadContext(state.ownContext);
            if (anchor) {
                anchor->SetAnchorURL(request->GetAnchorURL());
                anchor->SetAnchorDescription(request->GetAnchorDescription());
            }
        }
        auto* target = dynamic_cast<Quelm3DContainer*>(request->GetTarget());
        auto* placeholder = dynamic_cast<Quelm3DObject*>(request->GetPlaceholder());
        if (placeholder && target) {
            state.container = target;
            Quelm3DShape* shape = placeholder->pGetShape();
            // A box is still shown in the world's place. The offset stored with the request is
            // applied to the placeholder and the box destroyed before the real objects are built.
            if (shape && shape->pGetShape()) {
                const float* offset = request->pGetPlacementOffset();
                _Quelm3dTranslation back{offset[0], offset[1], offset[2]};
                placeholder->Translate(&back, 0, 0);
                shape->DestroyShape();
            }
        }
        if (target && state.container == target) {
            // Noted before the traverse, so that the container's URL is already on record when
            // inlines inside this world are met.
            QuelmNoteInlineWorld(target, m_url, m_dataName.c_str());
            tree->traverse(&state);
        }
        // A traverse that stopped because the budget ran out still counts as alive: the part built
        // so far is shown and further requests are served. A stop for another reason is taken as
        // the view having gone.
        const bool alive = ViewerAlive(m_window) && !(state.stopped() && !state.overBudget());
        if (alive)
            m_viewer->Render(0, nullptr, nullptr);
        // The pointer is compared before it is used, so an anchor that the traverse has already
        // removed is not deleted a second time.
        if (anchor && state.ownContext && state.ownContext->GetLastChild() == anchor)
            delete anchor;
        if (alive)
            Notify(request, QK_CMD_AFTER_INLINE, m_url);
        return alive;
    }

    // The file the image data is read from: a download is saved once for every request.
    const std::string& ImageFile()
    {
        if (m_fileMade)
            return m_file;
        // Set before the save is tried, so a failed save is not repeated for each request; m_file
        // then stays empty and no picture is applied.
        m_fileMade = true;
        const char* name = m_dataName.c_str();
        // Only downloaded data is written out. A local name is used as the path itself, and the
        // drive test keeps a path that merely contains "http:" on that side.
        if (Contains(name, {"http:", "ftp:", "HTTP:", "FTP:"}) && !BeginsWithDrive(name)) {
            // The name is the same for each download with the same extension, so a later picture
            // is written to the same path as an earlier one.
            const std::string file = WorkPathOf(m_viewer) + "tovalesk" + ImageExtension(name);
            if (SaveStream(m_stream, file, QUELM_OF_CREATE | QUELM_OF_READWRITE))
                m_file = file;
        } else {
            m_file = m_dataName;
        }
        return m_file;
    }

    void ApplyImage()
    {
        while (QuelmLoadContext* next = FirstRequestOf(m_url)) {
            QuelmServedRequest request(next);
            if (!request->GetPlaceholder() || !ViewerAlive(m_window))
                continue;
            Notify(request.get(), QK_CMD_BEFORE_INLINE, m_url);
            const std::string file = ImageFile();
            if (!file.empty())
                ApplyImageTo(request.get(), file.c_str());
            // Sent even when there was no file to apply, so each target told of a beginning is
            // also told of the end.
            Notify(request.get(), QK_CMD_AFTER_INLINE, m_url);
        }
        if (ViewerAlive(m_window))
            m_viewer->Render(0, nullptr, nullptr);
    }

    void ApplyImageTo(QuelmLoadContext* request, const char* file)
    {
        auto* target = dynamic_cast<Quelm3DContainer*>(request->GetTarget());
        QuelmObject* placeholder = request->GetPlaceholder();
        // When the placeholder is the container's own object, the sprite or texture is set through
        // the container; otherwise it goes to the placeholder directly.
        const bool ownObject = target && placeholder && target->pGetOwn3DObject() == placeholder;
        if (request->nGetSprite()) {
            if (ownObject) {
                target->CreateSprite(file, m_url, nullptr, nullptr);
                FitViewToSprite(target);
            } else if (auto* object = dynamic_cast<Quelm3DObject*>(placeholder)) {
                object->CreateSprite(file, m_url, nullptr, nullptr);
            }
        } else if (request->nGetBackdrop()) {
            // For a backdrop the placeholder is itself the view whose background changes, so it
            // has to be a container.
            auto* viewer = dynamic_cast<Quelm3DContainer*>(placeholder);
            if (!viewer)
                return;
            if (Quelm3DCamera* camera = viewer->pGetCurrentCamera()) {
                camera->SetBackdrop(file, 0, 0, 0);
                camera->SetBackdropOffset(0, 0);
            }
            // SetImageFile takes a writable pointer, hence the copy. WM_SIZE is then passed
            // straight to the view's procedure, after the image name is set, so its size handling
            // runs with the new image in place.
            std::string name = file;
            viewer->SetImageFile(name.data());
            viewer->MessageProc(viewer->hwndGetPaintWindow(), WM_SIZE, 0, 0);
        } else if (ownObject) {
            target->TextureMe(file, m_url, nullptr, nullptr);
        } else if (auto* object = dynamic_cast<Quelm3DObject*>(placeholder)) {
            object->TextureMe(file, m_url, nullptr, nullptr);
        }
    }

    static void FitViewToSprite(Quelm3DContainer* target)
    {
        // The view to refit is the one the camera renders into, which need not be the target
        // itself.
        Quelm3DCamera* camera = target->pGetCurrentCamera();
        Quelm3DContainer* view = camera ? camera->pGetRenderContainer() : nullptr;
        if (!view)
            return;
        view->InitializeContainer();
        QuelmContainer* list = view->pGetViewPointsList();
        for (QuelmObject* child = list ? list->pGetFirstChild() : nullptr; child; child = child->pGetNextSibling()) {
            char title[1024] = {};
            child->GetTitle(title);
            title[sizeof title - 1] = '\0';
            // Only the first child with this title is considered; the search ends there even if it
            // is not a viewpoint.
            if (std::strcmp(title, kEntryView) == 0) {
                if (auto* viewpoint = dynamic_cast<Quelm3DViewPoint*>(child))
                    view->ComputeDefaultViewPoint(viewpoint);
                break;
            }
        }
    }

    void ApplySound()
    {
        const bool wave = Contains(m_dataName.c_str(), {".wav", ".WAV"});
        std::string file;
        if (QuelmResourceMgr* resources = m_viewer->pGetQuelmResourceMgr()) {
            char name[QK_PATH_SIZE] = {};
            const std::string directory = WorkPathOf(m_viewer);
            // The file gets a unique name because it has to last as long as some object plays it.
            // KindOf sends only wave and MIDI names here, so whatever is not a wave is saved as
            // ".mid".
            resources->MakeUniqueName(directory.c_str(), wave ? "plenov" : "ruvint", wave ? ".wav" : ".mid", name);
            name[sizeof name - 1] = '\0';
            // A name that could not be made, or a file that could not be written, is
            // handed to nobody.
            if (name[0] && SaveStream(m_stream, name, QUELM_OF_CREATE))
                file = name;
        }
        bool kept = false;
        while (QuelmLoadContext* next = FirstRequestOf(m_url)) {
            QuelmServedRequest request(next);
            QuelmObject* placeholder = request->GetPlaceholder();
            if (!placeholder || file.empty())
                continue;
            // The file goes when the last view that plays it goes.
            QuelmObject* target = request->GetTarget();
            // Registered before the file is handed over. The target is the owner where there is
            // one, and the placeholder only in its absence.
            QuelmKeepWorkFile(target ? target : placeholder, file.c_str());
            kept = true;
            if (target)
                target->SetSoundFile(file.data());
            // The placeholder is read again because setting the target's sound may have changed
            // it. The assignment inside the condition is intended.
            if ((placeholder = request->GetPlaceholder()))
                placeholder->SetSoundFile(file.data());
        }
        // With no owner registered, QuelmForgetWorkFilesOf would never come across this file, so
        // it is deleted at once.
        if (!kept && !file.empty())
            DeleteFileA(file.c_str());
    }

    // The text is read once for all the URL's requests; a request that would give its
    // target the same frames with the same settings as one before it changes nothing.
    void ApplyAnimation()
    {
        // Two requests are equal when target, frame range, play mode and default animation all
        // agree. A second request for frames 0 to 30 of the same target is skipped, while one for
        // 0 to 60 is applied.
        struct Applied {
            Quelm3DContainer* target;
            int start, end, mode, defaultAnimation;
            bool operator==(const Applied&) const = default;
        };
        std::vector<Applied> applied;
        std::vector<QuelmVUELine> lines;
        bool read = false;
        while (QuelmLoadContext* next = FirstRequestOf(m_url)) {
            QuelmServedRequest request(next);
            auto* target = dynamic_cast<Quelm3DContainer*>(request->GetTarget());
            if (!target)
                continue;
            const Applied now{target, request->nGetStartFrame(), request->nGetEndFrame(), request->nGetPlayMode(),
                              request->nGetDefaultAnimation()};
            if (std::find(applied.begin(), applied.end(), now) != applied.end())
                continue;
            applied.push_back(now);
            if (!read) {
                // Set even if the text yields no lines, so it is not read again for the next
                // request. Without a container among the targets it is not read at all.
                read = true;
                m_stream->Seek(0, QUELM_SEEK_SET);
                QuelmReadVUE(m_stream, [&lines](const QuelmVUELine& line) { lines.push_back(line); });
            }
            target->ApplyVUELines(lines, now.start, now.end, now.mode, now.defaultAnimation);
        }
    }

    // Borrowed, not copied: the string has to stay valid until the last request is served,
    // although requests leave the queue meanwhile. The stream is borrowed as well.
    const char* m_url;
    QuelmStream* m_stream;
    Quelm3DContainer* m_viewer;
    std::string m_dataName;
    // Fetched once at construction, so ViewerAlive can be asked without touching m_viewer, which
    // may have been destroyed by then.
    HWND m_window;
    std::string m_file;
    bool m_fileMade = false;
};

}  // namespace

int QuelmInlineBuildFlag() { return g_inlineBuilds > 0 ? 1 : 0; }

void QuelmKeepWorkFile(const QuelmObject* owner, const char* file)
{
    // The owners form a set, so registering the same owner twice for a file counts once and a
    // single forget undoes it.
    if (owner && file && file[0])
        WorkFiles()[file].insert(owner);
}

void QuelmForgetWorkFilesOf(const QuelmObject* owner)
{
    auto& files = WorkFiles();
    for (auto it = files.begin(); it != files.end();) {
        // The file goes only when this owner was its last. If two views play one file, the first
        // to leave just shortens the set and the second deletes the file. The owner must be
        // forgotten before its address can be used by another object.
        if (it->second.erase(owner) && it->second.empty()) {
            DeleteFileA(it->first.c_str());
            it = files.erase(it);
        } else {
            ++it;
        }
    }
}

int nReadVRMLInlineNode(const char* url, QuelmStream* stream, Quelm3DContainer* viewer, const char* dataName)
{
    if (!QkGetRootLoadContext() || !url || !stream || !viewer)
        return 0;
    // Lives until the return, so the flag also covers the final render and the request for the
    // next inline. The result is 0 in every case and tells the caller nothing about success.
    InlineBuildMark mark;
    InlineApplier(url, stream, viewer, dataName).Apply();
    return 0;
}

// Returns the new container at once, while the world arrives later through nReadVRMLInlineNode.
// Null means that nothing was inserted, and the failure paths after the request is created delete
// it again.
Quelm3DContainer* InsertInline(const char* url, const char* anchorURL, Quelm3DContainer* container, float px,
                               float py, float pz, float rx, float ry, float rz, float sx, float sy, float sz,
                               int showBox)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!container || !root || !url)
        return nullptr;
    // The waiting messages are handled before anything is allocated, so a view closed by them
    // leaves nothing to undo. A null state.container is the sign that this happened.
    QvBuildState state;
    state.container = container;
    state.setViewer(container);
    state.window = container->hwndGetObject();
    TraversePumpMessages(&state);
    // The pump may have closed the view, or ended the queue.
    root = QkGetRootLoadContext();
    if (!state.container || !root)
        return nullptr;

    auto* request = new (std::nothrow) QuelmLoadContext(root);
    if (!request)
        return nullptr;
    if (!request->SetURL(url) || !request->SetAnchorURL(anchorURL)) {
        delete request;
        return nullptr;
    }
    auto* child = dynamic_cast<Quelm3DContainer*>(container->InstantiateObject(QK_CLASSID_3D_CONTAINER,
        nullptr, nullptr, nullptr));
    if (!child) {
        delete request;
        return nullptr;
    }
    // Target and placeholder are paired exactly as WaitsForWorld tests them; any other pairing
    // would get the world dropped on arrival.
    Quelm3DObject* placeholder = child->pGetOwn3DObject();
    request->SetTarget(child);
    request->SetPlaceholder(placeholder);
    // With a zero offset, the translation ServeWorld makes before it removes the box moves
    // nothing.
    request->SetPlacementOffset(0, 0, 0);
    request->SetPosition(px, py, pz);
    request->SetRotation(rx, ry, rz);
    request->SetSize(sx, sy, sz);
    request->nSetPlaced(1);

    _Quelm3dState record{};
    BuildShapeAttributes(&state, placeholder, child, &record);
    if (placeholder) {
        // A wireframe unit cube marks the place until the data is there; ServeWorld destroys it
        // just before the world is built.
        if (showBox) {
            record.geometrySampling = Quelm3dWireframe;
            record.flags |= QUELM3D_STATE_GEOMETRYSAMPLING;
            placeholder->SetShapeCube(1.0f, 1.0f, 1.0f, &record);
        }
        // Placement comes after the cube is set, so the box is there to be fitted to the requested
        // size. It also happens without a box, because the world is built into this same object.
        placeholder->PositionAndShrinkWrap(px, py, pz, sx, sy, sz);
        placeholder->RotateRPY(rx, ry, rz, 0, 1);
        ApplyAnchorToObject(placeholder, anchorURL, nullptr);
    }
    if (showBox)
        container->Render(0, nullptr, nullptr);
    // During a build, Apply goes on to the waiting requests by itself once it is done, so asking
    // here as well would start a second one in the middle of it.
    if (!QuelmInlineBuildFlag())
        RequestNextInline();
    return child;
}
