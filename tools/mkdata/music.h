// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tunes: each assets/music/NAME.txt is a looping tune written as patterns of notes for a few
// synthesizer instruments; it becomes data/music/NAME.tune, the notes the game's mixer plays.

#include <string>
#include <vector>

#include "synthtext.h"
#include "tune.h"

struct STuneSource : STune
{
    std::string m_sPath;
    double m_fTempo = 0; // beats a minute
    int m_nStepsPerBeat = 4;
    std::vector<std::string> m_asInstruments;
};

// Reads and checks one tune. Returns false after printing "file:line: message".
bool ParseTune(const std::string& path, STuneSource& tune);
// One loop of the tune, all of it at once; notes still ringing at its end sound on at its start.
// The game's player gives the same samples as it goes.
std::vector<float> RenderTune(const STune& tune);
// Compiles every assetsDir/music/*.txt into dataDir/music/*.tune. Returns 0, or 1 after printing
// every fault.
int CompileMusic(const std::string& assetsDir, const std::string& dataDir);
