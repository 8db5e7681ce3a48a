// SPDX-License-Identifier: GPL-3.0-or-later
#include "block.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mission.h"
#include "paths.h"
#include "vxgraph.h"
#include "vximage.h"
#include "vxstring.h"

namespace
{

// Holds a mission's sprite sets, the printable names of the block types, and the drawing of one
// sprite. The name texts are built at compile time from the rows of ZAPNOR_BLOCK_TYPES, and
// block_type_names points into them. A CSpriteData is given its file names first; LoadSpriteImage
// then reads the sheet and LoadData the numbers, in the same text layout that SaveData writes.
// GameDrawSprite looks a set up in the current mission and cuts the sprite out of its sheet.
struct STypeText
{
    char m_sz[24];
};

// Number 7 with "Lift" gives " 7 Lift", 32 with "HeroStart" gives "32 HeroStart". The array starts
// zero-filled, which supplies the end of the string; three characters go to the number and the
// blank, so a name may have at most 20.
constexpr STypeText TypeText(int n, const char* szName)
{
    STypeText text{};
    text.m_sz[0] = n < 10 ? ' ' : char('0' + n / 10);
    text.m_sz[1] = char('0' + n % 10);
    text.m_sz[2] = ' ';
    for (int i = 0; szName[i]; i++)
        text.m_sz[3 + i] = szName[i];
    return text;
}

#define TYPE_NUMBER(n, ...) n,
// The same macro serves named and unnamed rows: it keeps the number and drops whatever follows.
constexpr int c_anTypeNumbers[] = {ZAPNOR_BLOCK_TYPES(TYPE_NUMBER, TYPE_NUMBER)};
#undef TYPE_NUMBER

// The list's rows are what block_type_names is indexed by.
constexpr bool TypesInOrder()
{
    for (int n = 0; n < NUM_BLOCK_TYPES; n++)
    {
        if (c_anTypeNumbers[n] != n)
            return false;
    }
    return true;
}
static_assert(TypesInOrder(), "ZAPNOR_BLOCK_TYPES lists every number from 0 once, in order");
static_assert(NUM_BLOCK_TYPES <= 100, "block type names have two digits");

#define TYPE_TEXT_NAMED(n, enumerator, name) TypeText(n, name),
#define TYPE_TEXT_UNNAMED(n) TypeText(n, ""),
constexpr STypeText c_aTypeTexts[] = {ZAPNOR_BLOCK_TYPES(TYPE_TEXT_NAMED, TYPE_TEXT_UNNAMED)};
#undef TYPE_TEXT_NAMED
#undef TYPE_TEXT_UNNAMED

}

#define TYPE_TEXT(n, ...) c_aTypeTexts[n].m_sz,
// The pointers lead into the static c_aTypeTexts, so they stay valid for the whole run. Each row
// looks itself up by its own number, which works because the rows are in order.
const char* block_type_names[NUM_BLOCK_TYPES] = {ZAPNOR_BLOCK_TYPES(TYPE_TEXT, TYPE_TEXT)};
#undef TYPE_TEXT

static const int LINE_SIZE = 1024;

// As strtol reads a decimal number (blanks, a sign, digits, anything after them ignored; none is
// 0), held within +-SPRITE_VALUE_LIMIT. By hand: a set has 1920 of them to read.
static int ParseDecimal(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; text++)
    {
        // Digits past the limit are skipped but not added, so value never exceeds 10000009 and
        // cannot overflow. "12345678" stops growing at 1234567 and is then cut to 1000000.
        if (value <= SPRITE_VALUE_LIMIT)
            value = value * 10 + (*text - '0');
    }
    if (value > SPRITE_VALUE_LIMIT)
        value = SPRITE_VALUE_LIMIT;
    return (int)(negative ? -value : value);
}

