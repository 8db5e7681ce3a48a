// SPDX-License-Identifier: GPL-3.0-or-later
#include "art.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "vximage.h"

// Reads text sources, turns grids of characters into pixels through a palette, and saves the
// resulting canvas as a TGA or BMP picture. ReadSource keeps a file's lines together with its
// path, so that LoadPalette and GridToCanvas can report an error by file and line through Fail.
// GridToCanvas needs a palette that LoadPalette has filled, and refuses characters it does not
// define. SCanvas holds ARGB pixels, and its Get and Put do the clipping that the other drawing
// methods build on. Functions returning int give 0 for success and 1 for failure.
bool ReadSource(const std::string& path, SSourceFile& file)
{
    file.path = path;
    file.lines.clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::string line;
    int c;
    while ((c = fgetc(f)) != EOF)
    {
        if (c == '\n')
        {
            // One carriage return is dropped, so files with CRLF and LF endings give the same
            // lines.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            file.lines.push_back(line);
            line.clear();
        }
        else
        {
            line.push_back((char)c);
        }
    }
    // A last line without a newline is still kept: "a\nb" and "a\nb\n" both give two lines.
    if (!line.empty())
    {
        if (line.back() == '\r')
            line.pop_back();
        file.lines.push_back(line);
    }
    fclose(f);
    return true;
}

// Returns 1 whatever the message, so a caller can report and give up in one statement. Messages
// are cut at 1023 characters.
int Fail(const std::string& file, int line, const char* fmt, ...)
{
    char message[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(message, sizeof(message), fmt, args);
    va_end(args);
    fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message);
    return 1;
}

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            i++;
        // Blanks at the end of the line leave i at start, and no empty word is added.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // Base 0 lets the prefix choose: "31" and "0x1F" are both 31, but "010" is 8. Text left over,
    // as in "12a", is refused, and value is then unchanged.
    long v = strtol(text.c_str(), &end, 0);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L)
        return false;
    value = (int)v;
    return true;
}

bool IsBlankOrComment(const std::string& line)
{
    size_t i = line.find_first_not_of(" \t");
    // A '#' counts only as the first character after the blanks; further on it is ordinary text.
    return i == std::string::npos || line[i] == '#';
}

