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
// Numbers without a name here have no meaning.
enum EBlockType
{
    BLOCK_NOTHING = 0,
    BLOCK_SOFTSOLID = 3,
    BLOCK_LIFT = 7,
    BLOCK_TELEPORTER = 8,
    BLOCK_FIREPOWER = 11,
    BLOCK_CONVEYOR = 13,
    BLOCK_LETTER = 14,
    BLOCK_BOX = 15,
    BLOCK_PICKUP = 17,
    BLOCK_POWER_BOOTS = 19,
    BLOCK_COKE = 20,
    BLOCK_DYNAMITE = 23,
    BLOCK_FLAME_THROW = 24,
    BLOCK_KEY = 25,
    BLOCK_DOOR = 26,
    BLOCK_DOOR_ACTIVATOR = 27,
    BLOCK_FAN = 28,
    BLOCK_ACCESS_CARD = 29,
    BLOCK_CHECKPOINT = 30,
    BLOCK_EXIT = 31,
    BLOCK_HERO_START = 32,
    BLOCK_ACME = 35,
    BLOCK_BALLOON = 36,
    BLOCK_SPIKE = 37,
    BLOCK_CRAWLER_MONSTER = 38,
    BLOCK_BANANA = 39,
    BLOCK_CAMERA = 40,
    BLOCK_SOFT_BLOCK = 41,
    BLOCK_TEST_BLOCK = 42,
    BLOCK_SPIKE_BALL = 43,
    BLOCK_ROBOT = 44,
    BLOCK_LAST_ONE = 45,
};

const int NUM_BLOCK_TYPES = 46;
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
