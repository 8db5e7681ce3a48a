// SPDX-License-Identifier: GPL-3.0-or-later
#include "vxsound.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "tune.h"
#include "vxstring.h"

bool bSoundEnabled = false;

// Everything we ship is 22050 Hz mono, so the mixer works at that rate and SDL converts for the
// device.
static const int MIXER_RATE = 22050;
static const int MIXER_BUFFER = 512; // samples: about 23 ms from an event to the speaker
static const int MIXER_VOICES = 16;
static const int MAX_VOLUME = 128;
static const int FULL_GAIN = 1 << 16;
static const int FADE_OUT_STEP = FULL_GAIN / (MIXER_RATE * 4 / 10); // 0.4 s
static const int FADE_IN_STEP = FULL_GAIN / (MIXER_RATE * 8 / 10);  // 0.8 s

struct SSound
{
    char* m_szFile;
    Sint16* m_pSamples; // null: the file could not be read
    int m_nSamples;
};

struct SVoice
{
    const SSound* m_pSound; // null: free
    int m_nAt;
};

static bool s_bEffects = true;
static bool s_bMusic = true;
static int s_nEffectVolume = MAX_VOLUME;
static int s_nMusicVolume = MAX_VOLUME;
static bool s_bOpen = false;
static std::vector<SSound*> s_apSounds;
static char* s_szTune = nullptr; // the tune that should be playing
static void (*s_pfnMixHook)(const short* pSamples, int nSamples) = nullptr;

// Shared with the audio thread, under SDL_LockAudio.
static SVoice s_aVoices[MIXER_VOICES];
static CTunePlayer* s_pTune = nullptr;     // playing, or fading out
static CTunePlayer* s_pNextTune = nullptr; // starts when s_pTune has faded out
static int s_nGain = 0;                    // of the tune, 0 to FULL_GAIN
static int s_nFadeStep = 0;                // added to the gain at every sample

static void CloseTune(CTunePlayer* pTune)
{
    delete pTune;
}

static void MixTune(int* pMix, int nCount)
{
    if (!s_pTune)
        return;
    Sint16 aTune[MIXER_BUFFER];
    s_pTune->Render(aTune, nCount);
    // In locals: the compiler cannot tell the mix from the globals.
    int nGain = s_nGain, nStep = s_nFadeStep, nVolume = s_nMusicVolume;
    for (int i = 0; i < nCount; i++)
    {
        nGain += nStep;
        if (nGain >= FULL_GAIN)
        {
            nGain = FULL_GAIN;
            nStep = 0;
        }
        else if (nGain <= 0)
        {
            // Faded out: the next tune, if any, fades in from the next buffer on.
            CloseTune(s_pTune);
            s_pTune = s_pNextTune;
            s_pNextTune = nullptr;
            s_nGain = 0;
            s_nFadeStep = FADE_IN_STEP;
            return;
        }
        pMix[i] += ((aTune[i] * (nGain >> 8)) >> 8) * nVolume / MAX_VOLUME;
    }
    s_nGain = nGain;
    s_nFadeStep = nStep;
}

static void MixAudio(void*, Uint8* pStream, int nBytes)
{
    Sint16* pOut = (Sint16*)pStream;
    int nTotal = nBytes / 2;
    for (int nDone = 0; nDone < nTotal; nDone += MIXER_BUFFER)
    {
        int n = nTotal - nDone < MIXER_BUFFER ? nTotal - nDone : MIXER_BUFFER;
        int aMix[MIXER_BUFFER] = {0};
        if (bSoundEnabled)
        {
            const int nVolume = s_nEffectVolume;
            for (SVoice& voice : s_aVoices)
            {
                if (!voice.m_pSound)
                    continue;
                int nLeft = voice.m_pSound->m_nSamples - voice.m_nAt;
                int nPart = nLeft < n ? nLeft : n;
                const Sint16* pSamples = voice.m_pSound->m_pSamples + voice.m_nAt;
                for (int i = 0; i < nPart; i++)
                    aMix[i] += pSamples[i] * nVolume / MAX_VOLUME;
                voice.m_nAt += nPart;
                if (voice.m_nAt >= voice.m_pSound->m_nSamples)
                    voice.m_pSound = nullptr;
            }
            MixTune(aMix, n);
        }
        for (int i = 0; i < n; i++)
            pOut[nDone + i] = (Sint16)(aMix[i] > 32767    ? 32767
                                       : aMix[i] < -32768 ? -32768
                                                          : aMix[i]);
    }
    if (s_pfnMixHook)
        s_pfnMixHook(pOut, nTotal);
}

