// The in-process 3D sound server: a COM class that makes positional sounds and a listener.
// It plays nothing; every call is recorded (Sound3DTesting.h).
//
// The server registers its class with the COM layer when the library is loaded; a host
// that loads it without referring to any of its symbols calls Sound3DRegisterServer().
#pragma once

#include <windows.h>

#include <cstdint>

#define SOUND3D_EXPORT __attribute__((visibility("default")))

// {2BA4CC21-0540-11CF-8963-444553540000}
extern "C" SOUND3D_EXPORT const CLSID CLSID_Sound3DServer;
// {CE918A26-0308-11CF-B300-00AA005948E9}
extern "C" SOUND3D_EXPORT const IID IID_ISound3DServer;
// {D873D5A7-306D-4DC6-9AE0-87C895160BA1}
extern "C" SOUND3D_EXPORT const IID IID_ISound3D;
// {2AEE1DD4-6FC1-4113-BE38-253288E6BC2C}
extern "C" SOUND3D_EXPORT const IID IID_ISound3DListener;

// Three settings words, recorded as given ({0, 0, 1} to start the server, {1, 0, 50} for
// a listener).
struct SOUND3DPARAMS {
    int32_t nValue[3];
};

// What a sound is made from: the file, and a level (the kit gives 50).
struct SOUND3DDESC {
    char szFile[260];
    int32_t nLevel;
};

#define SOUND3D_PLAY_ONCE 1
#define SOUND3D_PLAY_LOOP 2

struct ISound3D : IUnknown {
    // SOUND3D_PLAY_ONCE or SOUND3D_PLAY_LOOP; E_INVALIDARG for other modes.
    STDMETHOD(Play)(int32_t mode) PURE;
    STDMETHOD(Stop)() PURE;
    STDMETHOD(SetPosition)(const float* position) PURE;
    STDMETHOD(SetDirection)(const float* direction) PURE;
    STDMETHOD(GetPosition)(float* position) PURE;
    // Five floats: back minimum range, front minimum range, back maximum range, front
    // maximum range, intensity.
    STDMETHOD(SetModel)(const float* model) PURE;

protected:
    ~ISound3D() = default;
};

struct ISound3DListener : IUnknown {
    STDMETHOD(SetPosition)(const float* position) PURE;
    STDMETHOD(SetOrientation)(const float* lookAt, const float* up) PURE;

protected:
    ~ISound3DListener() = default;
};

struct ISound3DServer : IUnknown {
    STDMETHOD(Initialize)(const SOUND3DPARAMS* params) PURE;
    // S_OK and a new sound (one reference); E_POINTER for NULL arguments, CLASS_E_NOAGGREGATION
    // with an outer object, E_FAIL before Initialize.
    STDMETHOD(CreateSound)(const SOUND3DDESC* desc, ISound3D** sound, IUnknown* outer) PURE;
    STDMETHOD(CreateListener)(const SOUND3DPARAMS* params, ISound3DListener** listener, IUnknown* outer) PURE;

protected:
    ~ISound3DServer() = default;
};

extern "C" SOUND3D_EXPORT HRESULT Sound3DRegisterServer();
