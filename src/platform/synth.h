// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip synthesizer behind the game's sound effects and tunes: plain waves and noise shaped by
// an envelope. The content compiler renders the effects with it, and the mixer plays the tunes
// through it as they go, so what the game plays is what the compiler renders, sample for sample.

#include <vector>

const int SYNTH_RATE = 22050;
// Everything we ship stays below this share of full scale, so a few sounds at once mix cleanly.
const double SYNTH_MAX_PEAK = 0.9;
// Pitch, duty and envelope move in steps of this many samples (3 ms, below what an ear follows),
// so the samples between them cost a few additions each.
const int SYNTH_CONTROL = 64;

enum EWave
{
    WAVE_SQUARE,
    WAVE_TRIANGLE,
    WAVE_SAW,
    WAVE_SINE,
    WAVE_NOISE
};

// One sounding part: an effect's layer, or an instrument playing one note of a tune.
struct SSynthPart
{
    EWave m_eWave = WAVE_SQUARE;
    double m_fDuty = 0.5, m_fDutyEnd = 0.5; // square: share of the period spent high, start to end
    double m_fVolume = 0.5;                 // peak level as a share of full scale
    double m_fAttack = 0.002, m_fDecay = 0.05, m_fSustain = 0.7, m_fRelease = 0.02; // s, level
    double m_fVibratoRate = 0, m_fVibratoDepth = 0;                                 // Hz, semitones
    double m_fDrop = 0;                       // semitones the pitch falls over the decay (drums)
    double m_fPitch = 440, m_fPitchEnd = 440; // Hz at the start and at the release (a sweep)
    double m_fTime = 0.1;                     // seconds held before the release
    double m_fDelay = 0;                      // seconds from the start of the sound to this part
    double m_fArpeggioStep = 0;               // seconds per arpeggio step
    std::vector<int> m_anArpeggio;            // semitones above the pitch, cycled
    bool m_bHasPitch = false;                 // a pitch was given (instruments: for the 'x' note)

    double Length() const { return m_fDelay + m_fTime + m_fRelease; }
};

// One part sounding from its first sample to its last; the delay is the caller's. It keeps a
// pointer to the part, which must outlive it, and allocates nothing, so the mixer's thread can
// start and run voices.
class CSynthVoice
{
public:
    // A tune's note: the instrument at the note's pitch and length, without the instrument's
    // own sweep.
    void Start(const SSynthPart* pPart, double fPitch, double fTime);
    // An effect's layer, sweep and all.
    void Start(const SSynthPart* pPart);
    long Done() const { return m_nAt; }
    // Also once all that is left of it is silence.
    bool Finished() const { return m_nAt >= m_nTotal; }
    // Adds the next nCount samples (fewer at its end) into pMix; returns how many.
    int Add(float* pMix, int nCount);

    // What a control step holds for its samples.
    struct SStep
    {
        float m_fPhase = 0, m_fStep = 0;  // at its start, and per sample
        float m_fEnv = 0, m_fEnvStep = 0; // level (volume included) and its change per sample
        float m_fDuty = 0.5f, m_fHigh = 1, m_fLow = -1;
    };

private:
    void Begin(const SSynthPart* pPart, double fPitch, double fSweep, double fTime);
    void Control(); // the settings of the control step that begins at m_nAt
    double Level(double t) const;

    const SSynthPart* m_pPart = nullptr;
    double m_fPitch = 0, m_fSweep = 1, m_fTime = 0;
    double m_fQuiet = 0; // seconds from which the part is silent for good
    long m_nTotal = 0, m_nAt = 0;
    double m_fPhase = 0; // at the start of the control step; the noise's, at each sample
    SStep m_step;
    double m_fNextLevel = 0; // at the start of the next control step
    unsigned int m_nLfsr = 1;
    float m_fNoise = 1;
};

// Adds the part into mix, which must be long enough unless bWrap, when what runs past the end
// comes round to the start (a tune's last notes ring on into its loop).
void SynthAddPart(std::vector<float>& mix, const SSynthPart& part, bool bWrap);

// A gentle low-pass that takes the edge off the raw waves.
class CSynthSoftener
{
public:
    // A loop's filter starts as it would come round from the loop's last samples.
    void Prime(const float* pTail, int nCount);
    void Run(float* p, int nCount);
    // Run, then SynthPcm, in one pass.
    void RunToPcm(const float* p, short* pOut, int nCount);
    double State() const { return m_fY; }
    void SetState(double fY) { m_fY = fY; }

private:
    double m_fY = 0;
};
const int SYNTH_SOFTEN_PRIME = 256; // samples of a loop's end that prime its filter

void SynthSoften(std::vector<float>& mix, bool bLoop);
// Takes out what the effect holds off zero as a smooth bump that is nil at both ends, so the
// effect stays silent at its first and last sample.
void SynthCentre(std::vector<float>& mix);
double SynthPeak(const std::vector<float>& mix);
double SynthMean(const std::vector<float>& mix);

// 16-bit samples, full scale clipped.
std::vector<short> SynthToPcm(const std::vector<float>& mix);
