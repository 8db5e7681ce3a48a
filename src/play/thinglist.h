// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <vector>

class CThing;
enum class EThingResult;

// The live things of the level in insertion order, owning them. It reads like the vector it
// holds; only its own calls add, mark or take out a thing, and each of them moves Version on, so
// that lists made from it (GameSolidThings, the solid-cell index) know when to be made again.
// Inside a frame update a thing that leaves stays listed, marked, until the update ends: readers
// pass over CThing::IsLeaving() things.
class CThingList
{
public:
    typedef std::vector<CThing*>::const_iterator const_iterator;

    size_t size() const { return m_apThings.size(); }
    bool empty() const { return m_apThings.empty(); }
    CThing* operator[](size_t i) const { return m_apThings[i]; }
    CThing* back() const { return m_apThings.back(); }
    const_iterator begin() const { return m_apThings.begin(); }
    const_iterator end() const { return m_apThings.end(); }

    void Add(CThing* pThing);
    // Takes out the first entry of the thing without destroying it; false when it is not listed.
    bool Remove(const CThing* pThing);
    // Takes out every entry of the thing without destroying it.
    void RemoveEvery(const CThing* pThing);
    void DestroyAll();
    // Marks the listed thing as leaving with DESTROY or HANDED_OVER (CThing::m_eLeaving); false
    // when it is not listed or already leaving.
    bool MarkLeaving(CThing* pThing, EThingResult eHow);
    // Takes out every leaving thing, destroying those marked DESTROY.
    void RemoveLeaving();
    // A thing was destroyed: whatever was made from the list may hold it.
    void NoteDestroyed() { m_nVersion++; }
    unsigned int Version() const { return m_nVersion; }

private:
    std::vector<CThing*> m_apThings;
    unsigned int m_nVersion = 0;
};
