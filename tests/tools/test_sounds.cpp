// SPDX-License-Identifier: GPL-3.0-or-later
// The sound compiler: descriptions and tunes become samples of the expected length, level and
// pitch; broken sources are refused with file and line; the game's player renders a tune as the
// compiler does; the shipped sounds and tunes are short, centred, clean, long enough to loop, and
// the same bytes on every build.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "music.h"
#include "sounds.h"
#include "testdirs.h"
#include "tune.h"

namespace fs = std::filesystem;

namespace
{

// The directory is created on the first call and shared by every later one in this process, so a
// test that reuses a name, such as "tune.txt" or "broken.txt", replaces the earlier text.
std::string WriteSource(const std::string& name, const std::string& text)
{
    static std::string s_dir = MakeTempDir();
    std::string path = s_dir + "/" + name;
    // The unnamed stream is destroyed at the semicolon, which flushes and closes the file before a
    // caller opens the path.
    std::ofstream(path, std::ios::trunc) << text;
    return path;
}

// Reads in binary so that no line ending is translated and two files can be compared byte for
// byte. A file that can't be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Rounds to the nearest sample, so a time such as 0.1 that has no exact binary form doesn't lose a
// sample to truncation.
long At(double fSeconds)
{
    return std::lround(fSeconds * SYNTH_RATE);
}

// The pitch of a plain wave between two times: rising zero crossings over the time they span.
double Pitch(const std::vector<float>& mix, double t0, double t1)
{
    // A sample index is never negative, so -1 can mean that no crossing has been found yet.
    long nFirst = -1, nLast = -1;
    int n = 0;
    // The loop starts one sample late because each test looks back at i - 1, and it stops at the
    // end of the mix when the window reaches past it.
    for (long i = At(t0) + 1; i < At(t1) && i < (long)mix.size(); i++)
        if (mix[i - 1] < 0 && mix[i] >= 0)
        {
            nLast = i;
            nFirst = nFirst < 0 ? i : nFirst;
            n++;
        }
    // n crossings enclose n - 1 whole periods. Five crossings from sample 100 to sample 500 make
    // four periods of 100 samples, so the pitch is SYNTH_RATE / 100. With fewer than two crossings
    // there is no period to measure, and the division by zero is avoided by returning 0.
    return n < 2 ? 0 : (n - 1) * (double)SYNTH_RATE / (nLast - nFirst);
}

// Takes the largest absolute sample in the window. A window that lies past the end of the mix
// gives 0, so a silence check on it passes without looking at anything.
double Peak(const std::vector<float>& mix, double t0, double t1)
{
    double f = 0;
    for (long i = At(t0); i < At(t1) && i < (long)mix.size(); i++)
        f = std::max(f, (double)std::fabs(mix[i]));
    return f;
}

// What the game plays of the compiled tune: nLoops loops in uneven chunks, as the mixer asks.
std::vector<short> Play(STune tune, int nLoops)
{
    // One loop's length comes from the tune itself. Callers compare the size of the result with
    // the compiler's rendering, so a wrong Samples() shows up there.
    long nSamples = tune.Samples();
    CTunePlayer player(tune);
    std::vector<short> pcm(nSamples * nLoops);
    // A chunk of 377 samples seldom ends where a loop does, so single Render calls have to cross
    // the loop point. In a loop of 1000 samples the third chunk covers 754 to 1130. The last chunk
    // is cut to what is left of the buffer.
    for (size_t nAt = 0; nAt < pcm.size(); nAt += 377)
        player.Render(&pcm[nAt], (int)std::min<size_t>(377, pcm.size() - nAt));
    return pcm;
}

// Each description is parsed from a real file and rendered, then judged by measuring the samples,
// so the parser and the synthesiser are tested together.
TEST(SoundSource, DescriptionsBecomeTheirLengthLevelAndPitch)
{
    struct
    {
        const char* szName;
        const char* szText;
        // fSeconds runs to the end of the release of the layer that ends last: 0.2 + 0.05 = 0.25
        // for "square", and 0.3 + 0.1 + 0.02 = 0.42 for "layers", where 0.02 is the release of a
        // layer that names none. Where a volume is given, fPeakMax equals it.
        double fSeconds, fPeakMin, fPeakMax;
        // A gliding pitch is averaged over its window, so "sweep" expects 310 and 870, a little
        // inside its ends of 300 and 900. In "arpeggio" the second step is 12 semitones up, which
        // doubles 440 to 880.
        double fPitchStart, fPitchEnd; // measured over the first and the last 40 ms held; 0: none
    } cases[] = {
        {"square", "layer square pitch 440 time 0.2 release 0.05 volume 0.5 sustain 1", 0.25, 0.45,
         0.5, 440, 440},
        {"sweep", "layer square pitch 300 900 time 0.3 volume 0.3 sustain 1", 0.32, 0.25, 0.3, 310,
         870},
        {"triangle", "layer triangle pitch 1000 time 0.1 volume 0.3 sustain 1", 0.12, 0.25, 0.3,
         1000, 1000},
        {"arpeggio", "layer square pitch 440 time 0.2 volume 0.3\narpeggio 0.1 0 12", 0.22, 0.2,
         0.3, 440, 880},
        {"layers", "layer sine pitch 220 time 0.1\nlayer sine pitch 660 time 0.1 delay 0.3", 0.42,
         0.3, 0.5, 220, 660},
        {"noise", "layer noise pitch 8000 time 0.1 volume 0.4 decay 0.1 sustain 0", 0.12, 0.2, 0.4,
         0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        SSoundSource sound;
        ASSERT_TRUE(ParseSound(WriteSource(std::string(c.szName) + ".txt", c.szText), sound));
        std::vector<float> mix = RenderSound(sound);
        // One sample of slack allows for the renderer rounding a length differently from At().
        EXPECT_NEAR((double)mix.size(), (double)At(c.fSeconds), 1);
        double fPeak = SynthPeak(mix);
        EXPECT_GE(fPeak, c.fPeakMin);
        EXPECT_LE(fPeak, c.fPeakMax + 0.001);
        // Noise has no steady period, so its zero crossings say nothing about pitch.
        if (c.fPitchStart == 0)
            continue;
        const SSynthPart& first = sound.m_aParts.front();
        const SSynthPart& last = sound.m_aParts.back();
        // The release is left out, so the last window ends while the note is still held. For
        // "layers" it spans 0.36 to 0.40 s, where the 660 layer sounds alone.
        double fLastHeld = last.m_fDelay + last.m_fTime;
        EXPECT_NEAR(Pitch(mix, first.m_fDelay, first.m_fDelay + 0.04), c.fPitchStart,
                    c.fPitchStart * 0.08);
        // The tolerance is 8 percent because a 40 ms window holds few periods, fewer than nine at
        // 220, and crossings are located only to a whole sample.
        EXPECT_NEAR(Pitch(mix, fLastHeld - 0.04, fLastHeld), c.fPitchEnd, c.fPitchEnd * 0.08);
    }
    // A later layer waits for its delay in silence.
    SSoundSource sound;
    // Index 4 is the "layers" row, so it must follow any reordering of the table. Its first layer
    // has ended by 0.12 s and its second starts at 0.3 s, which leaves the window from 0.13 s
    // silent.
    ASSERT_TRUE(ParseSound(WriteSource("layers.txt", cases[4].szText), sound));
    EXPECT_LT(Peak(RenderSound(sound), 0.13, 0.3), 0.001);
}

TEST(SoundSource, BrokenDescriptionsAreRefusedWithFileAndLine)
{
    struct
    {
        const char* szText;
        const char* szMessage;
    } cases[] = {
        {"pitch 440\n", ":1: a setting before the first 'layer WAVE'"},
        {"layer organ\n", ":1: 'layer' wants a wave"},
        {"layer square\nloud 3\n", ":2: unknown setting 'loud'"},
        {"layer square\nvibrato 5\n", ":2: 'vibrato' takes 2 numbers"},
        {"layer square\nvolume 1.5\n", ":2: 'volume' wants 0 to 1"},
        {"layer square\narpeggio 0.05 0 4.5\n", ":2: 'arpeggio' wants whole semitones"},
        {"layer square\npitch 44o\n", ":2: '44o' is no number"},
        {"; long\nlayer square time 0.9 release 0.2\n", ":2: this layer ends after 1.10 s"},
        {"layer square volume 0.6\nlayer square volume 0.6\n", ":1: the sound peaks at"},
        {"layer square volume 0\n", ":1: the sound is silent"},
        {"; nothing but a comment\n", ":1: the sound has no 'layer'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szText);
        std::string path = WriteSource("broken.txt", c.szText);
        SSoundSource sound;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ParseSound(path, sound));
        std::string err = testing::internal::GetCapturedStderr();
        // Finding the text at position 0 also proves that nothing was printed before it. A mere
        // search would accept the message anywhere in the output.
        EXPECT_EQ(err.find(path + c.szMessage), 0u) << err;
    }
}

// Two patterns of four steps at two steps a beat of 120: two seconds in all.
const char* const TUNE = "tempo 120\n"
                         "steps 2\n"
                         "instrument beep square volume 0.3 sustain 1 release 0.2\n"
                         "instrument drum noise pitch 8000 volume 0.2 decay 0.05 sustain 0\n"
                         "pattern a\n"
                         "beep . c4 - .\n"
                         "drum . . x .\n"
                         "pattern b\n"
                         "beep . | . . a4\n"
                         "song a b\n";

TEST(TuneSource, ATuneIsExactlyItsStepsLongAndItsLastNoteRingsIntoTheLoop)
{
    STuneSource tune;
    ASSERT_TRUE(ParseTune(WriteSource("tune.txt", TUNE), tune));
    // Two patterns of four steps; the "|" in pattern b takes no step. At 120 beats a minute and
    // two steps a beat, a step lasts 60 / 120 / 2 = 0.25 s, so the eight steps make the 2.0 s
    // expected below.
    EXPECT_EQ(tune.m_nSteps, 8);
    std::vector<float> mix = RenderTune(tune);
    EXPECT_EQ((long)mix.size(), At(2.0));
    // c4 starts on step 1, at 0.25 s, and the "-" holds it until 0.75 s. The drum falls inside
    // this window at step 2, but its volume of 0.2 is below the beep's 0.3.
    EXPECT_NEAR(Pitch(mix, 0.3, 0.7), 261.6, 15);
    // a4 sits on the last step, which starts at 1.75 s.
    EXPECT_NEAR(Pitch(mix, 1.76, 2.0), 440, 30);
    // c4 has finished its release by 0.75 + 0.2 = 0.95 s and the next note is a4, so this window
    // must be silent.
    EXPECT_LT(Peak(mix, 1.1, 1.2), 0.001) << "pattern b rests";
    // a4 starts 0.25 s before the end and releases for 0.2 s: its tail sounds at the start,
    // before the first note of pattern a.
    EXPECT_GT(Peak(mix, 0.01, 0.1), 0.1);
    // The wrapped tail ends at 0.2 s and c4 starts at 0.25 s, so the gap between them shows that
    // the tail stops when its release does.
    EXPECT_LT(Peak(mix, 0.21, 0.25), 0.001);
}

TEST(TuneSource, TheGamePlaysEveryLoopAsTheCompilerRendersIt)
{
    STuneSource tune;
    ASSERT_TRUE(ParseTune(WriteSource("tune.txt", TUNE), tune));
    // The empty file only provides a path in the shared directory; TuneWrite then fills it.
    std::string path = WriteSource("tune.tune", "");
    ASSERT_TRUE(TuneWrite(path, tune));
    STune played;
    ASSERT_TRUE(TuneRead(path, played));
    std::vector<short> loop = SynthToPcm(RenderTune(tune));
    // Three loops cover the first pass as well as the repeats. The first pass must already begin
    // with the tail of the last note, as the compiler's rendering does.
    std::vector<short> pcm = Play(played, 3);
    ASSERT_EQ(pcm.size(), 3 * loop.size());
    // The samples must match exactly, with no tolerance. ASSERT stops at the first mismatch, so
    // one early difference doesn't print a line for every sample after it.
    for (size_t i = 0; i < pcm.size(); i++)
        ASSERT_EQ(pcm[i], loop[i % loop.size()]) << "sample " << i;
}

// The first case is accepted, which proves that the shared header is valid and that the other
// cases fail through their own change.
TEST(TuneSource, ABrokenCompiledTuneIsRefused)
{
    const std::string version = "zapnor-tune 1\n";
    // Four steps of 0.25 s make a loop of one second. Steps count from 0, so a note at step 4
    // starts past the end, and a note held for 4 steps fills the second and leaves no room for its
    // release.
    const std::string head = "step 0.25 steps 4\ninstruments 1\n"
                             "0 0.5 0.5 0.5 0.002 0.05 0.7 0.02 0 0 0 440 440 0 0\n";
    struct
    {
        std::string text;
        bool bOk;
    } cases[] = {
        {version + head + "notes 1\n0 0 2 440\n", true},
        {version + head + "notes 2\n0 0 2 440\n", false},   // a note short
        {version + head + "notes 1\n1 0 2 440\n", false},   // no instrument 1
        {version + head + "notes 1\n0 4 1 440\n", false},   // past the loop's end
        {version + head + "notes 1\n0 0 2 nan\n", false},   // no pitch
        {version + head + "notes 1\n0 0 4 440\n", false},   // rings on past a whole loop
        {version + head + "notes 1\n0 0 2 440 9\n", false}, // more than a tune
        {"zapnor-tune 2\n" + head + "notes 0\n", false},    // a later version
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        STune tune;
        EXPECT_EQ(TuneRead(WriteSource("broken.tune", c.text), tune), c.bOk);
        // A refused tune must come back without notes, even when the fault lies after a note that
        // was read correctly.
        EXPECT_EQ(tune.m_aNotes.size(), c.bOk ? 1u : 0u);
    }
}

TEST(TuneSource, BrokenTunesAreRefusedWithFileAndLine)
{
    const std::string head = "tempo 120\ninstrument beep square\n";
    struct
    {
        std::string text;
        const char* szMessage;
    } cases[] = {
        {head + "pattern a\nbeep c4 -\ndrum x\n", ":5: no instrument 'drum'"},
        {head + "instrument drum noise\npattern a\nbeep c4\ndrum x\nsong a\n",
         ":6: 'x' plays the instrument's own pitch, and 'drum' has none"},
        {head + "instrument drum noise pitch 900\npattern a\nbeep c4 -\ndrum x\nsong a\n",
         ":4: the tracks of pattern 'a' differ in length (2 and 1 steps)"},
        {head + "pattern a\nbeep - c4\nsong a\n", ":4: '-' holds no note"},
        {head + "pattern a\nbeep h4\nsong a\n", ":4: 'h4' is no note"},
        {head + "pattern a\nbeep c4*300\nsong a\n", ":4: 'c4*300' repeats 1 to 256 times"},
        {head + "pattern a\nbeep c4\nsong a b\n", ":5: no pattern 'b'"},
        {head + "instrument beep saw\n", ":3: instrument 'beep' is defined twice"},
        {head + "instrument lead square volume 2\n", ":3: 'volume' wants 0 to 1"},
        {"instrument beep square\npattern a\nbeep c4\nsong a\n", ":4: the tune has no 'tempo'"},
        {head + "pattern a\nbeep c4\n", ":4: the tune has no 'song'"},
        {head + "tempo 20\n", ":3: expected 'tempo BEATS' with 40 to 300 beats a minute"},
        {head + "volume 3\n", ":3: expected 'tempo', 'steps', 'instrument', 'pattern' or 'song'"},
        {"tempo 120\ninstrument a square volume 0.6\ninstrument b square volume 0.6\n"
         "pattern p\na c4\nb c4\nsong p\n",
         ":1: the tune peaks at"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string path = WriteSource("broken-tune.txt", c.text);
        STuneSource tune;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ParseTune(path, tune));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(path + c.szMessage), 0u) << err;
    }
}

// The 16-bit mono samples of a WAV file the compiler wrote; empty for anything else.
std::vector<float> ReadWav(const std::string& path)
{
    std::string b = ReadBytes(path);
    std::vector<float> mix;
    // The size is checked first because the other tests index into the header. compare() returns
    // non-zero on a mismatch. Byte 22 holds the channel count, and bytes 24 and 25 the low half of
    // the sample rate, low byte first.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 8, "WAVEfmt ") || b[22] != 1 ||
        (unsigned char)b[24] + 256 * (unsigned char)b[25] != SYNTH_RATE)
        return mix;
    // Samples follow the 44-byte header, low byte first. The unsigned casts keep a byte of 0x80 or
    // more from spreading its sign over the other byte: 0x00 0x80 joins to 0x8000, which is -32768
    // as a short and becomes -1.0.
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        mix.push_back((short)((unsigned char)b[i] | (unsigned char)b[i + 1] << 8) / 32768.0f);
    return mix;
}

