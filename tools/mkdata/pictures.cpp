// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <cstdio>

#include "block.h"
#include "catalog.h"

namespace
{

// Draws pictures from text commands onto a canvas and saves them as image files. The palette is
// loaded first, then the font, which is drawn in palette colours, and both serve every picture
// composed afterwards. A picture's lines are carried out one by one as they are read, so later
// commands paint over earlier ones. A command followed by grid rows moves the shared line index
// past them, which keeps the caller's loop from taking rows for commands. Faults give a nonzero
// result and end the run at the first one, with the files saved up to then left in place.
const int GLYPH = 8;
// The font sheet holds 256 glyphs by character code, 32 to a row in 8 rows. Code 65 sits in column
// 1 of row 2, at pixel (8, 16).
const int FONT_W = 32 * GLYPH;
const int FONT_H = 8 * GLYPH;
// Font pixels of this colour take the colour a picture asks its text to be drawn in.
const unsigned char INK = 'W';

// Reads the rows of a character grid that follow line n, up to the first line that is no row.
std::vector<std::string> GridRows(const SSourceFile& file, size_t& n, size_t maxRows)
{
    std::vector<std::string> rows;
    // n is left on the last row taken, so the caller's own n++ leads to the line after the grid.
    // With no row following, n stays put and the result is empty.
    while (n + 1 < file.lines.size() && rows.size() < maxRows && IsGridRow(file.lines[n + 1]))
        rows.push_back(file.lines[++n]);
    return rows;
}

// A single character stands for itself even when it is a digit: "7" gives code 55, not 7.
bool ParseGlyphCode(const std::string& s, int& code)
{
    if (s.size() == 1)
    {
        code = (unsigned char)s[0];
        return true;
    }
    return ParseInt(s, code) && code >= 0 && code <= 255;
}

// The text of a command: everything between the first and the last double quote of the line.
bool QuotedText(const std::string& line, std::string& text)
{
    // A lone quote is found by both searches, so a equals b and the line is refused. Two quotes
    // side by side give an empty text, and quotes between the outer two belong to the text.
    size_t a = line.find('"'), b = line.rfind('"');
    if (a == std::string::npos || b == a)
        return false;
    text = line.substr(a + 1, b - a - 1);
    return true;
}

// What the drawing commands of one picture share. It holds references only, so it must not outlive
// the objects ComposePicture built it from; out is the one member that drawing changes.
struct SPictureContext
{
    const SSourceFile& file;
    const SPalette& palette;
    const SCanvas& font;
    const CSpriteCatalog& catalog;
    SCanvas& out;
};

// Looks up a one-character colour name and returns nonzero after reporting a bad one. '.' always
// gives 0, which is fully transparent.
int Colour(const SPictureContext& c, int line, const std::string& s, unsigned int& argb)
{
    if (s.size() != 1 || !c.palette.defined[(unsigned char)s[0]])
        return Fail(c.file.path, line, "\"%s\" is not a palette colour", s.c_str());
    argb = s[0] == '.' ? 0 : c.palette.argb[(unsigned char)s[0]];
    return 0;
}

// Draws text in one line from its top left corner (x, y), without wrapping.
void DrawText(const SPictureContext& c, int x, int y, unsigned int ink, int scale,
              const std::string& text)
{
    unsigned int fontInk = c.palette.argb[INK];
    for (size_t i = 0; i < text.size(); i++)
    {
        int code = (unsigned char)text[i];
        int gx = (code % 32) * GLYPH, gy = (code / 32) * GLYPH;
        for (int py = 0; py < GLYPH; py++)
            for (int px = 0; px < GLYPH; px++)
            {
                unsigned int p = c.font.Get(gx + px, gy + py);
                // Transparent font pixels are skipped, so the picture shows through between the
                // strokes.
                if (!(p >> 24))
                    continue;
                // Only pixels in the ink colour are recoloured; others, such as a glyph's shadow,
                // keep the colour they have in the font.
                if (p == fontInk)
                    p = ink;
                // Each font pixel becomes a square of scale x scale, so at scale 2 the second
                // character starts 16 pixels right of the first.
                c.out.FillRect(x + ((int)i * GLYPH + px) * scale, y + py * scale, scale, scale, p);
            }
    }
}

// A linear congruential generator giving 0 to 32767. It relies on unsigned wrap-around and keeps
// its state in the caller's seed, so the same seed draws the same picture in each build.
unsigned int Random(unsigned int& seed)
{
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
}

// An ordered dither matrix holding 0 to 15 once each. Testing an entry with "< level" therefore
// passes exactly level pixels of every 4 x 4 cell: none at 0, half at 8, all at 16.
const int c_aBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Carries out the command on line n, which must not be blank. Only "art" moves n, past the rows
// that belong to it.
int Command(const SPictureContext& c, size_t& n)
{
    const std::string& line = c.file.lines[n];
    int lineNo = (int)n + 1;
    std::vector<std::string> w = SplitWords(line);
    const std::string& cmd = w[0];
    std::vector<int> v;
    // Leading numeric arguments, up to the first word that is not a number.
    for (size_t i = 1; i < w.size(); i++)
    {
        int x;
        if (!ParseInt(w[i], x))
            break;
        v.push_back(x);
    }
    std::string text;
    unsigned int a = 0, b = 0;
    if (cmd == "fill")
    {
        if (w.size() != 2)
            return Fail(c.file.path, lineNo, "expected \"fill C\"");
        if (Colour(c, lineNo, w[1], a))
            return 1;
        c.out.FillRect(0, 0, c.out.w, c.out.h, a);
    }
    else if (cmd == "rect" || cmd == "frame")
    {
        if (v.size() != 4 || w.size() != 6)
            return Fail(c.file.path, lineNo, "expected \"%s X Y W H C\"", cmd.c_str());
        if (Colour(c, lineNo, w[5], a))
            return 1;
        if (cmd == "rect")
        {
            c.out.FillRect(v[0], v[1], v[2], v[3], a);
        }
        else
        {
            // The four edges lie inside the W x H area: "frame 10 10 20 5 C" has its bottom edge
            // at y = 14 and its right edge at x = 29.
            c.out.FillRect(v[0], v[1], v[2], 1, a);
            c.out.FillRect(v[0], v[1] + v[3] - 1, v[2], 1, a);
            c.out.FillRect(v[0], v[1], 1, v[3], a);
            c.out.FillRect(v[0] + v[2] - 1, v[1], 1, v[3], a);
        }
    }
    else if (cmd == "vramp" || cmd == "dither")
    {
        // vramp: C1 at the top turning into C2 at the bottom; dither: a flat mix of LEVEL/16 of C2.
        // A '.' colour leaves those pixels as they are.
        bool ramp = cmd == "vramp";
        int level = 0;
        if (w.size() != (ramp ? 7u : 8u) || v.size() != 4 ||
            (!ramp && (!ParseInt(w[7], level) || level < 0 || level > 16)))
            return Fail(c.file.path, lineNo,
                        ramp ? "expected \"vramp X Y W H C1 C2\""
                             : "expected \"dither X Y W H C1 C2 LEVEL\" (LEVEL 0..16)");
        if (Colour(c, lineNo, w[5], a) || Colour(c, lineNo, w[6], b))
            return 1;
        for (int y = 0; y < v[3]; y++)
            for (int x = 0; x < v[2]; x++)
            {
                // A ramp runs through 17 levels from top to bottom. With H = 34 each level lasts
                // two rows, from 0 (all C1) to 33 * 17 / 34 = 16 (all C2). Below 17 rows the last
                // row does not quite reach pure C2.
                int l = ramp ? (y * 17) / (v[3] > 0 ? v[3] : 1) : level;
                int px = v[0] + x, py = v[1] + y;
                // The matrix is indexed by picture position, not by position in the rectangle, so
                // dithered areas that touch join without a seam.
                unsigned int p = c_aBayer[py & 3][px & 3] < l ? b : a;
                if (p >> 24)
                    c.out.Put(px, py, p);
            }
    }
    else if (cmd == "disc")
    {
        // "disc X Y R C [LEVEL]": a filled circle, or with LEVEL only that share of its pixels.
        int level = 16;
        if (v.size() < 3 || w.size() < 5 || w.size() > 6 ||
            (w.size() == 6 && (!ParseInt(w[5], level) || level < 0 || level > 16)))
            return Fail(c.file.path, lineNo, "expected \"disc X Y R C [LEVEL]\" (LEVEL 0..16)");
        if (Colour(c, lineNo, w[4], a))
            return 1;
        // Both ends are included, so a disc is 2 * R + 1 pixels across and R = 0 gives one pixel.
        // With R = 2, offset (2, 0) is in, as 4 <= 4, and (2, 1) is out, as 5 > 4. A negative R
        // draws nothing.
        for (int y = v[1] - v[2]; y <= v[1] + v[2]; y++)
            for (int x = v[0] - v[2]; x <= v[0] + v[2]; x++)
                if ((x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]) <= v[2] * v[2] &&
                    c_aBayer[y & 3][x & 3] < level)
                    c.out.Put(x, y, a);
    }
    else if (cmd == "stars")
    {
        // Eight words at least means one colour or more, which the modulo by colours.size() below
        // depends on.
        if (v.size() != 6 || w.size() < 8)
            return Fail(c.file.path, lineNo, "expected \"stars X Y W H COUNT SEED C...\"");
        std::vector<unsigned int> colours;
        for (size_t i = 7; i < w.size(); i++)
        {
            if (Colour(c, lineNo, w[i], a))
                return 1;
            colours.push_back(a);
        }
        unsigned int seed = (unsigned int)v[5];
        for (int i = 0; i < v[4]; i++)
        {
            // Each star draws three numbers in fixed order: x, y, colour. Changing the order or
            // number of draws would move the stars of every existing picture. A width or height
            // below 1 counts as 1, so there is no division by zero.
            int x = v[0] + (int)(Random(seed) % (unsigned)(v[2] > 0 ? v[2] : 1));
            int y = v[1] + (int)(Random(seed) % (unsigned)(v[3] > 0 ? v[3] : 1));
            c.out.Put(x, y, colours[Random(seed) % colours.size()]);
        }
    }
    else if (cmd == "tile" || cmd == "sprite" || cmd == "quad")
    {
        int set, index;
        std::string sheetName;
        if (w.size() < 2 || !c.catalog.Find(w[1], set, index, &sheetName))
            return Fail(c.file.path, lineNo, "unknown sprite \"%s\"",
                        w.size() < 2 ? "" : w[1].c_str());
        // The first pass stopped at the sprite's name, so the numbers are gathered again from
        // behind it. Words that are no number are passed over here and left to the checks on
        // w.size() or to the size argument of "sprite".
        v.clear();
        for (size_t i = 2; i < w.size(); i++)
        {
            int x;
            if (ParseInt(w[i], x))
                v.push_back(x);
        }
        const SCanvas* sheet = c.catalog.SheetCanvas(sheetName);
        int sx = CSpriteData::SpriteX(index), sy = CSpriteData::SpriteY(index);
        if (cmd == "tile")
        {
            if (v.size() != 4)
                return Fail(c.file.path, lineNo, "expected \"tile SPRITE X Y W H\"");
            for (int y = 0; y < v[3]; y += SPRITE_SIZE)
                for (int x = 0; x < v[2]; x += SPRITE_SIZE)
                {
                    // Tiles at the right and bottom edges are cut so that the area is filled
                    // exactly: with 16-pixel sprites, a width of 40 takes 16, 16 and 8.
                    int tw = v[2] - x < SPRITE_SIZE ? v[2] - x : SPRITE_SIZE;
                    int th = v[3] - y < SPRITE_SIZE ? v[3] - y : SPRITE_SIZE;
                    c.out.Draw(*sheet, sx, sy, tw, th, v[0] + x, v[1] + y, true);
                }
        }
        else if (cmd == "quad")
        {
            // Four sprites in a row shown as the 32 x 32 picture they make, as the hero is drawn.
            if (v.size() != 2 || w.size() != 4 || index % SPRITES_PER_ROW > SPRITES_PER_ROW - 4)
                return Fail(c.file.path, lineNo,
                            "expected \"quad SPRITE X Y\" with four sprites in its row");
            // Sprites 0 and 1 of the strip form the top half, 2 and 3 the bottom half.
            for (int q = 0; q < 4; q++)
                c.out.Draw(*sheet, sx + q * SPRITE_SIZE, sy, SPRITE_SIZE, SPRITE_SIZE,
                           v[0] + (q % 2) * SPRITE_SIZE, v[1] + (q / 2) * SPRITE_SIZE, true);
        }
        else
        {
            // "2x3" takes a block two sprites wide and three high from the sheet, with the named
            // sprite at its top left. Without a size it is a single sprite.
            int cw = 1, ch = 1;
            if (w.size() == 5 && (sscanf(w[4].c_str(), "%dx%d", &cw, &ch) != 2 || cw < 1 || ch < 1))
                return Fail(c.file.path, lineNo, "expected \"sprite SPRITE X Y [WxH]\"");
            if (v.size() < 2 || w.size() > 5)
                return Fail(c.file.path, lineNo, "expected \"sprite SPRITE X Y [WxH]\"");
            c.out.Draw(*sheet, sx, sy, cw * SPRITE_SIZE, ch * SPRITE_SIZE, v[0], v[1], true);
        }
    }
    else if (cmd == "text" || cmd == "center" || cmd == "big" || cmd == "bigcenter")
    {
        bool centred = cmd == "center" || cmd == "bigcenter";
        bool big = cmd == "big" || cmd == "bigcenter";
        // "center" takes Y, "text" takes X Y, and the big forms add a scale: "bigcenter" takes two
        // numbers and "big" three.
        size_t nums = (centred ? 1 : 2) + (big ? 1 : 0);
        // The colour stands between the position and the scale: "big X Y C S" / "text X Y C".
        size_t colourAt = centred ? 2 : 3;
        if (w.size() <= colourAt || !QuotedText(line, text))
            return Fail(c.file.path, lineNo, "expected \"%s\" with a colour and a quoted text",
                        cmd.c_str());
        if (Colour(c, lineNo, w[colourAt], a))
            return 1;
        std::vector<int> num;
        // Stops as soon as enough numbers are found, so words of the quoted text are not read as
        // numbers. In "big 10 20 W 2" followed by a text, word 3 is the colour and the numbers are
        // 10, 20 and 2.
        for (size_t i = 1; i < w.size() && num.size() < nums; i++)
        {
            int x;
            if (i == colourAt)
                continue;
            if (!ParseInt(w[i], x))
                return Fail(c.file.path, lineNo, "\"%s\" is not a number", w[i].c_str());
            num.push_back(x);
        }
        if (num.size() != nums)
            return Fail(c.file.path, lineNo, "too few numbers for \"%s\"", cmd.c_str());
        // The scale is the last number of the big forms; the plain ones draw at 1.
        int scale = big ? num.back() : 1;
        if (scale < 1 || scale > 8)
            return Fail(c.file.path, lineNo, "scale is 1..8");
        int y = centred ? num[0] : num[1];
        // Five characters at scale 2 are 80 pixels wide, so on a 320-pixel picture they start at
        // (320 - 80) / 2 = 120. A text wider than the picture gets a negative start.
        int x = centred ? (c.out.w - (int)text.size() * GLYPH * scale) / 2 : num[0];
        DrawText(c, x, y, a, scale, text);
    }
    else if (cmd == "art")
    {
        if (v.size() != 2 || w.size() != 3)
            return Fail(c.file.path, lineNo, "expected \"art X Y\" followed by the rows");
        std::vector<std::string> rows = GridRows(c.file, n, 100000);
        SCanvas art;
        // The rows begin on the line after the command, hence lineNo + 1 as the base for reporting
        // faults in them.
        if (GridToCanvas(c.file, lineNo + 1, rows, c.palette, art))
            return 1;
        c.out.Draw(art, 0, 0, art.w, art.h, v[0], v[1], true);
    }
    else
    {
        return Fail(c.file.path, lineNo, "unknown drawing command \"%s\"", cmd.c_str());
    }
    return 0;
}

