// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "art.h"
#include "block.h"
#include "fixed.h"

// Compiles text sources of sprite sets into picture sheets with per-sprite settings, checks them
// and writes the results. Load reads the palette, then runs ParseSpriteSet on each source, bases
// ahead of variants, because a variant copies the finished sheet and data of its base.
// ParseSpriteSet hands each directive to a helper that fills one SSpriteSetSource, and both art
// and copies reach the sheet through PlaceCells. Once all sources are in, Load checks names across
// sets, the fixed sprites and each variant against its base. Queries by set number answer from the
// bases alone, while Find and the lookups by sheet name search variants too. Write needs a
// successful Load before it.
struct SSpriteSetSource
{
    // Stays -1 until the "set" line is read; ParseSpriteSet uses that to insist on the header
    // coming first and only once.
    int nSet = -1;
    std::string name;
    std::string path;
    // Also the line that messages fall back on when a sprite has no declaration of its own.
    int nSetLine = 0;
    // A variant ("set N NAME like BASE") starts as its base's sheet and data under other names.
    const SSpriteSetSource* pBase = nullptr;
    SCanvas sheet;
    // Cells drawn by this source itself. Inherited cells are not counted, which is what lets a
    // variant redraw each of them once.
    bool abPlaced[SPRITES_PER_SET] = {};
    bool abInherited[SPRITES_PER_SET] = {}; // a variant's art from its base, not yet redrawn
    // 0 means undeclared, which cannot be mistaken for a real line because lines count from 1.
    int anDeclLine[SPRITES_PER_SET] = {};
    std::string aNames[SPRITES_PER_SET];
    CSpriteData data;
};

// Set names become file names and the left part of "set:sprite" references, so the alphabet leaves
// out capitals, dots, slashes and colons.
static bool IsName(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    // A leading digit would make names ambiguous in Find, where the 12 in "crates:12" is read as
    // an index.
    return !(s[0] >= '0' && s[0] <= '9');
}

// A type by number or by its name in the block type table ("Pickup", "door"...).
static bool ParseType(const std::string& text, int& type)
{
    // Text that parses as a number is settled here and never tried as a name, so an out-of-range
    // number fails at once.
    if (ParseInt(text, type))
        return type >= 0 && type < NUM_BLOCK_TYPES;
    for (int t = 0; t < NUM_BLOCK_TYPES; t++)
    {
        // Table names are compared without their first three characters and without regard to
        // case. Entries with nothing after those characters are skipped, or an empty "type=" would
        // match them.
        const char* n = block_type_names[t] + 3;
        if (*n && strcasecmp(n, text.c_str()) == 0)
        {
            type = t;
            return true;
        }
    }
    return false;
}

