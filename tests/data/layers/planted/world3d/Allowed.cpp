// Includes of lower layers pass the layer check.
#include "kit/QuelmObject.h"
#include "vrml/QvNode.h"
#include "world3d/Quelm3DObject.h"
