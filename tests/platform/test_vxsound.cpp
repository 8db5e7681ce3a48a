// SPDX-License-Identifier: GPL-3.0-or-later
// The sound layer on SDL's dummy audio driver: what it mixes, counted in a post-mix hook, with
// sound on, off, muted and without a working driver; and every shipped demo with sound on.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo.h"
#include "game.h"
#include "testdirs.h"
#include "tune.h"
#include "vxsound.h"

namespace
{

// Samples above a whisper mixed since the last Quiet().
volatile long s_nLoud = 0;

// Runs as the mix hook on the audio thread, which is why MixedDuring takes SDL's audio lock to
// read the count. Values from -64 to 64 pass as silence.
void CountLoud(const short* pSamples, int nSamples)
{
    for (int i = 0; i < nSamples; i++)
        if (pSamples[i] > 64 || pSamples[i] < -64)
            s_nLoud = s_nLoud + 1;
}

// Lets the dummy driver mix for a while and returns the loud samples it mixed.
long MixedDuring(int nMs)
{
    // The count runs from the last reset, not from this call, so whatever was mixed between two
    // calls falls to the later one.
    SDL_Delay(nMs);
    // Without the lock, samples counted between the read and the reset would be lost.
    SDL_LockAudio();
    long n = s_nLoud;
    s_nLoud = 0;
    SDL_UnlockAudio();
    return n;
}

// SetUp only prepares the settings. Each test calls Open itself, so it can change the driver or
// options first.
class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL reads this variable when audio is opened, so it has to be set before vxSoundInit. It
        // is set again for each test because one of them names another driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        vxSoundSetOptions(true, true);
        vxSoundSetVolume(128, 128);
    }
    void TearDown() override { vxSoundDone(); }

    // Opens the layer as the game does and hooks the mixed output.
    bool Open(const std::vector<const char*>& options = {})
    {
        // Any text but -nosound means effects without music. An empty list keeps the options
        // already set.
        for (const char* szOption : options)
            if (std::string(szOption) == "-nosound")
                vxSoundSetOptions(false, false);
            else
                vxSoundSetOptions(true, false);
        testing::internal::CaptureStdout();
        vxSoundInit();
        m_sInitOutput = testing::internal::GetCapturedStdout();
        if (vxSoundIsOpen())
            vxSoundSetMixHook(CountLoud);
        // Throws away the first 50 ms and resets the count, so that a test starts from zero.
        MixedDuring(50);
        return vxSoundIsOpen();
    }
    std::string m_sInitOutput;
};

const char* const PICKUP = "data/sounds/pickup.wav";

TEST_F(SoundTest, APlayedEffectSoundsForItsLengthAndThenStops)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_sInitOutput, "");
    int nHandle = vxSoundLoad(PICKUP);
    ASSERT_GE(nHandle, 0);
    EXPECT_EQ(vxSoundLoad(PICKUP), nHandle) << "the same file, the same handle";
    EXPECT_NE(vxSoundLoad("data/sounds/laser.wav"), nHandle);
    // Loading alone must not make a sound.
    EXPECT_EQ(MixedDuring(100), 0);

    EXPECT_TRUE(vxSoundPlay((unsigned int)nHandle));
    // The 0.14 s effect ends well inside this 250 ms window, so the next window must be silent.
    EXPECT_GT(MixedDuring(250), 1000) << "the pickup lasts 0.14 s";
    EXPECT_EQ(MixedDuring(200), 0) << "and is over after that";
}