// Sums in double because a tune has minutes of samples, and small squares would be lost from a
// large float total.
double Rms(const std::vector<float>& mix)
{
    double f = 0;
    for (float s : mix)
        f += (double)s * s;
    return mix.empty() ? 0 : std::sqrt(f / mix.size());
}

// A sound that sits off zero thumps when it starts and stops, and a whole share of full scale
// is heard as a click.
const double CENTRED = 0.01, QUIET_END = 0.01;

TEST(ShippedSounds, EveryEffectIsShortCentredCleanAndHeard)
{
    // The names are listed by hand, so a new sound is tested only once it is added here.
    const char* const aszNames[] = {
        "pickup", "laser",      "bark",   "wooeep",  "cardflip", "lightmag", "jump",
        "land",   "hurt",       "death",  "explode", "hitwall",  "crate",    "collect",
        "boots",  "firepower",  "letter", "word",    "lift",     "fan",      "flame",
        "door",   "levelstart", "choose", "back",
    };
    for (const char* szName : aszNames)
    {
        SCOPED_TRACE(szName);
        std::vector<float> mix = ReadWav(BuildDir() + "/data/sounds/" + szName + ".wav");
        // A missing or foreign file also reads as empty. Stopping here matters because front() and
        // back() below need at least one sample.
        ASSERT_FALSE(mix.empty());
        EXPECT_LE((double)mix.size() / SYNTH_RATE, SOUND_MAX_SECONDS);
        EXPECT_LT(SynthPeak(mix), SYNTH_MAX_PEAK);
        EXPECT_GT(Rms(mix), 0.01);
        EXPECT_LT(std::fabs(SynthMean(mix)), CENTRED);
        EXPECT_LT(std::fabs(mix.front()), QUIET_END);
        EXPECT_LT(std::fabs(mix.back()), QUIET_END);
    }
}

