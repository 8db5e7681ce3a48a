// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthtext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{

// Turns the words of a source line into synthesizer settings and writes finished samples as a WAV
// file. SynthWords splits the line, SynthParseWave recognises a wave name, and SynthParseSetting
// consumes one key with its numbers per call, moving the caller's index forward. Keys, argument
// counts and ranges come from the c_aRules table, while the chain of comparisons in
// SynthParseSetting decides which field each key fills. Numbers must fill their whole word and be
// finite.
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

// A new setting needs a row here and its own branch in SynthParseSetting, because a key without a
// branch falls into the final else and is stored as an arpeggio.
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

// Only for error messages; %g drops trailing zeros, so duty reads "0.05 to 0.95".
std::string Range(const SSettingRule& r)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%g to %g", r.fMin, r.fMax);
    return sz;
}

// Sends nBytes bytes, lowest first, as WAV requires; 16 in two bytes becomes 10 00.
void PutLittle(FILE* f, unsigned int nValue, int nBytes)
{
    for (int i = 0; i < nBytes; i++)
        fputc((nValue >> (8 * i)) & 0xFF, f);
}

} // namespace

std::vector<std::string> SynthWords(const std::string& line)
{
    std::vector<std::string> words;
    // Everything from the first ';' is cut before splitting, so a line holding only a comment
    // yields no words.
    std::istringstream in(line.substr(0, line.find(';')));
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The match is exact and case-sensitive. On failure eWave keeps its former value.
bool SynthParseWave(const std::string& word, EWave& eWave)
{
    static const char* const c_aszNames[] = {"square", "triangle", "saw", "sine", "noise"};
    for (int i = 0; i < 5; i++)
        if (word == c_aszNames[i])
        {
            eWave = (EWave)i;
            return true;
        }
    return false;
}

// Call it repeatedly while i is below w.size(); each success moves i past at least the key. On
// failure the part is unchanged and sError holds text without file or line, which the caller adds.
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
    // The numbers are gathered before they are counted, so "volume 0.5 0.7" is reported as a wrong
    // count and 0.7 is not mistaken for a key.
    for (i++; i < w.size() && IsNumber(w[i]); i++)
    {
        double v;
        ParseNumber(w[i], v);
        args.push_back(v);
    }
    if (i < w.size() && (w[i][0] == '-' || isdigit((unsigned char)w[i][0])))
    {
        sError = "'" + w[i] + "' is no number";
        return false;
    }
    int n = (int)args.size();
    // A maximum of -1 lifts the upper limit; arpeggio needs at least two numbers, its step and one
    // semitone.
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
        // Only the arpeggio's first number is a time, limited to 0.005 to 1 s. The others must be
        // whole semitones, so "arpeggio 0.05 0 4 7" passes and "arpeggio 0.05 3.5" does not.
        bool bStep = bArpeggio && k == 0;
        double fMin = bStep ? 0.005 : pRule->fMin, fMax = bStep ? 1 : pRule->fMax;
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
        // With one number the end follows the start, so "duty 0.25" holds a steady 0.25 even if
        // the part had a sweep.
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
        // Skips the step and replaces the earlier list; the whole-number check above means nothing
        // is lost in the conversion to int.
        part.m_anArpeggio.assign(args.begin() + 1, args.end());
    }
    return true;
}

bool SynthWriteWav(const std::string& path, const std::vector<short>& pcm)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Two bytes per sample. The header is written before the samples, so both sizes must be known
    // at this point.
    unsigned int nData = (unsigned int)pcm.size() * 2;
    fputs("RIFF", f);
    PutLittle(f, 36 + nData, 4);
    fputs("WAVEfmt ", f);
    PutLittle(f, 16, 4);
    PutLittle(f, 1, 2); // PCM
    PutLittle(f, 1, 2); // mono
    PutLittle(f, SYNTH_RATE, 4);
    // Bytes per second, followed by bytes per sample frame and bits per sample; all three follow
    // from 16-bit mono and must change together.
    PutLittle(f, SYNTH_RATE * 2, 4);
    PutLittle(f, 2, 2);
    PutLittle(f, 16, 2);
    fputs("data", f);
    PutLittle(f, nData, 4);
    for (short s : pcm)
        PutLittle(f, (unsigned short)s, 2);
    // The stream remembers an earlier write error, so one test after the loop covers every write.
    bool bOk = !ferror(f);
    return fclose(f) == 0 && bOk;
}
