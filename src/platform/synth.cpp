// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace
{

// Renders sound parts as float samples and turns them into 16-bit ones. CSynthVoice adds one part
// to what the buffer already holds, so voices mix by summing: Control fixes phase, duty and level
// at the start of each step of SYNTH_CONTROL samples, and Add runs short loops between.
// SynthAddPart drives a voice over a whole mix, on which softening, centring and conversion work
// as separate passes. CSynthSoftener keeps its state between calls, so a sound can be filtered in
// chunks as well as whole.
const double PI = 3.14159265358979323846;
// The noise register's first state: from here its first few hundred bits are as many ones as
// zeros, so a short hit of noise sits on zero.
const unsigned int NOISE_SEED = 0x5A3C;

// Rises from 0 to 1 over the attack, falls to the sustain level over the decay and stays there.
// With attack 0.002, decay 0.05 and sustain 0.7, t = 0.027 is halfway down the decay: 1 - 0.3 x
// 0.5 = 0.85. An attack or decay of zero is passed over, not divided by.
double Envelope(const SSynthPart& p, double t)
{
    if (t < p.m_fAttack)
        return t / p.m_fAttack;
    t -= p.m_fAttack;
    if (t < p.m_fDecay)
        return 1 - (1 - p.m_fSustain) * t / p.m_fDecay;
    return p.m_fSustain;
}

// The phase's fraction; phases never run below zero.
inline float Fraction(float x)
{
    return x - (float)(int)x;
}

// sin(2 pi fPh) for a phase in [0, 1): a parabola pair refined once, within a thousandth of a sine.
template <typename T> inline T Sine(T fPh)
{
    T x = 2 * fPh - 1;
    // y is near sin(pi x), half a period away from the wave wanted, hence the minus sign below.
    // For fPh = 0.25, x is -0.5 and y is -1, which returns 1.
    T y = 4 * x * (1 - std::fabs(x));
    return -y * (T(0.775) + T(0.225) * std::fabs(y));
}

} // namespace

void CSynthVoice::Start(const SSynthPart* pPart, double fPitch, double fTime)
{
    Begin(pPart, fPitch, 1, fTime);
}

void CSynthVoice::Start(const SSynthPart* pPart)
{
    // The sweep is kept as a ratio that Control raises to the share of the hold gone by, so pitch
    // moves evenly in semitones: 440 to 220 Hz is 0.5, and halfway it is at about 311 Hz.
    Begin(pPart, pPart->m_fPitch, pPart->m_fPitchEnd / pPart->m_fPitch, pPart->m_fTime);
}

void CSynthVoice::Begin(const SSynthPart* pPart, double fPitch, double fSweep, double fTime)
{
    m_pPart = pPart;
    m_fPitch = fPitch;
    m_fSweep = fSweep;
    m_fTime = fTime;
    // A hold of 0.1 s and a release of 0.02 s make 2646 samples.
    m_nTotal = std::lround((fTime + pPart->m_fRelease) * SYNTH_RATE);
    // A drum dies away at the end of its decay and stays silent however long it is held.
    double fDecayed = pPart->m_fAttack + pPart->m_fDecay;
    m_fQuiet = pPart->m_fSustain == 0 && fDecayed <= fTime ? fDecayed : fTime + pPart->m_fRelease;
    m_nAt = 0;
    m_fPhase = 0;
    m_step = SStep();
    m_nLfsr = NOISE_SEED;
    m_fNoise = 1;
}

double CSynthVoice::Level(double t) const
{
    const SSynthPart& p = *m_pPart;
    if (t < m_fTime)
        return Envelope(p, t);
    // The release falls in a straight line from whatever level the hold ended at, even in
    // mid-attack. The max matters because Control asks for a level up to one step past the end.
    return Envelope(p, m_fTime) * std::max(0.0, 1 - (t - m_fTime) / p.m_fRelease);
}