// Each mission's music plays three minutes before it comes round again, the finale's (one level's)
// two and the title's one.
TEST(ShippedMusic, EveryTuneLoopsLongCentredAndAsCompiledWithoutClipping)
{
    const struct
    {
        const char* szName;
        double fMinutes;
    } tunes[] = {{"title", 1}, {"mission1", 3}, {"mission2", 3}, {"mission3", 3}, {"finale", 2}};
    for (const auto& t : tunes)
    {
        SCOPED_TRACE(t.szName);
        STuneSource source;
        // The text comes from the source tree and the compiled tune from the build folder, so a
        // build that lags behind its sources fails the comparisons below.
        ASSERT_TRUE(ParseTune(SourceDir() + "/assets/music/" + t.szName + ".txt", source));
        STune tune;
        ASSERT_TRUE(TuneRead(BuildDir() + "/data/music/" + t.szName + ".tune", tune));
        std::vector<float> loop = RenderTune(source);
        EXPECT_EQ((long)loop.size(), tune.Samples());
        EXPECT_GE((double)loop.size() / SYNTH_RATE, 60 * t.fMinutes);
        EXPECT_LT(SynthPeak(loop), SYNTH_MAX_PEAK);
        EXPECT_GT(Rms(loop), 0.03);
        EXPECT_LT(std::fabs(SynthMean(loop)), CENTRED);
        // Across the loop point the wave runs on: no step bigger than the tune makes elsewhere.
        double fStep = 0;
        // Finds the largest jump between neighbouring samples, which sets the limit for the jump
        // from the last sample back to the first.
        for (size_t i = 1; i < loop.size(); i++)
            fStep = std::max(fStep, (double)std::fabs(loop[i] - loop[i - 1]));
        EXPECT_LE(std::fabs(loop.front() - loop.back()), fStep);
        // The game renders the built tune as it plays: the compiler's samples, twice over.
        std::vector<short> pcm = SynthToPcm(loop);
        std::vector<short> played = Play(tune, 2);
        // This must hold before the comparisons below, because the second reads a whole loop
        // starting at pcm.size().
        ASSERT_EQ(played.size(), 2 * pcm.size());
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), played.begin()));
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), played.begin() + pcm.size()));
    }
}

