// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "thing.h"

// A checkpoint: a post on the floor. Touched by the living hero it lights up (its sprite's next
// frame) and the checkpoint record is taken there (play/checkpoint.h).
class CCheckpoint : public CThing
{
public:
    CCheckpoint();
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;

    bool m_bLit;
};
