// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip synthesizer behind the game's sound effects and tunes: plain waves and noise shaped by
// an envelope, rendered at build time into 16-bit mono samples and written as WAV or Ogg Vorbis.

#include <string>
#include <vector>

const int SYNTH_RATE = 22050;
// Everything we ship stays below this share of full scale, so a few sounds at once mix cleanly.
const double SYNTH_MAX_PEAK = 0.9;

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

// Reads the setting whose key is w[i] and the numbers after it, leaving i on the next key.
// Returns false with a message in sError for an unknown key, a wrong count or a bad value.
bool SynthParseSetting(const std::vector<std::string>& w, size_t& i, SSynthPart& part,
                       std::string& sError);
// "square", "triangle", "saw", "sine" or "noise".
bool SynthParseWave(const std::string& word, EWave& eWave);

// Adds the part into mix, which must be long enough unless bWrap, when what runs past the end
// comes round to the start (a tune's last notes ring on into its loop).
void SynthAddPart(std::vector<float>& mix, const SSynthPart& part, bool bWrap);
// A gentle low-pass that takes the edge off the raw waves; bLoop carries its state round the end.
void SynthSoften(std::vector<float>& mix, bool bLoop);
double SynthPeak(const std::vector<float>& mix);

std::vector<short> SynthToPcm(const std::vector<float>& mix);
bool SynthWriteWav(const std::string& path, const std::vector<short>& pcm);
// Quality 0..1 of the Vorbis encoder; the stream serial is fixed so every build writes the same bytes.
bool SynthWriteOgg(const std::string& path, const std::vector<short>& pcm, float fQuality);

// Splits a line into words, dropping a ';' comment.
std::vector<std::string> SynthWords(const std::string& line);