void CSynthVoice::Control()
{
    const SSynthPart& p = *m_pPart;
    // Moving on by a whole step in double keeps float errors in the samples from piling up. Noise
    // is left out because Add moves its phase at each sample.
    if (m_nAt > 0 && p.m_eWave != WAVE_NOISE)
    {
        m_fPhase += SYNTH_CONTROL * (double)m_step.m_fStep;
        m_fPhase -= (double)(long)m_fPhase;
    }
    m_step.m_fPhase = (float)m_fPhase;
    double t = (double)m_nAt / SYNTH_RATE;
    // Stays at 1 through the release, so sweep and duty hold their end values there.
    double fHeld = std::min(t / m_fTime, 1.0);
    double f = m_fPitch;
    if (m_fSweep != 1)
        f *= std::pow(m_fSweep, fHeld);
    double fSemis = 0;
    // With steps of 0.05 s and the list 0, 4, 7, t = 0.12 picks index 2, seven semitones up. A
    // list needs a step length above zero, as it is divided by.
    if (!p.m_anArpeggio.empty())
        fSemis += p.m_anArpeggio[(size_t)(t / p.m_fArpeggioStep) % p.m_anArpeggio.size()];
    // The pitch stays down once the decay is over; without a decay the whole drop applies from the
    // start.
    if (p.m_fDrop != 0)
        fSemis -= p.m_fDrop * (p.m_fDecay > 0 ? std::min(t / p.m_fDecay, 1.0) : 1.0);
    if (p.m_fVibratoDepth != 0)
    {
        double fCycles = p.m_fVibratoRate * t;
        fSemis += p.m_fVibratoDepth * Sine(fCycles - (double)(long)fCycles);
    }
    if (fSemis != 0)
        f *= std::exp2(fSemis / 12);
    m_step.m_fStep = (float)(f / SYNTH_RATE);
    // A pulse that spends less than half its period high would sit below zero: its two levels
    // are moved so that it averages nothing, which keeps what it sounds like.
    double fDuty = p.m_fDuty + (p.m_fDutyEnd - p.m_fDuty) * fHeld;
    m_step.m_fDuty = (float)fDuty;
    // For a duty of 0.25 the levels are 1.5 and -0.5: 0.25 x 1.5 - 0.75 x 0.5 = 0.
    m_step.m_fHigh = (float)(2 - 2 * fDuty);
    m_step.m_fLow = (float)(-2 * fDuty);
    // Each step ends at the level the next one starts from.
    double fEnv = m_nAt > 0 ? m_fNextLevel : Level(t) * p.m_fVolume;
    double fNext = Level((double)(m_nAt + SYNTH_CONTROL) / SYNTH_RATE) * p.m_fVolume;
    m_fNextLevel = fNext;
    // What is left would add nothing but zeros.
    if (fEnv == 0 && fNext == 0 && t >= m_fQuiet)
        m_nTotal = m_nAt;
    m_step.m_fEnv = (float)fEnv;
    m_step.m_fEnvStep = (float)((fNext - fEnv) / SYNTH_CONTROL);
}

namespace
{

inline short PcmSample(float f)
{
    // Clipping comes before scaling, so the result cannot overflow a short: 1.5 gives 32767.
    return (short)std::lrint(std::min(1.0f, std::max(-1.0f, f)) * 32767);
}

template <EWave W> inline float Wave(float fPh, float fDuty, float fHigh, float fLow)
{
    // W is fixed at compile time, so these tests need not cost anything in the sample loops.
    if (W == WAVE_SQUARE)
        return fPh < fDuty ? fHigh : fLow;
    if (W == WAVE_TRIANGLE)
        return 4 * std::fabs(fPh - 0.5f) - 1;
    if (W == WAVE_SAW)
        return 2 * fPh - 1;
    return -Sine(fPh);
}

// A control step's samples from its j-th on: a loop the compiler vectorizes, and unrolls whole
// for a full step.
template <EWave W>
inline void AddWave(float* __restrict p, int j, int n, const CSynthVoice::SStep& s)
{
    for (int i = 0; i < n; i++)
    {
        // The place within the control step, not within this call: a step split between two calls
        // gets the same phases and levels as one rendered whole.
        float x = (float)(j + i);
        float fWave = Wave<W>(Fraction(s.m_fPhase + x * s.m_fStep), s.m_fDuty, s.m_fHigh, s.m_fLow);
        p[i] += fWave * (s.m_fEnv + x * s.m_fEnvStep);
    }
}

template <EWave W> void AddSamples(float* p, int j, int n, const CSynthVoice::SStep& s)
{
    // Only a step begun at j = 0 can have the full count, so j may be left out; the constant count
    // is what lets the loop be unrolled.
    if (n == SYNTH_CONTROL)
        AddWave<W>(p, 0, SYNTH_CONTROL, s);
    else
        AddWave<W>(p, j, n, s);
}

} // namespace

int CSynthVoice::Add(float* pMix, int nCount)
{
    int nDone = 0;
    while (nDone < nCount && m_nAt < m_nTotal)
    {
        int j = (int)(m_nAt % SYNTH_CONTROL);
        if (j == 0)
        {
            Control();
            if (m_nAt >= m_nTotal)
                break;
        }
        // A run ends at the next control step, the buffer's end or the voice's end. From m_nAt =
        // 100 with 256 samples wanted, j is 36 and the first run is 28, up to 128.
        int n = std::min<long>({SYNTH_CONTROL - j, nCount - nDone, m_nTotal - m_nAt});
        float* p = pMix + nDone;
        switch (m_pPart->m_eWave)
        {
        case WAVE_SQUARE:
            AddSamples<WAVE_SQUARE>(p, j, n, m_step);
            break;
        case WAVE_TRIANGLE:
            AddSamples<WAVE_TRIANGLE>(p, j, n, m_step);
            break;
        case WAVE_SAW:
            AddSamples<WAVE_SAW>(p, j, n, m_step);
            break;
        case WAVE_SINE:
            AddSamples<WAVE_SINE>(p, j, n, m_step);
            break;
        case WAVE_NOISE:
            for (int i = 0; i < n; i++)
            {
                // The register shifts once for each whole cycle of the phase, so a pitch above
                // SYNTH_RATE shifts it more than once in some samples.
                for (m_fPhase += m_step.m_fStep; m_fPhase >= 1; m_fPhase -= 1)
                {
                    // A 15-bit shift register: the exclusive or of its two lowest bits comes in at
                    // bit 14, and its lowest bit gives the level. At zero it would stay zero, so
                    // the seed must not be zero.
                    unsigned int nBit = (m_nLfsr ^ (m_nLfsr >> 1)) & 1;
                    m_nLfsr = (m_nLfsr >> 1) | (nBit << 14);
                    m_fNoise = (m_nLfsr & 1) ? 1 : -1;
                }
                p[i] += m_fNoise * (m_step.m_fEnv + (float)(j + i) * m_step.m_fEnvStep);
            }
            break;
        }
        m_nAt += n;
        nDone += n;
    }
    return nDone;
}

