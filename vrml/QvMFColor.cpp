/*
 * Defines only the destructor; the list handling is inherited from QvPlainMultiField.
 */
#include "vrml/QvMFColor.h"

QvMFColor::~QvMFColor() = default;
