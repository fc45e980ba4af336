// Event sounds of the kit (win.ini [sounds], played through the platform's sound log) and
// positional sounds of worlds (sounds of the 3D sound server, read from its record).
#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmStreamMemory.h"
#include "sound3d/Sound3DTesting.h"
#include "view_fixture.h"
#include "world3d/Quelm3DSound.h"
#include "world3d/Quelm3DSoundMgr.h"
#include "world3d/QuelmVRML.h"

namespace {

// Take the log count before the action and pass it as first, and only the sounds started since
// then come back, oldest first. An entry that cannot be read is left out, so the result may be
// shorter than the difference in counts.
std::vector<Win32SoundRecord> SoundsSince(UINT first)
{
    std::vector<Win32SoundRecord> out;
    for (UINT i = first; i < Win32TestSoundLogCount(); ++i) {
        Win32SoundRecord record{};
        if (Win32TestSoundLogEntry(i, &record))
            out.push_back(record);
    }
    return out;
}

// Matches the method name alone and so mixes the calls of all objects; a caller that cares which
// sound or listener was called must filter further by object and id.
std::vector<Sound3DCall> Calls(const std::string& method)
{
    std::vector<Sound3DCall> out;
    for (const Sound3DCall& call : Sound3DTestLog()) {
        if (call.method == method)
            out.push_back(call);
    }
    return out;
}

std::string SoundFile(QuelmMultiMediaMgr& sounds, int number)
{
    // The preset text shows whether GetSoundFile writes at all. An empty slot or a number outside
    // 1 to 6 must give an empty string, so "unchanged" coming back would fail the test.
    char buffer[MAX_PATH] = "unchanged";
    sounds.GetSoundFile(buffer, number);
    return buffer;
}

}  // namespace

class EventSounds : public World3DTest {
protected:
    // Writes the whole file, with the given lines as its one section. Call it before
    // SetDefaultSounds, which reads the values.
    void WriteWinIni(const std::string& sounds) { WriteFile("win.ini", "[sounds]\n" + sounds); }
};

TEST_F(EventSounds, WinIniValuesFillTheSixSlotsWithDrivesKeptAndBareNamesInTheDataPath)
{
    WriteWinIni("QuelmkitObjectDrop=drop.wav\n"
                "QuelmkitOpenObject=C:\\sounds\\open.wav\n"
                "QuelmkitCloseObject=\n"
                "QuelmkitDeleteObject=D:bin.wav\n"
                "QuelmkitOpenApp=hello.mid\n"
                "QuelmkitCloseApp=bye.wav\n");
    QuelmMultiMediaMgr sounds(session);
    // Filled before the defaults are read, so that the empty QuelmkitCloseObject value has
    // something it could wrongly erase.
    ASSERT_EQ(sounds.SetSoundFile("old.wav", 3), 1);
    sounds.SetDefaultSounds();
    // Names without a drive and backslash are joined to this folder. "D:bin.wav" has a drive but
    // no backslash after it, so it is joined like a bare name.
    const std::string data = WindowsPath("data") + "\\";
    EXPECT_EQ(SoundFile(sounds, 1), data + "drop.wav");
    EXPECT_EQ(SoundFile(sounds, 2), "C:\\sounds\\open.wav");
    EXPECT_EQ(SoundFile(sounds, 3), "old.wav") << "an empty value leaves the slot as it was";
    EXPECT_EQ(SoundFile(sounds, 4), data + "D:bin.wav") << "a drive needs its backslash";
    EXPECT_EQ(SoundFile(sounds, 5), data + "hello.mid");
    EXPECT_EQ(SoundFile(sounds, 6), data + "bye.wav");
    for (int number : {0, 7, -1}) {
        // A number outside the slots is turned down with 0, even when the buffer is null.
        EXPECT_EQ(sounds.GetSoundFile(nullptr, number), 0);
        EXPECT_EQ(SoundFile(sounds, number), "") << number;
        char buffer[MAX_PATH] = "x";
        // The result is 0, yet the buffer is emptied, as the check through SoundFile above shows;
        // a caller that ignores the result does not read stale text.
        EXPECT_EQ(sounds.GetSoundFile(buffer, number), 0) << number;
    }
}