// Reads one "sprite" line into the set. It writes as it goes, so after a failure the set is half
// filled and must be dropped, as Load does.
static int ParseSprite(const SSourceFile& file, int lineNo, const std::vector<std::string>& w,
                       SSpriteSetSource& set)
{
    int index;
    if (w.size() < 3 || !ParseInt(w[1], index))
        return Fail(file.path, lineNo, "expected \"sprite INDEX NAME [settings]\"");
    if (index < 0 || index >= SPRITES_PER_SET)
        return Fail(file.path, lineNo, "sprite index %d is outside 0..127", index);
    if (!IsName(w[2]))
        return Fail(file.path, lineNo, "\"%s\" is no sprite name (use a-z, 0-9 and _)",
                    w[2].c_str());
    // Only declarations in this same source clash. A variant starts with no declaration lines, so
    // it may declare a sprite its base has declared already.
    if (set.anDeclLine[index])
        return Fail(file.path, lineNo, "sprite %d is already declared on line %d", index,
                    set.anDeclLine[index]);
    set.anDeclLine[index] = lineNo;
    set.aNames[index] = w[2];
    // A variant's declaration restates the settings in full; Load compares them with the base's.
    set.data.m_anTypes[index] = 0;
    set.data.m_anSpare[index] = 0;
    for (int k = 0; k < SPRITE_EXTRAS; k++)
        set.data.m_anExtras[index][k] = 0;
    // Flag words are gathered over the whole line and stored at the end, so their order does not
    // matter: "persistent inventory" is as good as "inventory persistent".
    int flags = 0;
    for (size_t i = 3; i < w.size(); i++)
    {
        const std::string& s = w[i];
        // Splits at the first '=': "e2=5" gives key "e2" and value "5". A word without '=' is kept
        // whole and can only be a flag.
        size_t eq = s.find('=');
        std::string key = s.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : s.substr(eq + 1);
        int v = 0;
        if (eq == std::string::npos)
        {
            if (s == "solid")
                flags |= SPRITE_SOLID;
            else if (s == "animated")
                flags |= SPRITE_ANIMATED;
            else if (s == "falls")
                flags |= SPRITE_FALLS;
            else if (s == "inventory")
                flags |= SPRITE_INVENTORY;
            else if (s == "persistent")
                flags |= SPRITE_PERSISTENT;
            else
                return Fail(file.path, lineNo, "unknown flag \"%s\"", s.c_str());
        }
        else if (key == "type")
        {
            if (!ParseType(value, v))
                return Fail(file.path, lineNo, "unknown type \"%s\"", value.c_str());
            set.data.m_anTypes[index] = v;
        }
        else if (key == "spare")
        {
            if (!ParseInt(value, v))
                return Fail(file.path, lineNo, "spare needs a number, not \"%s\"", value.c_str());
            set.data.m_anSpare[index] = v;
        }
        else if (key.size() >= 2 && key[0] == 'e' && ParseInt(key.substr(1), v) && v >= 0 &&
                 v < SPRITE_EXTRAS)
        {
            // v holds the number from the key at this point and is about to be reused for the
            // value. For "e2=5", k keeps 2 while v becomes 5, and extra 2 is set to 5.
            int k = v;
            // The flags are stored in this slot after the loop, so a number given here would be
            // silently overwritten.
            if (k == SPRITE_EXTRA_FLAGS)
                return Fail(file.path, lineNo, "extra 4 holds the flags: use the flag words");
            if (!ParseInt(value, v))
                return Fail(file.path, lineNo, "%s needs a number, not \"%s\"", key.c_str(),
                            value.c_str());
            set.data.m_anExtras[index][k] = v;
        }
        else
        {
            return Fail(file.path, lineNo, "unknown setting \"%s\"", s.c_str());
        }
    }
    if ((flags & SPRITE_PERSISTENT) && !(flags & SPRITE_INVENTORY))
        return Fail(file.path, lineNo, "persistent needs inventory");
    set.data.m_anExtras[index][SPRITE_EXTRA_FLAGS] = flags;
    return 0;
}

// Puts a block of cells (w x h sprites) onto the sheet at sprite index, refusing overlaps.
static int PlaceCells(const SSourceFile& file, int lineNo, SSpriteSetSource& set, int index,
                      const SCanvas& art, int cellsW, int cellsH)
{
    // Cells are numbered row by row. The column has to be checked separately: two cells starting
    // in the last column would otherwise run on into the first column of the next row.
    int col = index % SPRITES_PER_ROW, row = index / SPRITES_PER_ROW;
    if (col + cellsW > SPRITES_PER_ROW || row + cellsH > SPRITES_PER_SET / SPRITES_PER_ROW)
        return Fail(file.path, lineNo, "%d x %d sprites from sprite %d do not fit the sheet",
                    cellsW, cellsH, index);
    // All cells are checked before the first one is marked, so a refused block leaves the set as
    // it was.
    for (int j = 0; j < cellsH; j++)
        for (int i = 0; i < cellsW; i++)
            if (set.abPlaced[index + j * SPRITES_PER_ROW + i])
                return Fail(file.path, lineNo, "sprite %d already has art",
                            index + j * SPRITES_PER_ROW + i);
    for (int j = 0; j < cellsH; j++)
        for (int i = 0; i < cellsW; i++)
        {
            set.abPlaced[index + j * SPRITES_PER_ROW + i] = true;
            set.abInherited[index + j * SPRITES_PER_ROW + i] = false;
        }
    // Drawn unkeyed so that transparent pixels replace what was there; otherwise a variant's new
    // art would show its base's art through the gaps.
    set.sheet.Draw(art, 0, 0, cellsW * SPRITE_SIZE, cellsH * SPRITE_SIZE, col * SPRITE_SIZE,
                   row * SPRITE_SIZE, false);
    return 0;
}

