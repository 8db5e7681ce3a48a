// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vorbis/vorbisenc.h>

namespace
{

// Reads synthesizer settings from words, renders parts into a buffer of float samples, and writes
// 16-bit samples as WAV or Ogg Vorbis. SynthParseWave and SynthParseSetting fill an SSynthPart,
// checking numbers against one table of rules. SynthAddPart then adds each part into a shared mix,
// which SynthSoften filters in place. SynthToPcm comes last, since it clamps and rounds, and its
// samples feed either writer.
const double PI = 3.14159265358979323846;

// The whole word must be a finite number: "12x", "inf" and an empty word fail. The value is
// written even on failure, so use it only after true.
bool ParseNumber(const std::string& word, double& value)
{
    char* pEnd = nullptr;
    value = strtod(word.c_str(), &pEnd);
    return !word.empty() && *pEnd == 0 && std::isfinite(value);
}

bool IsNumber(const std::string& word)
{
    double v;
    return ParseNumber(word, v);
}

// One row of the settings table. A single range serves all arguments, so vibrato's rate and depth
// are both held to 0 to 40.
struct SSettingRule
{
    const char* szKey;
    int nMinArgs, nMaxArgs; // -1: any number
    double fMin, fMax;      // the range of every argument
};

// The arpeggio's first number is its step in seconds and is checked apart from the semitones.
const SSettingRule c_aRules[] = {
    {"duty", 1, 2, 0.05, 0.95}, {"volume", 1, 1, 0, 1},  {"attack", 1, 1, 0.001, 2},
    {"decay", 1, 1, 0, 5},      {"sustain", 1, 1, 0, 1}, {"release", 1, 1, 0.002, 2},
    {"vibrato", 2, 2, 0, 40},   {"drop", 1, 1, -48, 48}, {"pitch", 1, 2, 20, 12000},
    {"time", 1, 1, 0.005, 60},  {"delay", 1, 1, 0, 60},  {"arpeggio", 2, -1, -36, 36},
};

std::string Range(const SSettingRule& r)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%g to %g", r.fMin, r.fMax);
    return sz;
}

// Level from 0 to 1 while the note is held; SynthAddPart handles the release. With attack 0.002,
// decay 0.05 and sustain 0.7, t = 0.027 is halfway down the decay and gives 1 - 0.3 * 0.5 = 0.85.
// A zero attack or decay fails its comparison, so it is never a divisor.
double Envelope(const SSynthPart& p, double t)
{
    if (t < p.m_fAttack)
        return t / p.m_fAttack;
    t -= p.m_fAttack;
    if (t < p.m_fDecay)
        return 1 - (1 - p.m_fSustain) * t / p.m_fDecay;
    return p.m_fSustain;
}

// Writes the low byte first whatever the machine's own byte order: 22050 (0x5622) in four bytes
// becomes 22 56 00 00.
void PutLittle(FILE* f, unsigned int nValue, int nBytes)
{
    for (int i = 0; i < nBytes; i++)
        fputc((nValue >> (8 * i)) & 0xFF, f);
}

bool WritePage(FILE* f, const ogg_page& page)
{
    return fwrite(page.header, 1, page.header_len, f) == (size_t)page.header_len &&
           fwrite(page.body, 1, page.body_len, f) == (size_t)page.body_len;
}

} // namespace

