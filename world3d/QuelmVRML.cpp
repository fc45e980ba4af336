/*
 * Reads a VRML world from a file or a stream, parses it into a node tree and builds that tree into
 * a 3D view. Both entry points refuse a null or busy view, mark the view as being read and meet in
 * Read, which unpacks gzip data, parses, sets the entry view, traverses the tree and frees it. The
 * view can go away meanwhile, so the reader's container is checked after the parse and the state's
 * container after the build. The counts of the last read are kept for the whole process.
 */
#include "world3d/QuelmVRML.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "kit/QuelmLibrary.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "picture/QuelmPicture.h"
#include "vrml/QvAtom.h"
#include "vrml/QvError.h"
#include "vrml/QvGroup.h"
#include "vrml/QvNode.h"
#include "vrml/QvParser.h"
#include "vrml/QvReader.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DViewPoint.h"
#include "world3d/QuelmLoadContext.h"
#include "world3d/QvBuildHandlers.h"
#include "world3d/QvBuildState.h"

namespace {

constexpr UINT kGzipFileType = 10;
constexpr const char* kEntryView = "Entry View";

char g_vrmlDataDirectory[256] = {};

// The views being read into: a read started again for one of them from inside the
// message pump is refused.
std::vector<Quelm3DContainer*> g_reading;

QuelmReadCounts g_lastCounts;
bool g_worldRead = false;

// The name the reader's messages give: the view's URL, else the file read.
std::string NameOf(Quelm3DContainer* viewer, const char* fileName)
{
    // The last cell is set to zero after the call, so the text ends inside the buffer even when
    // the URL fills it.
    std::vector<char> url(4096, '\0');
    viewer->GetURL(url.data());
    url.back() = '\0';
    if (url[0])
        return url.data();
    return fileName ? fileName : "";
}

// Keeps a view listed in g_reading for as long as the mark lives, so that whichever way an entry
// point returns, the view can be read into again.
class ReadingMark {
public:
    explicit ReadingMark(Quelm3DContainer* viewer) : m_viewer(viewer) { g_reading.push_back(viewer); }
    ~ReadingMark()
    {
        auto it = std::find(g_reading.begin(), g_reading.end(), m_viewer);
        if (it != g_reading.end())
            g_reading.erase(it);
    }
    static bool Busy(Quelm3DContainer* viewer)
    {
        return std::find(g_reading.begin(), g_reading.end(), viewer) != g_reading.end();
    }

private:
    Quelm3DContainer* m_viewer;
};

// Takes the pointer by reference so that the caller's copy is null once the tree is gone.
void FreeTree(QvGroup*& root)
{
    delete root;
    root = nullptr;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

// The read shared by both entry points. `ownsStream` says whether the view held the
// stream as its own before the read.
QuelmReadResult Read(Quelm3DContainer* viewer, QuelmStream* stream, bool opened, bool fromMemory, bool ownsStream,
                     const std::string& name)
{
    QvBuildState state;
    state.container = viewer;
    state.window = viewer->hwndGetObject();
    state.setViewer(viewer);
    QvReader reader;

    QvParser::init();
    QvGroup* root = new QvGroup;
    if (fromMemory && IsWindow(state.window))
        SetFocus(state.window);

    // A compressed world that cannot be unpacked whole (damaged at its start, or past the
    // output cap) is not read: its packed bytes are no world.
    QuelmStream* unpacked = nullptr;
    const bool packed = stream && stream->uGetFileType() == kGzipFileType;
    if (packed)
        unpacked = nGzipUncompressFromMemory(stream);
    // When unpacking fails the input is null: the size is 0, the parser is not called, and an
    // opened stream ends as ParseError.
    QuelmStream* input = packed ? unpacked : stream;

    reader.setStream(input);
    reader.setFileName(name.c_str());
    reader.setContainer(viewer);
    reader.setWindow(state.window);

    const LONG size = input ? input->lGetStreamSize() : 0;
    viewer->bSetDisplayStatusOn(QUELM3D_GAUGE_PARSE);
    viewer->InitializeStatusGuage();
    viewer->lSetStatusCurrent(input ? input->Tell() : 0, QUELM3D_GAUGE_PARSE);
    viewer->lSetStatusMax(size, QUELM3D_GAUGE_PARSE);

    const bool parsed = input && QvParser::read(&reader, root);
    // Cleared before the build, so a read whose view goes away while parsing reports 0 shapes and
    // not those of the read before.
    g_lastCounts = QuelmReadCounts{};
    g_lastCounts.nodesParsed = reader.getNodeCount();
    g_lastCounts.bytesRead = size;
    g_lastCounts.topNodes = root->getNumChildren();
    g_worldRead = true;
    if (g_lastCounts.topNodes == 0)
        postWorldMessage(name.c_str(), 0, "nothing of the world could be read");

    // A failed open outranks a failed parse. Neither stops the work here: the nodes read before an
    // error are still built, and an empty tree still gets its entry view.
    QuelmReadResult result = !opened ? QuelmReadResult::CannotOpen
                                     : parsed ? QuelmReadResult::Built : QuelmReadResult::ParseError;
    // The reader was given the view above; a null container now means that the view went away
    // during the parse, and the viewer pointer must not be used from here on.
    const bool viewerGone = reader.getContainer() == nullptr;
    if (viewerGone) {
        FreeTree(root);
        state.stop();
        result = QuelmReadResult::ViewerGone;
        // Only a stream the view owned is ours to end; the view is gone with its window.
        if (fromMemory && ownsStream)
            delete stream;
        stream = nullptr;
    } else {
        // Gives back the stream that QuelmReadVrmlFromMemory took off the view.
        if (fromMemory && ownsStream)
            viewer->pSetStream(stream);
        // Shows the parse gauge as full, then starts the render gauge, which runs from 0 to the
        // number of nodes parsed.
        viewer->lSetStatusCurrent(size, QUELM3D_GAUGE_PARSE);
        static_cast<QuelmContainer*>(viewer)->RenderStatusGuage(nullptr);

        state.nodeTotal = reader.getNodeCount();
        state.progress = 0;
        viewer->lSetStatusCurrent(0, QUELM3D_GAUGE_RENDER);
        viewer->lSetStatusMax(state.nodeTotal, QUELM3D_GAUGE_RENDER);
        viewer->bSetDisplayStatusOn(QUELM3D_GAUGE_RENDER);
        static_cast<QuelmContainer*>(viewer)->RenderStatusGuage(nullptr);

        // Sets a fixed view before anything is built; the call near the end replaces it when the
        // world brought no camera.
        SetEntryView(&state, 1);
        // The tree goes once the build ends; what a built separator held goes before.
        QvBuildReleaseAfterUse(root, &state);
        root->traverse(&state);
        FreeTree(root);
        // These figures live in the build state, so they can be read after the tree is freed.
        g_lastCounts.nodesVisited = state.nodesVisited();
        g_lastCounts.shapesMade = state.shapesMade();
        g_lastCounts.polygons = state.made().polygons;
        g_lastCounts.vertices = state.made().vertices;
        g_lastCounts.rendererNodes = state.made().rendererNodes;
        g_lastCounts.containers = state.made().containers;
        g_lastCounts.glyphs = state.made().glyphs;

        // Asked before the null container is, because a build stopped by its budget has a window
        // left and must still be finished below.
        if (state.overBudget() && IsWindow(state.window)) {
            // The budget stopped the build, not the window: finish what was built.
            state.container = viewer;
            result = QuelmReadResult::OverBudget;
        } else if (!state.container) {
            result = QuelmReadResult::ViewerGone;
        }
    }

    if (state.container) {
        viewer->RemoveStatusGuage();
        viewer->bSetDisplayStatusOff(QUELM3D_GAUGE_PARSE);
        viewer->bSetDisplayStatusOff(QUELM3D_GAUGE_RENDER);
        viewer->InitializeContainer();
    }
    // Reached on every outcome, even when the view is gone, so the next inline request is not held
    // up by this read.
    RequestNextInline();
    // A world without a camera is viewed from its bounds, and SetEntryView returns at once if the
    // container is null. A world with its own camera is only redrawn here when it came from
    // memory.
    if (!state.cameraMet) {
        SetEntryView(&state, 0);
    } else if (fromMemory && state.container) {
        if (Quelm3DCamera* camera = viewer->pGetCurrentCamera())
            camera->CheckProximity();
        viewer->Render(0, nullptr, nullptr);
    }
    // Null unless the data was packed. The packed stream itself stays with its owner.
    delete unpacked;
    return result;
}

}  // namespace

int InitVRML(const char* dataDirectory)
{
    // Emptied first because strncat appends: a second call replaces the directory, and a null one
    // leaves it empty.
    g_vrmlDataDirectory[0] = '\0';
    if (dataDirectory)
        std::strncat(g_vrmlDataDirectory, dataDirectory, sizeof(g_vrmlDataDirectory) - 1);
    return 1;
}

int UnInitVRML()
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return 1;
    // The queued requests go with the root, deepest first, so that no link is left
    // pointing at an owner that is gone.
    while (QuelmLoadLink* link = root->GetFirstChild()) {
        // Goes down to a link without children. The outer loop ends only if a deleted link leaves
        // its owner's list of children.
        while (link->GetFirstChild())
            link = link->GetFirstChild();
        delete link;
    }
    delete root;
    // With the root cleared, a second call returns at the test above.
    QkSetRootLoadContext(nullptr);
    return 1;
}

