// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the art compiler: source lines, the palette, a plain pixel canvas and the
// writers that turn a canvas into the game's picture files.

#include <string>
#include <vector>

// A source file split into lines (trailing carriage returns removed); line n is lines[n - 1].
struct SSourceFile
{
    std::string path;
    std::vector<std::string> lines;
};
bool ReadSource(const std::string& path, SSourceFile& file);

// Prints "file:line: message" on standard error and returns 1, so callers can write "return Fail(...)".
int Fail(const std::string& file, int line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

std::vector<std::string> SplitWords(const std::string& line);
// A whole decimal (or 0x hexadecimal) integer; false for anything else.
bool ParseInt(const std::string& text, int& value);
// Lines that are blank or start with '#' carry nothing.
bool IsBlankOrComment(const std::string& line);
// Rows of a character grid hold no blanks: a blank line or a directive ends the grid.
bool IsGridRow(const std::string& line);
// The sorted names of the regular files in dir that end with suffix.
std::vector<std::string> ListFiles(const std::string& dir, const std::string& suffix);

// One character per colour; '.' is always transparent. Colours are 0xAARRGGBB.
struct SPalette
{
    unsigned int argb[256];
    bool defined[256];
};
int LoadPalette(const std::string& path, SPalette& palette);

struct SCanvas
{
    int w = 0, h = 0;
    std::vector<unsigned int> px; // 0xAARRGGBB, row by row; alpha 0 is transparent

    void Create(int width, int height, unsigned int fill = 0);
    unsigned int Get(int x, int y) const;
    void Put(int x, int y, unsigned int argb);   // clipped
    void Blend(int x, int y, unsigned int argb); // transparent source pixels leave the canvas
    void FillRect(int x, int y, int width, int height, unsigned int argb);
    // Copies a rectangle of src to (dx, dy); with bKeyed, transparent pixels are skipped.
    void Draw(const SCanvas& src, int sx, int sy, int width, int height, int dx, int dy,
              bool bKeyed);
};

// A character grid: each row of the same length, each character defined in the palette.
// firstLine is the source line of rows[0], for messages.
int GridToCanvas(const SSourceFile& file, int firstLine, const std::vector<std::string>& rows,
                 const SPalette& palette, SCanvas& out);

// Written with the game's own TGA writer (32 bits with alpha).
int SaveTGA(const SCanvas& canvas, const std::string& path);
// Uncompressed 24-bit Windows bitmap, for the window icon.
int SaveBMP(const SCanvas& canvas, const std::string& path);
