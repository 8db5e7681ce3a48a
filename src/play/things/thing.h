// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Things: every interactive object of a level, the factory that makes them from block types,
// and the short-lived effects (explosions, floating scores).

#include <vector>

struct vxColor;
struct vxVisual;

// What a thing's operation asks of the frame update. Tick, HeroOverlaps and OnHeroShot answer
// KEEP, DESTROY (take it out and destroy it) or HANDED_OVER (take it out: another list owns it
// now), which marks the thing as leaving (GameThingResult); Action answers KEEP, LEVEL_CHANGED
// (the frame ends) or TELEPORT.
enum class EThingResult
{
    KEEP,
    DESTROY,
    HANDED_OVER,
    LEVEL_CHANGED,
    TELEPORT,
};

// Pixel box relative to the top-left pixel of a thing's cell; both ends included.
struct SBounds
{
    int x1;
    int y1;
    int x2;
    int y2;
};

// Two boxes in pixels, both ends included, overlap when they share at least one pixel.
inline bool BoxesOverlap(int ax1, int ay1, int ax2, int ay2, int bx1, int by1, int bx2, int by2)
{
    return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

enum EvxLayer : int
{
    LAYER_0 = 0,
    LAYER_1 = 1,
    LAYER_2 = 2,
    LAYER_3 = 3,
    LAYER_4 = 4
};

class CThing
{
public:
    CThing();
    virtual ~CThing();

    virtual EThingResult Tick();
    virtual void Draw(vxVisual* pView); // into the view, from state
    virtual EThingResult Action();
    virtual void HeroEnter();
    virtual void HeroLeave();
    virtual EThingResult HeroOverlaps();
    virtual void Initialize(int set, int index);
    virtual void OnAdded();
    virtual EThingResult OnHeroShot();
    virtual bool OnInventoryClear();
    virtual void DrawActionBounds(const vxColor& color);
    virtual bool OverlapsBounds(int px, int py);
    // Called for every thing in the view whenever the frame's view is made, just before drawing,
    // and also when nothing is drawn: state a thing changes as the view shows it changes here.
    virtual void Viewed();

    void SetLocation(int x, int y, int xoffset, int yoffset, int width, int height);
    // Moves the thing to cell (x, y); like every setter of its place and boxes it files the thing
    // again in the solid-cell index.
    void MoveToCell(int x, int y);
    void SetSprite(int set, int index);
    void SetVisibleBounds(int x1, int y1, int x2, int y2);
    void SetShootBounds(int x1, int y1, int x2, int y2);
    void SetSolidBounds(int x1, int y1, int x2, int y2);
    void SetActionBounds(int x1, int y1, int x2, int y2);

    bool m_bHeroInside;
    int m_nSpriteSet;
    int m_nSpriteIndex;
    int m_x;
    int m_y;
    bool m_bFalls;
    bool m_bSolid;
    SBounds m_SolidBounds;
    SBounds m_ShootBounds;
    int m_nID;
    int m_nXOffset;
    int m_nYOffset;
    int m_nWidth;
    int m_nHeight;
    SBounds m_ActionBounds;
    EvxLayer m_eLayer;
    SBounds m_VisibleBounds;
    int m_nType;
    bool m_bShootable;
    // Where SolidThingMoved finds the thing among the filed solid things; -1 until filed.
    int m_nSolidPlace;
    // DESTROY or HANDED_OVER once the thing has left the level inside a frame update: it stays in
    // g_apThings until the update takes it out at its end, and every query passes over it.
    EThingResult m_eLeaving;

    bool IsLeaving() const { return m_eLeaving != EThingResult::KEEP; }
};

// Helpers shared by the thing kinds.

// One of a thing's boxes (offsets from its cell's top-left pixel) against a box in level pixels.
inline bool ThingBoxOverlaps(const CThing* pThing, const SBounds& b, int x1, int y1, int x2, int y2)
{
    int tx = pThing->m_x * 16;
    int ty = pThing->m_y * 16;
    return BoxesOverlap(tx + b.x1, ty + b.y1, tx + b.x2, ty + b.y2, x1, y1, x2, y2);
}
// View pixel of the top-left corner of level cell (cx, cy) in pVisView.
int ThingViewX(int cx);
int ThingViewY(int cy);
// Draws sprite (set, index) of the current mission with its top-left corner at view pixel (vx, vy);
// alpha-keyed unless bOpaque. A set the mission lacks, or one without a sheet, draws nothing.
void ThingDrawSprite(vxVisual* pView, int set, int index, int vx, int vy, bool bOpaque = false);
// The thing's own sprite plus frame at its cell's view position, moved by (dx, dy) pixels.
void ThingDrawOwnSprite(vxVisual* pView, const CThing* pThing, int frame, int dx = 0, int dy = 0,
                        bool bOpaque = false);
// Extra k (0..11) of sprite (set, index) of the current mission; 0 when the set does not exist.
int ThingSpriteExtra(int set, int index, int k);
// Extra 0 of the sprite picks a side: 0 is left (-1), anything else right (+1).
int ThingDirectionFromExtra(int set, int index);
// Gives a moving thing one box for touching, shooting and drawing alike.
void ThingSetTouchBoxes(CThing* pThing, int x1, int y1, int x2, int y2);
// Outlines a box placed at cell (cx, cy) in the view, in the given colour.
void ThingOutlineBox(const vxColor& color, int cx, int cy, int x1, int y1, int x2, int y2);

// Type number to thing; one registry, g_ThingFactory, filled at program start.
class CThingFactory
{
public:
    struct SDescriptor
    {
        int nType;
        CThing* (*pfnAllocate)();
        void (*pfnPerLevelInit)();
    };

    CThingFactory();
    ~CThingFactory();

    int Register(int type, CThing* (*allocate)(), void (*perLevelInit)());
    CThing* Allocate(int type);
    // Whether Allocate makes a thing of this type.
    bool Knows(int type) const;
    void PerLevelInitialize();

    std::vector<SDescriptor> m_aDescriptors;
};

extern CThingFactory g_ThingFactory;

// One registration row: a kind's block type (its name is block_type_names[type]), its maker, its
// per-level initialiser (or null) and its place in the registration order, which decides which
// kind wins for a type and becomes its UNIQUEID. Each family file lists the rows of its kinds.
struct SThingKind
{
    int m_nType;
    int m_nOrder;
    CThing* (*m_pfnAllocate)();
    void (*m_pfnPerLevelInit)();
    int* m_pnUniqueID;
};
struct SThingFamily
{
    const SThingKind* m_pKinds;
    int m_nKinds;
};
// The families the factory registers at program start, in the order of their rows' m_nOrder.
extern const SThingFamily g_PickupKinds;
extern const SThingFamily g_DoorKinds;
extern const SThingFamily g_HazardKinds;
extern const SThingFamily g_MachineKinds;
extern const SThingFamily g_CheckpointKinds;
extern const SThingFamily* const g_apThingFamilies[];
extern const int g_nThingFamilies;

// Every registered kind C has CThing* ALLOCATEC() and int UNIQUEIDC (its registration index):
// THING_KIND(C) defines them in the kind's family file, THING_KIND_ROW(C, ...) is its row there.
#define THING_KIND(C)                                                                              \
    CThing* ALLOCATE##C()                                                                          \
    {                                                                                              \
        return new C;                                                                              \
    }                                                                                              \
    int UNIQUEID##C = 0
#define THING_KIND_ROW(C, type, order, init)                                                       \
    SThingKind                                                                                     \
    {                                                                                              \
        type, order, ALLOCATE##C, init, &UNIQUEID##C                                               \
    }

// Effects

class CExplosion : public CThing
{
public:
    CExplosion();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;

    int m_nFramesLeft;
    int m_nPixelY;
};

class CFloatingScore : public CThing
{
public:
    CFloatingScore();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    void SetScore(int score);

    int m_nFramesLeft;
    unsigned char m_szDigits[16];
    int m_nDigits;
};

// px, py in level pixels; the explosion snaps to its cell's column but keeps the pixel row.
CThing* CreateExplosion(int px, int py);
// x, y in cells; null for a score of 0.
CThing* CreateFloatingScore(int x, int y, int score);

// ---------------------------------------------------------------------------------------------
// Pickups and bonuses

class CPickup : public CThing
{
public:
    CPickup();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    void Initialize(int set, int index) override;
    bool OnInventoryClear() override;

    int m_nScore;
    int m_nHealth;
    int m_nAnimFrame;
    bool m_bInventoryItem;
    bool m_bPersistent;
};

class CBoots : public CPickup
{
public:
    CBoots();
    EThingResult HeroOverlaps() override;
};

class CCoke : public CPickup
{
public:
    CCoke();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    EThingResult OnHeroShot() override;

    int m_nRise;
    int m_nFrame;
};

class CBanana : public CThing
{
public:
    CBanana();
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    EThingResult OnHeroShot() override;

    int m_nState;
};

class CLetter : public CThing
{
public:
    CLetter();
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    void Initialize(int set, int index) override;

    int m_nOrder;
    static int c_nBonusIndex;
};

void CLetterPerLevelInit();

class CFirepower : public CThing
{
public:
    CFirepower();
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
};

class CBox : public CThing
{
public:
    CBox();
    void Draw(vxVisual* pView) override;
    void Initialize(int set, int index) override;
    EThingResult OnHeroShot() override;
    void SetContents(int set, int index);

    int m_nContentsSet;
    int m_nContentsIndex;
};

class CBalloon : public CThing
{
public:
    CBalloon();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    EThingResult OnHeroShot() override;

    int m_nRise;
};

class CCamera : public CThing
{
public:
    CCamera();
    void Draw(vxVisual* pView) override;
    EThingResult OnHeroShot() override;

    static int c_nNumCameras;
};

void CCameraPerLevelInit();

// ---------------------------------------------------------------------------------------------
// Doors, keys, teleporters and exit

// Base of doors, keys and activators: the door number they share.
class CDoorRelatedType : public CThing
{
public:
    CDoorRelatedType();
    void Initialize(int set, int index) override;

    int m_nDoorID;
};

class CDoor : public CDoorRelatedType
{
public:
    CDoor();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;

    int m_nOpening;
};

class CKey : public CDoorRelatedType
{
public:
    CKey();
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
};

class CDoorActivator : public CDoorRelatedType
{
public:
    CDoorActivator();
    void Draw(vxVisual* pView) override;
    EThingResult Action() override;
};

class CTeleporter : public CThing
{
public:
    CTeleporter();
    void Draw(vxVisual* pView) override;
    EThingResult Action() override;
    void Initialize(int set, int index) override;
    void Viewed() override; // the glow fades

    int m_nGlow;      // frames of glow left after a use
    int m_nGlowShown; // the glow as the view shows it this frame
};

class CExit : public CThing
{
public:
    CExit();
    void Draw(vxVisual* pView) override;
    EThingResult Action() override;
};

// ---------------------------------------------------------------------------------------------
// Hazards, enemies and machines

class CSpike : public CThing
{
public:
    CSpike();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    void Initialize(int set, int index) override;

    int m_nKind;
    int m_nPopCount;
};

// Vertical steps of a spike ball's bounce in units of 2 pixels; 999 ends the table.
extern const int anBounceOffsets[15];

class CSpikeBall : public CThing
{
public:
    CSpikeBall();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    void Initialize(int set, int index) override;
    void OnAdded() override;
    void BounceStep();

    int m_nBounce;
    int m_nBounceStep;
    int m_nBounceSkip;
};

// What crawlers and robots share: they step a cell at a time through pixel offsets, hurt the
// hero they touch, and a shot destroys them for 100 points. Not a kind of its own.
class CEnemy : public CThing
{
public:
    explicit CEnemy(int nDir);
    EThingResult HeroOverlaps() override;
    EThingResult OnHeroShot() override;

    int m_nOffset; // pixels from its cell along its way
    int m_nDir;
};

class CCrawler : public CEnemy
{
public:
    CCrawler();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    void Initialize(int set, int index) override;

    int m_nSide;
};

class CRobot : public CEnemy
{
public:
    CRobot();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    void Initialize(int set, int index) override;
};

class CFlameThrow : public CThing
{
public:
    CFlameThrow();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    void Initialize(int set, int index) override;

    int m_nDir;
    int m_nCycle;
};

class CAcme : public CThing
{
public:
    CAcme();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    EThingResult OnHeroShot() override;

    int m_nState;
};

class CDynamite : public CThing
{
public:
    CDynamite();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult HeroOverlaps() override;
    void DrawActionBounds(const vxColor& color) override;
    bool OverlapsBounds(int px, int py) override;
    void Viewed() override; // finds the flame cells

    int m_nTimer;
    int m_nRightStart;
    int m_nRightLength;
    int m_nLeftStart;
    int m_nLeftLength;
    int m_nCentre;
};

class CLift : public CThing
{
public:
    CLift();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    EThingResult Action() override;
    void HeroLeave() override;

    bool m_bRising;
};

class CConveyor : public CThing
{
public:
    CConveyor();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    void Initialize(int set, int index) override;

    int m_nDir;
};

class CFan : public CThing
{
public:
    CFan();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    void Initialize(int set, int index) override;
    EThingResult OnHeroShot() override;

    int m_nFrame;
    int m_nSpeed;
    int m_nCount;
    int m_nDir;
    bool m_bShot;
};

class CSoftBlock : public CThing
{
public:
    CSoftBlock();
    void Draw(vxVisual* pView) override;
    EThingResult OnHeroShot() override;
};

class CTest : public CThing
{
public:
    CTest();
    EThingResult Tick() override;
    void Draw(vxVisual* pView) override;
    void HeroEnter() override;
};
