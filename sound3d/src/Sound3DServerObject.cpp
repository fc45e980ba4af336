/*
 * Creates the sound server through COM and lets it make sounds and listeners. A request for the
 * class reaches GetClassObject, which returns the single static class factory; its CreateInstance
 * makes a server, and the server's Initialize must succeed before CreateSound or CreateListener
 * can. Both creation methods work out one result code, build the object only on success, and
 * record the outcome either way.
 */
#include "Sound3DServerObject.h"

#include "Sound3DListener.h"
#include "Sound3DSound.h"

#include <cstring>
#include <new>

extern "C" {
// A namespace-scope const is internal by default, even inside these braces; the extern
// declarations in Sound3DServer.h are what make these symbols visible to other files. Their
// constant initializers also have the class ID ready before g_registered uses it.
const CLSID CLSID_Sound3DServer = {0x2BA4CC21, 0x0540, 0x11CF, {0x89, 0x63, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const IID IID_ISound3DServer = {0xCE918A26, 0x0308, 0x11CF, {0xB3, 0x00, 0x00, 0xAA, 0x00, 0x59, 0x48, 0xE9}};
const IID IID_ISound3D = {0xD873D5A7, 0x306D, 0x4DC6, {0x9A, 0xE0, 0x87, 0xC8, 0x95, 0x16, 0x0B, 0xA1}};
const IID IID_ISound3DListener = {0x2AEE1DD4, 0x6FC1, 0x4113, {0xBE, 0x38, 0x25, 0x32, 0x88, 0xE6, 0xBC, 0x2C}};
}

namespace sound3d {

Sound3DServerObject::Sound3DServerObject() : ComObject(IID_ISound3DServer, "server", 0) {}

STDMETHODIMP Sound3DServerObject::Initialize(const SOUND3DPARAMS* params)
{
    if (!params) {
        Record(Kind(), Id(), "Initialize", E_POINTER);
        return E_POINTER;
    }
    m_initialised = true;
    Record(Kind(), Id(), "Initialize", S_OK, {params->nValue[0], params->nValue[1], params->nValue[2]});
    return S_OK;
}

STDMETHODIMP Sound3DServerObject::CreateSound(const SOUND3DDESC* desc, ISound3D** sound, IUnknown* outer)
{
    HRESULT hr = S_OK;
    std::string file;
    int32_t level = 0;
    // Cleared first, so a caller that passed a valid address reads null after any failure.
    if (sound)
        *sound = nullptr;
    if (!desc || !sound) {
        hr = E_POINTER;
    } else {
        // The file field has a fixed width; a name that fills it is cut there.
        file.assign(desc->szFile, strnlen(desc->szFile, sizeof desc->szFile));
        level = desc->nLevel;
        // The first failing test decides the code: an outer object on a server not yet initialised
        // gives CLASS_E_NOAGGREGATION, not E_FAIL.
        if (outer)
            hr = CLASS_E_NOAGGREGATION;
        else if (!m_initialised)
            hr = E_FAIL;
        else if (file.empty())
            hr = E_INVALIDARG;
    }
    if (SUCCEEDED(hr)) {
        auto* made = new (std::nothrow) Sound3DSound(file);
        if (!made)
            hr = E_OUTOFMEMORY;
        *sound = made;
    }
    // After E_POINTER the record holds level 0 and no file name, even if only the output address
    // was null.
    Record(Kind(), Id(), "CreateSound", hr, {level}, nullptr, 0, file.c_str());
    return hr;
}

STDMETHODIMP Sound3DServerObject::CreateListener(const SOUND3DPARAMS* params, ISound3DListener** listener,
                                                 IUnknown* outer)
{
    HRESULT hr = S_OK;
    if (listener)
        *listener = nullptr;
    if (!params || !listener)
        hr = E_POINTER;
    else if (outer)
        hr = CLASS_E_NOAGGREGATION;
    else if (!m_initialised)
        hr = E_FAIL;
    if (SUCCEEDED(hr)) {
        auto* made = new (std::nothrow) Sound3DListener();
        if (!made)
            hr = E_OUTOFMEMORY;
        *listener = made;
    }
    // The settings can be logged only when there are some to read; a null listener address alone
    // still records all three words.
    if (params)
        Record(Kind(), Id(), "CreateListener", hr, {params->nValue[0], params->nValue[1], params->nValue[2]});
    else
        Record(Kind(), Id(), "CreateListener", hr);
    return hr;
}

Sound3DClassFactory& Sound3DClassFactory::Instance()
{
    static Sound3DClassFactory factory;
    return factory;
}

STDMETHODIMP Sound3DClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *object = static_cast<IClassFactory*>(this);
        // Counts a holder but never decides the factory's lifetime, since the object is static.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) Sound3DClassFactory::AddRef()
{
    return ++m_references;
}

STDMETHODIMP_(ULONG) Sound3DClassFactory::Release()
{
    // The factory is static: the count only tells who still holds it.
    return m_references ? --m_references : 0;
}

STDMETHODIMP Sound3DClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* server = new (std::nothrow) Sound3DServerObject();
    if (!server)
        return E_OUTOFMEMORY;
    HRESULT hr = server->QueryInterface(iid, object);
    // Drops the creator's reference. On success the count goes from 1 to 2 in QueryInterface and
    // back to 1, which the caller owns; for an unsupported interface it goes from 1 to 0, so the
    // server is destroyed and its release is logged.
    server->Release();
    return hr;
}

STDMETHODIMP Sound3DClassFactory::LockServer(BOOL lock)
{
    Lock(lock != FALSE);
    Record("server", 0, "LockServer", S_OK, {lock ? 1 : 0});
    return S_OK;
}

namespace {

HRESULT GetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_Sound3DServer))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The reference added here belongs to the caller.
    return Sound3DClassFactory::Instance().QueryInterface(iid, object);
}

// The library registers its class as it is loaded.
const HRESULT g_registered = Win32RegisterInprocServer(CLSID_Sound3DServer, &GetClassObject);

}  // namespace

}  // namespace sound3d

// Registers the same class and function again, and returns the result of this registration rather
// than the one made at load.
HRESULT Sound3DRegisterServer()
{
    (void)sound3d::g_registered;
    return Win32RegisterInprocServer(CLSID_Sound3DServer, &sound3d::GetClassObject);
}