// Takes the directive and the grid rows below it. n is moved forward past the rows, so the caller
// does not read them as directives.
static int ParseArt(const SSourceFile& file, size_t& n, const std::vector<std::string>& w,
                    const SPalette& palette, SSpriteSetSource& set)
{
    // Fixed before n moves, so that messages name the "art" line and not the end of its grid.
    int lineNo = (int)n + 1;
    int index;
    bool quad = w.size() == 3 && w[2] == "quad";
    if ((w.size() != 2 && !quad) || !ParseInt(w[1], index) || index < 0 || index >= SPRITES_PER_SET)
        return Fail(file.path, lineNo, "expected \"art INDEX [quad]\" with INDEX in 0..127");
    std::vector<std::string> rows;
    // n stops on the last row, and the caller's n++ then steps past it. With "art" at n = 9 and 16
    // rows, n ends at 25 and parsing goes on at 26.
    while (n + 1 < file.lines.size() && IsGridRow(file.lines[n + 1]))
        rows.push_back(file.lines[++n]);
    SCanvas art;
    if (GridToCanvas(file, lineNo + 1, rows, palette, art))
        return 1;
    if (quad)
    {
        // A 32 x 32 picture kept as four sprites in a row: top-left, top-right, bottom-left, bottom-right.
        if (art.w != 2 * SPRITE_SIZE || art.h != 2 * SPRITE_SIZE)
            return Fail(file.path, lineNo, "a quad is 32 x 32 pixels, not %d x %d", art.w, art.h);
        SCanvas run;
        run.Create(4 * SPRITE_SIZE, SPRITE_SIZE);
        // Quarter q is taken from column q % 2 and row q / 2 of the picture: q = 2 reads from (0,
        // 16) and lands at (32, 0) in the run.
        for (int q = 0; q < 4; q++)
            run.Draw(art, (q % 2) * SPRITE_SIZE, (q / 2) * SPRITE_SIZE, SPRITE_SIZE, SPRITE_SIZE,
                     q * SPRITE_SIZE, 0, false);
        // The run takes four neighbouring cells of a single sheet row, so an index too close to
        // the right edge is refused by PlaceCells.
        return PlaceCells(file, lineNo, set, index, run, 4, 1);
    }
    // Larger art covers several cells at once: 48 x 16 pixels become 3 x 1 sprites, with INDEX as
    // the top-left one.
    if (art.w % SPRITE_SIZE || art.h % SPRITE_SIZE)
        return Fail(file.path, lineNo, "art is %d x %d pixels, not whole 16 x 16 sprites", art.w,
                    art.h);
    return PlaceCells(file, lineNo, set, index, art, art.w / SPRITE_SIZE, art.h / SPRITE_SIZE);
}