void SynthAddPart(std::vector<float>& mix, const SSynthPart& part, bool bWrap)
{
    long nSize = (long)mix.size();
    // Also keeps the modulo below from dividing by zero.
    if (nSize == 0)
        return;
    CSynthVoice voice;
    voice.Start(&part);
    long nAt = std::lround(part.m_fDelay * SYNTH_RATE);
    if (bWrap)
        nAt %= nSize;
    while (!voice.Finished() && nAt < nSize)
    {
        // Each call gets only the room left before the end. With 1000 samples and a start at 900,
        // the first fills 900 to 999 and, when wrapping, the next goes on from 0; otherwise the
        // rest is cut off.
        nAt += voice.Add(&mix[nAt], (int)(nSize - nAt));
        if (bWrap && nAt == nSize)
            nAt = 0;
    }
}

namespace
{
// The share of the way to its input that the filter moves per sample, for a cut-off of 6000 Hz:
// about 0.82.
const double SOFTEN = 1 - std::exp(-2 * PI * 6000.0 / SYNTH_RATE);
}

// Filters the tail only for the state it leaves. About 0.18 of the old state survives each sample,
// so starting from zero is soon forgotten.
void CSynthSoftener::Prime(const float* pTail, int nCount)
{
    m_fY = 0;
    for (int i = 0; i < nCount; i++)
        m_fY += SOFTEN * (pTail[i] - m_fY);
}

void CSynthSoftener::Run(float* p, int nCount)
{
    double y = m_fY;
    for (int i = 0; i < nCount; i++)
    {
        y += SOFTEN * (p[i] - y);
        p[i] = (float)y;
    }
    m_fY = y;
}

void CSynthSoftener::RunToPcm(const float* p, short* pOut, int nCount)
{
    double y = m_fY;
    for (int i = 0; i < nCount; i++)
    {
        y += SOFTEN * (p[i] - y);
        // The cast to float gives the value Run would have stored, so both ways end in the same
        // 16-bit samples.
        pOut[i] = PcmSample((float)y);
    }
    m_fY = y;
}

void SynthSoften(std::vector<float>& mix, bool bLoop)
{
    CSynthSoftener soften;
    // The tail must be read before Run, which overwrites the mix in place.
    int nTail = (int)std::min<size_t>(mix.size(), SYNTH_SOFTEN_PRIME);
    if (bLoop)
        soften.Prime(mix.data() + mix.size() - nTail, nTail);
    soften.Run(mix.data(), (int)mix.size());
}

void SynthCentre(std::vector<float>& mix)
{
    size_t n = mix.size();
    // One sample would divide by n - 1 = 0, and two would leave a bump with next to no area to
    // scale by.
    if (n < 3)
        return;
    std::vector<double> aBump(n);
    double fSum = 0, fBump = 0;
    for (size_t i = 0; i < n; i++)
    {
        double s = std::sin(PI * (double)i / (double)(n - 1));
        aBump[i] = s * s;
        fSum += mix[i];
        fBump += aBump[i];
    }
    // The bump is scaled to the mix's own sum, which brings the sum to zero. Five samples adding
    // up to 0.4 have a bump of 0, 0.5, 1, 0.5, 0 with sum 2, so they lose 0, 0.1, 0.2, 0.1, 0.
    for (size_t i = 0; i < n; i++)
        mix[i] -= (float)(aBump[i] * fSum / fBump);
}

double SynthPeak(const std::vector<float>& mix)
{
    double fPeak = 0;
    for (float s : mix)
        fPeak = std::max(fPeak, (double)std::fabs(s));
    return fPeak;
}

double SynthMean(const std::vector<float>& mix)
{
    double fSum = 0;
    for (float s : mix)
        fSum += s;
    return mix.empty() ? 0 : fSum / (double)mix.size();
}

std::vector<short> SynthToPcm(const std::vector<float>& mix)
{
    std::vector<short> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); i++)
        pcm[i] = PcmSample(mix[i]);
    return pcm;
}