TEST_F(EventSounds, TheOpenApplicationSoundPlaysAsItIsSetWhenSoundsAreOn)
{
    WriteWinIni("QuelmkitOpenApp=hello.mid\nQuelmkitCloseApp=bye.wav\n");
    const std::string data = WindowsPath("data") + "\\";
    for (int on : {0, 1}) {
        session->pGetQuelmPreferenceMgr()->SetUseSounds(on);
        QuelmMultiMediaMgr sounds(session);
        // Counted after the manager is constructed, so the one sound found below comes from
        // SetDefaultSounds. Reading the settings is itself what plays the open-application sound
        // in slot 5, and only when the preference is on.
        const UINT before = Win32TestSoundLogCount();
        sounds.SetDefaultSounds();
        std::vector<Win32SoundRecord> played = SoundsSince(before);
        if (!on) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        // Played by its number, so a .mid name is handed on too.
        ASSERT_EQ(played.size(), 1u);
        EXPECT_STREQ(played[0].call, "sndPlaySoundA");
        EXPECT_EQ(played[0].name, data + "hello.mid");
        EXPECT_EQ(played[0].flags, static_cast<DWORD>(SND_ASYNC));
    }
}

TEST_F(EventSounds, SlotsTakeNamesOnlyInRangeAndOfAPathsLength)
{
    QuelmMultiMediaMgr sounds(session);
    struct Case {
        const char* what;
        std::string file;
        int number, result;
        std::string kept;
    };
    const std::string longest(QUELM_SOUND_NAME_MAX, 'a');
    // The cases share one manager and depend on their order. "One character more" expects slot 2
    // to still hold the longest name from the case before it, and the last case clears the "a.wav"
    // that the first one stored.
    const Case cases[] = {
        {"first slot", "a.wav", 1, 1, "a.wav"},
        {"last slot", "f.wav", 6, 1, "f.wav"},
        {"below the slots", "x.wav", 0, 0, ""},
        {"above the slots", "x.wav", 7, 0, ""},
        {"the longest name", longest, 2, 1, longest},
        {"one character more", longest + "b", 2, 0, longest},
        {"an empty name clears", "", 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sounds.SetSoundFile(c.file.c_str(), c.number), c.result) << c.what;
        // Numbers 0 and 7 have no slot to read back, so only their result is checked.
        if (c.number >= 1 && c.number <= 6) {
            EXPECT_EQ(SoundFile(sounds, c.number), c.kept) << c.what;
        }
    }
    // Null clears like an empty name and counts as success; slot 6 held "f.wav" until here.
    EXPECT_EQ(sounds.SetSoundFile(nullptr, 6), 1);
    EXPECT_EQ(SoundFile(sounds, 6), "");
}

TEST_F(EventSounds, ADataPathJoinedWithANameBeyondAPathIsRefused)
{
    // 143 characters of data path and a name of 120: 263 characters, past a path's 259.
    std::string data = "C:\\" + std::string(139, 'd') + "\\";
    ASSERT_EQ(data.size(), 143u);
    session->szSetDataPath(data.data());
    // 259 - 143 = 116 characters, so the joined name is exactly 259 long, the most that fits a
    // MAX_PATH buffer of 260 with its terminator.
    const std::string fits(259 - data.size(), 'n');
    const std::string beyond(120, 'n');
    WriteWinIni("QuelmkitObjectDrop=" + beyond + "\nQuelmkitOpenObject=" + fits + "\n"
                "QuelmkitCloseObject=C:\\" + std::string(260, 'w') + "\n");
    QuelmMultiMediaMgr sounds(session);
    ASSERT_EQ(sounds.SetSoundFile("kept.wav", 1), 1);
    sounds.SetDefaultSounds();
    EXPECT_EQ(SoundFile(sounds, 1), "kept.wav") << "the joined name is refused, the slot left as it was";
    EXPECT_EQ(SoundFile(sounds, 2), data + fits) << "a joined name of 259 characters fits";
    // The value is 263 characters long. Its first 253 are the 3 of "C:\" and 250 of the 260 w's;
    // the rest is cut off without refusing the value.
    EXPECT_EQ(SoundFile(sounds, 3), "C:\\" + std::string(250, 'w')) << "values are read up to 253 characters";
}

