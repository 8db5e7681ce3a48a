// SPDX-License-Identifier: GPL-3.0-or-later
#include "tune.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Stores tunes as text and plays them as an endless loop. TuneRead takes the words in exactly the
// order TuneWrite puts them, each held to a range through CTuneWords. CTunePlayer takes over a
// tune's lists, sorts its notes by start and reserves its voice list in the constructor; Render
// then mixes chunk by chunk, softens and converts, and goes back to sample 0 at the loop's end.
// Notes still ringing there stay in the voice list and sound on over the start.
const char* const TUNE_MAGIC = "zapnor-tune";
const int TUNE_VERSION = 1;
const long TUNE_MAX_BYTES = 4 << 20;
const int TUNE_MAX_INSTRUMENTS = 64;
const int TUNE_MAX_NOTES = 200000;
const int TUNE_MAX_ARPEGGIO = 64;
const double TUNE_MAX_SECONDS = 1200;
const int CHUNK = 256; // samples rendered at a time

// Reads the file's words one by one; any fault sticks.
class CTuneWords
{
public:
    explicit CTuneWords(const std::string& text) : m_text(text) {}
    bool Ok() const { return m_bOk; }
    bool Word(const char* szExpected)
    {
        std::string w = Next();
        m_bOk = m_bOk && w == szExpected;
        return m_bOk;
    }
    double Number(double fMin, double fMax)
    {
        std::string w = Next();
        char* pEnd = nullptr;
        double f = strtod(w.c_str(), &pEnd);
        // A stray ending such as "12x" leaves *pEnd set, and infinities and NaN are refused too.
        // After a fault the caller gets fMin, a value still in range.
        if (w.empty() || *pEnd || !std::isfinite(f) || f < fMin || f > fMax)
            m_bOk = false;
        return m_bOk ? f : fMin;
    }
    int Integer(int nMin, int nMax)
    {
        // The range check comes first, so the cast to int below cannot overflow; "1.5" is a fault.
        double f = Number(nMin, nMax);
        if (f != (int)f)
            m_bOk = false;
        return m_bOk ? (int)f : nMin;
    }
    // Uses up a word if one is left, so it belongs after the last read.
    bool AtEnd() { return Next().empty(); }

private:
    std::string Next()
    {
        while (m_nAt < m_text.size() && isspace((unsigned char)m_text[m_nAt]))
            m_nAt++;
        size_t nStart = m_nAt;
        while (m_nAt < m_text.size() && !isspace((unsigned char)m_text[m_nAt]))
            m_nAt++;
        return m_text.substr(nStart, m_nAt - nStart);
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& m_text;
    size_t m_nAt = 0;
    bool m_bOk = true;
};

bool ReadFile(const std::string& path, std::string& text)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char aBuffer[65536];
    size_t n;
    // Reading stops soon after the limit is passed, so a huge file is not loaded whole; the size
    // then tells that it was too long.
    while ((n = fread(aBuffer, 1, sizeof aBuffer, f)) > 0 && (long)text.size() <= TUNE_MAX_BYTES)
        text.append(aBuffer, n);
    bool bOk = !ferror(f) && (long)text.size() <= TUNE_MAX_BYTES;
    fclose(f);
    return bOk;
}

} // namespace

long STune::Samples() const
{
    // 64 steps of 0.125 s are 8 s, or 176400 samples.
    return std::lround(m_nSteps * m_fStepSeconds * SYNTH_RATE);
}

long STune::NoteStart(const STuneNote& note) const
{
    return std::lround(NoteDelay(note) * SYNTH_RATE);
}

long STune::NoteSamples(const STuneNote& note) const
{
    // The same sum that CSynthVoice rounds for its length, though a voice that falls silent may
    // finish earlier.
    return std::lround((NoteTime(note) + m_aInstruments[note.m_nInstrument].m_fRelease) *
                       SYNTH_RATE);
}

