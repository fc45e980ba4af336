// Filling a container from a file search in slices.
#include "kit/QuelmContainer.h"

// FIXME: slices of a file search come with loading containers; nothing is loaded yet.
int QuelmContainer::FillIncrementally(int) { return -1; }
