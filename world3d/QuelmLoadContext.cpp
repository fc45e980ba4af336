#include "world3d/QuelmLoadContext.h"

QuelmLoadContext::QuelmLoadContext(QuelmLoadContext* owner)
    : QuelmLoadLink(owner)
{
}

QuelmLoadContext::~QuelmLoadContext() = default;