// "copy DST SRC [WxH] [flip] [recolor=ab,cd]": a copy of placed cells, mirrored or recoloured.
static int ParseCopy(const SSourceFile& file, int lineNo, const std::vector<std::string>& w,
                     const SPalette& palette, SSpriteSetSource& set)
{
    // Copies read the sheet as it stands at this line, so the source art has to come earlier in
    // the file. In a variant, a cell not yet redrawn gives the base's art.
    int dst, src;
    if (w.size() < 3 || !ParseInt(w[1], dst) || !ParseInt(w[2], src) || dst < 0 || src < 0 ||
        dst >= SPRITES_PER_SET || src >= SPRITES_PER_SET)
        return Fail(file.path, lineNo, "expected \"copy DST SRC [WxH] [flip] [recolor=ab,cd]\"");
    int cw = 1, ch = 1;
    bool flip = false;
    std::vector<std::pair<unsigned int, unsigned int>> recolor;
    for (size_t i = 3; i < w.size(); i++)
    {
        const std::string& s = w[i];
        if (s == "flip")
        {
            flip = true;
        }
        else if (s.compare(0, 8, "recolor=") == 0)
        {
            std::string list = s.substr(8);
            // Each pair takes three characters including its comma: "Rb,ry" is read at p = 0 as R
            // to b and at p = 3 as r to y.
            for (size_t p = 0; p < list.size(); p += 3)
            {
                unsigned char a = (unsigned char)list[p];
                // A missing second character becomes 0 and is refused below. The casts to unsigned
                // char keep both values within the 256 palette entries.
                unsigned char b = p + 1 < list.size() ? (unsigned char)list[p + 1] : 0;
                if (!b || (p + 2 < list.size() && list[p + 2] != ',') || !palette.defined[a] ||
                    !palette.defined[b] || a == '.' || b == '.')
                    return Fail(file.path, lineNo,
                                "recolor needs pairs of palette colours, like recolor=Rb,ry");
                // Pairs are kept as colours, not characters, so pixels drawn with another
                // character of the same colour are changed as well.
                recolor.push_back(std::make_pair(palette.argb[a], palette.argb[b]));
            }
        }
        else if (sscanf(s.c_str(), "%dx%d", &cw, &ch) != 2 || cw < 1 || ch < 1 ||
                 s != std::to_string(cw) + "x" + std::to_string(ch))
        {
            return Fail(file.path, lineNo, "unknown copy setting \"%s\"", s.c_str());
        }
    }
    // Only the source block is checked here; PlaceCells checks the destination.
    int scol = src % SPRITES_PER_ROW, srow = src / SPRITES_PER_ROW;
    if (scol + cw > SPRITES_PER_ROW || srow + ch > SPRITES_PER_SET / SPRITES_PER_ROW)
        return Fail(file.path, lineNo, "%d x %d sprites from sprite %d do not fit the sheet", cw,
                    ch, src);
    for (int j = 0; j < ch; j++)
        for (int i = 0; i < cw; i++)
            if (!set.abPlaced[src + j * SPRITES_PER_ROW + i] &&
                !set.abInherited[src + j * SPRITES_PER_ROW + i])
                return Fail(file.path, lineNo, "sprite %d has no art to copy",
                            src + j * SPRITES_PER_ROW + i);
    // The copy is built on a canvas of its own because source and destination may overlap in a
    // variant: "copy 5 5 flip" mirrors inherited sprite 5 in place.
    SCanvas block;
    block.Create(cw * SPRITE_SIZE, ch * SPRITE_SIZE);
    for (int y = 0; y < block.h; y++)
        for (int x = 0; x < block.w; x++)
        {
            // Mirrors the block as a whole, not sprite by sprite. In a 2x1 block, 32 pixels wide,
            // x = 0 reads column 31, so the two sprites also change places.
            int sx = flip ? block.w - 1 - x : x;
            unsigned int p = set.sheet.Get(scol * SPRITE_SIZE + sx, srow * SPRITE_SIZE + y);
            // Stopping at the first match keeps a changed pixel from being changed again, so
            // "recolor=ab,ba" swaps two colours.
            for (const auto& r : recolor)
                if (p == r.first)
                {
                    p = r.second;
                    break;
                }
            block.Put(x, y, p);
        }
    return PlaceCells(file, lineNo, set, dst, block, cw, ch);
}

// The base a variant's header names ("set N NAME like BASE"), or "" for a set of its own.
static std::string BaseOf(const std::string& path)
{
    SSourceFile file;
    // An unreadable file passes for a base here; ParseSpriteSet reports it when it opens the file
    // again.
    if (!ReadSource(path, file))
        return "";
    for (const std::string& line : file.lines)
    {
        if (IsBlankOrComment(line))
            continue;
        std::vector<std::string> w = SplitWords(line);
        // Only the first line with content is judged, by the same shape that ParseSpriteSet takes
        // for a variant header. A malformed header sorts with the bases and is reported there.
        return w.size() == 5 && w[0] == "set" && w[3] == "like" ? w[4] : "";
    }
    return "";
}

