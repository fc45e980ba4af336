/*
 * Defines only the destructor; QvPlainMultiField handles the values three at a time.
 */
#include "vrml/QvMFVec3f.h"

QvMFVec3f::~QvMFVec3f() = default;
