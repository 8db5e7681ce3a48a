// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hero is not a thing: its state lives here. x is the cell column of its left edge (plus
// half a cell when x_small is 1), y the row of its lower half; it also occupies row y - 1.
extern int x;
extern int y;
extern int x_small;
extern int xo;           // view origin cell, 0 .. 116
extern int yo;           // 0 .. 90
extern int xo_small;     // view scrolled half a cell further right
extern int hero_dir;     // 0 left, 1 right
extern int hero_picoffs; // walk frame 0 .. 3
extern int hero_mode;    // 0 standing or falling, 1 jumping
extern int jump_pos;
extern int nHurtCounter;       // grace frames left after being hurt
extern int iTeleportCountdown; // frames until a running teleport places the hero
extern int teleport_x;
extern int teleport_y;

struct SJumpInfo
{
    int nSteps;
    int* piDeltas; // cells per frame, negative is up
};

enum EJump
{
    JUMP_NORMAL = 0,
    JUMP_BOOTS = 1
};

extern int iJumpNormal[9];
extern int iJumpBoots[11];
extern SJumpInfo jumpNormal;
extern SJumpInfo jumpBoots;
extern SJumpInfo* pJumpInfo;

// dx in half cells (-1, 0, 1), dy in cells. 0 moved, 1 vertical move blocked (or a teleport
// runs), 2 horizontal move blocked.
int move_hero(int dx, int dy, bool bTurn);

// The border and everything outside the grid is solid.
bool check_solid(int cx, int cy, bool bThings);

// Does the pixel box touch a solid block or a solid thing's shoot box; with bShoot a shootable
// solid thing touched is shot.
bool CheckCollision(int x1, int y1, int x2, int y2, bool bShoot);

// Places the hero and centres the view on it as far as the level's edges allow.
void relocate_hero(int cx, int cy);

void HeroSetJumpMode(EJump mode);
bool HeroIsHurting();
void HeroSetHurting(bool bForce);
void Die();