bool TuneWrite(const std::string& path, const STune& tune)
{
    FILE* f = fopen(path.c_str(), "w");
    if (!f)
        return false;
    // %a writes a double in hexadecimal, so it is read back to the last bit where a short decimal
    // would round it.
    fprintf(f, "%s %d\nstep %a steps %d\ninstruments %zu\n", TUNE_MAGIC, TUNE_VERSION,
            tune.m_fStepSeconds, tune.m_nSteps, tune.m_aInstruments.size());
    for (const SSynthPart& p : tune.m_aInstruments)
    {
        // The order must match TuneRead's. Hold time and delay are not written, since they come
        // from each note.
        fprintf(f, "%d %a %a %a %a %a %a %a %a %a %a %a %a %a %zu", (int)p.m_eWave, p.m_fDuty,
                p.m_fDutyEnd, p.m_fVolume, p.m_fAttack, p.m_fDecay, p.m_fSustain, p.m_fRelease,
                p.m_fVibratoRate, p.m_fVibratoDepth, p.m_fDrop, p.m_fPitch, p.m_fPitchEnd,
                p.m_fArpeggioStep, p.m_anArpeggio.size());
        for (int n : p.m_anArpeggio)
            fprintf(f, " %d", n);
        fputc('\n', f);
    }
    fprintf(f, "notes %zu\n", tune.m_aNotes.size());
    for (const STuneNote& note : tune.m_aNotes)
        fprintf(f, "%d %d %d %a\n", note.m_nInstrument, note.m_nStep, note.m_nSteps, note.m_fPitch);
    bool bOk = !ferror(f);
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // so that the file is closed after an earlier error too.
    return fclose(f) == 0 && bOk;
}

bool TuneRead(const std::string& path, STune& tune)
{
    tune = STune();
    std::string text;
    if (!ReadFile(path, text))
        return false;
    CTuneWords in(text);
    // Results are not looked at one by one because a fault sticks; the loops test Ok only to stop
    // early.
    in.Word(TUNE_MAGIC);
    in.Integer(TUNE_VERSION, TUNE_VERSION);
    in.Word("step");
    tune.m_fStepSeconds = in.Number(0.001, 10);
    in.Word("steps");
    tune.m_nSteps = in.Integer(1, 1 << 24);
    in.Word("instruments");
    int nInstruments = in.Integer(1, TUNE_MAX_INSTRUMENTS);
    for (int i = 0; i < nInstruments && in.Ok(); i++)
    {
        SSynthPart p;
        p.m_eWave = (EWave)in.Integer(WAVE_SQUARE, WAVE_NOISE);
        p.m_fDuty = in.Number(0, 1);
        p.m_fDutyEnd = in.Number(0, 1);
        p.m_fVolume = in.Number(0, 1);
        p.m_fAttack = in.Number(0.001, 60);
        p.m_fDecay = in.Number(0, 60);
        p.m_fSustain = in.Number(0, 1);
        // The release must stay above zero, since the voice divides by it.
        p.m_fRelease = in.Number(0.001, 60);
        p.m_fVibratoRate = in.Number(0, 100);
        p.m_fVibratoDepth = in.Number(0, 48);
        p.m_fDrop = in.Number(-48, 48);
        p.m_fPitch = in.Number(1, 20000);
        p.m_fPitchEnd = in.Number(1, 20000);
        p.m_fArpeggioStep = in.Number(0, 60);
        int nArpeggio = in.Integer(0, TUNE_MAX_ARPEGGIO);
        if (nArpeggio > 0 && p.m_fArpeggioStep < 0.001)
            return false;
        for (int k = 0; k < nArpeggio; k++)
            p.m_anArpeggio.push_back(in.Integer(-48, 48));
        p.m_bHasPitch = true;
        tune.m_aInstruments.push_back(p);
    }
    in.Word("notes");
    int nNotes = in.Integer(0, TUNE_MAX_NOTES);
    for (int i = 0; i < nNotes && in.Ok(); i++)
    {
        STuneNote note;
        // Bounds the index that NoteSamples and StartNote use without a check of their own.
        note.m_nInstrument = in.Integer(0, nInstruments - 1);
        note.m_nStep = in.Integer(0, tune.m_nSteps - 1);
        note.m_nSteps = in.Integer(1, tune.m_nSteps);
        note.m_fPitch = in.Number(1, 20000);
        tune.m_aNotes.push_back(note);
    }
    // A note never rings on for longer than the loop, so it never meets itself coming round.
    bool bOk = in.Ok() && in.AtEnd() && tune.m_nSteps * tune.m_fStepSeconds <= TUNE_MAX_SECONDS;
    // NoteSamples looks up the note's instrument, so it runs only once the file has been found
    // sound. The player relies on this limit, as it allows for one trip round the loop per note.
    for (size_t i = 0; bOk && i < tune.m_aNotes.size(); i++)
        bOk = tune.NoteSamples(tune.m_aNotes[i]) <= tune.Samples();
    if (!bOk)
        tune = STune();
    return bOk;
}

