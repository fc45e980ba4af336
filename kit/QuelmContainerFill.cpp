// Filling a container from its layout records and search specs, and in slices.
#include "kit/QuelmContainer.h"

// FIXME: children from layout records and search specs come with loading containers;
// nothing is filled yet.
int QuelmContainer::Fill(QuelmStream*) { return 0; }

// FIXME: slices of a file search come with loading containers; nothing is loaded yet.
int QuelmContainer::FillIncrementally(int) { return -1; }