std::vector<std::string> SynthWords(const std::string& line)
{
    std::vector<std::string> words;
    // Without a ';' find returns npos, and substr then keeps the whole line.
    std::istringstream in(line.substr(0, line.find(';')));
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

bool SynthParseWave(const std::string& word, EWave& eWave)
{
    // The index is cast to EWave, so this order must match the enum.
    static const char* const c_aszNames[] = {"square", "triangle", "saw", "sine", "noise"};
    for (int i = 0; i < 5; i++)
        if (word == c_aszNames[i])
        {
            eWave = (EWave)i;
            return true;
        }
    return false;
}

// Needs i to be a valid index. The part changes only after all checks pass, but i moves even on
// failure. For "pitch 880 440 time 0.2" with i at 0, the call stores both pitches and leaves i at
// 3, on "time".
bool SynthParseSetting(const std::vector<std::string>& w, size_t& i, SSynthPart& part,
                       std::string& sError)
{
    const std::string& key = w[i];
    const SSettingRule* pRule = nullptr;
    for (const SSettingRule& r : c_aRules)
        if (key == r.szKey)
            pRule = &r;
    if (!pRule)
    {
        sError = "unknown setting '" + key + "'";
        return false;
    }
    std::vector<double> args;
    for (i++; i < w.size() && IsNumber(w[i]); i++)
    {
        double v;
        ParseNumber(w[i], v);
        args.push_back(v);
    }
    // The number list ends at the first word that does not parse. If that word starts like a
    // number, as "0.2s" does, it is reported here instead of being taken for the next key.
    if (i < w.size() && (w[i][0] == '-' || isdigit((unsigned char)w[i][0])))
    {
        sError = "'" + w[i] + "' is no number";
        return false;
    }
    int n = (int)args.size();
    if (n < pRule->nMinArgs || (pRule->nMaxArgs >= 0 && n > pRule->nMaxArgs))
    {
        sError = "'" + key + "' takes " + std::to_string(pRule->nMinArgs) +
                 (pRule->nMaxArgs == pRule->nMinArgs ? ""
                  : pRule->nMaxArgs < 0              ? " or more"
                                                     : " or " + std::to_string(pRule->nMaxArgs)) +
                 " numbers";
        return false;
    }
    bool bArpeggio = key == "arpeggio";
    for (int k = 0; k < n; k++)
    {
        bool bStep = bArpeggio && k == 0;
        double fMin = bStep ? 0.005 : pRule->fMin, fMax = bStep ? 1 : pRule->fMax;
        // The range test comes first, so the cast to int sees only small values. A semitone of 3.5
        // is refused, while the step may be a fraction.
        if (args[k] < fMin || args[k] > fMax || (bArpeggio && !bStep && args[k] != (int)args[k]))
        {
            sError = "'" + key + "' wants " +
                     (bStep       ? std::string("a step of 0.005 to 1 s")
                      : bArpeggio ? "whole semitones, " + Range(*pRule)
                                  : Range(*pRule));
            return false;
        }
    }
    if (key == "duty")
    {
        part.m_fDuty = args[0];
        // A single number sets both ends, which cancels any sweep set before.
        part.m_fDutyEnd = n > 1 ? args[1] : args[0];
    }
    else if (key == "volume")
        part.m_fVolume = args[0];
    else if (key == "attack")
        part.m_fAttack = args[0];
    else if (key == "decay")
        part.m_fDecay = args[0];
    else if (key == "sustain")
        part.m_fSustain = args[0];
    else if (key == "release")
        part.m_fRelease = args[0];
    else if (key == "vibrato")
    {
        part.m_fVibratoRate = args[0];
        part.m_fVibratoDepth = args[1];
    }
    else if (key == "drop")
        part.m_fDrop = args[0];
    else if (key == "pitch")
    {
        part.m_fPitch = args[0];
        part.m_fPitchEnd = n > 1 ? args[1] : args[0];
        part.m_bHasPitch = true;
    }
    else if (key == "time")
        part.m_fTime = args[0];
    else if (key == "delay")
        part.m_fDelay = args[0];
    else
    {
        part.m_fArpeggioStep = args[0];
        part.m_anArpeggio.assign(args.begin() + 1, args.end());
    }
    return true;
}

// Computes each sample from its time within the part: pitch first, then phase, wave and envelope.
// It adds to what mix already holds, so parts can overlap.
void SynthAddPart(std::vector<float>& mix, const SSynthPart& p, bool bWrap)
{
    long nSize = (long)mix.size();
    // An empty mix would make the wrap below divide by zero.
    if (nSize == 0)
        return;
    long nStart = std::lround(p.m_fDelay * SYNTH_RATE);
    long nTotal = std::lround((p.m_fTime + p.m_fRelease) * SYNTH_RATE);
    // The release fades from the level actually reached. A time of 0.05 with an attack of 0.1
    // starts the fade at 0.5, avoiding a jump.
    double fReleaseLevel = Envelope(p, p.m_fTime);
    double fPhase = 0;
    unsigned int nLfsr = 1; // the same noise on every hit, as on the chips
    double fNoise = 1;
    for (long k = 0; k < nTotal; k++)
    {
        long nAt = nStart + k;
        if (bWrap)
            nAt %= nSize;
        else if (nAt >= nSize)
            break;
        double t = (double)k / SYNTH_RATE;
        // Runs from 0 to 1 over the held time and stays at 1 through the release, so pitch and
        // duty sweeps end where the release begins.
        double fHeld = std::min(t / p.m_fTime, 1.0);
        // The glide is even in musical steps, not in Hz: 880 to 440 passes about 622 halfway. The
        // start pitch must not be zero.
        double f = p.m_fPitch * std::pow(p.m_fPitchEnd / p.m_fPitch, fHeld);
        double fSemis = 0;
        // With a step of 0.05 and semitones 0 4 7, t = 0.12 picks index 2, so 7; from 0.15 the
        // cycle starts again.
        if (!p.m_anArpeggio.empty())
            fSemis += p.m_anArpeggio[(size_t)(t / p.m_fArpeggioStep) % p.m_anArpeggio.size()];
        // Without a decay the full drop applies from the first sample.
        if (p.m_fDrop != 0)
            fSemis -= p.m_fDrop * (p.m_fDecay > 0 ? std::min(t / p.m_fDecay, 1.0) : 1.0);
        if (p.m_fVibratoDepth != 0)
            fSemis += p.m_fVibratoDepth * std::sin(2 * PI * p.m_fVibratoRate * t);
        if (fSemis != 0)
            f *= std::pow(2.0, fSemis / 12);
        // Adding up the phase keeps the wave continuous while the pitch moves; computing it from f
        // * t would make it jump.
        fPhase += f / SYNTH_RATE;

        double fWave;
        if (p.m_eWave == WAVE_NOISE)
        {
            // Each whole period steps a 15-bit shift register once, so the pitch sets how coarse
            // the noise is. Frequencies above the sample rate take several steps per sample. The
            // register must start nonzero, or it would stay at zero; from 1 the first step gives
            // 0x4000 and an output of -1.
            for (; fPhase >= 1; fPhase -= 1)
            {
                unsigned int nBit = (nLfsr ^ (nLfsr >> 1)) & 1;
                nLfsr = (nLfsr >> 1) | (nBit << 14);
                fNoise = (nLfsr & 1) ? 1 : -1;
            }
            fWave = fNoise;
        }
        else
        {
            fPhase -= std::floor(fPhase);
            double fDuty = p.m_fDuty + (p.m_fDutyEnd - p.m_fDuty) * fHeld;
            switch (p.m_eWave)
            {
            case WAVE_SQUARE:
                fWave = fPhase < fDuty ? 1 : -1;
                break;
            case WAVE_TRIANGLE:
                // Starts at 1, reaches -1 at mid-period and climbs back.
                fWave = 4 * std::fabs(fPhase - 0.5) - 1;
                break;
            case WAVE_SAW:
                fWave = 2 * fPhase - 1;
                break;
            default:
                fWave = std::sin(2 * PI * fPhase);
                break;
            }
        }
        double fEnv = t < p.m_fTime
                          ? Envelope(p, t)
                          : fReleaseLevel * std::max(0.0, 1 - (t - p.m_fTime) / p.m_fRelease);
        mix[nAt] += (float)(fWave * fEnv * p.m_fVolume);
    }
}

// A one-pole low-pass with its corner at 6000 Hz: each output moves about 0.82 of the way to the
// new input.
void SynthSoften(std::vector<float>& mix, bool bLoop)
{
    const double a = 1 - std::exp(-2 * PI * 6000.0 / SYNTH_RATE);
    double y = 0;
    // Running the filter over up to 256 final samples first gives it the state it would have on
    // coming round the loop, so the seam does not click.
    if (bLoop)
        for (size_t i = mix.size() - std::min<size_t>(mix.size(), 256); i < mix.size(); i++)
            y += a * (mix[i] - y);
    for (float& s : mix)
    {
        y += a * (s - y);
        s = (float)y;
    }
}

double SynthPeak(const std::vector<float>& mix)
{
    double fPeak = 0;
    for (float s : mix)
        fPeak = std::max(fPeak, (double)std::fabs(s));
    return fPeak;
}

std::vector<short> SynthToPcm(const std::vector<float>& mix)
{
    std::vector<short> pcm(mix.size());
    // Clamping before scaling keeps the result within -32767 to 32767, so the cast cannot
    // overflow.
    for (size_t i = 0; i < mix.size(); i++)
        pcm[i] = (short)std::lround(std::max(-1.0f, std::min(1.0f, mix[i])) * 32767);
    return pcm;
}

bool SynthWriteWav(const std::string& path, const std::vector<short>& pcm)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    unsigned int nData = (unsigned int)pcm.size() * 2;
    fputs("RIFF", f);
    // The size counts what follows this field: 36 header bytes plus the samples. One second gives
    // 44100 + 36 = 44136.
    PutLittle(f, 36 + nData, 4);
    fputs("WAVEfmt ", f);
    PutLittle(f, 16, 4);
    PutLittle(f, 1, 2); // PCM
    PutLittle(f, 1, 2); // mono
    PutLittle(f, SYNTH_RATE, 4);
    PutLittle(f, SYNTH_RATE * 2, 4);
    PutLittle(f, 2, 2);
    PutLittle(f, 16, 2);
    fputs("data", f);
    PutLittle(f, nData, 4);
    for (short s : pcm)
        PutLittle(f, (unsigned short)s, 2);
    bool bOk = !ferror(f);
    // fclose runs first so the file is closed even after a failed write, and its own result
    // catches errors in flushing buffered data.
    return fclose(f) == 0 && bOk;
}

