#include "world3d/QuelmVRML.h"

#include <cstring>

#include "kit/QuelmLibrary.h"
#include "world3d/QuelmLoadContext.h"

namespace {

char g_vrmlDataDirectory[256] = {};

}  // namespace

int InitVRML(const char* dataDirectory)
{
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
        while (link->GetFirstChild())
            link = link->GetFirstChild();
        delete link;
    }
    delete root;
    QkSetRootLoadContext(nullptr);
    return 1;
}