QuelmReadResult QuelmReadVrmlFile(Quelm3DContainer* viewer, const char* fileName)
{
    if (!viewer)
        return QuelmReadResult::ViewerGone;
    if (ReadingMark::Busy(viewer))
        return QuelmReadResult::Busy;
    ReadingMark mark(viewer);
    auto* file = new QuelmStreamFile(QUELM_STREAM_FILE);
    std::vector<char> name(fileName ? fileName : "", fileName ? fileName + std::strlen(fileName) : nullptr);
    name.push_back('\0');
    // A failed open is passed on to Read instead of returning, so the view is still finished and
    // the result is CannotOpen.
    const bool opened = file->Open(name.data(), 0, 0) != 0;
    QuelmReadResult result = Read(viewer, file, opened, false, false, fileName ? fileName : "");
    // Read was told that the view does not own this stream, so it is deleted here on every
    // outcome.
    delete file;
    return result;
}

QuelmReadResult QuelmReadVrmlFromMemory(Quelm3DContainer* viewer, QuelmStream* stream)
{
    if (!viewer)
        return QuelmReadResult::ViewerGone;
    if (ReadingMark::Busy(viewer))
        return QuelmReadResult::Busy;
    ReadingMark mark(viewer);
    // Repaints the frame's window at once, before the read keeps this thread occupied.
    if (QuelmContainer* frame = viewer->pGetFrameContainer()) {
        if (HWND window = frame->hwndGetObject()) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        }
    }
    // A stream held by the view is taken off it for the read. Read puts it back if the view
    // outlives the parse and deletes it if not; a stream the view did not hold is left alone.
    const bool owns = stream && viewer->pGetStream() == stream;
    if (owns)
        viewer->pSetStream(nullptr);
    return Read(viewer, stream, stream != nullptr, true, owns, NameOf(viewer, nullptr));
}

