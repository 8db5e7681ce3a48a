// SPDX-License-Identifier: GPL-3.0-or-later
#include "thinglist.h"

#include <algorithm>

#include "thing.h"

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

void CThingList::DestroyAll()
{
    for (size_t i = 0; i < m_apThings.size(); i++)
        delete m_apThings[i];
    m_apThings.clear();
    m_nVersion++;
}
