// SPDX-License-Identifier: GPL-3.0-or-later
#include "inventory.h"

#include <algorithm>
#include <cstddef>

#include "game.h"
#include "thing.h"

// Holds the carried things as owned pointers, oldest first. A refused InvAdd leaves the thing with
// its caller, while InvClear and InvEmpty delete what they take out.
std::vector<CThing*> g_apInventory;

static const int INVENTORY_SLOTS = 10;

bool InvAdd(CThing* thing)
{
    if ((int)g_apInventory.size() >= INVENTORY_SLOTS)
        return false;
    g_apInventory.push_back(thing);
    return true;
}

void InvRemove(CThing* thing)
{
    std::vector<CThing*>::iterator it =
        std::find(g_apInventory.begin(), g_apInventory.end(), thing);
    if (it == g_apInventory.end())
        return;
    g_apInventory.erase(it);
}

void InvClear()
{
    for (size_t i = 0; i < g_apInventory.size();)
    {
        CThing* pItem = g_apInventory[i];
        // A thing answering true is dropped. The index then stays put, because erasing moves the
        // next thing into this slot.
        if (!pItem->OnInventoryClear())
        {
            i++;
            continue;
        }
        g_apInventory.erase(g_apInventory.begin() + i);
        delete pItem;
    }
}

void InvEmpty()
{
    // Unlike InvClear, this deletes everything without asking the things.
    for (size_t i = 0; i < g_apInventory.size(); i++)
        delete g_apInventory[i];
    g_apInventory.clear();
}

CThing* InvGetItem(int i)
{
    return (i >= 0 && i < InvGetSize()) ? g_apInventory[i] : nullptr;
}

int InvGetSize()
{
    return (int)g_apInventory.size();
}