// Composes and saves each source of one folder. All folders write straight into dataDir, so a name
// used in two of them would have the later picture replace the earlier.
int WritePictures(const std::string& dir, const std::string& dataDir, const SPalette& palette,
                  const SCanvas& font, const CSpriteCatalog& catalog)
{
    for (const std::string& name : ListFiles(dir, ".txt"))
    {
        SCanvas picture;
        if (ComposePicture(dir + "/" + name, palette, font, catalog, picture))
            return 1;
        std::string base = name.substr(0, name.size() - 4);
        // The picture named "icon" is the one saved as BMP; the rest become TGA.
        int r = base == "icon" ? SaveBMP(picture, dataDir + "/icon.bmp")
                               : SaveTGA(picture, dataDir + "/" + base + ".tga");
        if (r)
            return 1;
    }
    return 0;
}

} // namespace

int LoadFont(const std::string& assetsDir, const SPalette& palette, SCanvas& font)
{
    SSourceFile file;
    std::string path = assetsDir + "/font.txt";
    if (!ReadSource(path, file))
        return Fail(path, 0, "cannot read the font");
    font.Create(FONT_W, FONT_H);
    bool defined[256] = {};
    // The shadow colour for the glyphs that follow, until the next "shadow" line changes it; 0
    // means none.
    unsigned int shadow = 0;
    for (size_t n = 0; n < file.lines.size(); n++)
    {
        if (IsBlankOrComment(file.lines[n]))
            continue;
        std::vector<std::string> w = SplitWords(file.lines[n]);
        int lineNo = (int)n + 1;
        if (w[0] == "shadow" && w.size() == 2)
        {
            if (w[1] == "none")
            {
                shadow = 0;
            }
            else if (w[1].size() == 1 && palette.defined[(unsigned char)w[1][0]] && w[1] != ".")
            {
                shadow = palette.argb[(unsigned char)w[1][0]];
            }
            else
            {
                return Fail(path, lineNo, "\"%s\" is not a palette colour", w[1].c_str());
            }
            continue;
        }
        int code;
        if (w[0] != "glyph" || w.size() != 2 || !ParseGlyphCode(w[1], code))
            return Fail(path, lineNo, "expected \"glyph C\" (a character or a code 0..255)");
        if (defined[code])
            return Fail(path, lineNo, "glyph %d is drawn twice", code);
        defined[code] = true;
        // Takes at most eight rows, so a ninth is left to the loop, which expects a command there.
        // Fewer rows are caught by the size check below.
        std::vector<std::string> rows = GridRows(file, n, GLYPH);
        SCanvas glyph;
        if (GridToCanvas(file, lineNo + 1, rows, palette, glyph))
            return 1;
        if (glyph.w != GLYPH || glyph.h != GLYPH)
            return Fail(path, lineNo, "a glyph is 8 x 8 characters, not %d x %d", glyph.w, glyph.h);
        int gx = (code % 32) * GLYPH, gy = (code / 32) * GLYPH;
        for (int y = 0; y < GLYPH; y++)
            for (int x = 0; x < GLYPH; x++)
            {
                unsigned int p = glyph.Get(x, y);
                if (p >> 24)
                    font.Put(gx + x, gy + y, p);
                else if (shadow && x > 0 && y > 0 && (glyph.Get(x - 1, y - 1) >> 24))
                    font.Put(gx + x, gy + y, shadow);
            }
    }
    // Printable characters (the menu frame among them), the small digits, both cursors and the
    // health cells.
    for (int code = 0; code < 256; code++)
    {
        // The codes that must be drawn; others may be left out, the space (32) among them.
        bool need = (code >= 33 && code <= 126) || code <= 9 || (code >= 0x80 && code <= 0x83) ||
                    (code >= 0xA1 && code <= 0xA4) || code == 169 || code == 170;
        if (need && !defined[code])
            return Fail(path, 0, "glyph %d is missing", code);
    }
    return 0;
}

