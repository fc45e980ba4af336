/*
 * Drives the sound server through COM as a client would and compares what it did with the call log
 * that the testing header exposes. The fixture opens COM on a cleared log and, after closing it,
 * demands that no server object is still alive, so a reference left over in one test fails that
 * same test. One test plays through a whole world and checks the log entry by entry, one goes
 * through the refusals and their error codes, and one creates the server after a platform reset.
 */
#include "sound3d/Sound3DServer.h"
#include "sound3d/Sound3DTesting.h"

#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Sound3DServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        Sound3DTestClearLog();
        // Objects left from earlier would spoil the count taken in TearDown, so the test does not
        // start with any alive.
        ASSERT_EQ(Sound3DTestLiveObjects(), 0);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override
    {
        // COM is closed before the count, so that references it holds itself are gone by then.
        CoUninitialize();
        EXPECT_EQ(Sound3DTestLiveObjects(), 0);
        Win32TestReset();
    }

    // Returns null when creation fails, and callers check for that with ASSERT. The caller owns
    // the one reference and must release it.
    ISound3DServer* Create()
    {
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_Sound3DServer, nullptr, CLSCTX_INPROC_SERVER, IID_ISound3DServer, &object),
                  S_OK);
        return static_cast<ISound3DServer*>(object);
    }

    static SOUND3DDESC Desc(const char* file, int32_t level)
    {
        // The struct starts zeroed and at most size - 1 characters are copied, so the name always
        // ends in a zero and a longer one is cut.
        SOUND3DDESC d = {};
        std::strncpy(d.szFile, file, sizeof d.szFile - 1);
        d.nLevel = level;
        return d;
    }
};

}  // namespace