CTunePlayer::CTunePlayer(STune& tune)
{
    m_tune.m_fStepSeconds = tune.m_fStepSeconds;
    m_tune.m_nSteps = tune.m_nSteps;
    // The caller's tune is left without instruments and notes. Voices point into this list, so it
    // must not change while the player lives.
    m_tune.m_aInstruments.swap(tune.m_aInstruments);
    m_tune.m_aNotes.swap(tune.m_aNotes);
    m_nSamples = m_tune.Samples();
    int nNotes = (int)m_tune.m_aNotes.size();
    // The most notes ever sounding at once, so the mixer's thread never grows the list.
    std::vector<std::pair<long, int>> aEvents;
    for (int i = 0; i < nNotes; i++)
    {
        const STuneNote& note = m_tune.m_aNotes[i];
        long nStart = m_tune.NoteStart(note), nEnd = nStart + m_tune.NoteSamples(note);
        m_anStart.push_back(nStart);
        m_anByStart.push_back(i);
        aEvents.push_back({nStart, 1});
        aEvents.push_back({std::min(nEnd, m_nSamples), -1});
        // In a loop of 1000 samples, a note from 900 to 1100 counts from 900 to 1000 and again
        // from 0 to 100.
        if (nEnd > m_nSamples)
        {
            aEvents.push_back({0, 1});
            aEvents.push_back({nEnd - m_nSamples, -1});
        }
    }
    std::stable_sort(m_anByStart.begin(), m_anByStart.end(),
                     [this](int a, int b) { return m_anStart[a] < m_anStart[b]; });
    // At equal times -1 sorts before 1, so a note that ends where another starts does not count as
    // sounding with it.
    std::sort(aEvents.begin(), aEvents.end());
    int nSounding = 0, nMost = 0;
    for (const auto& event : aEvents)
        nMost = std::max(nMost, nSounding += event.second);
    // A chunk also holds the notes that end in it beside those that start in it.
    m_aSounding.reserve(2 * nMost + CHUNK);
    if (m_nSamples <= 0)
        return;
    // The compiler's loop starts its filter from the loop's last samples.
    float aTail[SYNTH_SOFTEN_PRIME];
    int nTail = (int)std::min<long>(m_nSamples, SYNTH_SOFTEN_PRIME);
    // Mix leaves the filter alone, so the tail comes out raw, as Prime needs it. The state is kept
    // for every later pass, and the Seek back to 0 starts the first one with the loop's last notes
    // ringing.
    Seek(m_nSamples - nTail);
    Mix(aTail, nTail);
    m_soften.Prime(aTail, nTail);
    m_fLoopSoften = m_soften.State();
    Seek(0);
}

