// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

#include "art.h"

namespace
{

// Compiles text descriptions of sound effects into WAV files. CompileSounds lists the sources,
// lets ParseSound read and check each one, and writes output only after all of them have passed.
// ParseSound collects layers in an SSoundSource, then measures the result of RenderSound, so the
// check hears the same samples that are written later. Faults go through Report, whose nonzero
// result callers negate into false or add to a count.
int Report(const std::string& path, int nLine, const std::string& message)
{
    return Fail(path, nLine, "%s", message.c_str());
}

std::string Seconds(double f)
{
    char sz[32];
    snprintf(sz, sizeof sz, "%.2f", f);
    return sz;
}

} // namespace

bool ParseSound(const std::string& path, SSoundSource& sound)
{
    SSourceFile file;
    if (!ReadSource(path, file))
        return !Report(path, 0, "cannot read the sound source");
    // A reused object must not keep layers from an earlier source.
    sound = SSoundSource();
    sound.m_sPath = path;
    for (size_t n = 0; n < file.lines.size(); n++)
    {
        int nLine = (int)n + 1;
        std::vector<std::string> w = SynthWords(file.lines[n]);
        if (w.empty())
            continue;
        // First word to read as a setting: 0 on a plain settings line, 2 after "layer WAVE", so
        // settings may share the layer's line.
        size_t i = 0;
        if (w[0] == "layer")
        {
            SSynthPart part;
            if (w.size() < 2 || !SynthParseWave(w[1], part.m_eWave))
                return !Report(path, nLine,
                               "'layer' wants a wave: square, triangle, saw, sine or noise");
            sound.m_aParts.push_back(part);
            sound.m_anLines.push_back(nLine);
            i = 2;
        }
        else if (sound.m_aParts.empty())
            return !Report(path, nLine, "a setting before the first 'layer WAVE'");
        std::string sError;
        while (i < w.size())
            if (!SynthParseSetting(w, i, sound.m_aParts.back(), sError))
                return !Report(path, nLine, sError);
    }
    if (sound.m_aParts.empty())
        return !Report(path, (int)file.lines.size(), "the sound has no 'layer'");
    // Lengths wait until the whole file is read, because a later line can still change a layer's
    // time, release or delay. m_anLines runs parallel to m_aParts and gives the line to blame.
    for (size_t k = 0; k < sound.m_aParts.size(); k++)
        if (sound.m_aParts[k].Length() > SOUND_MAX_SECONDS)
            return !Report(path, sound.m_anLines[k],
                           "this layer ends after " + Seconds(sound.m_aParts[k].Length()) +
                               " s; an effect lasts at most " + Seconds(SOUND_MAX_SECONDS) + " s");
    // Layers add up, so only the finished mix shows the true peak; two modest volumes can exceed
    // the limit together.
    double fPeak = SynthPeak(RenderSound(sound));
    if (fPeak >= SYNTH_MAX_PEAK)
        return !Report(path, sound.m_anLines[0],
                       "the sound peaks at " + Seconds(fPeak) + " of full scale; keep it below " +
                           Seconds(SYNTH_MAX_PEAK));
    if (fPeak < 0.01)
        return !Report(path, sound.m_anLines[0], "the sound is silent");
    return true;
}

std::vector<float> RenderSound(const SSoundSource& sound)
{
    double fLength = 0;
    for (const SSynthPart& part : sound.m_aParts)
        fLength = std::max(fLength, part.Length());
    // A longest layer of 0.5 s gives 11025 samples; shorter layers leave the rest of the buffer
    // untouched.
    std::vector<float> mix((size_t)std::lround(fLength * SYNTH_RATE), 0.0f);
    for (const SSynthPart& part : sound.m_aParts)
        SynthAddPart(mix, part, false);
    SynthSoften(mix, false);
    SynthCentre(mix);
    return mix;
}

int CompileSounds(const std::string& assetsDir, const std::string& dataDir)
{
    std::string dir = assetsDir + "/sounds";
    int nFaults = 0;
    std::vector<std::pair<std::string, SSoundSource>> sounds;
    for (const std::string& file : ListFiles(dir, ".txt"))
    {
        SSoundSource sound;
        if (ParseSound(dir + "/" + file, sound))
            sounds.push_back({file.substr(0, file.size() - 4), sound});
        else
            nFaults++;
    }
    // Stopping only here reports the faults of every source in one run, yet writes nothing if one
    // is bad.
    if (nFaults)
        return 1;
    // An existing folder makes mkdir fail, which does no harm; a folder that is really absent
    // shows up as a failed write below.
    mkdir((dataDir + "/sounds").c_str(), 0755);
    for (const auto& it : sounds)
    {
        std::string out = dataDir + "/sounds/" + it.first + ".wav";
        if (!SynthWriteWav(out, SynthToPcm(RenderSound(it.second))))
            nFaults += Report(it.second.m_sPath, 0, "cannot write " + out);
    }
    return nFaults ? 1 : 0;
}
