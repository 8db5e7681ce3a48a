// SPDX-License-Identifier: GPL-3.0-or-later
#include "thinglist.h"

#include <algorithm>

#include "thing.h"

// Keeps the level's things in order and moves a version number on with each change, so indexes
// built from the list can tell they are stale. A thing that leaves during a frame is first only
// marked. RemoveLeaving later takes the marked things out in one pass and settles their ownership.
void CThingList::Add(CThing* pThing)
{
    m_apThings.push_back(pThing);
    m_nVersion++;
}

bool CThingList::Remove(const CThing* pThing)
{
    std::vector<CThing*>::iterator it = std::find(m_apThings.begin(), m_apThings.end(), pThing);
    if (it == m_apThings.end())
        return false;
    m_apThings.erase(it);
    m_nVersion++;
    return true;
}

void CThingList::RemoveEvery(const CThing* pThing)
{
    m_apThings.erase(std::remove(m_apThings.begin(), m_apThings.end(), pThing), m_apThings.end());
    m_nVersion++;
}

bool CThingList::MarkLeaving(CThing* pThing, EThingResult eHow)
{
    // The first mark wins: a thing already HANDED_OVER cannot turn into DESTROY here.
    if (pThing->IsLeaving() ||
        std::find(m_apThings.begin(), m_apThings.end(), pThing) == m_apThings.end())
        return false;
    pThing->m_eLeaving = eHow;
    m_nVersion++;
    return true;
}

void CThingList::RemoveLeaving()
{
    if (std::none_of(m_apThings.begin(), m_apThings.end(),
                     [](const CThing* pThing) { return pThing->IsLeaving(); }))
        return;
    std::vector<CThing*> apLeaving;
    std::vector<CThing*> apKept;
    for (CThing* pThing : m_apThings)
        (pThing->IsLeaving() ? apLeaving : apKept).push_back(pThing);
    // Swapped in before any delete, so destructors run with the leaving things already off the
    // list.
    m_apThings.swap(apKept);
    m_nVersion++;
    for (CThing* pThing : apLeaving)
    {
        // A handed-over thing lives on elsewhere, so its mark is cleared or it would still count
        // as leaving.
        if (pThing->m_eLeaving == EThingResult::DESTROY)
            delete pThing;
        else
            pThing->m_eLeaving = EThingResult::KEEP;
    }
}

void CThingList::DestroyAll()
{
    for (size_t i = 0; i < m_apThings.size(); i++)
        delete m_apThings[i];
    m_apThings.clear();
    m_nVersion++;
}
