/*
 * Defines only the destructor; QvPlainMultiField supplies the handling of the integers.
 */
#include "vrml/QvMFLong.h"

QvMFLong::~QvMFLong() = default;