TEST_F(Sound3DServerTest, ServesTheCallsOfAWorldWithSounds)
{
    ISound3DServer* server = Create();
    ASSERT_NE(server, nullptr);
    SOUND3DPARAMS start = {{0, 0, 1}};
    EXPECT_EQ(server->Initialize(&start), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_Sound3DServer, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    // The lock is counted apart from the factory's references: it is still 1 after the factory has
    // been released. That is why a factory has to be fetched again further down to take the lock
    // off.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(Sound3DTestLockCount(), 1);

    SOUND3DDESC desc = Desc("D:\\world\\bird.wav", 50);
    ISound3D* sound = nullptr;
    ASSERT_EQ(server->CreateSound(&desc, &sound, nullptr), S_OK);
    ASSERT_NE(sound, nullptr);
    const float position[3] = {1, 2, 3};
    const float direction[3] = {0, 0, -1};
    const float model[5] = {1, 2, 10, 20, 0.5f};
    EXPECT_EQ(sound->Play(SOUND3D_PLAY_LOOP), S_OK);
    EXPECT_EQ(sound->SetPosition(position), S_OK);
    EXPECT_EQ(sound->SetDirection(direction), S_OK);
    EXPECT_EQ(sound->SetModel(model), S_OK);
    float back[3] = {};
    EXPECT_EQ(sound->GetPosition(back), S_OK);
    // 3 is held exactly in a float, so plain equality is enough.
    EXPECT_EQ(back[2], 3.0f);

    SOUND3DPARAMS listen = {{1, 0, 50}};
    ISound3DListener* listener = nullptr;
    ASSERT_EQ(server->CreateListener(&listen, &listener, nullptr), S_OK);
    const float eye[3] = {0, 1.6f, 5};
    const float at[3] = {0, 0, -1};
    const float up[3] = {0, 1, 0};
    EXPECT_EQ(listener->SetPosition(eye), S_OK);
    EXPECT_EQ(listener->SetOrientation(at, up), S_OK);

    // Zero from each Release shows that the test held the last reference and that no other object
    // kept one.
    EXPECT_EQ(sound->Release(), 0u);
    EXPECT_EQ(listener->Release(), 0u);
    EXPECT_EQ(server->Release(), 0u);
    ASSERT_EQ(CoGetClassObject(CLSID_Sound3DServer, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void**>(&factory)),
              S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(Sound3DTestLockCount(), 0);

    // The calls in the order made. Reading the position back and the factory's own Release leave
    // no entry. Sounds and listeners are numbered separately, each from 1, and the server is 0.
    // SetOrientation logs its two vectors as one run of six floats, front first and then up.
    struct Expected {
        const char* object;
        int id;
        const char* method;
        std::vector<int32_t> ints;
        std::vector<float> floats;
    } expected[] = {
        {"server", 0, "Initialize", {0, 0, 1}, {}},
        {"server", 0, "LockServer", {1}, {}},
        {"server", 0, "CreateSound", {50}, {}},
        {"sound", 1, "Play", {2}, {}},
        {"sound", 1, "SetPosition", {}, {1, 2, 3}},
        {"sound", 1, "SetDirection", {}, {0, 0, -1}},
        {"sound", 1, "SetModel", {}, {1, 2, 10, 20, 0.5f}},
        {"server", 0, "CreateListener", {1, 0, 50}, {}},
        {"listener", 1, "SetPosition", {}, {0, 1.6f, 5}},
        {"listener", 1, "SetOrientation", {}, {0, 0, -1, 0, 1, 0}},
        {"sound", 1, "Release", {}, {}},
        {"listener", 1, "Release", {}, {}},
        {"server", 0, "Release", {}, {}},
        {"server", 0, "LockServer", {0}, {}},
    };
    const std::vector<Sound3DCall>& log = Sound3DTestLog();
    // Sizes must agree before the loop, which indexes both lists by the log's length.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].object, expected[i].object) << i;
        EXPECT_EQ(log[i].id, expected[i].id) << i;
        EXPECT_EQ(log[i].method, expected[i].method) << i;
        EXPECT_EQ(log[i].ints, expected[i].ints) << i;
        EXPECT_EQ(log[i].floats, expected[i].floats) << i;
        EXPECT_EQ(log[i].result, S_OK) << i;
    }
    // Entries 2 and 3 are CreateSound and Play; both carry the file name given in the description.
    EXPECT_EQ(log[2].file, "D:\\world\\bird.wav");
    EXPECT_EQ(log[3].file, "D:\\world\\bird.wav");
}

TEST_F(Sound3DServerTest, RefusesWhatItCannotServe)
{
    // Set to a value other than null, so that the null found after the refusal must have been
    // written by the call.
    void* object = reinterpret_cast<void*>(1);
    // Not a real COM object, only a pointer that is not null. The refusal has to come before
    // anything is called through it.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&object);
    EXPECT_EQ(CoCreateInstance(CLSID_Sound3DServer, outer, CLSCTX_INPROC_SERVER, IID_ISound3DServer, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_Sound3DServer, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object),
              E_NOINTERFACE);
    // The refused requests must not leave a half-made object behind.
    EXPECT_EQ(Sound3DTestLiveObjects(), 0);

    ISound3DServer* server = Create();
    ASSERT_NE(server, nullptr);
    SOUND3DDESC desc = Desc("x.wav", 50);
    // Again not null, to show that a failed CreateSound clears the caller's pointer.
    ISound3D* sound = reinterpret_cast<ISound3D*>(1);
    // Sounds come only after the server has been started.
    EXPECT_EQ(server->CreateSound(&desc, &sound, nullptr), E_FAIL);
    EXPECT_EQ(sound, nullptr);
    SOUND3DPARAMS start = {{0, 0, 1}};
    server->Initialize(&start);
    EXPECT_EQ(server->CreateSound(nullptr, &sound, nullptr), E_POINTER);
    EXPECT_EQ(server->CreateSound(&desc, nullptr, nullptr), E_POINTER);
    SOUND3DDESC empty = Desc("", 50);
    EXPECT_EQ(server->CreateSound(&empty, &sound, nullptr), E_INVALIDARG);
    // A file name that fills the whole field is cut at the field's end, never read past it.
    SOUND3DDESC full;
    // Every byte is filled, so the field has no closing zero, which Desc could not produce. The
    // logged name must then be exactly as long as the field.
    std::memset(full.szFile, 'a', sizeof full.szFile);
    full.nLevel = 50;
    ASSERT_EQ(server->CreateSound(&full, &sound, nullptr), S_OK);
    EXPECT_EQ(Sound3DTestLog().back().file.size(), sizeof full.szFile);
    EXPECT_EQ(sound->Play(3), E_INVALIDARG);
    EXPECT_EQ(sound->SetPosition(nullptr), E_POINTER);
    void* same = nullptr;
    // A successful query adds a reference and the refused one below adds none, so the two releases
    // return 1 and then 0.
    EXPECT_EQ(sound->QueryInterface(IID_ISound3D, &same), S_OK);
    EXPECT_EQ(same, sound);
    EXPECT_EQ(sound->QueryInterface(IID_ISound3DServer, &same), E_NOINTERFACE);
    EXPECT_EQ(sound->Release(), 1u);
    EXPECT_EQ(sound->Release(), 0u);
    EXPECT_EQ(server->Release(), 0u);
}

TEST_F(Sound3DServerTest, RegistrationOutlivesTheReset)
{
    // Undoes the CoInitialize from SetUp before the reset; the new one below is the one that
    // TearDown closes.
    CoUninitialize();
    Win32TestReset();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // Registering must succeed on the freshly reset platform, and the class must then be
    // creatable.
    EXPECT_EQ(Sound3DRegisterServer(), S_OK);
    ISound3DServer* server = Create();
    ASSERT_NE(server, nullptr);
    server->Release();
}
