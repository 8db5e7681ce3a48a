// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class vxImage;
struct vxVisual;

const int SPRITES_PER_SET = 128;
const int SPRITE_EXTRAS = 12;
const int SPRITE_SIZE = 16;
const int SPRITES_PER_ROW = 16;

// The sprite sets of a mission the game draws from by number, whatever a level holds.
enum ESpriteSet
{
    SET_BLOCKS = 0,   // the empty inventory slot (1), the debug keys (117 to 120)
    SET_MACHINES = 1, // the lift's platform and shaft (14, 15)
    SET_PICKUPS = 2,  // the flying can (48 on)
    SET_HERO = 4,     // the hero's pictures (0 to 31)
    SET_EFFECTS = 5,  // bullets and the firepower icon (0 to 5), explosions, teleporter, exit
};

// Sprite flags, kept in extra 4 of each sprite.
enum ESpriteFlag
{
    SPRITE_SOLID = 1,
    SPRITE_ANIMATED = 2,
    SPRITE_FALLS = 4,
    SPRITE_INVENTORY = 8,
    SPRITE_PERSISTENT = 16
};
const int SPRITE_EXTRA_FLAGS = 4;
// Every value a sprite data file gives is held within +-SPRITE_VALUE_LIMIT when it is read, far
// beyond what any kind uses, so that the game's sums of them cannot overflow.
const int SPRITE_VALUE_LIMIT = 1000000;

// Block types: what a level block of a sprite becomes (a thing, the hero's start, or nothing).
// One row a number, in order: EBlockType, block_type_names and NUM_BLOCK_TYPES all come from
// this list. A new kind of thing names one of its UNNAMED numbers.
#define ZAPNOR_BLOCK_TYPES(NAMED, UNNAMED)                                                         \
    NAMED(0, BLOCK_NOTHING, "Nothing")                                                             \
    UNNAMED(1)                                                                                     \
    UNNAMED(2)                                                                                     \
    NAMED(3, BLOCK_SOFTSOLID, "Softsolid")                                                         \
    UNNAMED(4)                                                                                     \
    UNNAMED(5)                                                                                     \
    UNNAMED(6)                                                                                     \
    NAMED(7, BLOCK_LIFT, "Lift")                                                                   \
    NAMED(8, BLOCK_TELEPORTER, "Teleporter")                                                       \
    UNNAMED(9)                                                                                     \
    UNNAMED(10)                                                                                    \
    NAMED(11, BLOCK_FIREPOWER, "Firepower")                                                        \
    UNNAMED(12)                                                                                    \
    NAMED(13, BLOCK_CONVEYOR, "Conveyor")                                                          \
    NAMED(14, BLOCK_LETTER, "Letter")                                                              \
    NAMED(15, BLOCK_BOX, "Box")                                                                    \
    UNNAMED(16)                                                                                    \
    NAMED(17, BLOCK_PICKUP, "Pickup")                                                              \
    UNNAMED(18)                                                                                    \
    NAMED(19, BLOCK_POWER_BOOTS, "PowerBoots")                                                     \
    NAMED(20, BLOCK_COKE, "Coke")                                                                  \
    UNNAMED(21)                                                                                    \
    UNNAMED(22)                                                                                    \
    NAMED(23, BLOCK_DYNAMITE, "Dynamite")                                                          \
    NAMED(24, BLOCK_FLAME_THROW, "FlameThrow")                                                     \
    NAMED(25, BLOCK_KEY, "Key")                                                                    \
    NAMED(26, BLOCK_DOOR, "Door")                                                                  \
    NAMED(27, BLOCK_DOOR_ACTIVATOR, "DoorActivator")                                               \
    NAMED(28, BLOCK_FAN, "Fan")                                                                    \
    NAMED(29, BLOCK_ACCESS_CARD, "AccessCard")                                                     \
    NAMED(30, BLOCK_CHECKPOINT, "Checkpoint")                                                      \
    NAMED(31, BLOCK_EXIT, "Exit")                                                                  \
    NAMED(32, BLOCK_HERO_START, "HeroStart")                                                       \
    UNNAMED(33)                                                                                    \
    UNNAMED(34)                                                                                    \
    NAMED(35, BLOCK_ACME, "Acme")                                                                  \
    NAMED(36, BLOCK_BALLOON, "Balloon")                                                            \
    NAMED(37, BLOCK_SPIKE, "Spike")                                                                \
    NAMED(38, BLOCK_CRAWLER_MONSTER, "CrawlerMonster")                                             \
    NAMED(39, BLOCK_BANANA, "Banana")                                                              \
    NAMED(40, BLOCK_CAMERA, "Camera")                                                              \
    NAMED(41, BLOCK_SOFT_BLOCK, "SoftBlock")                                                       \
    NAMED(42, BLOCK_TEST_BLOCK, "TestBlock")                                                       \
    NAMED(43, BLOCK_SPIKE_BALL, "SpikeBall")                                                       \
    NAMED(44, BLOCK_ROBOT, "Robot")                                                                \
    NAMED(45, BLOCK_LAST_ONE, "LastOne")

