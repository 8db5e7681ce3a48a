#include "inventory.h"

#include <algorithm>
#include <cstddef>

#include "game.h"
#include "graph.h"
#include "thing.h"

std::vector<CThing*> g_apInventory;

static const int INVENTORY_SLOTS = 10;
static const int SLOTS_PER_ROW = 5;

bool InvAdd(CThing* thing)
{
    if ((int)g_apInventory.size() >= INVENTORY_SLOTS)
        return false;
    g_apInventory.push_back(thing);
    InvDraw();
    return true;
}

void InvRemove(CThing* thing)
{
    std::vector<CThing*>::iterator it =
        std::find(g_apInventory.begin(), g_apInventory.end(), thing);
    if (it == g_apInventory.end())
        return;
    g_apInventory.erase(it);
    InvDraw();
}

void InvClear()
{
    for (size_t i = 0; i < g_apInventory.size();)
    {
        CThing* pItem = g_apInventory[i];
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
    for (size_t i = 0; i < g_apInventory.size(); i++)
        delete g_apInventory[i];
    g_apInventory.clear();
}

void InvDraw()
{
    int nSize = InvGetSize();
    for (int c = 0; c < SLOTS_PER_ROW; c++)
    {
        int px = 224 + 16 * c;
        GameDrawSprite(pVisBack, 0, 1, px, 136, true);
        GameDrawSprite(pVisBack, 0, 1, px, 152, true);
        if (c < nSize)
            GameDrawSprite(pVisBack, g_apInventory[c]->m_nSpriteSet,
                           g_apInventory[c]->m_nSpriteIndex, px, 136, false);
        if (c + SLOTS_PER_ROW < nSize)
        {
            CThing* pItem = g_apInventory[c + SLOTS_PER_ROW];
            GameDrawSprite(pVisBack, pItem->m_nSpriteSet, pItem->m_nSpriteIndex, px, 152, false);
        }
    }
}

CThing* InvGetItem(int i)
{
    return (i >= 0 && i < InvGetSize()) ? g_apInventory[i] : nullptr;
}

int InvGetSize()
{
    return (int)g_apInventory.size();
}
