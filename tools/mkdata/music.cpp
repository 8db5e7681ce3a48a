// SPDX-License-Identifier: GPL-3.0-or-later
#include "music.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/stat.h>

#include "art.h"

namespace
{

// Turns the text of a tune into a list of timed notes and renders that list to samples. The parser
// takes a source line by line, gathers instruments and patterns, and closes an open pattern when
// the next "pattern", a "song" or the end of the text is reached. Once the last line is read, the
// song's patterns are laid end to end into one note list. Instruments must therefore stand above
// the tracks that use them, while a song may name patterns defined below it. Each parsed tune is
// rendered once to measure its peak, and tune files are written after all sources have passed.
int Report(const std::string& path, int nLine, const std::string& message)
{
    return Fail(path, nLine, "%s", message.c_str());
}

// "c4", "f#3", "bb2": the pitch in Hz of a note name, A4 being 440 Hz. False for anything else.
bool NotePitch(const std::string& word, double& fHz)
{
    // Semitones above the c of the same octave: an octave runs from c to b, so a and b are its top
    // notes, at 9 and 11.
    static const int c_anSemis[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (word.size() < 2 || word[0] < 'a' || word[0] > 'g')
        return false;
    int nSemi = c_anSemis[word[0] - 'a'];
    size_t i = 1;
    // A 'b' in second place is a flat only if more follows, so "bb2" is b flat in octave 2.
    if (word[i] == '#' || (word[i] == 'b' && word.size() > 2))
        nSemi += word[i++] == '#' ? 1 : -1;
    // Exactly one octave digit must remain. For "c#" the length test fails first, so nothing is
    // read past the word's end.
    if (i + 1 != word.size() || word[i] < '0' || word[i] > '8')
        return false;
    // "a4" gives (4 + 1) * 12 + 9 = 69, hence 440 Hz; "bb2" gives 36 + 11 - 1 = 46, about 116.5
    // Hz.
    int nMidi = (word[i] - '0' + 1) * 12 + nSemi;
    fHz = 440.0 * std::pow(2.0, (nMidi - 69) / 12.0);
    return true;
}

// A word kept with its line number, because tracks and songs are checked long after their line was
// read and a fault must still name it.
struct SToken
{
    std::string m_sWord;
    int m_nLine;
};

struct SPattern
{
    // The line of the "pattern" command, which faults of the pattern as a whole are reported at.
    int m_nLine = 0;
    int m_nSteps = 0;
    std::vector<STuneNote> m_aNotes; // steps counted from the pattern's start
};

class CTuneParser
{
public:
    CTuneParser(STuneSource& tune) : m_tune(tune) {}
    bool Parse(const SSourceFile& file);

private:
    bool Line(const std::vector<std::string>& w, int nLine);
    bool Instrument(const std::vector<std::string>& w, int nLine);
    bool EndPattern();
    int FindInstrument(const std::string& name) const;

    STuneSource& m_tune;
    // Points into the source file handed to Parse, so it is valid only while Parse runs.
    const std::string* m_pPath = nullptr;
    std::map<std::string, SPattern> m_patterns;
    std::string m_sPattern;                      // the pattern being read, "" outside one
    std::map<int, std::vector<SToken>> m_tracks; // of the pattern being read, by instrument
    std::vector<SToken> m_song;
};

// The index found here serves both m_asInstruments and m_aInstruments, which grow together; -1
// means no such name.
int CTuneParser::FindInstrument(const std::string& name) const
{
    for (size_t i = 0; i < m_tune.m_asInstruments.size(); i++)
        if (m_tune.m_asInstruments[i] == name)
            return (int)i;
    return -1;
}

bool CTuneParser::Instrument(const std::vector<std::string>& w, int nLine)
{
    const std::string& path = *m_pPath;
    SSynthPart part;
    if (w.size() < 3 || !SynthParseWave(w[2], part.m_eWave))
        return !Report(path, nLine,
                       "expected 'instrument NAME WAVE settings...' with a wave of square, "
                       "triangle, saw, sine or noise");
    if (FindInstrument(w[1]) >= 0)
        return !Report(path, nLine, "instrument '" + w[1] + "' is defined twice");
    std::string sError;
    // The loop has no step of its own: SynthParseSetting moves i past the words it takes.
    for (size_t i = 3; i < w.size();)
        if (!SynthParseSetting(w, i, part, sError))
            return !Report(path, nLine, sError);
    // Added only when the whole line is sound, and to both lists at once, so that their indexes
    // keep matching.
    m_tune.m_asInstruments.push_back(w[1]);
    m_tune.m_aInstruments.push_back(part);
    return true;
}

// Turns the collected tracks into the pattern's notes and leaves the parser outside any pattern.
// With no pattern open it does nothing and succeeds.
bool CTuneParser::EndPattern()
{
    if (m_sPattern.empty())
        return true;
    const std::string& path = *m_pPath;
    SPattern& pattern = m_patterns[m_sPattern];
    int nFirst = -1;
    // Notes come out grouped by instrument and sorted by step within each group, not sorted by
    // time across the pattern.
    for (const auto& it : m_tracks)
    {
        int nInstrument = it.first;
        int nStep = 0;
        bool bHolding = false;
        std::vector<STuneNote>& notes = pattern.m_aNotes;
        for (const SToken& token : it.second)
        {
            double fHz;
            if (token.m_sWord == "-")
            {
                // "c4 - . e4" becomes c4 at step 0 lasting 2 steps and e4 at step 3 lasting 1. As
                // bHolding starts false for each track, a leading '-' cannot lengthen the previous
                // track's last note.
                if (!bHolding)
                    return !Report(path, token.m_nLine, "'-' holds no note");
                notes.back().m_nSteps++;
            }
            else if (token.m_sWord == ".")
                bHolding = false;
            else if (token.m_sWord == "x")
            {
                const SSynthPart& part = m_tune.m_aInstruments[nInstrument];
                if (!part.m_bHasPitch)
                    return !Report(path, token.m_nLine,
                                   "'x' plays the instrument's own pitch, and '" +
                                       m_tune.m_asInstruments[nInstrument] + "' has none");
                notes.push_back({nInstrument, nStep, 1, part.m_fPitch});
                bHolding = true;
            }
            else if (NotePitch(token.m_sWord, fHz))
            {
                notes.push_back({nInstrument, nStep, 1, fHz});
                bHolding = true;
            }
            else
                return !Report(path, token.m_nLine,
                               "'" + token.m_sWord +
                                   "' is no note: c4, f#3, bb2, x, '-' (hold) or '.' (rest)");
            nStep++;
        }
        // The first track sets the length that the others must match. nFirst stays -1 if the
        // pattern has no track and becomes 0 if its tracks are empty; the test after the loop
        // refuses both.
        if (nFirst < 0)
            nFirst = nStep;
        else if (nStep != nFirst)
            return !Report(path, pattern.m_nLine,
                           "the tracks of pattern '" + m_sPattern + "' differ in length (" +
                               std::to_string(nFirst) + " and " + std::to_string(nStep) +
                               " steps)");
    }
    if (nFirst <= 0)
        return !Report(path, pattern.m_nLine, "pattern '" + m_sPattern + "' holds no steps");
    pattern.m_nSteps = nFirst;
    // Without this the next pattern would go on filling these tracks.
    m_tracks.clear();
    m_sPattern.clear();
    return true;
}

// Handles one line that has at least one word. Command words are tried before instrument names.
bool CTuneParser::Line(const std::vector<std::string>& w, int nLine)
{
    const std::string& path = *m_pPath;
    double f;
    if (w[0] == "tempo")
    {
        // atof gives 0 for a word that is no number, which the range test then refuses.
        f = w.size() == 2 ? atof(w[1].c_str()) : 0;
        if (w.size() != 2 || f < 40 || f > 300)
            return !Report(path, nLine, "expected 'tempo BEATS' with 40 to 300 beats a minute");
        m_tune.m_fTempo = f;
    }
    else if (w[0] == "steps")
    {
        int n;
        if (w.size() != 2 || !ParseInt(w[1], n) || n < 1 || n > 8)
            return !Report(path, nLine, "expected 'steps N' with 1 to 8 steps a beat");
        m_tune.m_nStepsPerBeat = n;
    }
    else if (w[0] == "instrument")
        return Instrument(w, nLine);
    else if (w[0] == "pattern")
    {
        // The open pattern must be closed before its name is replaced, since EndPattern files the
        // notes under m_sPattern.
        if (!EndPattern())
            return false;
        if (w.size() != 2)
            return !Report(path, nLine, "expected 'pattern NAME'");
        if (m_patterns.count(w[1]))
            return !Report(path, nLine, "pattern '" + w[1] + "' is defined twice");
        m_sPattern = w[1];
        m_patterns[w[1]].m_nLine = nLine;
    }
    else if (w[0] == "song")
    {
        if (!EndPattern())
            return false;
        // Several "song" lines add up to one song.
        for (size_t i = 1; i < w.size(); i++)
            m_song.push_back({w[i], nLine});
    }
    else if (!m_sPattern.empty())
    {
        int nInstrument = FindInstrument(w[0]);
        if (nInstrument < 0)
            return !Report(path, nLine, "no instrument '" + w[0] + "'");
        // A further line for the same instrument continues its track, so long patterns can be
        // split over lines.
        std::vector<SToken>& track = m_tracks[nInstrument];
        for (size_t i = 1; i < w.size(); i++)
        {
            // "TOKEN*N" writes a token N times; '|' only marks bars for the reader.
            std::string word = w[i];
            int nTimes = 1;
            size_t nStar = word.find('*');
            if (nStar != std::string::npos)
            {
                // "c4*4" strikes four notes of one step each, while "c4 -*3" is one note of four
                // steps.
                if (!ParseInt(word.substr(nStar + 1), nTimes) || nTimes < 1 || nTimes > 256)
                    return !Report(path, nLine, "'" + word + "' repeats 1 to 256 times");
                word = word.substr(0, nStar);
            }
            if (word == "|")
                continue;
            for (int k = 0; k < nTimes; k++)
                track.push_back({word, nLine});
        }
    }
    else
        return !Report(path, nLine, "expected 'tempo', 'steps', 'instrument', 'pattern' or 'song'");
    return true;
}

bool CTuneParser::Parse(const SSourceFile& file)
{
    m_pPath = &file.path;
    for (size_t n = 0; n < file.lines.size(); n++)
    {
        std::vector<std::string> w = SynthWords(file.lines[n]);
        if (!w.empty() && !Line(w, (int)n + 1))
            return false;
    }
    // No later command closes the last pattern when the text ends inside it.
    if (!EndPattern())
        return false;
    int nLast = (int)file.lines.size();
    // Accepted tempos start at 40, so the initial 0 means that no "tempo" line was met.
    if (m_tune.m_fTempo == 0)
        return !Report(file.path, nLast, "the tune has no 'tempo'");
    if (m_song.empty())
        return !Report(file.path, nLast, "the tune has no 'song' naming its patterns");
    // Worked out after the last line, so tempo and steps hold for the whole tune wherever they
    // stand. 120 beats with 4 steps each give 60 / 480 = 0.125 seconds a step.
    m_tune.m_fStepSeconds = 60.0 / (m_tune.m_fTempo * m_tune.m_nStepsPerBeat);
    for (const SToken& token : m_song)
    {
        auto it = m_patterns.find(token.m_sWord);
        if (it == m_patterns.end())
            return !Report(file.path, token.m_nLine, "no pattern '" + token.m_sWord + "'");
        // Each note is copied, so a pattern named twice keeps its own step numbers. After a first
        // pattern of 16 steps, a note at step 3 of the second lands at step 19.
        for (STuneNote note : it->second.m_aNotes)
        {
            note.m_nStep += m_tune.m_nSteps;
            m_tune.m_aNotes.push_back(note);
        }
        m_tune.m_nSteps += it->second.m_nSteps;
    }
    return true;
}

} // namespace

bool ParseTune(const std::string& path, STuneSource& tune)
{
    SSourceFile file;
    if (!ReadSource(path, file))
        return !Report(path, 0, "cannot read the tune source");
    // The parser only appends, so anything left in the caller's tune must go first; the path is
    // set after that.
    tune = STuneSource();
    tune.m_sPath = path;
    CTuneParser parser(tune);
    if (!parser.Parse(file))
        return false;
    double fPeak = SynthPeak(RenderTune(tune));
    if (fPeak >= SYNTH_MAX_PEAK)
    {
        char sz[128];
        snprintf(sz, sizeof sz, "the tune peaks at %.2f of full scale; keep it below %.2f", fPeak,
                 SYNTH_MAX_PEAK);
        return !Report(path, 1, sz);
    }
    return true;
}

std::vector<float> RenderTune(const STune& tune)
{
    std::vector<float> mix((size_t)tune.Samples(), 0.0f);
    for (const STuneNote& note : tune.m_aNotes)
    {
        // A copy, because each note puts its own delay, length and pitch over the instrument's
        // settings.
        SSynthPart part = tune.m_aInstruments[note.m_nInstrument];
        part.m_fDelay = tune.NoteDelay(note);
        part.m_fTime = tune.NoteTime(note);
        // Start and end pitch are made equal, so the note stays at its written pitch.
        part.m_fPitch = part.m_fPitchEnd = note.m_fPitch;
        SynthAddPart(mix, part, true);
    }
    SynthSoften(mix, true);
    return mix;
}

int CompileMusic(const std::string& assetsDir, const std::string& dataDir)
{
    std::string dir = assetsDir + "/music";
    int nFaults = 0;
    std::vector<std::pair<std::string, STuneSource>> tunes;
    for (const std::string& file : ListFiles(dir, ".txt"))
    {
        // A faulty tune is counted and the loop goes on, so one run reports on all sources.
        STuneSource tune;
        if (ParseTune(dir + "/" + file, tune))
            tunes.push_back({file.substr(0, file.size() - 4), tune});
        else
            nFaults++;
    }
    if (nFaults)
        return 1;
    mkdir((dataDir + "/music").c_str(), 0755);
    for (const auto& it : tunes)
    {
        std::string out = dataDir + "/music/" + it.first + ".tune";
        if (!TuneWrite(out, it.second))
            nFaults += Report(it.second.m_sPath, 0, "cannot write " + out);
    }
    return nFaults ? 1 : 0;
}
