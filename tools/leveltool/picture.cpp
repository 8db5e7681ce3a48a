// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// Keeps a picture as one tightly packed run of RGB bytes, pastes tiles into it, shrinks it and
// writes it out as a PNG. Resize sets the size and the buffer together and blacks out what was
// there, so it has to come before Paste or Pixel. The other methods rely on the buffer holding 3 *
// width * height bytes.
void SPicture::Resize(int nWidth, int nHeight)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_aRGB.assign(3 * (size_t)nWidth * nHeight, 0);
}

void SPicture::Paste(const unsigned char* pRGB, int w, int h, int x, int y)
{
    for (int row = 0; row < h; row++)
    {
        int py = y + row;
        if (py < 0 || py >= m_nHeight)
            continue;
        // Pasting at x = -5 gives x1 = 0 and starts reading at source column 5, so what sticks out
        // on the left is skipped.
        int x1 = x < 0 ? 0 : x;
        int x2 = x + w > m_nWidth ? m_nWidth : x + w;
        if (x1 < x2)
            memcpy(Pixel(x1, py), pRGB + 3 * ((size_t)row * w + (x1 - x)), 3 * (size_t)(x2 - x1));
    }
}

SPicture SPicture::Shrunk(int nFactor) const
{
    SPicture small;
    // The division drops the remainder: 100 columns shrunk 3 times give 33, and the last source
    // column is not read. nFactor must be at least 1.
    small.Resize(m_nWidth / nFactor, m_nHeight / nFactor);
    int nArea = nFactor * nFactor;
    for (int y = 0; y < small.m_nHeight; y++)
        for (int x = 0; x < small.m_nWidth; x++)
            for (int c = 0; c < 3; c++)
            {
                int nSum = 0;
                for (int dy = 0; dy < nFactor; dy++)
                    for (int dx = 0; dx < nFactor; dx++)
                        nSum +=
                            m_aRGB[3 * ((size_t)(y * nFactor + dy) * m_nWidth + x * nFactor + dx) +
                                   c];
                small.Pixel(x, y)[c] = (unsigned char)(nSum / nArea);
            }
    return small;
}

bool PngWrite(const std::string& path, const SPicture& picture)
{
    FILE* pFile = fopen(path.c_str(), "wb");
    if (!pFile)
        return false;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    bool bOk = pInfo != nullptr;
    // libpng reports its faults by jumping back here.
    if (bOk && setjmp(png_jmpbuf(pPng)) == 0)
    {
        png_init_io(pPng, pFile);
        png_set_IHDR(pPng, pInfo, picture.m_nWidth, picture.m_nHeight, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pPng, pInfo);
        for (int y = 0; y < picture.m_nHeight; y++)
            png_write_row(pPng, picture.m_aRGB.data() + 3 * (size_t)y * picture.m_nWidth);
        png_write_end(pPng, nullptr);
    }
    else
        bOk = false;
    png_destroy_write_struct(&pPng, &pInfo);
    // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
    if (fclose(pFile) != 0)
        bOk = false;
    return bOk;
}
