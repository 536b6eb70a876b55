// The EFX filter names the audio back end refers to (see alext.h here: the
// browser's OpenAL has no EFX, so these are never called).
#pragma once

#include <AL/al.h>
#ifndef AL_APIENTRY
#define AL_APIENTRY
#endif
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif

#define AL_DIRECT_FILTER 0x20005
#define AL_FILTER_TYPE 0x8001
#define AL_FILTER_NULL 0x0000
#define AL_FILTER_LOWPASS 0x0001
#define AL_LOWPASS_GAIN 0x0001
#define AL_LOWPASS_GAINHF 0x0002

typedef void(AL_APIENTRY* LPALGENFILTERS)(ALsizei, ALuint*);
typedef void(AL_APIENTRY* LPALDELETEFILTERS)(ALsizei, const ALuint*);
typedef void(AL_APIENTRY* LPALFILTERI)(ALuint, ALenum, ALint);
typedef void(AL_APIENTRY* LPALFILTERF)(ALuint, ALenum, ALfloat);