// Fills a fresh set from one source file. bases holds the base sets loaded so far; a variant keeps
// a pointer into it, so those sets must outlive this one.
static int ParseSpriteSet(const std::string& path, const SPalette& palette,
                          const std::vector<SSpriteSetSource*>& bases, SSpriteSetSource& set)
{
    SSourceFile file;
    if (!ReadSource(path, file))
        return Fail(path, 0, "cannot read the sprite set");
    set.path = path;
    set.sheet.Create(SPRITES_PER_ROW * SPRITE_SIZE,
                     SPRITES_PER_SET / SPRITES_PER_ROW * SPRITE_SIZE);
    for (size_t n = 0; n < file.lines.size(); n++)
    {
        if (IsBlankOrComment(file.lines[n]))
            continue;
        std::vector<std::string> w = SplitWords(file.lines[n]);
        int lineNo = (int)n + 1;
        if (set.nSet < 0 && w[0] != "set")
            return Fail(path, lineNo, "a sprite set source starts with \"set NUMBER NAME\"");
        if (w[0] == "set")
        {
            int number;
            if (set.nSet >= 0)
                return Fail(path, lineNo, "the set is already named on line %d", set.nSetLine);
            bool variant = w.size() == 5 && w[3] == "like";
            if ((w.size() != 3 && !variant) || !ParseInt(w[1], number) || number < 0 ||
                number > 255 || !IsName(w[2]))
                return Fail(path, lineNo,
                            "expected \"set NUMBER NAME [like BASE]\" with NUMBER in 0..255");
            set.nSet = number;
            set.name = w[2];
            set.nSetLine = lineNo;
            if (variant)
            {
                // Variants are not in this list, so a variant cannot be built on another variant.
                for (const SSpriteSetSource* b : bases)
                    if (b->name == w[4])
                        set.pBase = b;
                if (!set.pBase || set.pBase->nSet != number)
                    return Fail(path, lineNo, "no set %d named \"%s\" to be a variant of", number,
                                w[4].c_str());
                // Sheet and settings are copied, but sprite names and declaration lines are not;
                // Write falls back on the base's names for those left empty.
                set.sheet = set.pBase->sheet;
                const CSpriteData& b = set.pBase->data;
                memcpy(set.data.m_anExtras, b.m_anExtras, sizeof set.data.m_anExtras);
                memcpy(set.data.m_anTypes, b.m_anTypes, sizeof set.data.m_anTypes);
                memcpy(set.data.m_anSpare, b.m_anSpare, sizeof set.data.m_anSpare);
                for (int i = 0; i < SPRITES_PER_SET; i++)
                    set.abInherited[i] = set.pBase->abPlaced[i];
            }
            set.data.m_nSetNumber = number;
        }
        else if (w[0] == "sprite")
        {
            if (ParseSprite(file, lineNo, w, set))
                return 1;
        }
        else if (w[0] == "art")
        {
            if (ParseArt(file, n, w, palette, set))
                return 1;
        }
        else if (w[0] == "copy")
        {
            if (ParseCopy(file, lineNo, w, palette, set))
                return 1;
        }
        else
        {
            return Fail(path, lineNo, "unknown directive \"%s\"", w[0].c_str());
        }
    }
    // Reached when the file holds nothing but blank lines and comments.
    if (set.nSet < 0)
        return Fail(path, 1, "a sprite set source starts with \"set NUMBER NAME\"");
    return 0;
}

CSpriteCatalog::CSpriteCatalog() {}

// The two lists own the sets, and each set is in just one of them. A variant's pBase is only
// borrowed.
CSpriteCatalog::~CSpriteCatalog()
{
    for (SSpriteSetSource* s : m_apSets)
        delete s;
    for (SSpriteSetSource* s : m_apVariants)
        delete s;
}

// A variant stands in for its base in any mission: it keeps every setting of the base's sprites
// and draws (opaquely, where the base does) every sprite the base draws.
static int ValidateVariant(const SSpriteSetSource& v)
{
    const SSpriteSetSource& b = *v.pBase;
    for (int i = 0; i < SPRITES_PER_SET; i++)
    {
        // Sprites the variant does not declare still hold the copied settings and match. A
        // declared one starts from zero, so leaving out a setting that is non-zero in the base
        // fails here.
        bool same =
            v.data.m_anTypes[i] == b.data.m_anTypes[i] &&
            v.data.m_anSpare[i] == b.data.m_anSpare[i] &&
            memcmp(v.data.m_anExtras[i], b.data.m_anExtras[i], sizeof v.data.m_anExtras[i]) == 0;
        if (!same)
            return Fail(v.path, v.anDeclLine[i] ? v.anDeclLine[i] : v.nSetLine,
                        "sprite %d must keep the settings it has in %s", i, b.name.c_str());
        int x0 = CSpriteData::SpriteX(i), y0 = CSpriteData::SpriteY(i);
        int nBase = 0, nOwn = 0;
        for (int y = 0; y < SPRITE_SIZE; y++)
            for (int x = 0; x < SPRITE_SIZE; x++)
            {
                // The top byte is alpha; any value other than 0 counts as drawn.
                bool inBase = b.sheet.Get(x0 + x, y0 + y) >> 24,
                     inOwn = v.sheet.Get(x0 + x, y0 + y) >> 24;
                nBase += inBase;
                nOwn += inOwn;
            }
        if (nBase && !nOwn)
            return Fail(v.path, v.nSetLine, "sprite %d has art in %s but none here", i,
                        b.name.c_str());
        // Only a base sprite with all 256 pixels drawn binds the variant to the same coverage. One
        // with 100 may have 140 in the variant.
        if (nBase == SPRITE_SIZE * SPRITE_SIZE && nOwn != nBase)
            return Fail(v.path, v.anDeclLine[i] ? v.anDeclLine[i] : v.nSetLine,
                        "sprite %d is opaque in %s and must stay opaque", i, b.name.c_str());
        // nOwn is counted on the finished sheet, so inherited pixels are refused as well as newly
        // drawn ones.
        if (v.nSet == 0 && i == 0 && nOwn)
            return Fail(v.path, v.nSetLine, "set 0 sprite 0 must stay empty");
    }
    return 0;
}

