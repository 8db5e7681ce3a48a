// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

// An RGB picture, 8 bits a channel, rows top first.
struct SPicture
{
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<unsigned char> m_aRGB;

    void Resize(int nWidth, int nHeight);
    unsigned char* Pixel(int x, int y) { return &m_aRGB[3 * ((size_t)y * m_nWidth + x)]; }
    // Copies the w x h RGB rows at pRGB to (x, y), clipped to the picture.
    void Paste(const unsigned char* pRGB, int w, int h, int x, int y);
    // This picture shrunk nFactor times, each pixel the mean of its nFactor x nFactor block.
    SPicture Shrunk(int nFactor) const;
};

// Writes the picture as a PNG file; false when it cannot.
bool PngWrite(const std::string& path, const SPicture& picture);
