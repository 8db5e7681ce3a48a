// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vxgraph.h"

struct STgaReader;

// An owned rectangle of pixels; every loaded picture is 32 bpp, the word 0xAARRGGBB.
class vxImage
{
public:
    vxImage();
    vxImage(int nWidth, int nHeight, int nBitsPerPixel);
    ~vxImage();

    vxImage(const vxImage&) = delete;
    vxImage& operator=(const vxImage&) = delete;

    // nPitch -1 means width x bytes per pixel.
    void CreateImage(int nWidth, int nHeight, int nBitsPerPixel, int nPitch);
    static int CalculatePixelWidth(int nBitsPerPixel);

    // -1 (all bits set) outside the image or when it holds no pixels.
    unsigned int GetPixel(int x, int y);
    void PutPixel(int x, int y, unsigned int nValue);
    vxColor GetPixelColor(int x, int y);

    int Load(const char* szFile);
    // Uncompressed and run-length encoded true-colour TGA files of 16, 24 or 32 bits, an ID field
    // and a colour map skipped. 0 only for a picture read whole; -1, with the image left as it
    // was, for a file that cannot be opened, is no regular file, holds another kind of picture
    // or ends before its last pixel.
    int LoadTGA(const char* szFile);
    int LoadSPR(const char* szFile);
    int Save(const char* szFile, int, int, int);
    // Pixel rows back to back: 0, -2 without pixels, -1 when the file cannot be opened, -3 when
    // it cannot be written whole.
    int SaveRAW(const char* szFile);
    // Uncompressed 32-bit TGA that LoadTGA reads back pixel for pixel; 0, or negative on failure.
    int SaveTGA(const char* szFile);

    unsigned char* m_pData; // top row first; null while empty
    int m_nWidth;
    int m_nHeight;
    int m_nBitsPerPixel;
    int m_nBytesPerPixel;
    int m_nPitch;

private:
    int ReadTGA(STgaReader* pReader, const char* szFile);
};