// Returns 0 on success and non-zero at the first problem. Sets already in the member lists then
// stay there until the destructor frees them.
int CSpriteCatalog::Load(const std::string& assetsDir)
{
    SPalette palette;
    if (LoadPalette(assetsDir + "/palette.txt", palette))
        return 1;
    std::string dir = assetsDir + "/sprites";
    std::vector<std::string> files = ListFiles(dir, ".txt");
    if (files.empty())
        return Fail(dir, 0, "no sprite set sources");
    // Bases first, so that every variant finds the set it starts from.
    std::stable_partition(files.begin(), files.end(),
                          [&](const std::string& f) { return BaseOf(dir + "/" + f).empty(); });
    // Every accepted set in load order, for the checks across sets. The pointers are borrowed from
    // the member lists.
    std::vector<SSpriteSetSource*> all;
    for (const std::string& name : files)
    {
        SSpriteSetSource* set = new SSpriteSetSource;
        // The set is in no list yet, so it has to be deleted here.
        if (ParseSpriteSet(dir + "/" + name, palette, m_apSets, *set))
        {
            delete set;
            return 1;
        }
        for (SSpriteSetSource* other : all)
        {
            // A variant shares its base's number on purpose, so numbers must differ only between
            // bases. Names must differ throughout, because each one names the output files.
            if ((other->nSet == set->nSet && !set->pBase) || other->name == set->name)
            {
                int r = Fail(set->path, set->nSetLine, "set %d \"%s\" clashes with %s", set->nSet,
                             set->name.c_str(), other->path.c_str());
                delete set;
                return r;
            }
        }
        std::string image = set->name + ".tga", data = set->name + ".dat";
        set->data.SetImageFile(image.c_str());
        set->data.SetDataFile(data.c_str());
        all.push_back(set);
        if (set->pBase)
        {
            m_apVariants.push_back(set);
            continue;
        }
        // Keeps the bases in ascending order of number whatever their file names: with sets 1 and
        // 4 present, set 3 goes in at position 1.
        size_t at = 0;
        while (at < m_apSets.size() && m_apSets[at]->nSet < set->nSet)
            at++;
        m_apSets.insert(m_apSets.begin() + at, set);
    }
    // Sprite names are unique across all sets, variants included, so a bare name in Find has one
    // meaning. A variant that repeats its base's name for a sprite is refused.
    std::map<std::string, std::pair<int, int>> names;
    for (SSpriteSetSource* set : all)
        for (int i = 0; i < SPRITES_PER_SET; i++)
        {
            if (set->aNames[i].empty())
                continue;
            auto known = names.find(set->aNames[i]);
            if (known != names.end())
                return Fail(set->path, set->anDeclLine[i],
                            "the name \"%s\" is already used by sprite %d:%d",
                            set->aNames[i].c_str(), known->second.first, known->second.second);
            names[set->aNames[i]] = std::make_pair(set->nSet, i);
        }
    // Backgrounds are kept under the path of the finished picture: "sky.txt" becomes
    // "data/sky.tga".
    m_aBackgrounds.clear();
    for (const std::string& name : ListFiles(assetsDir + "/backgrounds", ".txt"))
        m_aBackgrounds.push_back("data/" + name.substr(0, name.size() - 4) + ".tga");
    // The bases answer for the fixed sprites; a variant that matches its base then does too.
    if (ValidateFixedSprites(*this, dir))
        return 1;
    for (const SSpriteSetSource* v : m_apVariants)
        if (ValidateVariant(*v))
            return 1;
    return 0;
}

