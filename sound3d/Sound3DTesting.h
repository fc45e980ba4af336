// What the 3D sound server was asked, for tests.
#pragma once

#include "Sound3DServer.h"

#include <string>
#include <vector>

struct Sound3DCall {
    std::string object;        // "server", "sound" or "listener"
    int id = 0;                // the object's number (sounds and listeners counted from 1, server 0)
    std::string method;        // "Initialize", "CreateSound", "Play", "SetPosition", ...
    std::string file;          // CreateSound: the file
    std::vector<int32_t> ints; // settings words, level, play mode
    std::vector<float> floats; // position, direction, model, look-at then up
    HRESULT result = S_OK;
};

SOUND3D_EXPORT const std::vector<Sound3DCall>& Sound3DTestLog();
// Empties the log and numbers new sounds and listeners from 1 again; the lock count and
// the objects alive are left as they are.
SOUND3D_EXPORT void Sound3DTestClearLog();
// Lock count of the server (IClassFactory::LockServer) and objects alive (server, sounds,
// listeners, class factory references excluded).
SOUND3D_EXPORT int Sound3DTestLockCount();
SOUND3D_EXPORT int Sound3DTestLiveObjects();