TEST_F(SoundTest, AMissingFileIsSaidOnceAndStaysSilent)
{
    ASSERT_TRUE(Open());
    testing::internal::CaptureStdout();
    EXPECT_EQ(vxSoundLoad("data/sounds/nosuch.wav"), -1);
    EXPECT_EQ(vxSoundLoad("data/sounds/nosuch.wav"), -1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Sound: cannot load data/sounds/nosuch.wav"), 0u) << out;
    // The first line break is also the last character, so the second failed load printed nothing.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    // The cast turns the failed handle into the largest unsigned value. Playing it still reports
    // success and mixes nothing.
    EXPECT_TRUE(vxSoundPlay((unsigned int)-1));
    EXPECT_TRUE(vxSoundPlay(1000));
    EXPECT_EQ(MixedDuring(100), 0);
}

TEST_F(SoundTest, NoSoundIsTheSilentLayerAndABrokenDriverPlaysOnSilently)
{
    struct
    {
        const char* szDriver;
        std::vector<const char*> options;
        bool bSays;
    } cases[] = {
        {"dummy", {"-nosound"}, false},
        {"nosuchdriver", {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szDriver);
        setenv("SDL_AUDIODRIVER", c.szDriver, 1);
        // Needed in each round, as the -nosound case switches both options off and the next case
        // passes none to Open.
        vxSoundSetOptions(true, true);
        EXPECT_FALSE(Open(c.options));
        EXPECT_EQ(m_sInitOutput.empty(), !c.bSays) << m_sInitOutput;
        if (c.bSays)
        {
            EXPECT_EQ(m_sInitOutput.find('\n'), m_sInitOutput.size() - 1) << m_sInitOutput;
        }
        // This tells of muting, not of an open device, so it holds even when opening failed.
        EXPECT_TRUE(vxSoundEnabled());
        EXPECT_EQ(vxSoundLoad(PICKUP), -1);
        EXPECT_TRUE(vxSoundPlay(0));
        vxSoundMusic("data/music/title.ogg");
        vxSoundDone();
    }
}

TEST_F(SoundTest, MutedOrAtVolumeZeroNothingSounds)
{
    ASSERT_TRUE(Open());
    int nHandle = vxSoundLoad(PICKUP);
    vxSoundToggle();
    EXPECT_FALSE(vxSoundEnabled());
    vxSoundPlay(nHandle);
    EXPECT_EQ(MixedDuring(150), 0);
    vxSoundToggle();
    // The first volume governs effects: at 0 the pickup is silent though the layer is no longer
    // muted. The last play shows that the handle was good all along.
    vxSoundSetVolume(0, 128);
    vxSoundPlay(nHandle);
    EXPECT_EQ(MixedDuring(150), 0);
    vxSoundSetVolume(128, 128);
    vxSoundPlay(nHandle);
    EXPECT_GT(MixedDuring(150), 0);
}

TEST_F(SoundTest, TheTunePlaysUnlessMusicIsOffMutingHoldsItAndItFadesOut)
{
    ASSERT_TRUE(Open({"-nomusic"}));
    vxSoundMusic("data/music/title.ogg");
    EXPECT_EQ(MixedDuring(300), 0) << "-nomusic";
    vxSoundDone();

    vxSoundSetOptions(true, true);
    ASSERT_TRUE(Open());
    vxSoundMusic("data/music/title.ogg");
    EXPECT_GT(MixedDuring(300), 0);
    vxSoundDisable();
    // Drops what was mixed before the mute took hold, so that the next window measures only muted
    // time.
    MixedDuring(50);
    EXPECT_EQ(MixedDuring(200), 0);
    vxSoundEnable();
    EXPECT_GT(MixedDuring(300), 0) << "the tune comes back";
    // Null ends the tune with a fade and not a cut. The first 200 ms must still sound, and silence
    // is asked for only after a further 400 ms.
    vxSoundMusic(nullptr);
    EXPECT_GT(MixedDuring(200), 0) << "fading out";
    MixedDuring(400);
    EXPECT_EQ(MixedDuring(200), 0);
}

TEST_F(SoundTest, AShortTuneLoopsOverAndOverAndTheOldNameFindsIt)
{
    // A tenth of a second held for half of it: played for half a second, it has looped several
    // times. The game may still ask for the tune as music/NAME.ogg.
    STune tune;
    // Two steps of 0.05 s make a loop of 0.1 s, so the 500 ms wait below covers five loops.
    tune.m_fStepSeconds = 0.05;
    tune.m_nSteps = 2;
    tune.m_aInstruments.resize(1);
    tune.m_aNotes.push_back({0, 0, 1, 440});
    std::string dir = MakeTempDir();
    ASSERT_TRUE(TuneWrite(dir + "/tone.tune", tune));
    ASSERT_TRUE(Open());
    // On disk there is only tone.tune, so any sound proves that the .ogg name was mapped to it.
    vxSoundMusic((dir + "/tone.ogg").c_str());
    MixedDuring(500);
    EXPECT_GT(MixedDuring(200), SYNTH_RATE / 20) << "still playing after five loops";
    testing::internal::CaptureStdout();
    vxSoundMusic("data/music/nosuch.ogg");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Sound: cannot play the tune data/music/nosuch.tune; the music stays silent.\n");
    std::filesystem::remove_all(dir);
}

TEST_F(SoundTest, EveryShippedDemoStillMatchesWithSoundOn)
{
    ASSERT_TRUE(Open());
    int nDemos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/assets/demos"))
    {
        if (entry.path().extension() != ".dem")
            continue;
        SCOPED_TRACE(entry.path().string());
        SDemoResult result;
        EXPECT_TRUE(DemoRunHeadless(entry.path().c_str(), &result)) << result.m_szMessage;
        nDemos++;
    }
    // An empty folder would otherwise pass without checking a demo.
    EXPECT_GT(nDemos, 0);
    EXPECT_GE(g_iSounds[1], 0) << "the game loaded its sounds into the open mixer";
    // The count was last reset in Open, so this covers all the demos' playing time and not just
    // the last 100 ms.
    EXPECT_GT(MixedDuring(100), 0) << "the demos' sounds were played";
    DemoHeadlessDone();
}

} // namespace
