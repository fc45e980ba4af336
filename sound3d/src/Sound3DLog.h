// The record of every call made to the server and its objects.
#pragma once

#include "sound3d/Sound3DTesting.h"

#include <initializer_list>

namespace sound3d {

void Record(const char* object, int id, const char* method, HRESULT result, std::initializer_list<int32_t> ints = {},
            const float* floats = nullptr, int floatCount = 0, const char* file = nullptr);

int NextSoundId();
int NextListenerId();

// Objects alive and the server's lock count.
void ObjectMade();
void ObjectGone();
void Lock(bool lock);

}  // namespace sound3d