TEST_F(EventSounds, AnEmptySlotPlaysNothingAndFilesPlayOnlyAsWaveForms)
{
    QuelmMultiMediaMgr sounds(session);
    ASSERT_EQ(sounds.SetSoundFile("C:\\s\\tune.mid", 3), 1);
    ASSERT_EQ(sounds.SetSoundFile("C:\\s\\drop.wav", 1), 1);
    const UINT before = Win32TestSoundLogCount();
    // Empty slots and numbers outside the slots are silent, not the default sound.
    for (int number : {2, 4, 5, 6, 0, 7, -3})
        EXPECT_EQ(sounds.PlaySoundFile(number, 1), 1) << number;
    EXPECT_TRUE(SoundsSince(before).empty());

    EXPECT_EQ(sounds.PlaySoundFile(3, 1), 1);
    // The second argument reaches the platform as the play flags, which the last two checks
    // confirm: 1 (asynchronous) for slot 3 and 0 for slot 1.
    EXPECT_EQ(sounds.PlaySoundFile(1, 0), 1);
    struct File {
        const char* name;
        bool played;
    };
    // When played by name, a file must contain ".wav" or ".WAV" in exactly that case, anywhere in
    // the name: "e.wav.txt" plays and "c.Wav" does not. A name that is passed over still returns
    // 1, so only the log tells the difference.
    const File files[] = {
        {"a.wav", true}, {"B.WAV", true}, {"c.Wav", false}, {"d.mid", false}, {"e.wav.txt", true}, {"", false},
    };
    for (const File& f : files)
        EXPECT_EQ(sounds.PlaySoundFile(const_cast<char*>(f.name), 1), 1) << f.name;
    EXPECT_EQ(sounds.PlaySoundFile(static_cast<char*>(nullptr), 1), 1);

    std::vector<Win32SoundRecord> played = SoundsSince(before);
    std::vector<std::string> names;
    for (const Win32SoundRecord& r : played)
        names.push_back(r.name);
    // "tune.mid" is here because playing by slot number skips the test of the extension that
    // playing by name applies.
    EXPECT_EQ(names, (std::vector<std::string>{"C:\\s\\tune.mid", "C:\\s\\drop.wav", "a.wav", "B.WAV", "e.wav.txt"}));
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played[0].flags, 1u);
    EXPECT_EQ(played[1].flags, 0u);
}

namespace {

// A class object that stands in for the server's factory: it makes nothing and counts
// the locks asked of it.
struct RefusingFactory : IClassFactory {
    int locks = 0, unlocks = 0;
    // Starts at 1 for the test's own hold. The object lives on the stack, so Release only counts
    // and must not delete it.
    ULONG references = 1;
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
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    // Always fails and sets the result to null, so a manager that asks this factory for a server
    // ends up without one.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void** object) override
    {
        *object = nullptr;
        return E_OUTOFMEMORY;
    }
    // Locks and unlocks are counted apart, since a single balance would read 0 both for no calls
    // and for a matched pair.
    STDMETHODIMP LockServer(BOOL lock) override
    {
        (lock ? locks : unlocks) += 1;
        return S_OK;
    }
};

}  // namespace

class SoundServer : public ViewTest {};

TEST_F(SoundServer, TheManagerStartsTheServerAndKeepsItLockedWhileItLives)
{
    // Counts are compared with their values at the start, so objects and locks that already exist
    // do not matter.
    const int locks = Sound3DTestLockCount();
    const int live = Sound3DTestLiveObjects();
    Sound3DTestClearLog();
    auto* manager = new Quelm3DSoundMgr(session);
    ASSERT_NE(manager->pGetServer(), nullptr);
    // The manager holds one lock on the server from construction to destruction, and deleting it
    // must bring both the lock count and the number of live objects back to where they were.
    EXPECT_EQ(Sound3DTestLockCount(), locks + 1);
    std::vector<Sound3DCall> starts = Calls("Initialize");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].ints, (std::vector<int32_t>{0, 0, 1}));
    delete manager;
    EXPECT_EQ(Sound3DTestLockCount(), locks);
    EXPECT_EQ(Sound3DTestLiveObjects(), live);
}