// A mission's tune is found by its position in the list, not by its name: the second non-empty
// line needs mission2.tune. Reordering the list therefore changes which tune belongs to which
// mission.
TEST(ShippedMusic, EveryMissionOfTheListHasItsTune)
{
    std::ifstream list(BuildDir() + "/data/missions.txt");
    std::string line;
    int nMission = 0;
    while (std::getline(list, line))
        if (!line.empty())
        {
            nMission++;
            SCOPED_TRACE(line);
            std::string tune = "/data/music/mission" + std::to_string(nMission) + ".tune";
            EXPECT_TRUE(fs::is_regular_file(BuildDir() + tune)) << tune;
        }
    // If the list couldn't be opened the loop would never run, and without this count the test
    // would pass having looked at nothing.
    EXPECT_GE(nMission, 2);
}

TEST(ShippedSounds, EveryBuildWritesTheSameBytes)
{
    std::string dir = MakeTempDir();
    // The captured text is thrown away; capturing just keeps the compilers' messages out of the
    // test output.
    testing::internal::CaptureStderr();
    ASSERT_EQ(CompileSounds(SourceDir() + "/assets", dir), 0);
    ASSERT_EQ(CompileMusic(SourceDir() + "/assets", dir), 0);
    testing::internal::GetCapturedStderr();
    int nFiles = 0;
    for (const char* szSub : {"sounds", "music"})
        for (const auto& entry : fs::directory_iterator(dir + "/" + szSub))
        {
            SCOPED_TRACE(entry.path().string());
            // The path of the same file in the build folder. If it is missing there, ReadBytes
            // returns an empty string, which differs from any output that has content.
            std::string built =
                BuildDir() + "/data/" + szSub + "/" + entry.path().filename().string();
            EXPECT_EQ(ReadBytes(entry.path().string()), ReadBytes(built));
            nFiles++;
        }
    EXPECT_GT(nFiles, 0);
    fs::remove_all(dir);
}

} // namespace
