// SPDX-License-Identifier: GPL-3.0-or-later
// The game fixture the frame update's and the frame loop's tests share: a harness mission with
// test kinds that hurt or count from their operations, and a one-floor room.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "block.h"
#include "demo.h"
#include "game.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "inventory.h"
#include "level.h"
#include "mission.h"
#include "thing.h"
#include "vxinput.h"

namespace
{

const int WALL = 2;
const int START = 3;
const int HAZARD_OVERLAP = 4; // sprites of set 0 that become the test kinds below
const int HAZARD_TICK = 5;
const int TICK_COUNTER = 6;

const std::vector<SHarnessTile> kLegend = {
    {'#', 0, WALL, 0, 0},        {'S', 0, START, 0, 0},        {'o', 0, HAZARD_OVERLAP, 0, 0},
    {'t', 0, HAZARD_TICK, 0, 0}, {'c', 0, TICK_COUNTER, 0, 0},
};

// Kills the hero while armed, from HeroOverlaps or from Tick, and then goes on touching itself:
// the level set-up waits until the operation has returned.
struct Hazard : CThing
{
    static int c_nArmed;
    int nTouched = 0;
    Hazard() { SetActionBounds(0, 0, 15, 15); }
    EThingResult Strike()
    {
        if (c_nArmed <= 0)
            return EThingResult::KEEP;
        c_nArmed--;
        update_health(-10);
        nTouched++;
        return EThingResult::KEEP;
    }
};
int Hazard::c_nArmed = 0;

struct OverlapHazard : Hazard
{
    EThingResult HeroOverlaps() override { return Strike(); }
};

struct TickHazard : Hazard
{
    EThingResult Tick() override { return Strike(); }
};

struct TickCounter : CThing
{
    static int c_nTicks;
    EThingResult Tick() override
    {
        c_nTicks++;
        return EThingResult::KEEP;
    }
};
int TickCounter::c_nTicks = 0;

CThing* AllocateOverlapHazard()
{
    return new OverlapHazard;
}
CThing* AllocateTickHazard()
{
    return new TickHazard;
}
CThing* AllocateTickCounter()
{
    return new TickCounter;
}

class Game : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool s_bRegistered = false;
        if (!s_bRegistered)
        {
            g_ThingFactory.Register(60, AllocateOverlapHazard, nullptr);
            g_ThingFactory.Register(61, AllocateTickHazard, nullptr);
            g_ThingFactory.Register(62, AllocateTickCounter, nullptr);
            s_bRegistered = true;
        }
        HarnessNewMission();
        HarnessSprite(0, WALL, BLOCK_NOTHING, SPRITE_SOLID);
        HarnessSprite(0, START, BLOCK_HERO_START);
        HarnessSprite(0, HAZARD_OVERLAP, 60);
        HarnessSprite(0, HAZARD_TICK, 61);
        HarnessSprite(0, TICK_COUNTER, 62);
        Hazard::c_nArmed = 0;
        TickCounter::c_nTicks = 0;
        // As -debug: the debug keys' own tests hold them.
        g_bDebugKeys = true;
    }
    void TearDown() override
    {
        HarnessEndGame();
        g_bDebugKeys = false;
    }

    // A floor along row 31 from column 1 to 80, the hero starting on it at (10, 30).
    int Room(const std::string& row30 = "")
    {
        std::string start(80, ' ');
        start[9] = 'S';
        for (size_t i = 0; i < row30.size(); i++)
            if (row30[i] != ' ')
                start[i] = row30[i];
        return HarnessAddLevel({start, std::string(80, '#')}, kLegend, 1, 30);
    }
};

} // namespace
