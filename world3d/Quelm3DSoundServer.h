// The in-process COM 3D sound server, as the 3D world calls it. The server lives outside
// the library: its objects are reached as a C caller reaches COM objects, through their
// table of operations, whose first three are those of IUnknown.
#pragma once

#include <windows.h>

#include <cstdint>

// {2BA4CC21-0540-11CF-8963-444553540000}
inline constexpr CLSID kQuelmSoundServerClass = {0x2BA4CC21, 0x0540, 0x11CF, {0x89, 0x63, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {CE918A26-0308-11CF-B300-00AA005948E9}
inline constexpr IID kQuelmSoundServerInterface = {0xCE918A26, 0x0308, 0x11CF, {0xB3, 0x00, 0x00, 0xAA, 0x00, 0x59, 0x48, 0xE9}};

struct QuelmSoundParams {
    int32_t value[3];
};

struct QuelmSoundDesc {
    char file[260];
    int32_t level;
};

namespace quelm_sound {

// Operation n of an object's table, counted after the three of IUnknown from 1.
template <typename... Args>
HRESULT Call(IUnknown* object, int n, Args... args)
{
    using Operation = HRESULT(STDMETHODCALLTYPE*)(IUnknown*, Args...);
    void** table = *reinterpret_cast<void***>(object);
    return reinterpret_cast<Operation>(table[2 + n])(object, args...);
}

}  // namespace quelm_sound

// The server: 1st starts it, 2nd makes a sound, 3rd makes the listener.
inline HRESULT QuelmSoundServerStart(IUnknown* server, const QuelmSoundParams* params)
{
    return quelm_sound::Call(server, 1, params);
}

inline HRESULT QuelmSoundServerCreateListener(IUnknown* server, const QuelmSoundParams* params, IUnknown** listener)
{
    return quelm_sound::Call(server, 3, params, listener, static_cast<IUnknown*>(nullptr));
}

// The listener: 1st its position, 2nd its look-at and up.
inline HRESULT QuelmSoundListenerSetPosition(IUnknown* listener, const float* position)
{
    return quelm_sound::Call(listener, 1, position);
}

inline HRESULT QuelmSoundListenerSetOrientation(IUnknown* listener, const float* lookAt, const float* up)
{
    return quelm_sound::Call(listener, 2, lookAt, up);
}

inline HRESULT QuelmSoundServerCreateSound(IUnknown* server, const QuelmSoundDesc* desc, IUnknown** sound)
{
    return quelm_sound::Call(server, 2, desc, sound, static_cast<IUnknown*>(nullptr));
}

// A sound: 1st plays it (1 once, 2 in a loop), 3rd its position, 4th its direction,
// 6th its model of five floats.
inline HRESULT QuelmSoundPlay(IUnknown* sound, int32_t mode) { return quelm_sound::Call(sound, 1, mode); }

inline HRESULT QuelmSoundSetPosition(IUnknown* sound, const float* position)
{
    return quelm_sound::Call(sound, 3, position);
}

inline HRESULT QuelmSoundSetDirection(IUnknown* sound, const float* direction)
{
    return quelm_sound::Call(sound, 4, direction);
}

inline HRESULT QuelmSoundSetModel(IUnknown* sound, const float* model) { return quelm_sound::Call(sound, 6, model); }