// Encodes one channel in chunks and passes it from samples to blocks, packets and pages. A failed
// page write clears bOk, which stops the loops but still reaches the cleanup.
bool SynthWriteOgg(const std::string& path, const std::vector<short>& pcm, float fQuality)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    bool bOk = vorbis_encode_init_vbr(&info, 1, SYNTH_RATE, fQuality) == 0;
    if (!bOk)
    {
        vorbis_info_clear(&info);
        fclose(f);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5A4150); // fixed, so the file is the same on every build

    ogg_packet aHeader[3];
    vorbis_analysis_headerout(&dsp, &comment, &aHeader[0], &aHeader[1], &aHeader[2]);
    for (ogg_packet& h : aHeader)
        ogg_stream_packetin(&stream, &h);
    ogg_page page;
    // Flushing forces the headers out on their own pages, since Vorbis audio must begin on a fresh
    // page.
    while (bOk && ogg_stream_flush(&stream, &page))
        bOk = WritePage(f, page);

    const size_t CHUNK = 1024;
    for (size_t nAt = 0; bOk; nAt += CHUNK)
    {
        // After the last samples one more round runs with n = 0, which tells the encoder that the
        // stream has ended. 2500 samples go in as 1024, 1024, 452 and 0.
        size_t n = nAt < pcm.size() ? std::min(CHUNK, pcm.size() - nAt) : 0;
        if (n > 0)
        {
            float** ppBuffer = vorbis_analysis_buffer(&dsp, (int)n);
            for (size_t i = 0; i < n; i++)
                ppBuffer[0][i] = pcm[nAt + i] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, (int)n);
        // The encoder buffers its input, so a chunk may yield no block or several.
        while (bOk && vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (bOk && vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (bOk && ogg_stream_pageout(&stream, &page))
                    bOk = WritePage(f, page);
            }
        }
        if (n == 0)
            break;
    }
    while (bOk && ogg_stream_flush(&stream, &page))
        bOk = WritePage(f, page);

    // Teardown runs in reverse order of setup; info goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return fclose(f) == 0 && bOk;
}
