// A kit source that reaches up into the 3D world: the layer check must refuse it.
#include "kit/QuelmObject.h"
#include "world3d/Quelm3DObject.h"
