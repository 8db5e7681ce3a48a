// SPDX-License-Identifier: GPL-3.0-or-later
#include "icons.h"

#include <algorithm>
#include <cstdio>
#include <png.h>
#include <sys/stat.h>
#include <vector>

#include "pictures.h"

// Turns one composed picture into square PNG files of several sizes. CompileIcons loads palette
// and font, has the picture composed, then scales it anew from the original for each size with
// ScaleCanvas and hands the result to SavePNG. SavePNG holds the file and the libpng structures,
// while WriteRows makes the calls that may jump back on a fault. Pixels are 32-bit values with
// alpha in the top byte, then red, green and blue.
const int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
const int ICON_SIZE_COUNT = sizeof ICON_SIZES / sizeof ICON_SIZES[0];

SCanvas ScaleCanvas(const SCanvas& src, int width, int height)
{
    SCanvas out;
    out.Create(width, height);
    // Target pixel (x, y) covers source columns [x * src.w / width, (x + 1) * src.w / width),
    // kept in units of 1 / (width * height) source pixel so the overlaps stay whole numbers.
    for (int y = 0; y < height; y++)
    {
        long y0 = (long)y * src.h, y1 = y0 + src.h;
        for (int x = 0; x < width; x++)
        {
            // Going from 3 columns to 2, target column 1 spans 3 to 6 in half-pixel units: it
            // takes 1 unit of source column 1 and 2 units of column 2.
            long x0 = (long)x * src.w, x1 = x0 + src.w;
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            for (long sy = y0 / height; sy * height < y1; sy++)
            {
                long oy = std::min(y1, (sy + 1) * height) - std::max(y0, sy * height);
                for (long sx = x0 / width; sx * width < x1; sx++)
                {
                    long ox = std::min(x1, (sx + 1) * width) - std::max(x0, sx * width);
                    double w = (double)ox * oy;
                    unsigned int p = src.Get((int)sx, (int)sy);
                    // Weighting by alpha keeps the colour stored in a clear pixel from bleeding
                    // in: opaque red and a clear pixel in equal parts give red 255 at alpha 128.
                    double a = (p >> 24) / 255.0;
                    sum[0] += w * a;
                    sum[1] += w * a * ((p >> 16) & 0xFF);
                    sum[2] += w * a * ((p >> 8) & 0xFF);
                    sum[3] += w * a * (p & 0xFF);
                    weight += w;
                }
            }
            double a = sum[0] / weight;
            // sum[0] is 0 here, and channel would divide by it.
            if (a <= 0)
                continue;
            auto channel = [&](int i) { return (unsigned int)(sum[i] / sum[0] + 0.5); };
            out.Put(x, y,
                    (unsigned int)(a * 255 + 0.5) << 24 | channel(1) << 16 | channel(2) << 8 |
                        channel(3));
        }
    }
    return out;
}

// libpng reports its faults by jumping back to the setjmp, which returns nonzero then.
static bool WriteRows(png_structp pPng, png_infop pInfo, FILE* pFile, const SCanvas& canvas,
                      const unsigned char* pRGBA)
{
    // No object with a destructor lives in this function, so the jump skips none; the caller still
    // holds the file and structures to release.
    if (setjmp(png_jmpbuf(pPng)) != 0)
        return false;
    png_init_io(pPng, pFile);
    png_set_IHDR(pPng, pInfo, canvas.w, canvas.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < canvas.h; y++)
        png_write_row(pPng, pRGBA + 4 * (size_t)y * canvas.w);
    png_write_end(pPng, nullptr);
    return true;
}

int SavePNG(const SCanvas& canvas, const std::string& path)
{
    std::vector<unsigned char> rgba;
    for (unsigned int p : canvas.px)
    {
        unsigned char pixel[] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                 (unsigned char)p, (unsigned char)(p >> 24)};
        rgba.insert(rgba.end(), pixel, pixel + 4);
    }
    FILE* pFile = fopen(path.c_str(), "wb");
    // Each step runs only if the one before worked, so the cleanup below releases just what was
    // made.
    png_structp pPng =
        pFile ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr) : nullptr;
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    bool bOk = pInfo && WriteRows(pPng, pInfo, pFile, canvas, rgba.data());
    if (pPng)
        png_destroy_write_struct(&pPng, pInfo ? &pInfo : nullptr);
    // Buffered data may reach the disk only now, so a failed close counts as a failed write.
    if (pFile && fclose(pFile) != 0)
        bOk = false;
    if (!bOk)
        fprintf(stderr, "%s: cannot write the picture\n", path.c_str());
    return bOk ? 0 : 1;
}

int CompileIcons(const std::string& assetsDir, const std::string& iconsDir,
                 const CSpriteCatalog& catalog)
{
    SPalette palette;
    SCanvas font, icon;
    std::string source = assetsDir + "/appicon.txt";
    if (LoadPalette(assetsDir + "/palette.txt", palette) || LoadFont(assetsDir, palette, font) ||
        ComposePicture(source, palette, font, catalog, icon))
        return 1;
    if (icon.w != icon.h)
        return Fail(source, 1, "the application icon must be square");
    // mkdir makes one level at a time, so parents come first. Its result is ignored because the
    // folder may exist already; an unusable one makes SavePNG fail.
    mkdir(iconsDir.c_str(), 0755);
    for (int i = 0; i < ICON_SIZE_COUNT; i++)
    {
        std::string dir =
            iconsDir + "/" + std::to_string(ICON_SIZES[i]) + "x" + std::to_string(ICON_SIZES[i]);
        mkdir(dir.c_str(), 0755);
        mkdir((dir + "/apps").c_str(), 0755);
        if (SavePNG(ScaleCanvas(icon, ICON_SIZES[i], ICON_SIZES[i]), dir + "/apps/zapnor.png"))
            return 1;
    }
    return 0;
}