// Searches the bases only, so a number shared with variants gives the base. Null when no base has
// that number.
const SSpriteSetSource* CSpriteCatalog::GetSet(int set) const
{
    for (const SSpriteSetSource* s : m_apSets)
        if (s->nSet == set)
            return s;
    return nullptr;
}

// Accepts "NAME", "SET:NAME" and "SET:INDEX", where SET is a number or a set name. On failure the
// outputs are left untouched; sheet may be null.
bool CSpriteCatalog::Find(const std::string& name, int& set, int& index, std::string* sheet) const
{
    size_t colon = name.find(':');
    std::string sprite = colon == std::string::npos ? name : name.substr(colon + 1);
    // Bases come first, so "2:5" reports the sheet of base set 2. A variant's sheet is reached
    // through its own name or a sprite name that only it declares.
    std::vector<const SSpriteSetSource*> sources(m_apSets.begin(), m_apSets.end());
    sources.insert(sources.end(), m_apVariants.begin(), m_apVariants.end());
    for (const SSpriteSetSource* s : sources)
    {
        if (colon != std::string::npos)
        {
            int number;
            std::string setPart = name.substr(0, colon);
            if (!(ParseInt(setPart, number) ? number == s->nSet : setPart == s->name))
                continue;
            // An index is accepted without a declaration or art behind it; one out of range ends
            // the search.
            if (ParseInt(sprite, number))
            {
                if (number < 0 || number >= SPRITES_PER_SET)
                    return false;
                set = s->nSet;
                index = number;
                if (sheet)
                    *sheet = s->name;
                return true;
            }
        }
        // Unnamed sprites are skipped, or a reference with nothing after the colon would match the
        // first of them.
        for (int i = 0; i < SPRITES_PER_SET; i++)
            if (!s->aNames[i].empty() && s->aNames[i] == sprite)
            {
                set = s->nSet;
                index = i;
                if (sheet)
                    *sheet = s->name;
                return true;
            }
    }
    return false;
}

bool CSpriteCatalog::HasSet(int set) const
{
    return GetSet(set) != nullptr;
}

// In ascending order, as Load keeps the list.
std::vector<int> CSpriteCatalog::SetNumbers() const
{
    std::vector<int> numbers;
    for (const SSpriteSetSource* s : m_apSets)
        numbers.push_back(s->nSet);
    return numbers;
}

std::string CSpriteCatalog::SetName(int set) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s ? s->name : "";
}

std::string CSpriteCatalog::SheetFile(int set) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s ? s->name + ".tga" : "";
}

std::string CSpriteCatalog::DataFile(int set) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s ? s->name + ".dat" : "";
}

// The pointer stays the catalog's and is valid as long as the catalog is; null for an unknown set.
const CSpriteData* CSpriteCatalog::SpriteData(int set) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s ? &s->data : nullptr;
}

const SCanvas* CSpriteCatalog::SheetCanvas(int set) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s ? &s->sheet : nullptr;
}

// Unlike the lookup by number, this one reaches variant sheets. The search order does not matter,
// since set names are unique.
const SCanvas* CSpriteCatalog::SheetCanvas(const std::string& sheet) const
{
    for (const SSpriteSetSource* s : m_apVariants)
        if (s->name == sheet)
            return &s->sheet;
    for (const SSpriteSetSource* s : m_apSets)
        if (s->name == sheet)
            return &s->sheet;
    return nullptr;
}

// For a variant this is the number of its base; -1 when no sheet has that name.
int CSpriteCatalog::SheetSet(const std::string& sheet) const
{
    for (const SSpriteSetSource* s : m_apVariants)
        if (s->name == sheet)
            return s->nSet;
    for (const SSpriteSetSource* s : m_apSets)
        if (s->name == sheet)
            return s->nSet;
    return -1;
}

// An unknown set or index also gives 0, so callers cannot tell it from a sprite of type 0.
int CSpriteCatalog::Type(int set, int index) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s && index >= 0 && index < SPRITES_PER_SET ? s->data.m_anTypes[index] : 0;
}

int CSpriteCatalog::Extra(int set, int index, int k) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s && index >= 0 && index < SPRITES_PER_SET && k >= 0 && k < SPRITE_EXTRAS
               ? s->data.m_anExtras[index][k]
               : 0;
}