#define ZAPNOR_BLOCK_ENUMERATOR(n, enumerator, name) enumerator = n,
#define ZAPNOR_BLOCK_SKIP(n)
enum EBlockType
{
    ZAPNOR_BLOCK_TYPES(ZAPNOR_BLOCK_ENUMERATOR, ZAPNOR_BLOCK_SKIP)
};
#undef ZAPNOR_BLOCK_ENUMERATOR

#define ZAPNOR_BLOCK_ONE(...) +1
const int NUM_BLOCK_TYPES = 0 ZAPNOR_BLOCK_TYPES(ZAPNOR_BLOCK_ONE, ZAPNOR_BLOCK_ONE);
#undef ZAPNOR_BLOCK_ONE
#undef ZAPNOR_BLOCK_SKIP

// "NN Name": the number right-aligned in two characters, a blank, the name (none for an unnamed
// number).
extern const char* block_type_names[NUM_BLOCK_TYPES];

// One sprite set: a sheet of 128 sprites of 16 x 16 pixels plus a type, twelve extras and a
// spare value per sprite. Lookups happen every frame, so the values are plain public arrays.
class CSpriteData
{
public:
    CSpriteData();
    ~CSpriteData();

    // The sheet named by SetImageFile, in the data folder.
    int LoadSpriteImage();
    // Lets the sheet's pixels go (an empty picture stays), until LoadSpriteImage reads them again.
    void ReleaseSpriteImage();
    // The data file fileName as it is named (a mission resolves its names in the data folder).
    int LoadData(const char* fileName);
    // 0, -1 when the file cannot be opened, -2 when it cannot be written whole.
    int SaveData(const char* fileName);

    void SetImageFile(const char* name);
    void SetDataFile(const char* name);
    char* GetImageFile() const { return m_szImageFile; }
    char* GetDataFile() const { return m_szDataFile; }
    vxImage* GetImage() const { return m_pImage; }

    int GetType(int sprite) const { return m_anTypes[sprite]; }
    int GetExtra(int sprite, int k) const { return m_anExtras[sprite][k]; }
    int GetFlags(int sprite) const { return m_anExtras[sprite][SPRITE_EXTRA_FLAGS]; }
    int GetSpare(int sprite) const { return m_anSpare[sprite]; }

    // Top-left pixel of a sprite on the sheet.
    static int SpriteX(int sprite) { return (sprite % SPRITES_PER_ROW) * SPRITE_SIZE; }
    static int SpriteY(int sprite) { return (sprite / SPRITES_PER_ROW) * SPRITE_SIZE; }

    int m_nSetNumber;
    vxImage* m_pImage;
    char* m_szImageFile;
    char* m_szDataFile;
    int m_anExtras[SPRITES_PER_SET][SPRITE_EXTRAS];
    int m_anTypes[SPRITES_PER_SET];
    int m_anSpare[SPRITES_PER_SET];

private:
    CSpriteData(const CSpriteData&);
    CSpriteData& operator=(const CSpriteData&);
};

// Sprite (set, index) of the current mission at pixel (px, py) of a visual; alpha-keyed unless
// bOpaque. A set the mission lacks, or one without a sheet, draws nothing.
void GameDrawSprite(vxVisual* pVisual, int set, int index, int px, int py, bool bOpaque);
