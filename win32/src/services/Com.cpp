// COM over an in-process class registry: server libraries register their class-object
// entries at load; running code may register class objects of its own.
#include "common/Reset.h"
#include "win32/com.h"
#include "win32/kernel.h"

#include <vector>

extern "C" {
// Finds and creates COM objects from two lists: class objects registered by running code, and
// entry points registered by server libraries. CoCreateInstance goes through CoGetClassObject,
// which searches the first list before the second. Registering and looking up class objects need
// an earlier CoInitialize; registering a library's entry point does not.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
}

namespace {

struct InprocServer {
    CLSID clsid;
    LPFNGETCLASSOBJECT getClassObject;
};

struct ClassObject {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    DWORD context;
};

struct ComState {
    int initialised = 0;
    DWORD nextCookie = 1;
    std::vector<ClassObject> classObjects;
};

// Registered at library load; they outlive the test reset, as a server DLL's registry entry would.
std::vector<InprocServer>& InprocServers()
{
    static std::vector<InprocServer> servers;
    return servers;
}

ComState& State()
{
    static ComState state;
    return state;
}

// The list is moved out and the state renewed before any Release, because an object's last Release
// may run code that calls back in here; it then finds an empty registry instead of a list being
// walked.
void ResetCom()
{
    std::vector<ClassObject> objects = std::move(State().classObjects);
    State() = ComState();
    for (ClassObject& o : objects)
        o.object->Release();
}

win32::ResetHook g_reset(&ResetCom);

}  // namespace

HRESULT Win32RegisterInprocServer(REFCLSID clsid, LPFNGETCLASSOBJECT getClassObject)
{
    if (!getClassObject)
        return E_INVALIDARG;
    // A class has one entry here: registering it again replaces its entry point.
    for (InprocServer& s : InprocServers()) {
        if (IsEqualCLSID(s.clsid, clsid)) {
            s.getClassObject = getClassObject;
            return S_OK;
        }
    }
    InprocServers().push_back(InprocServer{clsid, getClassObject});
    return S_OK;
}

HRESULT CoInitialize(LPVOID)
{
    // Calls nest: the first returns S_OK, later ones S_FALSE, and each adds one to the count.
    return State().initialised++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // The count stops at zero, so surplus calls do no harm. Class objects stay registered even
    // when it gets there.
    if (State().initialised > 0)
        --State().initialised;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN factory, DWORD context, DWORD, LPDWORD cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    *cookie = 0;
    if (!State().initialised)
        return CO_E_NOTINITIALIZED;
    // The registry holds its own reference until CoRevokeClassObject or the reset gives it back.
    factory->AddRef();
    DWORD c = State().nextCookie++;
    State().classObjects.push_back(ClassObject{c, clsid, factory, context});
    *cookie = c;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    auto& objects = State().classObjects;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if (it->cookie == cookie) {
            IUnknown* o = it->object;
            // The entry leaves the list before Release, so code run by the object's destruction
            // cannot disturb the iterator or find the entry again.
            objects.erase(it);
            o->Release();
            return S_OK;
        }
    }
    return CO_E_OBJNOTREG;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!State().initialised)
        return CO_E_NOTINITIALIZED;
    if (!(context & CLSCTX_ALL))
        return E_INVALIDARG;
    // The earliest registered match with a shared context bit decides. If its QueryInterface
    // fails, that error is returned and the library servers are not tried.
    for (const ClassObject& o : State().classObjects)
        if (IsEqualCLSID(o.clsid, clsid) && (o.context & context))
            return o.object->QueryInterface(iid, object);
    if (context & CLSCTX_INPROC_SERVER)
        for (const InprocServer& s : InprocServers())
            if (IsEqualCLSID(s.clsid, clsid))
                return s.getClassObject(clsid, iid, object);
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // The factory is needed for one call only, so its reference is dropped whether or not
    // CreateInstance succeeded.
    factory->Release();
    if (FAILED(hr))
        *object = nullptr;
    return hr;
}
