/*
 * Plays sound effects and one looping tune through SDL_mixer. Options and volumes can be set
 * before vxSoundInit, which applies them once the device is open; vxSoundLoad then keeps one entry
 * per file name, and the entry's index is the handle for playing it. Playback needs both s_bOpen,
 * the mixer exists, and bSoundEnabled, the switch is on. The wanted tune's name outlives a
 * switch-off, so vxSoundEnable can start it again. vxSoundDone releases everything and closes the
 * device.
 */
#include "vxsound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vxstring.h"

bool bSoundEnabled = false;

static const int MIXER_RATE = 22050;
static const int MIXER_BUFFER = 512; // frames: about 23 ms from an event to the speaker
static const int MIXER_CHANNELS = 16;
static const int FADE_OUT_MS = 300;
static const int FADE_IN_MS = 800;

// An entry stays in s_apSounds even when its file could not be read, so handles keep their meaning
// and a bad file is tried and reported once.
struct SSound
{
    char* m_szFile;
    Mix_Chunk* m_pChunk; // null: the file could not be read
    Uint32 m_nStarted;   // SDL_GetTicks of the last play
    int m_nChannel;      // of the last play
};

static bool s_bEffects = true;
static bool s_bMusic = true;
static int s_nEffectVolume = MIX_MAX_VOLUME;
static int s_nMusicVolume = MIX_MAX_VOLUME;
static bool s_bOpen = false;
static int s_nBytesPerMs = 1; // of the mixer's own format
static std::vector<SSound*> s_apSounds;
static char* s_szTune = nullptr; // the tune that should be playing
static Mix_Music* s_pMusic = nullptr;

static int ClampVolume(int n)
{
    return n < 0 ? 0 : n > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : n;
}

void vxSoundSetOptions(bool bEffects, bool bMusic)
{
    s_bEffects = bEffects;
    s_bMusic = bMusic;
}

void vxSoundSetVolume(int nEffects, int nMusic)
{
    s_nEffectVolume = ClampVolume(nEffects);
    s_nMusicVolume = ClampVolume(nMusic);
    // Before the device is open the values are only stored; vxSoundInit calls this again to apply
    // them.
    if (!s_bOpen)
        return;
    Mix_Volume(-1, s_nEffectVolume);
    Mix_VolumeMusic(s_nMusicVolume);
}

// Returns how many following arguments were used: 1 for an accepted volume, 0 for a switch or a
// refused volume, -1 when szOption is no sound option.
int vxSoundOption(const char* szOption, const char* szValue)
{
    if (strcmp(szOption, "-nosound") == 0)
        s_bEffects = s_bMusic = false;
    else if (strcmp(szOption, "-nomusic") == 0)
        s_bMusic = false;
    else if (strcmp(szOption, "-sfxvol") == 0 || strcmp(szOption, "-musicvol") == 0)
    {
        char* pEnd = nullptr;
        long n = szValue ? strtol(szValue, &pEnd, 10) : -1;
        // The null test comes first because pEnd is only set when there was text to parse. "12x"
        // leaves pEnd on the x, and "" leaves it at the start; both are refused.
        if (!szValue || *pEnd || pEnd == szValue || n < 0 || n > MIX_MAX_VOLUME)
        {
            printf("%s wants a volume from 0 to %d.\n", szOption, MIX_MAX_VOLUME);
            return 0;
        }
        // The letter after the dash tells -sfxvol from -musicvol; the other volume is passed on
        // unchanged.
        if (szOption[1] == 's')
            vxSoundSetVolume((int)n, s_nMusicVolume);
        else
            vxSoundSetVolume(s_nEffectVolume, (int)n);
        return 1;
    }
    else
        return -1;
    return 0;
}

static void StopTune()
{
    if (!s_pMusic)
        return;
    // Halting first ends the tune at once, without the fade that StartTune gives the old one.
    Mix_HaltMusic();
    Mix_FreeMusic(s_pMusic);
    s_pMusic = nullptr;
}

// The old tune ends before the conditions are tested, so a null s_szTune fades to silence. The
// call can block for the 300 ms of that fade.
static void StartTune()
{
    if (s_pMusic)
    {
        // Freeing a tune that fades out waits for the end of the fade.
        Mix_FadeOutMusic(FADE_OUT_MS);
        Mix_FreeMusic(s_pMusic);
        s_pMusic = nullptr;
    }
    if (!s_szTune || !s_bOpen || !s_bMusic || !bSoundEnabled)
        return;
    s_pMusic = Mix_LoadMUS(s_szTune);
    if (!s_pMusic)
    {
        printf("Sound: cannot play the tune %s (%s).\n", s_szTune, Mix_GetError());
        return;
    }
    Mix_VolumeMusic(s_nMusicVolume);
    // The -1 repeats the tune until it is stopped.
    Mix_FadeInMusic(s_pMusic, -1, FADE_IN_MS);
}

