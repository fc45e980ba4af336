// The interfaces of the in-process COM 3D sound server, as the 3D world calls them. The
// server lives outside the library; only the operations used here are declared, in
// their places after the three operations every COM interface begins with.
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

struct IQuelmSound : IUnknown {
    STDMETHOD(Play)(int32_t mode) PURE;
    STDMETHOD(Stop)() PURE;
    STDMETHOD(SetPosition)(const float* position) PURE;
    STDMETHOD(SetDirection)(const float* direction) PURE;
    STDMETHOD(GetPosition)(float* position) PURE;
    STDMETHOD(SetModel)(const float* model) PURE;

protected:
    ~IQuelmSound() = default;
};

struct IQuelmSoundListener : IUnknown {
    STDMETHOD(SetPosition)(const float* position) PURE;
    STDMETHOD(SetOrientation)(const float* lookAt, const float* up) PURE;

protected:
    ~IQuelmSoundListener() = default;
};

struct IQuelmSoundServer : IUnknown {
    STDMETHOD(Initialize)(const QuelmSoundParams* params) PURE;
    STDMETHOD(CreateSound)(const QuelmSoundDesc* desc, IQuelmSound** sound, IUnknown* outer) PURE;
    STDMETHOD(CreateListener)(const QuelmSoundParams* params, IQuelmSoundListener** listener, IUnknown* outer) PURE;

protected:
    ~IQuelmSoundServer() = default;
};
