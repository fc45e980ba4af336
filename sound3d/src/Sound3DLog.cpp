/*
 * Keeps the call log, the ID counters, the live-object count and the lock count in one shared
 * state, which the server's objects write and the test functions read.
 */
#include "Sound3DLog.h"

namespace sound3d {
namespace {

struct LogState {
    std::vector<Sound3DCall> calls;
    int nextSound = 1;
    int nextListener = 1;
    int live = 0;
    int locks = 0;
};

LogState& State()
{
    // Built on first use, so it is ready even for a call made during static initialization.
    static LogState state;
    return state;
}

}  // namespace

void Record(const char* object, int id, const char* method, HRESULT result, std::initializer_list<int32_t> ints,
            const float* floats, int floatCount, const char* file)
{
    Sound3DCall call;
    call.object = object;
    call.id = id;
    call.method = method;
    call.ints.assign(ints.begin(), ints.end());
    if (floats)
        call.floats.assign(floats, floats + floatCount);
    if (file)
        call.file = file;
    call.result = result;
    State().calls.push_back(std::move(call));
}

int NextSoundId()
{
    return State().nextSound++;
}

int NextListenerId()
{
    return State().nextListener++;
}

void ObjectMade()
{
    ++State().live;
}

void ObjectGone()
{
    --State().live;
}

void Lock(bool lock)
{
    int& locks = State().locks;
    // An unlock without a matching lock stops at zero: lock, unlock, unlock gives 1, 0, 0.
    locks = lock ? locks + 1 : (locks > 0 ? locks - 1 : 0);
}

}  // namespace sound3d

const std::vector<Sound3DCall>& Sound3DTestLog()
{
    // This is the live vector, not a copy: later calls add to it and clearing empties it.
    return sound3d::State().calls;
}

void Sound3DTestClearLog()
{
    auto& s = sound3d::State();
    s.calls.clear();
    s.nextSound = 1;
    s.nextListener = 1;
}

int Sound3DTestLockCount()
{
    return sound3d::State().locks;
}

int Sound3DTestLiveObjects()
{
    return sound3d::State().live;
}
