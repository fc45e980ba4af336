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
    delete QkGetRootLoadContext();
    QkSetRootLoadContext(nullptr);
    return 1;
}