// Starts a note nSkip samples into its sound, or nWait samples into the next Mix.
void CTunePlayer::StartNote(int nNote, long nSkip, long nWait)
{
    const STuneNote& note = m_tune.m_aNotes[nNote];
    auto it = m_aSounding.begin();
    // Voices stay in note order, not starting order: float sums depend on their order, so playing
    // through and seeking to a place add alike.
    while (it != m_aSounding.end() && it->m_nNote < nNote)
        ++it;
    it = m_aSounding.insert(it, SSounding{nNote, nWait, CSynthVoice()});
    it->m_voice.Start(&m_tune.m_aInstruments[note.m_nInstrument], note.m_fPitch,
                      m_tune.NoteTime(note));
    float aScratch[CHUNK] = {0};
    // Phase, noise and level can only be reached by running the voice, so the skipped samples are
    // rendered into a buffer that is not read.
    while (nSkip > 0 && !it->m_voice.Finished())
        nSkip -= it->m_voice.Add(aScratch, (int)std::min<long>(nSkip, CHUNK));
}

void CTunePlayer::Seek(long nAt)
{
    m_aSounding.clear();
    for (int i = 0; i < (int)m_tune.m_aNotes.size(); i++)
    {
        long nStart = m_anStart[i], nEnd = nStart + m_tune.NoteSamples(m_tune.m_aNotes[i]);
        // A note that starts exactly at nAt is left to Mix. The second case is a note ringing over
        // from the pass before: with 1000 samples, a note from 900 to 1100 and nAt = 50, it
        // resumes 150 samples in.
        if (nStart < nAt && nAt < nEnd)
            StartNote(i, nAt - nStart, 0);
        else if (nAt < nEnd - m_nSamples)
            StartNote(i, nAt + m_nSamples - nStart, 0);
    }
    m_nNext = 0;
    while (m_nNext < m_anByStart.size() && m_anStart[m_anByStart[m_nNext]] < nAt)
        m_nNext++;
    m_nAt = nAt;
}

void CTunePlayer::Mix(float* pMix, int nCount)
{
    memset(pMix, 0, nCount * sizeof *pMix);
    // Takes the notes that start within this chunk, each with its distance from the chunk's start
    // as its wait. The caller must not ask for more than is left of the loop, as nothing wraps
    // here.
    for (; m_nNext < m_anByStart.size() && m_anStart[m_anByStart[m_nNext]] < m_nAt + nCount;
         m_nNext++)
    {
        int nNote = m_anByStart[m_nNext];
        StartNote(nNote, 0, m_anStart[nNote] - m_nAt);
    }
    for (SSounding& s : m_aSounding)
    {
        s.m_voice.Add(pMix + s.m_nWait, nCount - (int)s.m_nWait);
        // The wait counts only in the chunk where the note starts; from the next on it sounds from
        // the first sample.
        s.m_nWait = 0;
    }
    m_aSounding.erase(std::remove_if(m_aSounding.begin(), m_aSounding.end(),
                                     [](const SSounding& s) { return s.m_voice.Finished(); }),
                      m_aSounding.end());
    m_nAt += nCount;
}

void CTunePlayer::Render(short* pOut, int nCount)
{
    // With no samples n below would be 0 each time and the loop would not end.
    if (m_nSamples <= 0)
    {
        memset(pOut, 0, nCount * sizeof *pOut);
        return;
    }
    float aMix[CHUNK];
    for (int nDone = 0; nDone < nCount;)
    {
        // Stopping at the loop's end lets the position come to exactly m_nSamples, which the test
        // below waits for.
        int n = (int)std::min<long>({CHUNK, nCount - nDone, m_nSamples - m_nAt});
        Mix(aMix, n);
        m_soften.RunToPcm(aMix, pOut + nDone, n);
        nDone += n;
        if (m_nAt == m_nSamples)
        {
            // Seek would clear the voices that still ring, so only the position and the next note
            // are set back. The stored filter state makes each pass begin alike.
            m_nAt = 0;
            m_nNext = 0;
            m_soften.SetState(m_fLoopSoften);
        }
    }
}