int nReadVrmlFile(Quelm3DContainer* viewer, const char* fileName)
{
    // The result is dropped; callers that need it use QuelmReadVrmlFile.
    QuelmReadVrmlFile(viewer, fileName);
    return 0;
}

int nReadVrmlFromMemory(Quelm3DContainer* viewer, QuelmStream* stream)
{
    QuelmReadVrmlFromMemory(viewer, stream);
    return 0;
}

const char* QuelmReadResultText(QuelmReadResult result)
{
    switch (result) {
    case QuelmReadResult::Built: return "built";
    case QuelmReadResult::ParseError: return "the world has an error; the part before it was built";
    case QuelmReadResult::CannotOpen: return "the world cannot be opened or read";
    case QuelmReadResult::ViewerGone: return "the view was closed while the world loaded";
    case QuelmReadResult::OverBudget: return kQvBudgetMessage;
    case QuelmReadResult::Busy: return "the view is already loading a world";
    }
    return "";
}

QuelmReadCounts QuelmLastReadCounts() { return g_lastCounts; }

// A read refused as Busy, or for a null view, does not count as a read here.
int nGetLastWorldTopNodes() { return g_worldRead ? g_lastCounts.topNodes : -1; }

void SetEntryView(QvBuildState* state, int beforeBuild)
{
    Quelm3DContainer* container = state ? state->container : nullptr;
    if (!container)
        return;
    if (QuelmContainer* list = container->pGetViewPointsList()) {
        for (QuelmObject* child = list->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            char title[1024] = {};
            child->GetTitle(title);
            // Letter case is ignored. The loop must end after the delete, since the next sibling
            // would be asked of a deleted child.
            if (strcasecmp(title, kEntryView) == 0) {
                delete child;
                break;
            }
        }
    }
    if (Quelm3DViewPoint* viewpoint = container->CreateViewPoint()) {
        viewpoint->SetTitle(const_cast<char*>(kEntryView));
        viewpoint->kind = QUELM3D_PROJECTION_PERSPECTIVE;
        // The fixed pose: position at z 2, lookAt at z -3, y up. It stands as it is before the
        // build.
        const float lookAt[3] = {0, 0, -3}, position[3] = {0, 0, 2}, up[3] = {0, 1, 0};
        for (int i = 0; i < 3; ++i) {
            viewpoint->lookAt[i] = lookAt[i];
            viewpoint->position[i] = position[i];
            viewpoint->up[i] = up[i];
        }
        viewpoint->orientation[0] = 0, viewpoint->orientation[1] = 0, viewpoint->orientation[2] = 1;
        viewpoint->orientation[3] = 0;
        // Runs before the distances and the angle are set, so those three have the same values in
        // both calls.
        if (beforeBuild == 0)
            container->ComputeDefaultViewPoint(viewpoint);
        viewpoint->nearDistance = 1.0f;
        viewpoint->farDistance = 10.0f;
        // In radians, about 45 degrees.
        viewpoint->viewAngle = 0.785f;
        container->GoToViewPoint(viewpoint, 0);
    }
    if (Quelm3DCamera* camera = container->pGetCurrentCamera())
        camera->CheckProximity();
    // Placed from the bounds after the build: inline worlds that arrive later may grow
    // them, and the view is placed again then.
    container->NoteEntryViewFromBounds(beforeBuild == 0);
    container->InvalidateObjectWindow(nullptr, 1);
}