static int NewVolume(int nOld, int n)
{
    return n < 0 ? nOld : n > MAX_VOLUME ? MAX_VOLUME : n;
}

void vxSoundSetOptions(bool bEffects, bool bMusic)
{
    s_bEffects = bEffects;
    s_bMusic = bMusic;
}

void vxSoundSetVolume(int nEffects, int nMusic)
{
    if (s_bOpen)
        SDL_LockAudio();
    s_nEffectVolume = NewVolume(s_nEffectVolume, nEffects);
    s_nMusicVolume = NewVolume(s_nMusicVolume, nMusic);
    if (s_bOpen)
        SDL_UnlockAudio();
}

// The compiled tune beside the name asked for: a caller may still name it music/NAME.ogg.
static std::string TuneFile(const char* szFile)
{
    std::string path = szFile;
    size_t nDot = path.rfind('.'), nSlash = path.rfind('/');
    if (nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash))
        path.erase(nDot);
    return path + ".tune";
}

static CTunePlayer* OpenTune(const char* szFile)
{
    std::string path = TuneFile(szFile);
    STune tune;
    if (!TuneRead(path, tune))
    {
        printf("Sound: cannot play the tune %s; the music stays silent.\n", path.c_str());
        return nullptr;
    }
    return new CTunePlayer(tune);
}

// Fades the tune playing over to the one s_szTune names (none when music is off).
static void StartTune()
{
    if (!s_bOpen)
        return;
    CTunePlayer* pNew = s_szTune && s_bMusic ? OpenTune(s_szTune) : nullptr;
    CTunePlayer* apDrop[2] = {s_pNextTune, nullptr}; // a tune still waiting is never heard
    SDL_LockAudio();
    s_pNextTune = pNew;
    if (s_pTune && bSoundEnabled)
        s_nFadeStep = -FADE_OUT_STEP;
    else
    {
        apDrop[1] = s_pTune;
        s_pTune = pNew;
        s_pNextTune = nullptr;
        s_nGain = 0;
        s_nFadeStep = FADE_IN_STEP;
    }
    SDL_UnlockAudio();
    CloseTune(apDrop[0]);
    CloseTune(apDrop[1]);
}

static void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound server SDL tries ALSA, which prints its own complaints about a missing card to
// standard error; our one line says it all. SDL already loaded the library, if it is there.
static void QuietAlsa()
{
    typedef void (*FHandler)(const char*, int, const char*, int, const char*, ...);
    typedef int (*FSetHandler)(FHandler);
    FSetHandler pfnSet = (FSetHandler)dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler");
    if (pfnSet)
        pfnSet(IgnoreAlsa);
}

int vxSoundInit()
{
    bSoundEnabled = true;
    if (!s_bEffects || s_bOpen)
        return 0;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    {
        printf("Sound: no audio (%s); the game plays on silently.\n", SDL_GetError());
        return 0;
    }
    SDL_AudioSpec want;
    memset(&want, 0, sizeof want);
    want.freq = MIXER_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = MIXER_BUFFER;
    want.callback = MixAudio;
    // Without a spec to fill, SDL converts to whatever the device takes.
    if (SDL_OpenAudio(&want, nullptr) < 0)
    {
        printf("Sound: cannot open the audio device (%s); the game plays on silently.\n",
               SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    memset(s_aVoices, 0, sizeof s_aVoices);
    s_bOpen = true;
    SDL_PauseAudio(0);
    return 0;
}

void vxSoundDone()
{
    if (s_bOpen)
    {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_bOpen = false;
    }
    memset(s_aVoices, 0, sizeof s_aVoices);
    CloseTune(s_pTune);
    CloseTune(s_pNextTune);
    s_pTune = s_pNextTune = nullptr;
    for (SSound* pSound : s_apSounds)
    {
        delete[] pSound->m_pSamples;
        delete[] pSound->m_szFile;
        delete pSound;
    }
    s_apSounds.clear();
    delete[] s_szTune;
    s_szTune = nullptr;
    s_pfnMixHook = nullptr;
}

// The samples of a WAV file at the mixer's rate and format; false when it cannot be read.
static bool ReadWav(const char* szFile, SSound* pSound)
{
    SDL_AudioSpec spec;
    Uint8* pData = nullptr;
    Uint32 nBytes = 0;
    if (!SDL_LoadWAV(szFile, &spec, &pData, &nBytes))
        return false;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1,
                          MIXER_RATE) < 0)
    {
        SDL_FreeWAV(pData);
        return false;
    }
    cvt.len = (int)nBytes;
    cvt.buf = new Uint8[nBytes * (cvt.len_mult > 0 ? cvt.len_mult : 1)];
    memcpy(cvt.buf, pData, nBytes);
    SDL_FreeWAV(pData);
    bool bOk = SDL_ConvertAudio(&cvt) == 0;
    if (bOk)
    {
        pSound->m_nSamples = cvt.len_cvt / 2;
        pSound->m_pSamples = new Sint16[pSound->m_nSamples > 0 ? pSound->m_nSamples : 1];
        memcpy(pSound->m_pSamples, cvt.buf, pSound->m_nSamples * 2);
    }
    delete[] cvt.buf;
    return bOk;
}

