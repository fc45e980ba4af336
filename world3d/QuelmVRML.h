// The entry points that frame the library's VRML use and read worlds into a 3D view.
#pragma once

#include "kit/QkExport.h"

class Quelm3DContainer;
class QuelmStream;
class QvBuildState;

// Records the VRML data directory (at most 255 characters); returns 1.
QK_EXPORT_C int InitVRML(const char* dataDirectory);
// Ends the root load context and its queue; harmless when called again. Returns 1.
QK_EXPORT_C int UnInitVRML();
// Parse, build and finish a world in the view; always 0: what was built is seen in the view.
QK_EXPORT_C int nReadVrmlFile(Quelm3DContainer* viewer, const char* fileName);
QK_EXPORT_C int nReadVrmlFromMemory(Quelm3DContainer* viewer, QuelmStream* stream);

// How a read went, for the callers inside the library.
enum class QuelmReadResult {
    Built,          // the world was read and built
    ParseError,     // the parser stopped at an error; what came before it was built
    CannotOpen,     // the file could not be opened or read: nothing was parsed
    ViewerGone,     // the view's window went away during the read
    OverBudget,     // the world was cut short by the build's budget; the part built shows
    Busy,           // the view is already loading a world
};

// The reads themselves, with their result.
QK_EXPORT QuelmReadResult QuelmReadVrmlFile(Quelm3DContainer* viewer, const char* fileName);
QK_EXPORT QuelmReadResult QuelmReadVrmlFromMemory(Quelm3DContainer* viewer, QuelmStream* stream);
QK_EXPORT const char* QuelmReadResultText(QuelmReadResult result);

// What the last read in this process did: nodes parsed, nodes traversed, shapes made.
struct QuelmReadCounts {
    int nodesParsed = 0;
    long long nodesVisited = 0;
    long long shapesMade = 0;
    long bytesRead = 0;
    int topNodes = 0;  // top-level nodes read: 0 when nothing of the world could be read
    // What the build made, as its budget counts it.
    long long polygons = 0;
    long long vertices = 0;
    long long rendererNodes = 0;
    long long containers = 0;
    long long glyphs = 0;
};
QK_EXPORT QuelmReadCounts QuelmLastReadCounts();
// The top-level nodes the last world read into a view gave (inline worlds aside): 0 when
// nothing of it could be read (no header, or no node), -1 before any read.
QK_EXPORT_C int nGetLastWorldTopNodes();

// Makes the viewpoint titled "Entry View" (replacing an old one) and goes to it; after
// the build (before-build 0) it is placed from the world's bounds.
QK_EXPORT void SetEntryView(QvBuildState* state, int beforeBuild);
