/*
 * Defines only the destructor; QvPlainMultiField supplies the handling of single floats.
 */
#include "vrml/QvMFFloat.h"

QvMFFloat::~QvMFFloat() = default;
