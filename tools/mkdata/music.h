// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tunes: each assets/music/NAME.txt is a looping tune written as patterns of notes for a few
// synthesizer instruments; it becomes data/music/NAME.ogg (Ogg Vorbis, mono).

#include <string>
#include <vector>

#include "synth.h"

struct STuneNote
{
    int m_nInstrument;
    int m_nStep, m_nSteps; // where the note starts and how many steps it is held
    double m_fPitch;       // Hz
};

struct STuneSource
{
    std::string m_sPath;
    double m_fTempo = 0; // beats a minute
    int m_nStepsPerBeat = 4;
    std::vector<std::string> m_asInstruments;
    std::vector<SSynthPart> m_aInstruments;
    std::vector<STuneNote> m_aNotes; // the whole song, patterns laid end to end
    int m_nSteps = 0;                // the song's length; it loops from its end to its start

    double StepSeconds() const { return 60.0 / (m_fTempo * m_nStepsPerBeat); }
    // The song's length in samples at SYNTH_RATE: exactly one loop.
    long Samples() const;
};

// Reads and checks one tune. Returns false after printing "file:line: message".
bool ParseTune(const std::string& path, STuneSource& tune);
// One loop of the tune; notes still ringing at its end sound on at its start.
std::vector<float> RenderTune(const STuneSource& tune);
// Compiles every assetsDir/music/*.txt into dataDir/music/*.ogg. Returns 0, or 1 after printing
// every fault.
int CompileMusic(const std::string& assetsDir, const std::string& dataDir);
