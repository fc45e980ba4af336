// The server object that COM creates, and its class factory.
#pragma once

#include "ComObject.h"

namespace sound3d {

class Sound3DServerObject final : public ComObject<ISound3DServer> {
public:
    Sound3DServerObject();

    STDMETHODIMP Initialize(const SOUND3DPARAMS* params) override;
    STDMETHODIMP CreateSound(const SOUND3DDESC* desc, ISound3D** sound, IUnknown* outer) override;
    STDMETHODIMP CreateListener(const SOUND3DPARAMS* params, ISound3DListener** listener, IUnknown* outer) override;

private:
    bool m_initialised = false;
};

// One class factory for the whole library; it lives as long as the library.
class Sound3DClassFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

    static Sound3DClassFactory& Instance();

private:
    ULONG m_references = 0;
};

}  // namespace sound3d
