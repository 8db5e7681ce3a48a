// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound effects: each assets/sounds/NAME.txt describes one effect as layers of the synthesizer and
// becomes data/sounds/NAME.wav.

#include <string>
#include <vector>

#include "synthtext.h"

// Effects are short: nothing a player hears for one event lasts longer than this.
const double SOUND_MAX_SECONDS = 1.0;

struct SSoundSource
{
    std::string m_sPath;
    std::vector<SSynthPart> m_aParts;
    std::vector<int> m_anLines; // the source line of each part's "layer"
};

// Reads and checks one description. Returns false after printing "file:line: message".
bool ParseSound(const std::string& path, SSoundSource& sound);
// The effect's samples at SYNTH_RATE, as long as its longest layer, centred on zero.
std::vector<float> RenderSound(const SSoundSource& sound);
// Compiles every assetsDir/sounds/*.txt into dataDir/sounds/*.wav. Returns 0, or 1 after printing
// every fault.
int CompileSounds(const std::string& assetsDir, const std::string& dataDir);
