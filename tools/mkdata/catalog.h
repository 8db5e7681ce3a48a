// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sprite catalogue: every sprite set compiled from assets/sprites/, looked up by readable names.
// The level compiler finds its legend sprites here and validates against the compiled values.

#include <string>
#include <vector>

class CSpriteData;
struct SCanvas;
struct SSpriteSetSource;

class CSpriteCatalog
{
public:
    CSpriteCatalog();
    ~CSpriteCatalog();

    // Reads assetsDir/palette.txt, every assetsDir/sprites/*.txt and the names of the pictures in
    // assetsDir/backgrounds/. Returns 0, or prints "file:line: message" and returns 1.
    int Load(const std::string& assetsDir);

    // Finds a sprite by name: "girder", "tiles:girder" or "0:girder" (set by name or number), or a
    // raw pair "0:17". Names are unique across all sets, variants included; sheet, when given,
    // receives the name of the set or variant the sprite was found in.
    bool Find(const std::string& name, int& set, int& index, std::string* sheet = nullptr) const;

    bool HasSet(int set) const;
    std::vector<int> SetNumbers() const;  // ascending
    std::string SetName(int set) const;   // "" for an undefined set
    std::string SheetFile(int set) const; // relative to data/, e.g. "tiles.tga"
    std::string DataFile(int set) const;  // relative to data/, e.g. "tiles.dat"

    // Variants ("set 0 ice like tiles") are other sheets for a set number that missions may pick;
    // they keep their base's settings, so the per-set look-ups below answer for them too.
    int SheetSet(const std::string& sheet) const; // the set number of a set or variant; -1 if none
    const SCanvas* SheetCanvas(const std::string& sheet) const;

    // The compiled per-sprite values of a set (its image is not loaded); null for an undefined set.
    const CSpriteData* SpriteData(int set) const;
    const SCanvas* SheetCanvas(int set) const; // the composed 256 x 128 sheet

    // Per-sprite values; 0 for an undefined set or an index outside 0..127.
    int Type(int set, int index) const;
    int Extra(int set, int index, int k) const;
    int Flags(int set, int index) const;
    std::string SpriteName(int set, int index) const; // "" for an unnamed sprite
    // True when the sprite's 16 x 16 square of its sheet holds at least one visible pixel.
    bool HasArt(int set, int index) const;
    // True when every pixel of the sprite's square is opaque, as sprites drawn without their
    // transparency must be.
    bool IsOpaque(int set, int index) const;
    // Where a sprite is declared, for messages: its source file and line (the set's line when the
    // sprite has no declaration).
    std::string SourceFile(int set) const;
    int DeclarationLine(int set, int index) const;

    // Background pictures: names as a mission file gives them, e.g. "data/back_stars.tga".
    std::vector<std::string> Backgrounds() const;
    bool HasBackground(const std::string& path) const;

    // Writes every set's sheet (TGA) and data file into dataDir. Returns 0, or prints why and 1.
    int Write(const std::string& dataDir) const;

private:
    CSpriteCatalog(const CSpriteCatalog&);
    CSpriteCatalog& operator=(const CSpriteCatalog&);

    const SSpriteSetSource* GetSet(int set) const;
    // How many pixels of the sprite's 16 x 16 square are visible; -1 for no such sprite.
    int VisiblePixels(int set, int index) const;

    std::vector<SSpriteSetSource*> m_apSets;     // one per set number
    std::vector<SSpriteSetSource*> m_apVariants; // other sheets for those numbers
    std::vector<std::string> m_aBackgrounds;
};