bool IsGridRow(const std::string& line)
{
    // Nothing is trimmed, so a single blank at either end already keeps a line from being a grid
    // row.
    return !line.empty() && line.find_first_of(" \t") == std::string::npos;
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened gives the same empty list as one without matches.
    if (!d)
        return names;
    while (struct dirent* e = readdir(d))
    {
        std::string name = e->d_name;
        // The name must be longer than the suffix, so a file called just ".txt" is not listed for
        // ".txt". The test also keeps the subtraction below from wrapping.
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        struct stat st;
        if (stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    closedir(d);
    // readdir promises no order; sorting makes the list the same on every run.
    std::sort(names.begin(), names.end());
    return names;
}

int LoadPalette(const std::string& path, SPalette& palette)
{
    memset(&palette, 0, sizeof(palette));
    // The dot is built in: it counts as defined while its colour stays 0, fully transparent.
    palette.defined[(unsigned char)'.'] = true;
    SSourceFile file;
    if (!ReadSource(path, file))
        return Fail(path, 0, "cannot read the palette");
    for (size_t n = 0; n < file.lines.size(); n++)
    {
        const std::string& line = file.lines[n];
        // This comes before the colour is read, so a line starting with '#' is a comment and '#'
        // cannot name a colour.
        if (IsBlankOrComment(line))
            continue;
        std::vector<std::string> w = SplitWords(line);
        int lineNo = (int)n + 1;
        if (w.size() < 2 || w[0].size() != 1 || w[1].size() != 6)
            return Fail(path, lineNo, "expected \"C RRGGBB [name]\"");
        unsigned char c = (unsigned char)w[0][0];
        if (c == '.' || c <= ' ' || c > '~')
            return Fail(path, lineNo, "'%c' cannot name a colour", c);
        if (palette.defined[c])
            return Fail(path, lineNo, "colour '%c' is defined twice", c);
        char* end = nullptr;
        unsigned long rgb = strtoul(w[1].c_str(), &end, 16);
        if (*end != '\0')
            return Fail(path, lineNo, "bad colour value \"%s\"", w[1].c_str());
        // Listed colours are made fully opaque: "FF8000" becomes 0xFFFF8000.
        palette.argb[c] = 0xFF000000u | (unsigned int)rgb;
        palette.defined[c] = true;
    }
    return 0;
}

void SCanvas::Create(int width, int height, unsigned int fill)
{
    w = width;
    h = height;
    px.assign((size_t)width * height, fill);
}

unsigned int SCanvas::Get(int x, int y) const
{
    // Outside the canvas everything reads as transparent, so Draw may take a source rectangle that
    // overhangs its picture.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return px[(size_t)y * w + x];
}

void SCanvas::Put(int x, int y, unsigned int argb)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    px[(size_t)y * w + x] = argb;
}

void SCanvas::Blend(int x, int y, unsigned int argb)
{
    // Nothing is mixed: a pixel with any alpha at all replaces the old one whole, and one with
    // alpha 0 leaves it alone.
    if (argb >> 24)
        Put(x, y, argb);
}

void SCanvas::FillRect(int x, int y, int width, int height, unsigned int argb)
{
    for (int j = y; j < y + height; j++)
        for (int i = x; i < x + width; i++)
            Put(i, j, argb);
}

void SCanvas::Draw(const SCanvas& src, int sx, int sy, int width, int height, int dx, int dy,
                   bool bKeyed)
{
    for (int j = 0; j < height; j++)
        for (int i = 0; i < width; i++)
        {
            // Source pixels with alpha 0 keep the target when bKeyed is set; otherwise they are
            // copied too and clear it.
            unsigned int p = src.Get(sx + i, sy + j);
            if (bKeyed)
                Blend(dx + i, dy + j, p);
            else
                Put(dx + i, dy + j, p);
        }
}

int GridToCanvas(const SSourceFile& file, int firstLine, const std::vector<std::string>& rows,
                 const SPalette& palette, SCanvas& out)
{
    // The width is taken from rows[0], so an empty list has to be turned away first.
    if (rows.empty())
        return Fail(file.path, firstLine, "the picture has no rows");
    size_t width = rows[0].size();
    out.Create((int)width, (int)rows.size());
    for (size_t j = 0; j < rows.size(); j++)
    {
        // firstLine is the file line of rows[0], and the rows must follow each other in the file
        // for the numbers to fit: with firstLine 12, a fault in the third row is reported at 14.
        // The canvas is then left partly filled.
        if (rows[j].size() != width)
            return Fail(file.path, firstLine + (int)j,
                        "row is %d characters wide, the first row %d", (int)rows[j].size(),
                        (int)width);
        for (size_t i = 0; i < width; i++)
        {
            unsigned char c = (unsigned char)rows[j][i];
            if (!palette.defined[c])
                return Fail(file.path, firstLine + (int)j, "'%c' (column %d) is not in the palette",
                            c, (int)i + 1);
            out.Put((int)i, (int)j, c == '.' ? 0 : palette.argb[c]);
        }
    }
    return 0;
}

int SaveTGA(const SCanvas& canvas, const std::string& path)
{
    vxImage image(canvas.w, canvas.h, 32);
    for (int y = 0; y < canvas.h; y++)
        for (int x = 0; x < canvas.w; x++)
            image.PutPixel(x, y, canvas.Get(x, y));
    if (image.SaveTGA(path.c_str()) != 0)
    {
        fprintf(stderr, "%s: cannot write the picture\n", path.c_str());
        return 1;
    }
    return 0;
}

static void PutLE(std::vector<unsigned char>& b, unsigned int v, int bytes)
{
    // The lowest byte goes first, so 54 in four bytes is 36 00 00 00 in hex.
    for (int i = 0; i < bytes; i++)
        b.push_back((unsigned char)(v >> (8 * i)));
}

int SaveBMP(const SCanvas& canvas, const std::string& path)
{
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    int rowBytes = (canvas.w * 3 + 3) & ~3;
    unsigned int pixelBytes = (unsigned int)(rowBytes * canvas.h);
    std::vector<unsigned char> b;
    b.push_back('B');
    b.push_back('M');
    // The pixels start after 54 bytes, a file header of 14 and an info header of 40. The fields
    // have to be pushed in exactly this order and width.
    PutLE(b, 54 + pixelBytes, 4);
    PutLE(b, 0, 4);
    PutLE(b, 54, 4);
    PutLE(b, 40, 4);
    PutLE(b, (unsigned int)canvas.w, 4);
    PutLE(b, (unsigned int)canvas.h, 4); // positive: bottom row first
    PutLE(b, 1, 2);
    PutLE(b, 24, 2);
    PutLE(b, 0, 4);
    PutLE(b, pixelBytes, 4);
    PutLE(b, 2835, 4);
    PutLE(b, 2835, 4);
    PutLE(b, 0, 4);
    PutLE(b, 0, 4);
    for (int y = canvas.h - 1; y >= 0; y--)
    {
        // The low three bytes of an ARGB value come out as blue, green, red, the order BMP wants.
        // Alpha is dropped, so a pixel of 0 turns black.
        for (int x = 0; x < canvas.w; x++)
            PutLE(b, canvas.Get(x, y) & 0xFFFFFF, 3);
        for (int pad = canvas.w * 3; pad < rowBytes; pad++)
            b.push_back(0);
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(b.data(), 1, b.size(), f) != b.size())
    {
        if (f)
            fclose(f);
        fprintf(stderr, "%s: cannot write the picture\n", path.c_str());
        return 1;
    }
    fclose(f);
    return 0;
}
