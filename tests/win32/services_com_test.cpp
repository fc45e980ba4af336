/*
 * Checks registration, lookup and creation of COM classes inside the process. The tests register a
 * factory under a class identifier, and CoCreateInstance or CoGetClassObject then reaches it
 * through that registration. The factory and the objects it makes report to one shared set of
 * counters, which lets a test see leaked references, objects and locks. A reset before and after
 * each test removes registrations that would otherwise point to a destroyed fixture.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

namespace {

// {6A1F0E52-3C2B-4D3E-9F10-0123456789AB}
const CLSID kClass = {0x6A1F0E52, 0x3C2B, 0x4D3E, {0x9F, 0x10, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};
// {6A1F0E53-3C2B-4D3E-9F10-0123456789AB}
const IID kInterface = {0x6A1F0E53, 0x3C2B, 0x4D3E, {0x9F, 0x10, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};

// Kept outside the objects so that the numbers can still be read after an object has deleted
// itself.
struct Counters {
    int objects = 0;
    int locks = 0;
    int factoryReferences = 0;
};

// A counted object that owns itself: it starts with one reference for its creator and is deleted
// when the last one is released.
class Thing : public IUnknown {
public:
    explicit Thing(Counters& c) : m_counters(c) { ++m_counters.objects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInterface)) {
            *object = this;
            // The pointer handed out carries its own reference, which the caller has to release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is copied to a local because the member no longer exists once the object is
        // deleted.
        ULONG n = --m_references;
        if (!n) {
            --m_counters.objects;
            delete this;
        }
        return n;
    }

private:
    // Being private, the destructor keeps outside code from deleting an object that still has
    // references.
    virtual ~Thing() = default;
    Counters& m_counters;
    ULONG m_references = 1;
};

// Unlike Thing, the factory belongs to the fixture and never deletes itself. Its count starts at
// zero and only shows whether references taken were given back.
class Factory : public IClassFactory {
public:
    explicit Factory(Counters& c) : m_counters(c) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++m_counters.factoryReferences); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--m_counters.factoryReferences); }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Thing* t = new Thing(m_counters);
        // On success the count goes from 1 to 2, and the Release below leaves the caller's single
        // reference. For an unknown interface it stays at 1, so the same Release deletes the
        // object.
        HRESULT hr = t->QueryInterface(iid, object);
        t->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        m_counters.locks += lock ? 1 : -1;
        return S_OK;
    }

private:
    Counters& m_counters;
};

// The counters are declared before the factory, which holds a reference to them.
class ServicesCom : public ::testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
    void TearDown() override { Win32TestReset(); }
    Counters m_counters;
    Factory m_factory{m_counters};
};

}  // namespace

TEST_F(ServicesCom, GuidsCompareByValue)
{
    CLSID copy = kClass;
    EXPECT_TRUE(IsEqualGUID(copy, kClass));
    copy.Data4[7] ^= 1;
    EXPECT_FALSE(IsEqualCLSID(copy, kClass));
    EXPECT_FALSE(IsEqualIID(IID_IUnknown, IID_IClassFactory));
    EXPECT_EQ(IID_IClassFactory.Data1, 1u);
}

TEST_F(ServicesCom, CreationNeedsInitialisationAndARegisteredClass)
{
    // Starting from a non-null value proves that the failed call sets the pointer to null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kInterface, &object), CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // The second call reports that COM is already running but still counts. After the one
    // CoUninitialize below, COM stays initialised, so the next failure concerns the class instead.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kInterface, &object), REGDB_E_CLASSNOTREG);
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClass, &m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    ASSERT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, kInterface, &object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(m_counters.objects, 1);
    IUnknown* thing = static_cast<IUnknown*>(object);
    // A result of zero shows that the caller held the only reference.
    EXPECT_EQ(thing->Release(), 0u);
    EXPECT_EQ(m_counters.objects, 0);
    // An interface the object does not have.
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(m_counters.objects, 0);
    // A context the registration does not serve.
    EXPECT_EQ(CoCreateInstance(kClass, nullptr, CLSCTX_LOCAL_SERVER, kInterface, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    // Zero means that revoking released what the registration and the creations had taken.
    EXPECT_EQ(m_counters.factoryReferences, 0);
    CoUninitialize();
}

TEST_F(ServicesCom, ClassObjectsLockTheServer)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClass, &m_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(m_counters.locks, 1);
    // The pointer stays usable after this Release because the factory is a fixture member and its
    // registration is still in place.
    factory->Release();
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(m_counters.locks, 0);
    // The reset revokes what was registered while running.
    Win32TestReset();
    EXPECT_EQ(m_counters.factoryReferences, 0);
    // S_OK rather than S_FALSE shows that the reset also ended the earlier initialisation.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoGetClassObject(kClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              REGDB_E_CLASSNOTREG);
}
