#include "world3d/QuelmLoadContext.h"

namespace {

QuelmLoadContext* g_rootLoadContext = nullptr;

}  // namespace

QuelmLoadContext::QuelmLoadContext(QuelmLoadContext* owner)
    : QuelmLoadLink(owner)
{
}

QuelmLoadContext::~QuelmLoadContext() = default;

QuelmLoadContext* QkGetRootLoadContext() { return g_rootLoadContext; }
void QkSetRootLoadContext(QuelmLoadContext* context) { g_rootLoadContext = context; }