// Appends value and its end byte to the line at p; returns the new end.
static char* PutDecimal(char* p, int value, char end)
{
    char digits[16];
    int n = 0;
    // Widened before the sign is turned, because the lowest int has no positive counterpart in an
    // int.
    long long rest = value < 0 ? -(long long)value : value;
    // The digits come out last first: -305 collects 5, 0, 3, and the loop below copies them
    // backwards after the sign. Testing at the end gives 0 its one digit.
    do
    {
        digits[n++] = (char)('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (value < 0)
        *p++ = '-';
    while (n > 0)
        *p++ = digits[--n];
    *p++ = end;
    return p;
}

// A new set has no picture, and GameDrawSprite skips it until LoadSpriteImage has run.
CSpriteData::CSpriteData()
    : m_nSetNumber(-1), m_pImage(nullptr), m_szImageFile(nullptr), m_szDataFile(nullptr)
{
    memset(m_anExtras, 0, sizeof m_anExtras);
    memset(m_anTypes, 0, sizeof m_anTypes);
    memset(m_anSpare, 0, sizeof m_anSpare);
}

CSpriteData::~CSpriteData()
{
    delete m_pImage;
    delete[] m_szImageFile;
    delete[] m_szDataFile;
}

void CSpriteData::SetImageFile(const char* name)
{
    vxStrReplace(m_szImageFile, name);
}

void CSpriteData::SetDataFile(const char* name)
{
    vxStrReplace(m_szDataFile, name);
}

// The old picture goes first and an empty one takes its place, so after a failure GetImage still
// returns an object, not null. Pointers taken from GetImage before the call are no longer valid.
int CSpriteData::LoadSpriteImage()
{
    delete m_pImage;
    m_pImage = new vxImage();
    if (!m_szImageFile)
        return -1;
    std::string path = PathContentFile(m_szImageFile);
    if (path.empty())
        return -1;
    return m_pImage->Load(path.c_str());
}

void CSpriteData::ReleaseSpriteImage()
{
    delete m_pImage;
    m_pImage = new vxImage();
}

// Returns 0, -1 when the file cannot be opened, or -2 when it ends early or a line of extras has
// too few commas. Values go straight into the arrays, so after -2 the sprites read so far hold the
// new numbers and the rest their old ones.
int CSpriteData::LoadData(const char* fileName)
{
    if (!fileName)
        return -1;
    bool bNotRegular = false;
    FILE* file = PathOpenRegularFile(fileName, &bNotRegular);
    if (!file)
    {
        if (bNotRegular)
            printf("CSpriteData::LoadData( %s ): not a regular file, not read.\n", fileName);
        return -1;
    }

    char line[LINE_SIZE];
    int result = -2;
    // The first line, the sprite count in a file from SaveData, is read only to get past it:
    // SPRITES_PER_SET sprites are expected whatever it says.
    if (!vxStrReadLine(file, line, LINE_SIZE))
        goto done;
    for (int i = 0; i < SPRITES_PER_SET; i++)
    {
        if (!vxStrReadLine(file, line, LINE_SIZE))
            goto done;
        m_anTypes[i] = ParseDecimal(line);

        if (!vxStrReadLine(file, line, LINE_SIZE))
            goto done;
        // Read in place: a number ends at the comma that ends its field.
        const char* field = line;
        for (int k = 0; k < SPRITE_EXTRAS; k++)
        {
            // From the second extra on, the search starts at the previous field and steps past its
            // comma. An empty field thus counts as 0: "5,,7" gives 5, 0, 7.
            if (k > 0 && !(field = strchr(field, ',')))
                goto done;
            if (k > 0)
                field++;
            m_anExtras[i][k] = ParseDecimal(field);
        }

        if (!vxStrReadLine(file, line, LINE_SIZE))
            goto done;
        m_anSpare[i] = ParseDecimal(line);
    }
    result = 0;
done:
    fclose(file);
    return result;
}

int CSpriteData::SaveData(const char* fileName)
{
    if (!fileName)
        return -1;
    FILE* file = fopen(fileName, "w");
    if (!file)
        return -1;
    fprintf(file, "%d\n", SPRITES_PER_SET);
    for (int i = 0; i < SPRITES_PER_SET; i++)
    {
        // One sprite's three lines: at most 14 values of 11 characters and an end byte each.
        char lines[14 * 12];
        char* p = PutDecimal(lines, m_anTypes[i], '\n');
        for (int k = 0; k < SPRITE_EXTRAS; k++)
            p = PutDecimal(p, m_anExtras[i][k], k < SPRITE_EXTRAS - 1 ? ',' : '\n');
        p = PutDecimal(p, m_anSpare[i], '\n');
        fwrite(lines, 1, (size_t)(p - lines), file);
    }
    // The content compiler trusts this result: a full disk must not pass for a written set.
    bool written = !ferror(file);
    // Closing writes out what is still buffered and can fail by itself, so its result counts too.
    // It stands first in the test so that the file is closed even after a failed write.
    if (fclose(file) != 0 || !written)
        return -2;
    return 0;
}

// ---- View -------------------------------------------------------------------------------------

void GameDrawSprite(vxVisual* pVisual, int set, int index, int px, int py, bool bOpaque)
{
    CSpriteData* pSet = g_pCurMission ? g_pCurMission->GetSpriteData(set) : nullptr;
    if (!pVisual || !pSet || !pSet->GetImage())
        return;
    // The index becomes a place on the sheet, 16 sprites to a row: sprite 117 is column 5 of row
    // 7, at pixel (80, 112).
    if (bOpaque)
        vxgDrawImage(pVisual, pSet->GetImage(), CSpriteData::SpriteX(index),
                     CSpriteData::SpriteY(index), px, py, 16, 16);
    else
        vxgDrawImageAlpha(pVisual, pSet->GetImage(), CSpriteData::SpriteX(index),
                          CSpriteData::SpriteY(index), px, py, 16, 16);
}
