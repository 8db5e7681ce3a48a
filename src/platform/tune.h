// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A tune as the game keeps it: a few synthesizer instruments and the notes they play, one loop
// long. The content compiler writes it as data/music/NAME.tune (a few tens of kilobytes of text),
// and the mixer renders it as it plays, so no tune is ever held as samples.

#include <string>
#include <vector>

#include "synth.h"

struct STuneNote
{
    int m_nInstrument;
    int m_nStep, m_nSteps; // where the note starts and how many steps it is held
    double m_fPitch;       // Hz
};

struct STune
{
    double m_fStepSeconds = 0.125;
    int m_nSteps = 0; // the loop's length; notes ringing past its end sound on at its start
    std::vector<SSynthPart> m_aInstruments;
    std::vector<STuneNote> m_aNotes;

    // The loop's length in samples at SYNTH_RATE.
    long Samples() const;
    double NoteDelay(const STuneNote& note) const { return note.m_nStep * m_fStepSeconds; }
    double NoteTime(const STuneNote& note) const { return note.m_nSteps * m_fStepSeconds; }
    long NoteStart(const STuneNote& note) const;
    long NoteSamples(const STuneNote& note) const; // held and released
};

// Written so that every number reads back exactly.
bool TuneWrite(const std::string& path, const STune& tune);
// False, with the tune left empty, for a file that is not a whole tune within bounds.
bool TuneRead(const std::string& path, STune& tune);

// Plays a tune over and over: every loop is the same samples as the compiler's render of it,
// notes ringing on from the loop's end included.
class CTunePlayer
{
public:
    explicit CTunePlayer(STune& tune); // takes the tune's notes and instruments
    // The next nCount samples.
    void Render(short* pOut, int nCount);
    long Position() const { return m_nAt; }

private:
    struct SSounding
    {
        int m_nNote;
        long m_nWait; // samples into the current chunk before it starts
        CSynthVoice m_voice;
    };
    void Seek(long nAt);
    void Mix(float* pMix, int nCount); // raw, within one loop
    void StartNote(int nNote, long nSkip, long nWait);

    STune m_tune;
    long m_nSamples = 0;
    std::vector<long> m_anStart;  // of each note
    std::vector<int> m_anByStart; // the notes in the order they start
    size_t m_nNext = 0;           // in m_anByStart
    long m_nAt = 0;
    std::vector<SSounding> m_aSounding; // by note, as the compiler adds them up
    CSynthSoftener m_soften;
    double m_fLoopSoften = 0;
};