int vxSoundLoad(const char* szFile)
{
    if (!s_bOpen || !szFile)
        return -1;
    for (size_t i = 0; i < s_apSounds.size(); i++)
        if (strcmp(s_apSounds[i]->m_szFile, szFile) == 0)
            return s_apSounds[i]->m_pSamples ? (int)i : -1;
    SSound* pSound = new SSound;
    pSound->m_szFile = vxStrDeepCopy(szFile);
    pSound->m_pSamples = nullptr;
    pSound->m_nSamples = 0;
    s_apSounds.push_back(pSound);
    if (!ReadWav(szFile, pSound))
    {
        printf("Sound: cannot load %s (%s); it stays silent.\n", szFile, SDL_GetError());
        return -1;
    }
    return (int)s_apSounds.size() - 1;
}

bool vxSoundPlay(unsigned int nHandle)
{
    if (!s_bOpen || !bSoundEnabled || nHandle >= s_apSounds.size())
        return true;
    const SSound* pSound = s_apSounds[nHandle];
    if (!pSound->m_pSamples)
        return true;
    SDL_LockAudio();
    SVoice* pVoice = nullptr;
    for (SVoice& voice : s_aVoices)
        if (voice.m_pSound == pSound)
            pVoice = &voice;
    // Many things asking for one sound in the same moment would only make it louder and harsher.
    if (pVoice && pVoice->m_nAt < pSound->m_nSamples / 2)
        pVoice = nullptr;
    else if (!pVoice)
    {
        // A free voice, or the one furthest through its sound.
        pVoice = &s_aVoices[0];
        for (SVoice& voice : s_aVoices)
            if (!voice.m_pSound || (pVoice->m_pSound && voice.m_nAt > pVoice->m_nAt))
                pVoice = &voice;
    }
    if (pVoice)
    {
        pVoice->m_pSound = pSound;
        pVoice->m_nAt = 0;
    }
    SDL_UnlockAudio();
    return true;
}

bool vxSoundIsPlaying(int nHandle)
{
    if (!s_bOpen || nHandle < 0 || nHandle >= (int)s_apSounds.size())
        return false;
    bool bPlaying = false;
    SDL_LockAudio();
    for (const SVoice& voice : s_aVoices)
        bPlaying = bPlaying || voice.m_pSound == s_apSounds[nHandle];
    SDL_UnlockAudio();
    return bPlaying;
}

bool vxSoundEnabled()
{
    return bSoundEnabled;
}

static void SetEnabled(bool bEnabled)
{
    if (!s_bOpen)
    {
        bSoundEnabled = bEnabled;
        return;
    }
    SDL_LockAudio();
    bSoundEnabled = bEnabled;
    memset(s_aVoices, 0, sizeof s_aVoices);
    SDL_UnlockAudio();
}

void vxSoundEnable()
{
    SetEnabled(true);
}

void vxSoundDisable()
{
    SetEnabled(false);
}

static void (*s_pfnToggled)(bool bEnabled) = nullptr;

void vxSoundSetToggleHandler(void (*pfnToggled)(bool bEnabled))
{
    s_pfnToggled = pfnToggled;
}

void vxSoundToggle()
{
    SetEnabled(!bSoundEnabled);
    if (s_pfnToggled)
        s_pfnToggled(bSoundEnabled);
}

void vxSoundMusic(const char* szFile)
{
    if (szFile && s_szTune ? strcmp(szFile, s_szTune) == 0 : szFile == s_szTune)
        return;
    vxStrReplace(s_szTune, szFile);
    StartTune();
}

bool vxSoundIsOpen()
{
    return s_bOpen;
}

void vxSoundSetMixHook(void (*pfnHook)(const short* pSamples, int nSamples))
{
    if (s_bOpen)
        SDL_LockAudio();
    s_pfnMixHook = pfnHook;
    if (s_bOpen)
        SDL_UnlockAudio();
}