TEST_F(SoundServer, AFactoryThatWasNotLockedIsNotUnlocked)
{
    const int locks = Sound3DTestLockCount();
    RefusingFactory refusing;
    DWORD cookie = 0;
    // From here until the class object is revoked, a request for the sound server's class in this
    // process reaches the refusing factory.
    ASSERT_EQ(CoRegisterClassObject(CLSID_Sound3DServer, &refusing, CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);
    auto* manager = new Quelm3DSoundMgr(session);
    EXPECT_EQ(manager->pGetServer(), nullptr);
    delete manager;
    // Must run before the function ends, because the registration refers to an object on this
    // stack frame.
    CoRevokeClassObject(cookie);
    EXPECT_EQ(refusing.locks, 0);
    EXPECT_EQ(refusing.unlocks, 0) << "no server was made, so none was locked";
    EXPECT_EQ(Sound3DTestLockCount(), locks);
}

TEST_F(SoundServer, SoundNodesBecomeSoundsOfTheServerPlacedTurnedAndPlayed)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Sound3DTestClearLog();
    // Order matters in this text: the translation applies to both sounds, but the rotation comes
    // after the bell and so affects only the directed sound.
    const std::string world = "#VRML V1.0 ascii\n"
                              "Translation { translation 1 0 0 }"
                              " DEF Bell PointSound { name \"bell.wav\" location 0 2 3 minRange 4 maxRange 9"
                              " intensity 0.5 loop TRUE }"
                              " Rotation { rotation 0 0 1 1.5707963 }"
                              " DirectedSound { name \"file:///C|/sounds/hum.wav\" direction 1 0 0 minFrontRange 2"
                              " maxFrontRange 6 minBackRange 1 maxBackRange 3 intensity 0.25 loop FALSE }";
    QuelmStreamMemory stream(const_cast<char*>(world.data()), static_cast<UINT>(world.size()));
    QuelmReadVrmlFromMemory(view, &stream);

    std::vector<Sound3DCall> made = Calls("CreateSound");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].file, "bell.wav");
    // A file URL is turned into a Windows path: "C|" becomes "C:" and the slashes become
    // backslashes.
    EXPECT_EQ(made[1].file, "C:\\sounds\\hum.wav");
    for (const Sound3DCall& call : made) {
        EXPECT_EQ(call.ints, std::vector<int32_t>{50}) << "the level";
        EXPECT_EQ(call.result, S_OK);
    }
    // Sounds are numbered in the order in which they were created, so the bell, which comes first
    // in the world, is 1.
    const int bell = 1, hum = 2;
    // Narrows the calls to one sound. The check on the object kind is needed because other
    // objects, such as the listener, also receive SetPosition.
    auto of = [](const std::string& method, int id) {
        std::vector<Sound3DCall> out;
        for (const Sound3DCall& call : Calls(method)) {
            if (call.object == "sound" && call.id == id)
                out.push_back(call);
        }
        return out;
    };
    std::vector<Sound3DCall> model = of("SetModel", bell);
    ASSERT_EQ(model.size(), 1u);
    // The order is minimum back, minimum front, maximum back, maximum front, intensity. The
    // directed sound below shows it with distinct values, 1, 2, 3, 6. A point sound has no
    // direction, so its front and back ranges are equal.
    EXPECT_EQ(model[0].floats, (std::vector<float>{4, 4, 9, 9, 0.5f}));
    model = of("SetModel", hum);
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].floats, (std::vector<float>{1, 2, 3, 6, 0.25f}));

    // Each is placed at its translation after every move, the last at its location.
    std::vector<Sound3DCall> placed = of("SetPosition", bell);
    ASSERT_FALSE(placed.empty());
    ASSERT_EQ(placed.back().floats.size(), 3u);
    EXPECT_FLOAT_EQ(placed.back().floats[0], 1.0f);
    EXPECT_FLOAT_EQ(placed.back().floats[1], 2.0f);
    EXPECT_FLOAT_EQ(placed.back().floats[2], 3.0f);

    // The directed sound's direction turned a quarter about z: x becomes y.
    std::vector<Sound3DCall> turned = of("SetDirection", hum);
    ASSERT_EQ(turned.size(), 1u);
    ASSERT_EQ(turned[0].floats.size(), 3u);
    EXPECT_NEAR(turned[0].floats[0], 0.0f, 1e-5f);
    // The absolute value accepts a turn in either sense about z; what is checked is that the
    // direction has moved wholly from x to y.
    EXPECT_NEAR(std::abs(turned[0].floats[1]), 1.0f, 1e-5f);
    EXPECT_NEAR(turned[0].floats[2], 0.0f, 1e-5f);

    std::vector<Sound3DCall> plays = of("Play", bell);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].ints, std::vector<int32_t>{2}) << "a loop";
    plays = of("Play", hum);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].ints, std::vector<int32_t>{1}) << "once";
}

