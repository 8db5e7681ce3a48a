// SPDX-License-Identifier: GPL-3.0-or-later
#include "thing_checkpoint.h"

#include "block.h"
#include "checkpoint.h"
#include "game.h"
#include "graph.h"
#include "sfx.h"

// A post that lights up on the hero's first touch and reports its cell to the checkpoint record on
// each overlap while health is above zero.
THING_KIND(CCheckpoint);

static const SThingKind c_aCheckpointKinds[] = {
    THING_KIND_ROW(CCheckpoint, BLOCK_CHECKPOINT, 26, nullptr),
};
const SThingFamily g_CheckpointKinds = {
    c_aCheckpointKinds, (int)(sizeof(c_aCheckpointKinds) / sizeof(c_aCheckpointKinds[0]))};

static const float NOTICE_SECONDS = 2.0f;

CCheckpoint::CCheckpoint() : m_bLit(false)
{
    m_eLayer = LAYER_1;
    // The post's middle: the hero reaches it on its cell, not on passing the next one.
    SetActionBounds(4, 0, 11, 15);
}

void CCheckpoint::Draw(vxVisual* pView)
{
    ThingDrawOwnSprite(pView, this, m_bLit ? 1 : 0);
}

EThingResult CCheckpoint::HeroOverlaps()
{
    if (health <= 0)
        return EThingResult::KEEP;
    if (!m_bLit)
    {
        m_bLit = true;
        // During a replay the post still lights, but without the sound and the notice.
        if (!CheckpointReplaying())
        {
            SfxPlayNear(SFX_CHECKPOINT, this);
            GraphNotice("Checkpoint", NOTICE_SECONDS);
        }
    }
    // Outside the first-touch branch on purpose of order: a post already lit reports its cell
    // again when the hero returns.
    CheckpointTouched(m_x, m_y);
    return EThingResult::KEEP;
}
