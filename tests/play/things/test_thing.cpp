// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <typeinfo>

#include "block.h"
#include "graph.h"
#include "harness.h"
#include "hero.h"
#include "thing.h"
#include "thing_checkpoint.h"

namespace
{

// Draw tests look at pVisView with the view origin at cell (0, 0): cell (cx, cy) is then at
// view pixel ((cx * 2 + 2) * 8, cy * 16 + 16).
class ThingDrawing : public ::testing::Test
{
protected:
    // At() reads fixed pixels, so the scroll origin xo, yo and xo_small goes back to zero after
    // the mission reset. The black fill of the 320 x 200 view removes earlier pictures; a leftover
    // pixel could otherwise match an expected colour and pass a test that drew nothing there.
    void SetUp() override
    {
        HarnessNewMission();
        xo = 0;
        yo = 0;
        xo_small = 0;
        vxgSetColorFore(pVisView, vxColor(0, 0, 0));
        vxgDrawBox(pVisView, 0, 0, 320, 200);
    }

    unsigned int At(int px, int py) { return HarnessPixel(pVisView, px, py); }
};

// Box edges are inclusive offsets from the top-left pixel of the cell, so 0..15 spans 16 pixels. A
// box whose four edges are -1 stands for no box, and the tables further down use the same value.
TEST(ThingBase, FreshThingCoversItsCellAndIsInert)
{
    CThing thing;
    EXPECT_EQ(0, thing.m_VisibleBounds.x1);
    EXPECT_EQ(0, thing.m_VisibleBounds.y1);
    EXPECT_EQ(15, thing.m_VisibleBounds.x2);
    EXPECT_EQ(15, thing.m_VisibleBounds.y2);
    EXPECT_FALSE(thing.m_bSolid);
    EXPECT_FALSE(thing.m_bShootable);
    EXPECT_FALSE(thing.m_bFalls);
    // The block type is filled in by the factory. A thing constructed directly, as here, keeps -1.
    EXPECT_EQ(-1, thing.m_nType);
    EXPECT_EQ(LAYER_0, thing.m_eLayer);
    EXPECT_EQ(1, thing.m_nWidth);
    EXPECT_EQ(1, thing.m_nHeight);
    for (const SBounds* b : {&thing.m_ActionBounds, &thing.m_SolidBounds, &thing.m_ShootBounds})
    {
        EXPECT_EQ(-1, b->x1);
        EXPECT_EQ(-1, b->y1);
        EXPECT_EQ(-1, b->x2);
        EXPECT_EQ(-1, b->y2);
    }
}

// Both boxes include their last pixel. A hero at px 145 covers 145..160 and so shares column 160
// with the cell, while at 144 he ends at 159 and misses. Vertically he covers 32 pixels: py 129
// ends on row 160 and touches, py 128 ends on 159 and does not.
TEST(ThingBase, OverlapsBoundsCountsTouchingEdges)
{
    struct Case
    {
        const char* what;
        SBounds action;
        int px, py;
        bool expected;
    };
    // The thing sits in cell (10, 10): pixels 160..175 both ways. The hero box is 16 x 32.
    const Case cases[] = {
        {"no action box, hero on the cell", {-1, -1, -1, -1}, 160, 144, false},
        {"hero's right edge on the left edge", {0, 0, 15, 15}, 145, 150, true},
        {"one pixel short on the left", {0, 0, 15, 15}, 144, 150, false},
        {"hero's left edge on the right edge", {0, 0, 15, 15}, 175, 150, true},
        {"one pixel past the right edge", {0, 0, 15, 15}, 176, 150, false},
        {"hero's feet on the top edge", {0, 0, 15, 15}, 160, 129, true},
        {"feet one pixel above", {0, 0, 15, 15}, 160, 128, false},
        {"hero's head on the bottom edge", {0, 0, 15, 15}, 160, 175, true},
        {"head one pixel below", {0, 0, 15, 15}, 160, 176, false},
        {"box reaching outside the cell", {-8, -32, 23, -1}, 137, 113, true},
    };
    // In the last case the box offsets turn into x 152..183 and y 128..159. The hero at (137, 113)
    // covers x 137..152 and y 113..144, so he meets it on column 152 alone, outside the thing's
    // own cell.
    for (const Case& c : cases)
    {
        CThing thing;
        thing.SetLocation(10, 10, 0, 0, 1, 1);
        thing.m_ActionBounds = c.action;
        EXPECT_EQ(c.expected, thing.OverlapsBounds(c.px, c.py)) << c.what;
    }
}

// The box runs from -8 to 23 across and from -32 to -1 down, which is 32 x 32 pixels with both
// ends counted. That is why the far corners lie at +31 and the first pixels outside at +32.
TEST_F(ThingDrawing, ActionBoundsOutlineIsPlacedFromTheCell)
{
    CThing thing;
    thing.SetLocation(4, 4, 0, 0, 1, 1);
    thing.SetActionBounds(-8, -32, 23, -1);
    thing.DrawActionBounds(vxColor(255, 255, 0));

    const unsigned int yellow = 0xFFFF00;
    int vx = (4 * 2 + 2) * 8 - 8; // 8 left of the cell's view position
    int vy = 4 * 16 + 16 - 32;    // 32 above it
    EXPECT_EQ(yellow, At(vx, vy));
    EXPECT_EQ(yellow, At(vx + 31, vy));
    EXPECT_EQ(yellow, At(vx, vy + 31));
    EXPECT_EQ(yellow, At(vx + 31, vy + 31));
    EXPECT_NE(yellow, At(vx + 32, vy));
    EXPECT_NE(yellow, At(vx, vy + 32));
    EXPECT_NE(yellow, At(vx - 1, vy));
    // A point inside the box must keep the background, which tells an outline from a filled
    // rectangle.
    EXPECT_NE(yellow, At(vx + 5, vy + 5));

    // Without an action box the outline shrinks to one pixel, one up and left of the cell.
    CThing bare;
    bare.SetLocation(2, 2, 0, 0, 1, 1);
    // A second colour keeps this outline apart from the yellow one, since the view is not cleared
    // in between. The single pixel is expected at (48 - 1, 48 - 1) = (47, 47).
    bare.DrawActionBounds(vxColor(0, 255, 255));
    int bx = (2 * 2 + 2) * 8 - 1;
    int by = 2 * 16 + 16 - 1;
    EXPECT_EQ(0x00FFFFu, At(bx, by));
    EXPECT_NE(0x00FFFFu, At(bx + 1, by));
    EXPECT_NE(0x00FFFFu, At(bx, by + 1));
}

// Every named block type of a kind makes a new thing of that kind; the types that name no kind
// (nothing, the hero's start, unused names) and unnamed numbers make none.
TEST(ThingFactory, EveryNamedKindIsMadeFromItsBlockType)
{
    struct Row
    {
        EBlockType type;
        // Holding a reference is fine here because type_info objects live until the program ends.
        const std::type_info& kind;
    };
    const Row rows[] = {
        {BLOCK_LIFT, typeid(CLift)},
        {BLOCK_TELEPORTER, typeid(CTeleporter)},
        {BLOCK_FIREPOWER, typeid(CFirepower)},
        {BLOCK_CONVEYOR, typeid(CConveyor)},
        {BLOCK_LETTER, typeid(CLetter)},
        {BLOCK_BOX, typeid(CBox)},
        {BLOCK_PICKUP, typeid(CPickup)},
        {BLOCK_POWER_BOOTS, typeid(CBoots)},
        {BLOCK_COKE, typeid(CCoke)},
        {BLOCK_DYNAMITE, typeid(CDynamite)},
        {BLOCK_FLAME_THROW, typeid(CFlameThrow)},
        {BLOCK_KEY, typeid(CKey)},
        {BLOCK_DOOR, typeid(CDoor)},
        {BLOCK_DOOR_ACTIVATOR, typeid(CDoorActivator)},
        {BLOCK_FAN, typeid(CFan)},
        {BLOCK_EXIT, typeid(CExit)},
        {BLOCK_ACME, typeid(CAcme)},
        {BLOCK_BALLOON, typeid(CBalloon)},
        {BLOCK_SPIKE, typeid(CSpike)},
        {BLOCK_CRAWLER_MONSTER, typeid(CCrawler)},
        {BLOCK_BANANA, typeid(CBanana)},
        {BLOCK_CAMERA, typeid(CCamera)},
        {BLOCK_SOFT_BLOCK, typeid(CSoftBlock)},
        {BLOCK_TEST_BLOCK, typeid(CTest)},
        {BLOCK_SPIKE_BALL, typeid(CSpikeBall)},
        {BLOCK_ROBOT, typeid(CRobot)},
        {BLOCK_CHECKPOINT, typeid(CCheckpoint)},
    };
    HarnessOpenScreen(); // the teleporter's constructor asks the sound layer
    for (const Row& row : rows)
    {
        SCOPED_TRACE(block_type_names[row.type]);
        // Two allocations of one type must give two separate objects. The caller owns what
        // Allocate returns, hence the deletes at the end of the loop.
        CThing* first = g_ThingFactory.Allocate(row.type);
        CThing* second = g_ThingFactory.Allocate(row.type);
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        EXPECT_NE(first, second);
        // typeid on the dereferenced pointer gives the dynamic class, so this checks the derived
        // kind that was built and not the declared CThing.
        EXPECT_EQ(row.kind, typeid(*first));
        EXPECT_EQ(row.type, first->m_nType);
        delete first;
        delete second;
    }
    // The enumerators are cast to int because a braced list in a range-for needs one element type.
    // The plain numbers cover an unnamed type inside the low range, a large one and a negative
    // one.
    for (int type : {(int)BLOCK_NOTHING, (int)BLOCK_SOFTSOLID, (int)BLOCK_ACCESS_CARD,
                     (int)BLOCK_HERO_START, (int)BLOCK_LAST_ONE, 1, 99, -1})
        EXPECT_EQ(nullptr, g_ThingFactory.Allocate(type)) << type;
}

// The family rows are the registry: each kind once, under a named type, registered in the order
// its row gives (its UNIQUEID), which is the fixed order from the spike ball (0) to firepower (25).
TEST(ThingFactory, RegistryIsTheFamilyRowsInTheirOrder)
{
    std::vector<const SThingKind*> kinds;
    for (int f = 0; f < g_nThingFamilies; f++)
        for (int k = 0; k < g_apThingFamilies[f]->m_nKinds; k++)
            kinds.push_back(&g_apThingFamilies[f]->m_pKinds[k]);
    // This has to stop the test on a mismatch, because the loop below indexes the descriptors by
    // each kind's order.
    ASSERT_EQ(kinds.size(), g_ThingFactory.m_aDescriptors.size());
    std::set<int> types;
    for (const SThingKind* kind : kinds)
    {
        // The two range checks are ASSERTs because the type is used as an index into
        // block_type_names straight afterwards.
        ASSERT_GE(kind->m_nType, 0);
        ASSERT_LT(kind->m_nType, NUM_BLOCK_TYPES);
        SCOPED_TRACE(block_type_names[kind->m_nType]);
        // A type counts as named when the fourth character of its name is not the terminator.
        EXPECT_NE('\0', block_type_names[kind->m_nType][3]) << "a kind's type has a name";
        // insert().second is false when the type is already in the set, so two kinds claiming one
        // block type fail here.
        EXPECT_TRUE(types.insert(kind->m_nType).second) << "one kind a type";
        // m_nOrder is the place written in the row, and the pointed-to UNIQUEID is the number the
        // kind got at registration. A kind added in the wrong place makes them differ, and the
        // descriptor found by order would then belong to another kind.
        EXPECT_EQ(kind->m_nOrder, *kind->m_pnUniqueID) << "orders are 0, 1, 2... without a gap";
        const CThingFactory::SDescriptor& d = g_ThingFactory.m_aDescriptors[kind->m_nOrder];
        EXPECT_EQ(kind->m_nType, d.nType);
        EXPECT_EQ(kind->m_pfnPerLevelInit, d.pfnPerLevelInit);
    }
    EXPECT_EQ(BLOCK_SPIKE_BALL, g_ThingFactory.m_aDescriptors[0].nType);
    EXPECT_EQ(BLOCK_FIREPOWER, g_ThingFactory.m_aDescriptors[25].nType);
}

// Every kind's layer, flags and boxes straight from its constructor, before Initialize.
TEST(ThingFactory, KindsAreBuiltWithTheirLayerFlagsAndBoxes)
{
    // These boxes are offsets from the cell's top-left pixel with y growing downwards, so a
    // negative y1 reaches into the cells above. For example, teleportUse covers 32 x 32 pixels and
    // teleportSeen 48 x 48, that is three cells each way.
    const SBounds none = {-1, -1, -1, -1};
    const SBounds cell = {0, 0, 15, 15};
    const SBounds upper = {0, -16, 15, 15}; // the cell and the one above
    const SBounds teleportUse = {-8, -16, 23, 15}, teleportSeen = {-16, -32, 31, 15};
    const SBounds testSolid = {5, 5, 10, 10}, testUse = {-8, -32, 23, -1};
    struct Row
    {
        EBlockType type;
        EvxLayer layer;
        bool falls, solid, shootable;
        SBounds solidBox, shootBox, actionBox, visibleBox;
    };
    const Row rows[] = {
        {BLOCK_PICKUP, LAYER_0, false, false, false, none, none, cell, cell},
        {BLOCK_POWER_BOOTS, LAYER_0, false, false, false, none, none, cell, cell},
        {BLOCK_COKE, LAYER_0, false, false, true, none, cell, cell, cell},
        {BLOCK_BANANA, LAYER_0, true, false, true, none, cell, cell, cell},
        {BLOCK_LETTER, LAYER_4, false, false, false, none, none, cell, cell},
        {BLOCK_FIREPOWER, LAYER_0, false, false, false, none, none, cell, cell},
        {BLOCK_BOX, LAYER_0, true, false, true, none, cell, cell, cell},
        {BLOCK_BALLOON, LAYER_0, false, false, true, none, none, upper, upper},
        {BLOCK_CAMERA, LAYER_0, false, false, true, none, cell, cell, cell},
        {BLOCK_SPIKE, LAYER_0, false, false, false, none, none, cell, cell},
        {BLOCK_SPIKE_BALL, LAYER_0, false, false, false, none, none, cell, cell},
        {BLOCK_CRAWLER_MONSTER, LAYER_0, false, false, true, none, none, cell, cell},
        {BLOCK_ROBOT, LAYER_0, true, false, true, none, none, cell, cell},
        {BLOCK_FLAME_THROW, LAYER_4, false, false, false, none, none, none, cell},
        {BLOCK_ACME, LAYER_4, false, false, false, none, none, {0, 0, 31, 15}, {0, 0, 31, 15}},
        {BLOCK_DYNAMITE, LAYER_4, true, false, false, none, none, none, {-64, 0, 79, 15}},
        {BLOCK_DOOR, LAYER_0, false, true, false, cell, none, none, cell},
        {BLOCK_KEY, LAYER_0, false, false, false, none, none, cell, cell},
        {BLOCK_DOOR_ACTIVATOR, LAYER_0, false, false, false, none, none, {-8, 0, 23, 31}, cell},
        {BLOCK_TELEPORTER, LAYER_4, false, false, false, none, none, teleportUse, teleportSeen},
        {BLOCK_EXIT, LAYER_0, false, false, false, none, none, {0, -16, 31, 15}, {0, -16, 31, 15}},
        {BLOCK_LIFT, LAYER_2, false, true, false, cell, none, {0, -16, 15, -1}, cell},
        {BLOCK_CONVEYOR, LAYER_0, false, true, false, cell, none, {-7, -32, 23, -1}, cell},
        {BLOCK_FAN, LAYER_4, false, false, true, none, {0, 0, 15, 31}, none, {0, 0, 15, 31}},
        {BLOCK_SOFT_BLOCK, LAYER_0, false, true, true, cell, cell, cell, cell},
        {BLOCK_TEST_BLOCK, LAYER_4, false, true, false, testSolid, none, testUse, cell},
    };
    // Returns a plain bool, so the message after each EXPECT_TRUE is what tells which of the four
    // boxes is wrong.
    auto same = [](const SBounds& a, const SBounds& b)
    { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; };
    HarnessOpenScreen(); // the teleporter's constructor asks the sound layer
    for (const Row& row : rows)
    {
        SCOPED_TRACE(block_type_names[row.type]);
        CThing* thing = g_ThingFactory.Allocate(row.type);
        ASSERT_NE(nullptr, thing);
        EXPECT_EQ(row.layer, thing->m_eLayer);
        EXPECT_EQ(row.falls, thing->m_bFalls);
        EXPECT_EQ(row.solid, thing->m_bSolid);
        EXPECT_EQ(row.shootable, thing->m_bShootable);
        EXPECT_TRUE(same(row.solidBox, thing->m_SolidBounds)) << "solid box";
        EXPECT_TRUE(same(row.shootBox, thing->m_ShootBounds)) << "shoot box";
        EXPECT_TRUE(same(row.actionBox, thing->m_ActionBounds)) << "action box";
        EXPECT_TRUE(same(row.visibleBox, thing->m_VisibleBounds)) << "visible box";
        delete thing;
    }
    // These two effects come from their own create functions and not from the factory, so they
    // have no row above. The score has to be non-zero, as a score of 0 yields a null pointer.
    for (CThing* effect : {CreateExplosion(0, 0), CreateFloatingScore(0, 0, 10)})
    {
        EXPECT_EQ(LAYER_4, effect->m_eLayer);
        EXPECT_FALSE(effect->m_bSolid || effect->m_bShootable || effect->m_bFalls);
        EXPECT_TRUE(same(none, effect->m_ActionBounds));
        EXPECT_TRUE(same(none, effect->m_ShootBounds));
        delete effect;
    }
    // The camera count is static and outlives the things deleted above, so it is put back to zero
    // for the tests that follow.
    CCamera::c_nNumCameras = 0;
}

// The per-level initialiser is a plain function pointer without arguments, so the number of calls
// has to be kept in a file-level variable.
int s_nInitCalls = 0;
void CountInit()
{
    s_nInitCalls++;
}
CThing* NewPlainThing()
{
    return new CThing;
}

// Register hands out numbers in call order, 0, 1, 2, even when a type repeats: type 5 is
// registered twice here and gets two entries.
TEST(ThingFactory, RegisterCountsAndInitialisersRunInOrder)
{
    CThingFactory factory;
    factory.PerLevelInitialize(); // empty registry: nothing to run
    EXPECT_EQ(0, factory.Register(5, NewPlainThing, nullptr));
    EXPECT_EQ(1, factory.Register(5, NewPlainThing, CountInit));
    EXPECT_EQ(2, factory.Register(6, NewPlainThing, CountInit));
    // Cleared after registration, so that the count covers PerLevelInitialize alone. Three entries
    // are registered, one with a null initialiser that must be skipped, which leaves 2 calls.
    s_nInitCalls = 0;
    factory.PerLevelInitialize();
    EXPECT_EQ(2, s_nInitCalls);
    CThing* thing = factory.Allocate(5);
    EXPECT_EQ(5, thing->m_nType);
    delete thing;

    // The values stand for leftovers of a played level. The global registry's initialisers must
    // bring both static counters back to zero, or bonus letters and cameras would carry over to
    // the next level.
    CLetter::c_nBonusIndex = 4;
    CCamera::c_nNumCameras = 3;
    g_ThingFactory.PerLevelInitialize();
    EXPECT_EQ(0, CLetter::c_nBonusIndex);
    EXPECT_EQ(0, CCamera::c_nNumCameras);
}

// Pictures drawn away from a thing's own sprite or cell: each sample is the sprite expected with
// its top row exactly dy pixels below the view position of cell (cx, cy).
TEST_F(ThingDrawing, KindsDrawTheirPicturesWhereTheyBelong)
{
    HarnessSet(2);
    struct Sample
    {
        // For example, {4, 6, -24, 2, 50} expects sprite 50 of set 2, with its top row 24 pixels
        // above the view position of cell (4, 6).
        int cx, cy, dy, set, index;
    };
    struct Case
    {
        const char* what;
        int type;
        // Writes the state straight into the thing, so one Draw shows the picture without ticking
        // up to it. In the weight's rows, states 2 and 4 shift it by -1 and +1 pixel, and state 24
        // puts it 24 pixels down.
        std::function<void(CThing*)> setup;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {"flying can",
         BLOCK_COKE,
         [](CThing* t)
         {
             static_cast<CCoke*>(t)->m_nRise = 24;
             static_cast<CCoke*>(t)->m_nFrame = 2;
         },
         {{4, 6, -24, 2, 50}}},
        {"balloon", BLOCK_BALLOON, [](CThing*) {}, {{4, 5, 0, 0, 20}, {4, 6, 0, 0, 36}}},
        {"risen balloon",
         BLOCK_BALLOON,
         [](CThing* t) { static_cast<CBalloon*>(t)->m_nRise = 5; },
         {{4, 5, -5, 0, 20}, {4, 6, -5, 0, 52}}},
        {"waiting weight", BLOCK_ACME, [](CThing*) {}, {{4, 6, 0, 0, 20}, {5, 6, 0, 0, 21}}},
        {"weight shaking down",
         BLOCK_ACME,
         [](CThing* t) { static_cast<CAcme*>(t)->m_nState = 4; },
         {{4, 6, 1, 0, 20}, {5, 6, 1, 0, 21}}},
        {"weight shaking up",
         BLOCK_ACME,
         [](CThing* t) { static_cast<CAcme*>(t)->m_nState = 2; },
         {{4, 6, -1, 0, 20}, {5, 6, -1, 0, 21}}},
        {"falling weight",
         BLOCK_ACME,
         [](CThing* t) { static_cast<CAcme*>(t)->m_nState = 24; },
         {{4, 6, 24, 0, 20}, {5, 6, 24, 0, 21}}},
        {"exit",
         BLOCK_EXIT,
         [](CThing*) {},
         {{4, 5, 0, 5, 96}, {5, 5, 0, 5, 97}, {4, 6, 0, 5, 112}, {5, 6, 0, 5, 113}}},
        {"box", BLOCK_BOX, [](CThing*) {}, {{4, 6, 0, 0, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vxgSetColorFore(pVisView, vxColor(0, 0, 0));
        vxgDrawBox(pVisView, 0, 0, 320, 200);
        CThing* thing = g_ThingFactory.Allocate(c.type);
        thing->SetLocation(4, 6, 0, 0, 1, 1);
        // Sprite 20 is the base the expected indexes build on: the weight adds 21 on its right and
        // the balloon 36, one row of 16 further, below it. The exit shows its own sprites from set
        // 5 whatever is set here.
        thing->SetSprite(0, 20);
        c.setup(thing);
        thing->Draw(pVisView);
        for (const Sample& s : c.samples)
        {
            // Eight pixels in is the middle of a 16-pixel cell, so a small sideways error does not
            // matter. The vertical position is checked exactly.
            int vx = ThingViewX(s.cx) + 8;
            int vy = ThingViewY(s.cy) + s.dy;
            unsigned int color = HarnessSpriteColor(s.set, s.index);
            EXPECT_EQ(color, At(vx, vy)) << "cell " << s.cx << "," << s.cy;
            // The pixel above must differ, because a sprite drawn too high would still cover the
            // first sample. Together the two checks pin the top row.
            EXPECT_NE(color, At(vx, vy - 1)) << "cell " << s.cx << "," << s.cy << " starts lower";
        }
        delete thing;
    }

    // A box still carrying sprite (0, 0) shows nothing.
    vxgSetColorFore(pVisView, vxColor(0, 0, 0));
    vxgDrawBox(pVisView, 0, 0, 320, 200);
    CThing* box = g_ThingFactory.Allocate(BLOCK_BOX);
    box->SetLocation(4, 6, 0, 0, 1, 1);
    box->Draw(pVisView);
    EXPECT_EQ(0u, At(ThingViewX(4) + 8, ThingViewY(6) + 8));
    delete box;
}

// Opaque kinds copy see-through pixels too; the others let the view show through them.
TEST_F(ThingDrawing, OpaqueKindsCoverWhatLiesBehindThem)
{
    HarnessSet(1);
    for (int k : {20, 21})
        HarnessTransparent(0, k);
    for (int k : {96, 97, 112, 113})
        HarnessTransparent(5, k);
    HarnessTransparent(1, 14);
    struct Case
    {
        int type;
        bool opaque;
    };
    // The colour must not be black. A see-through pixel copied by an opaque kind reads as 0, so on
    // a black view both outcomes would look the same.
    const unsigned int behind = 0x123456;
    const Case cases[] = {{BLOCK_ACME, true},
                          {BLOCK_EXIT, true},
                          {BLOCK_BOX, true},
                          {BLOCK_LIFT, true},
                          {BLOCK_PICKUP, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        vxgSetColorFore(pVisView, vxColor(0x12, 0x34, 0x56));
        vxgDrawBox(pVisView, 0, 0, 320, 200);
        CThing* thing = g_ThingFactory.Allocate(c.type);
        thing->SetLocation(4, 6, 0, 0, 1, 1);
        thing->SetSprite(0, 20);
        thing->Draw(pVisView);
        EXPECT_EQ(c.opaque ? 0u : behind, At(ThingViewX(4) + 8, ThingViewY(6) + 8));
        delete thing;
    }
}

TEST_F(ThingDrawing, ExplosionSnapsToItsColumnAndAnimatesFourFrames)
{
    // The arguments are pixels: 35 / 16 gives column 2 and 50 / 16 gives row 3, so the explosion
    // settles on whole cells.
    CThing* thing = CreateExplosion(35, 50);
    ASSERT_NE(nullptr, thing);
    EXPECT_EQ(2, thing->m_x);
    EXPECT_EQ(3, thing->m_y);
    EXPECT_EQ(LAYER_4, thing->m_eLayer);
    EXPECT_EQ(-1, thing->m_nType);

    int vx = (2 * 2 + 2) * 8;
    int vy = 3 * 16 + 16 + 2; // drawn two pixels below the cell's top
    std::vector<unsigned int> shown;
    int ticks = 0;
    // The tick comes before the drawing, as the picture for a frame is chosen by the tick. The
    // limit of 10 ends the loop if the explosion should fail to finish.
    while (thing->Tick() == EThingResult::KEEP && ticks < 10)
    {
        ticks++;
        thing->Draw(pVisView);
        shown.push_back(At(vx, vy));
        // ticks has already been raised, so tick 1 stands for sprite 16 and tick 4 for sprite 19.
        EXPECT_NE(HarnessSpriteColor(5, 16 + ticks - 1), At(vx, vy - 1)) << "top row shifted";
    }
    delete thing;
    EXPECT_EQ(4, ticks) << "deleted on the fifth tick";
    EXPECT_EQ((std::vector<unsigned int>{HarnessSpriteColor(5, 16), HarnessSpriteColor(5, 17),
                                         HarnessSpriteColor(5, 18), HarnessSpriteColor(5, 19)}),
              shown);
}

TEST_F(ThingDrawing, FloatingScoreSlantsUpAndRises)
{
    EXPECT_EQ(nullptr, CreateFloatingScore(10, 20, 0));

    // Unlike CreateExplosion, this takes cells, so (3, 6) is drawn from the view position of that
    // cell.
    CFloatingScore* score = static_cast<CFloatingScore*>(CreateFloatingScore(3, 6, 500));
    ASSERT_NE(nullptr, score);
    EXPECT_EQ(3, score->m_nDigits);
    // The digits are stored as the values 0 to 9 and not as characters. A zero is therefore a real
    // digit, and m_nDigits tells where the number ends.
    EXPECT_EQ(5, score->m_szDigits[0]);
    EXPECT_EQ(0, score->m_szDigits[1]);
    EXPECT_EQ(0, score->m_szDigits[2]);

    int vx = (3 * 2 + 2) * 8;
    int vy = 6 * 16 + 16;
    ASSERT_EQ(EThingResult::KEEP, score->Tick());
    score->Draw(pVisView);
    // First drawn frame: digits at x offsets 0, 6, 12 and y offsets 0, -2, -4, each 5 x 7 pixels.
    EXPECT_EQ(HarnessGlyphColor(5), At(vx, vy));
    EXPECT_EQ(HarnessGlyphColor(5), At(vx + 4, vy + 6));
    // A glyph is 5 pixels wide and the step is 6, so column 5 is the gap between two digits.
    EXPECT_NE(HarnessGlyphColor(5), At(vx + 5, vy + 3));
    EXPECT_NE(HarnessGlyphColor(5), At(vx, vy + 7));
    EXPECT_EQ(HarnessGlyphColor(0), At(vx + 6, vy - 2));
    EXPECT_EQ(HarnessGlyphColor(0), At(vx + 12, vy - 4));
    // This is -15: the box's top edge lies above the cell, which takes in the digits that slant
    // upwards.
    EXPECT_EQ(2 * 24 - 63, score->m_VisibleBounds.y1);

    // Starts at 1 to count the tick made above. The loop adds the remaining 23.
    int drawn = 1;
    while (score->Tick() == EThingResult::KEEP)
        drawn++;
    EXPECT_EQ(24, drawn) << "deleted on the 25th tick after SetScore";
    delete score;

    CFloatingScore* big = static_cast<CFloatingScore*>(CreateFloatingScore(3, 6, 10000));
    EXPECT_EQ(5, big->m_nDigits);
    // The digits of 500 are still in the view, and their zeros could pass for those of 10000.
    vxgSetColorFore(pVisView, vxColor(0, 0, 0));
    vxgDrawBox(pVisView, 0, 0, 320, 200);
    big->Tick();
    big->Draw(pVisView);
    EXPECT_EQ(HarnessGlyphColor(1), At(vx, vy));
    // The fifth digit is four steps along: 4 * 6 = 24 to the right and 4 * 2 = 8 up.
    EXPECT_EQ(HarnessGlyphColor(0), At(vx + 24, vy - 8));
    delete big;
}

} // namespace
