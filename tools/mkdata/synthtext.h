// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesizer's settings as the sound and tune sources write them, and the WAV files the
// effects become.

#include <string>
#include <vector>

#include "synth.h"

// Reads the setting whose key is w[i] and the numbers after it, leaving i on the next key.
// Returns false with a message in sError for an unknown key, a wrong count or a bad value.
bool SynthParseSetting(const std::vector<std::string>& w, size_t& i, SSynthPart& part,
                       std::string& sError);
// "square", "triangle", "saw", "sine" or "noise".
bool SynthParseWave(const std::string& word, EWave& eWave);

bool SynthWriteWav(const std::string& path, const std::vector<short>& pcm);

// Splits a line into words, dropping a ';' comment.
std::vector<std::string> SynthWords(const std::string& line);
