// Loading a container: the header of its layout file and its children.
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmTextUtil.h"

int QuelmContainer::LoadHeader(char* name)
{
    CloseAutoOpenChildren();
    while (QuelmObject* child = pGetFirstChild())
        delete child;
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    if (!resources || !name)
        return -1;
    char upper[QK_PATH_SIZE] = {};
    QuelmTextUtil::CopyBounded(upper, QuelmTextUtil::Upper(name), sizeof upper);
    QuelmStream* stream = pSetStream(resources->OpenFolderFile(upper, 0, 0));
    SetFile(name);
    if (!stream)
        return -1;
    if (stream->uGetStreamType() == QUELM_STREAM_FILE) {
        auto* file = dynamic_cast<QuelmStreamFile*>(stream);
        if (file && !file->bIsOpen()) {
            pSetStream(resources->CloseFolderFile(stream));
            return -1;
        }
    }
    StreamIn(nullptr);
    SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    nSetFont(GetRecommendedFontForContainer());
    pSetStream(resources->CloseFolderFile(pGetStream()));
    return 0;
}

// FIXME: the header is read again into a container of its own with loading containers;
// until then the container keeps the header it has.
int QuelmContainer::ReLoadHeader(char*) { return 0; }
