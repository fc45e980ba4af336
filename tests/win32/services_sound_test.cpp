/*
 * Checks what sndPlaySoundA and PlaySoundA return and log for files, aliases and resources. Write
 * puts files in place first, where sounds/open.wav is seen as D:\sounds\OPEN.WAV; the calls are
 * then read back by index, in call order.
 */
#include "kernel_fixture.h"

using ServicesSound = KernelTest;

namespace {

Win32SoundRecord Entry(UINT index)
{
    Win32SoundRecord r = {};
    EXPECT_TRUE(Win32TestSoundLogEntry(index, &r));
    return r;
}

}  // namespace

TEST_F(ServicesSound, CallsAreRecordedWithNameAndFlags)
{
    Write("sounds/open.wav", "RIFF");
    EXPECT_TRUE(sndPlaySoundA("D:\\sounds\\OPEN.WAV", SND_ASYNC));
    // A missing sound plays the default sound unless SND_NODEFAULT says otherwise.
    EXPECT_TRUE(sndPlaySoundA("D:\\sounds\\missing.wav", SND_ASYNC));
    EXPECT_FALSE(sndPlaySoundA("D:\\sounds\\missing.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_TRUE(PlaySoundA("D:\\sounds\\open.wav", nullptr, SND_FILENAME | SND_LOOP | SND_ASYNC));
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    ASSERT_EQ(Win32TestSoundLogCount(), 5u);
    Win32SoundRecord r = Entry(0);
    EXPECT_STREQ(r.call, "sndPlaySoundA");
    EXPECT_STREQ(r.name, "D:\\sounds\\OPEN.WAV");
    EXPECT_EQ(r.flags, static_cast<DWORD>(SND_ASYNC));
    // Failed calls are logged too, so this is the third call, the one with SND_NODEFAULT.
    EXPECT_FALSE(Entry(2).result);
    r = Entry(3);
    EXPECT_STREQ(r.call, "PlaySoundA");
    EXPECT_EQ(r.flags, static_cast<DWORD>(SND_FILENAME | SND_LOOP | SND_ASYNC));
    EXPECT_TRUE(Entry(4).nameIsNull);
    Win32TestReset();
    EXPECT_EQ(Win32TestSoundLogCount(), 0u);
}

TEST_F(ServicesSound, BareNamesAndAliasesAreLookedUp)
{
    Write("windows/chimes.wav", "RIFF");
    Write("windows/win.ini", "[sounds]\nSystemStart=chimes.wav\n");
    // SND_NODEFAULT makes TRUE prove the lookup, since a missing sound would otherwise succeed
    // through the default one.
    EXPECT_TRUE(sndPlaySoundA("CHIMES.WAV", SND_NODEFAULT));
    EXPECT_TRUE(PlaySoundA("SystemStart", nullptr, SND_ALIAS | SND_NODEFAULT));
    EXPECT_FALSE(PlaySoundA("NoSuchAlias", nullptr, SND_ALIAS | SND_NODEFAULT));
    EXPECT_FALSE(PlaySoundA(MAKEINTRESOURCEA(7), nullptr, SND_RESOURCE | SND_NODEFAULT));
    // An integer resource name is logged as # and its number.
    EXPECT_STREQ(Entry(3).name, "#7");
}