int CSpriteCatalog::Flags(int set, int index) const
{
    return Extra(set, index, SPRITE_EXTRA_FLAGS);
}

std::string CSpriteCatalog::SpriteName(int set, int index) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s && index >= 0 && index < SPRITES_PER_SET ? s->aNames[index] : "";
}

// Falls back on the "set" line for an undeclared sprite and on 0 for an unknown set, so it can be
// paired with SourceFile in messages.
int CSpriteCatalog::DeclarationLine(int set, int index) const
{
    const SSpriteSetSource* s = GetSet(set);
    if (!s)
        return 0;
    return index >= 0 && index < SPRITES_PER_SET && s->anDeclLine[index] ? s->anDeclLine[index]
                                                                         : s->nSetLine;
}

std::string CSpriteCatalog::SourceFile(int set) const
{
    const SSpriteSetSource* s = GetSet(set);
    return s ? s->path : "";
}

// -1 for an unknown set or index, as against 0 for a sprite that exists but is empty. HasArt and
// IsOpaque are false for both.
int CSpriteCatalog::VisiblePixels(int set, int index) const
{
    const SSpriteSetSource* s = GetSet(set);
    if (!s || index < 0 || index >= SPRITES_PER_SET)
        return -1;
    int x0 = CSpriteData::SpriteX(index), y0 = CSpriteData::SpriteY(index);
    int nVisible = 0;
    for (int y = 0; y < SPRITE_SIZE; y++)
        for (int x = 0; x < SPRITE_SIZE; x++)
            if (s->sheet.Get(x0 + x, y0 + y) >> 24)
                nVisible++;
    return nVisible;
}

bool CSpriteCatalog::HasArt(int set, int index) const
{
    return VisiblePixels(set, index) > 0;
}

// Any alpha above 0 counts, so a half-transparent pixel does not spoil this, while one fully
// transparent pixel (255 of 256) does.
bool CSpriteCatalog::IsOpaque(int set, int index) const
{
    return VisiblePixels(set, index) == SPRITE_SIZE * SPRITE_SIZE;
}

std::vector<std::string> CSpriteCatalog::Backgrounds() const
{
    return m_aBackgrounds;
}

// The whole path must match, case included: "data/sky.tga" is found where "sky.tga" is not.
bool CSpriteCatalog::HasBackground(const std::string& path) const
{
    for (const std::string& b : m_aBackgrounds)
        if (b == path)
            return true;
    return false;
}

// Writes three files per set, bases and variants alike, and stops at the first failure. Files
// written before that stay on disk.
int CSpriteCatalog::Write(const std::string& dataDir) const
{
    std::vector<SSpriteSetSource*> sources(m_apSets.begin(), m_apSets.end());
    sources.insert(sources.end(), m_apVariants.begin(), m_apVariants.end());
    for (SSpriteSetSource* s : sources)
    {
        if (SaveTGA(s->sheet, dataDir + "/" + s->name + ".tga"))
            return 1;
        std::string data = dataDir + "/" + s->name + ".dat";
        if (s->data.SaveData(data.c_str()) != 0)
        {
            fprintf(stderr, "%s: cannot write the sprite data\n", data.c_str());
            return 1;
        }
        // The editor's palette names each sprite: one line per sprite, empty when unnamed. A
        // variant's sprites it did not rename keep their base's names: they mean the same.
        std::string names = dataDir + "/" + s->name + ".names";
        FILE* f = fopen(names.c_str(), "w");
        bool ok = f != nullptr;
        // Line i + 1 belongs to sprite i, so unnamed sprites must still get an empty line or the
        // later names would shift. If the file did not open, ok is false and the loop never runs.
        for (int i = 0; ok && i < SPRITES_PER_SET; i++)
        {
            const std::string& name =
                s->aNames[i].empty() && s->pBase ? s->pBase->aNames[i] : s->aNames[i];
            ok = fprintf(f, "%s\n", name.c_str()) >= 0;
        }
        // Output is buffered, so a full disk may show only when the file is closed; the result of
        // fclose therefore counts as well.
        if (f && fclose(f) != 0)
            ok = false;
        if (!ok)
        {
            fprintf(stderr, "%s: cannot write the sprite names\n", names.c_str());
            return 1;
        }
    }
    return 0;
}
