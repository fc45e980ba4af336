/*
 * Feeds data that has arrived for a URL into the 3D view, and adds inline objects on request.
 * StreamInline decides by file type or by the URL's text whether the view can use the data: if so
 * it is built in and the view redrawn, if not its requests are ended and the plain container gets
 * the stream.
 */
#include <cstring>

#include "kit/QuelmStream.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/QuelmInline.h"
#include "world3d/QuelmLoadContext.h"

Quelm3DContainer* Quelm3DContainer::AddInlineObject(char* url, char* anchorURL, Quelm3DContainer* target, float px,
                                                    float py, float pz, float rx, float ry, float rz, float sx,
                                                    float sy, float sz, int showBox)
{
    return InsertInline(url, anchorURL, target, px, py, pz, rx, ry, rz, sx, sy, sz, showBox);
}

int Quelm3DContainer::StreamInline(QuelmStream* stream, char* url, char* dataName)
{
    if (url && stream) {
        const UINT type = stream->uGetFileType();
        bool known = type == QUELM_FILETYPE_VRML10 || type == QUELM_FILETYPE_GZIP || type == QUELM_FILETYPE_INVENTOR;
        // The match is made anywhere in the URL and in these two spellings, so ".Wav" does not
        // count here.
        for (const char* extension : {".WAV", ".wav", ".MID", ".mid", ".VUE", ".vue"})
            known = known || std::strstr(url, extension) != nullptr;
        known = known || IsImageFormatSupported(url);
        if (known) {
            // The build pumps messages: the view may be gone when it returns.
            const HWND window = hwndGetPaintWindow();
            nReadVRMLInlineNode(url, stream, this, dataName);
            if (window && IsWindow(window))
                Render(0, nullptr, nullptr);
            return 1;
        }
        // Data this view cannot use ends the URL's requests, and the queue goes on.
        nRidVRMLInlineNode(url);
    }
    // Also reached with a null URL or stream, which skips the checks above.
    return QuelmContainer::StreamInline(stream, url, dataName);
}