int vxSoundInit()
{
    bSoundEnabled = true;
    // Without effects the device stays closed, and the music with it. An open device is not opened
    // twice.
    if (!s_bEffects || s_bOpen)
        return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    {
        printf("Sound: no audio (%s); the game plays on silently.\n", SDL_GetError());
        return 0;
    }
    if (Mix_OpenAudio(MIXER_RATE, AUDIO_S16SYS, 2, MIXER_BUFFER) < 0)
    {
        printf("Sound: cannot open the audio device (%s); the game plays on silently.\n",
               Mix_GetError());
        // Balances the SDL_InitSubSystem above, since vxSoundDone only quits the subsystem when
        // s_bOpen is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    int nRate = MIXER_RATE, nChannels = 2;
    Uint16 nFormat = AUDIO_S16SYS;
    // The device may run in another format than the one asked for. The low byte of the format is
    // the bits per sample: 22050 Hz, 2 channels and 16 bits give 22050 * 2 * 2 / 1000 = 88 bytes
    // per ms.
    Mix_QuerySpec(&nRate, &nFormat, &nChannels);
    s_nBytesPerMs = nRate * nChannels * ((nFormat & 0xFF) / 8) / 1000;
    // vxSoundPlay divides by this.
    if (s_nBytesPerMs < 1)
        s_nBytesPerMs = 1;
    Mix_AllocateChannels(MIXER_CHANNELS);
    s_bOpen = true;
    // Comes after s_bOpen is set, or the volumes would only be stored, and after the channels are
    // allocated, so that it reaches them all.
    vxSoundSetVolume(s_nEffectVolume, s_nMusicVolume);
    return 0;
}

void vxSoundDone()
{
    if (s_bOpen)
    {
        // Tune and channels fall silent before the data they play is freed, and the mixer closes
        // last.
        StopTune();
        Mix_HaltChannel(-1);
    }
    for (SSound* pSound : s_apSounds)
    {
        if (pSound->m_pChunk)
            Mix_FreeChunk(pSound->m_pChunk);
        delete[] pSound->m_szFile;
        delete pSound;
    }
    s_apSounds.clear();
    delete[] s_szTune;
    s_szTune = nullptr;
    if (s_bOpen)
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_bOpen = false;
    }
}

int vxSoundLoad(const char* szFile)
{
    if (!s_bOpen || !szFile)
        return -1;
    // A second request for a file returns the first handle without loading again, or -1 without a
    // new message if the first load failed.
    for (size_t i = 0; i < s_apSounds.size(); i++)
        if (strcmp(s_apSounds[i]->m_szFile, szFile) == 0)
            return s_apSounds[i]->m_pChunk ? (int)i : -1;
    SSound* pSound = new SSound;
    pSound->m_szFile = vxStrDeepCopy(szFile);
    pSound->m_pChunk = Mix_LoadWAV(szFile);
    pSound->m_nStarted = 0;
    pSound->m_nChannel = -1;
    s_apSounds.push_back(pSound);
    if (!pSound->m_pChunk)
    {
        printf("Sound: cannot load %s (%s); it stays silent.\n", szFile, Mix_GetError());
        return -1;
    }
    return (int)s_apSounds.size() - 1;
}

bool vxSoundPlay(unsigned int nHandle)
{
    // The parameter is unsigned, so the -1 of a failed vxSoundLoad becomes a huge number and is
    // ignored here like other handles past the end.
    if (!s_bOpen || !bSoundEnabled || nHandle >= s_apSounds.size())
        return true;
    SSound* pSound = s_apSounds[nHandle];
    Mix_Chunk* pChunk = pSound->m_pChunk;
    if (!pChunk)
        return true;
    // Many things asking for one sound in the same moment would only make it louder and harsher.
    Uint32 nNow = SDL_GetTicks();
    // Half the playing time in ms: 88200 bytes at 88 per ms last 1002 ms, so nHalf is 501.
    Uint32 nHalf = pChunk->alen / s_nBytesPerMs / 2;
    int nChannel = pSound->m_nChannel;
    // The remembered channel may have gone to another sound since, so its chunk is compared too.
    bool bPlaying = nChannel >= 0 && Mix_Playing(nChannel) && Mix_GetChunk(nChannel) == pChunk;
    // The unsigned difference stays right when SDL_GetTicks wraps round.
    if (bPlaying && nNow - pSound->m_nStarted < nHalf)
        return true;
    // Past its first half a sound restarts on its own channel; otherwise -1 asks for a free one.
    // With none free the result is -1, which the next call takes as not playing.
    pSound->m_nChannel = Mix_PlayChannel(bPlaying ? nChannel : -1, pChunk, 0);
    pSound->m_nStarted = nNow;
    return true;
}

bool vxSoundIsPlaying(int nHandle)
{
    if (!s_bOpen || nHandle < 0 || nHandle >= (int)s_apSounds.size())
        return false;
    // An unreadable sound has a null chunk, which matches no playing channel.
    for (int i = 0; i < MIXER_CHANNELS; i++)
        if (Mix_Playing(i) && Mix_GetChunk(i) == s_apSounds[nHandle]->m_pChunk)
            return true;
    return false;
}

bool vxSoundEnabled()
{
    return bSoundEnabled;
}

void vxSoundEnable()
{
    // Returning early keeps a running tune from being started over.
    if (bSoundEnabled)
        return;
    bSoundEnabled = true;
    StartTune();
}

void vxSoundDisable()
{
    // s_szTune is kept, and vxSoundMusic may still change it while the sound is off.
    bSoundEnabled = false;
    if (!s_bOpen)
        return;
    Mix_HaltChannel(-1);
    StopTune();
}

void vxSoundToggle()
{
    if (bSoundEnabled)
        vxSoundDisable();
    else
        vxSoundEnable();
}

void vxSoundMusic(const char* szFile)
{
    // Two names are compared by text; if either is null, they are the same only when both are.
    // Asking for the current tune thus does not restart it.
    if (szFile && s_szTune ? strcmp(szFile, s_szTune) == 0 : szFile == s_szTune)
        return;
    vxStrReplace(s_szTune, szFile);
    StartTune();
}

bool vxSoundIsOpen()
{
    return s_bOpen;
}
