/*
 * Defines only the destructor; QvPlainMultiField handles the values two at a time.
 */
#include "vrml/QvMFVec2f.h"

QvMFVec2f::~QvMFVec2f() = default;