// Builds one picture in out. The first line that is neither blank nor a comment must give the
// size, because the canvas has to exist before any command draws on it.
int ComposePicture(const std::string& path, const SPalette& palette, const SCanvas& font,
                   const CSpriteCatalog& catalog, SCanvas& out)
{
    SSourceFile file;
    if (!ReadSource(path, file))
        return Fail(path, 0, "cannot read the picture");
    SPictureContext c = {file, palette, font, catalog, out};
    bool started = false;
    for (size_t n = 0; n < file.lines.size(); n++)
    {
        if (IsBlankOrComment(file.lines[n]))
            continue;
        std::vector<std::string> w = SplitWords(file.lines[n]);
        int lineNo = (int)n + 1;
        if (!started)
        {
            int width, height;
            if (w.size() != 3 || w[0] != "picture" || !ParseInt(w[1], width) ||
                !ParseInt(w[2], height) || width < 1 || height < 1 || width > 4096 || height > 4096)
                return Fail(path, lineNo, "a picture starts with \"picture WIDTH HEIGHT\"");
            // The canvas starts as opaque black, so areas no command touches come out black rather
            // than transparent.
            out.Create(width, height, 0xFF000000u);
            started = true;
            continue;
        }
        if (Command(c, n))
            return 1;
    }
    // Reached when the source holds nothing but blank lines and comments.
    if (!started)
        return Fail(path, 1, "a picture starts with \"picture WIDTH HEIGHT\"");
    return 0;
}

int CompilePictures(const std::string& assetsDir, const std::string& dataDir,
                    const CSpriteCatalog& catalog)
{
    SPalette palette;
    SCanvas font;
    // The order matters: LoadFont turns its glyph rows into colours through the palette.
    if (LoadPalette(assetsDir + "/palette.txt", palette) || LoadFont(assetsDir, palette, font))
        return 1;
    if (SaveTGA(font, dataDir + "/font.tga"))
        return 1;
    if (WritePictures(assetsDir + "/screens", dataDir, palette, font, catalog) ||
        WritePictures(assetsDir + "/backgrounds", dataDir, palette, font, catalog))
        return 1;
    return 0;
}
