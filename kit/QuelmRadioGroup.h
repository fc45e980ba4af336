// Radio groups: the radio buttons among a button's siblings that share its group ID.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "kit/QuelmVocabulary.h"

// Unchecks (and repaints) the checked radio buttons of the button's group among its
// parent's children, then checks the button without repainting it.
QK_EXPORT void QkSelectRadioButton(QuelmObject* button);