TEST_F(SoundServer, ASecondFileReleasesTheFirstSoundAndACloneHasNone)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    auto* sound = dynamic_cast<Quelm3DSound*>(factory->NewObject(9, "", view, nullptr));
    ASSERT_NE(sound, nullptr);
    // Taken after the node is made, so the count below rises only for sounds created by the
    // server.
    const int live = Sound3DTestLiveObjects();
    Sound3DTestClearLog();
    sound->SetSoundFile(const_cast<char*>("one.wav"));
    // The pointer is not released here, and the live count still returns to its start at the end:
    // the sound object keeps the ownership.
    IUnknown* first = sound->pGetSound();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Sound3DTestLiveObjects(), live + 1);
    sound->SetSoundFile(const_cast<char*>("two.wav"));
    // Only checked for null. Comparing it with the first pointer would prove nothing, since that
    // object is gone and its address may be used again.
    EXPECT_NE(sound->pGetSound(), nullptr);
    EXPECT_EQ(Sound3DTestLiveObjects(), live + 1) << "the first sound went before the second was made";
    std::vector<std::string> order;
    for (const Sound3DCall& call : Sound3DTestLog())
        order.push_back(call.object + std::to_string(call.id) + " " + call.method);
    // The release stands between the two creations, so the two sounds never exist together.
    EXPECT_EQ(order, (std::vector<std::string>{"server0 CreateSound", "sound1 Release", "server0 CreateSound"}));

    // A name past the description's field is cut at its 259 characters.
    const std::string longName = std::string(300, 'L') + ".wav";
    sound->SetSoundFile(const_cast<char*>(longName.c_str()));
    std::vector<Sound3DCall> made = Calls("CreateSound");
    ASSERT_EQ(made.size(), 3u);
    // All 259 characters kept are L's, so the ".wav" at the end is lost in the cut.
    EXPECT_EQ(made[2].file, std::string(259, 'L'));

    QuelmObject* copy = sound->Clone(view, nullptr);
    auto* clone = dynamic_cast<Quelm3DSound*>(copy);
    ASSERT_NE(clone, nullptr);
    // A clone does not share the server's sound, which is why the live count stays at one more
    // than the start and why playing the clone is a silent no-op.
    EXPECT_EQ(clone->pGetSound(), nullptr);
    EXPECT_EQ(Sound3DTestLiveObjects(), live + 1);
    clone->PlaySoundA(8);
    EXPECT_TRUE(Calls("Play").empty()) << "no sound, nothing played";
    delete copy;
    delete sound;
    EXPECT_EQ(Sound3DTestLiveObjects(), live);
}

TEST_F(SoundServer, WithoutAServerSoundObjectsKeepTheirNamesAndStaySilent)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Quelm3DSoundMgr* manager = extension->pGetQuelm3DSoundMgr();
    // Taking the manager away from the extension leaves new sound nodes with no server to ask. The
    // pointer is kept and put back at the end, after the sound is deleted, so that the fixture
    // finds its extension as it was.
    extension->pSetQuelm3DSoundMgr(nullptr);
    Sound3DTestClearLog();
    auto* sound = dynamic_cast<Quelm3DSound*>(factory->NewObject(9, "", view, nullptr));
    ASSERT_NE(sound, nullptr);
    sound->SetSoundFile(const_cast<char*>("quiet.wav"));
    EXPECT_EQ(sound->pGetSound(), nullptr);
    char file[MAX_PATH] = {};
    sound->GetSoundFile(file);
    EXPECT_STREQ(file, "quiet.wav");
    _Quelm3dTranslation move{1, 2, 3};
    // Moving, setting the model and turning still report success without a server, so callers need
    // not tell the two situations apart by the result.
    EXPECT_EQ(sound->Translate(&move, 0, 0), 1);
    EXPECT_EQ(sound->SetModel(1, 2, 3, 4, 5), 1);
    EXPECT_EQ(sound->Direction3D(0, 0, 1), 1);
    sound->PlaySoundA(8);
    EXPECT_TRUE(Sound3DTestLog().empty());
    delete sound;
    extension->pSetQuelm3DSoundMgr(manager);
}

TEST_F(SoundServer, TheCameraMovesTheListenerOnEveryRender)
{
    Quelm3DContainer* view = SetUpView(160, 120);
    Sound3DTestClearLog();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    // UpdateListener is called directly, twice, without a render. The first call creates the
    // listener, since the log was cleared after the view was set up and still shows one creation;
    // the second reuses it.
    camera->UpdateListener();
    camera->UpdateListener();
    std::vector<Sound3DCall> listeners = Calls("CreateListener");
    ASSERT_EQ(listeners.size(), 1u) << "made once and kept";
    EXPECT_EQ(listeners[0].ints, (std::vector<int32_t>{1, 0, 50}));
    // One position and one orientation per update, sent even though the camera has not moved in
    // between.
    EXPECT_EQ(Calls("SetPosition").size(), 2u);
    EXPECT_EQ(Calls("SetOrientation").size(), 2u);
}
