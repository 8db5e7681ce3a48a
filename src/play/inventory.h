// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <vector>

class CThing;

// Carried things in order of collection, at most 10; the inventory owns them.
extern std::vector<CThing*> g_apInventory;

bool InvAdd(CThing* thing);    // false when full
void InvRemove(CThing* thing); // hands the first matching entry back to the caller
void InvClear();               // level change: drops what does not survive it
void InvEmpty();
CThing* InvGetItem(int i); // 0 <= i < InvGetSize()
int InvGetSize();
