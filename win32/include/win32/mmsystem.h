// WINMM: sndPlaySoundA and PlaySoundA. There is no audio device: every call is recorded in
// the sound log (testing_services.h).
#pragma once

#include "win32/base.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_APPLICATION 0x0080
#define SND_NOWAIT 0x00002000L
#define SND_ALIAS 0x00010000L
#define SND_ALIAS_ID 0x00110000L
#define SND_FILENAME 0x00020000L
#define SND_RESOURCE 0x00040004L

// TRUE when the sound would play: a NULL name (stop), a file that exists, or a missing one
// replaced by the default sound (without SND_NODEFAULT).
WINAPI_DECL BOOL sndPlaySoundA(LPCSTR sound, UINT flags);
WINAPI_DECL BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

#define sndPlaySound sndPlaySoundA
