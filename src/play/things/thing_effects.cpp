// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include "block.h"
#include "graph.h"
#include "thing.h"

// Short-lived pictures that count down their own frames and then ask to be destroyed: an explosion
// and a score that floats upward. The two create functions at the end build them and leave the new
// object to the caller; one takes pixels, the other cells.
CExplosion::CExplosion() : m_nFramesLeft(4), m_nPixelY(0)
{
    m_eLayer = LAYER_4;
}

EThingResult CExplosion::Tick()
{
    // The count runs from 4 through 0 and ends at -1 on the fifth tick, while Draw's 19 - count
    // goes from sprite 15 up to 19.
    m_nFramesLeft -= 1;
    return m_nFramesLeft < 0 ? EThingResult::DESTROY : EThingResult::KEEP;
}

void CExplosion::Draw(vxVisual* pView)
{
    ThingDrawSprite(pView, SET_EFFECTS, 19 - m_nFramesLeft, ThingViewX(m_x),
                    ThingViewY(m_y) + m_nPixelY);
}

CFloatingScore::CFloatingScore() : m_nFramesLeft(1), m_szDigits{}, m_nDigits(0)
{
    m_eLayer = LAYER_4;
}

EThingResult CFloatingScore::Tick()
{
    m_nFramesLeft -= 1;
    if (m_nFramesLeft > 0)
    {
        int f = m_nFramesLeft;
        // The box follows the climbing digits by 2 pixels a tick: rows -15 to 15 at 24 frames
        // left, -61 to -31 at 1.
        SetVisibleBounds(0, 2 * f - 63, 32, 2 * f - 33);
        return EThingResult::KEEP;
    }
    return EThingResult::DESTROY;
}

void CFloatingScore::Draw(vxVisual* pView)
{
    if (!g_pFont8x8 || !pView)
        return;
    int vx = ThingViewX(m_x);
    int vy = ThingViewY(m_y);
    for (int i = 0; i < m_nDigits; i++)
    {
        // Digits are kept as values, not characters, so 7 picks image 7 of a font sheet with 32
        // images a row.
        int c = m_szDigits[i];
        vxgDrawImageAlpha(pView, g_pFont8x8, (c % 32) * 8, (c / 32) * 8, vx + 6 * i,
                          vy - 2 * i + 2 * m_nFramesLeft - 48, 5, 7);
    }
}

void CFloatingScore::SetScore(int score)
{
    m_nFramesLeft = 25;
    char szText[sizeof(m_szDigits)];
    int n = snprintf(szText, sizeof(szText), "%d", score);
    m_nDigits = n;
    for (int i = 0; i < n; i++)
        m_szDigits[i] = (unsigned char)(szText[i] - '0');
}

CThing* CreateExplosion(int px, int py)
{
    CExplosion* pExplosion = new CExplosion;
    pExplosion->m_x = px / 16;
    pExplosion->m_y = py / 16;
    // The height within the cell is kept: py = 100 gives row 6 and 4 pixels. The column is only
    // cell-exact.
    pExplosion->m_nPixelY = py - pExplosion->m_y * 16;
    return pExplosion;
}

CThing* CreateFloatingScore(int x, int y, int score)
{
    // A zero score makes no object, so callers must expect null.
    if (score == 0)
        return nullptr;
    CFloatingScore* pScore = new CFloatingScore;
    pScore->m_x = x;
    pScore->m_y = y;
    pScore->SetScore(score);
    return pScore;
}
