#include "icons.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

#include "pictures.h"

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
                    double a = (p >> 24) / 255.0;
                    sum[0] += w * a;
                    sum[1] += w * a * ((p >> 16) & 0xFF);
                    sum[2] += w * a * ((p >> 8) & 0xFF);
                    sum[3] += w * a * (p & 0xFF);
                    weight += w;
                }
            }
            double a = sum[0] / weight;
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

static void PutBE(std::vector<unsigned char>& b, unsigned int v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back((unsigned char)(v >> shift));
}

static void PutChunk(std::vector<unsigned char>& b, const char* type,
                     const std::vector<unsigned char>& body)
{
    PutBE(b, (unsigned int)body.size());
    size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), body.begin(), body.end());
    PutBE(b, (unsigned int)crc32(0, b.data() + start, (uInt)(b.size() - start)));
}

int SavePNG(const SCanvas& canvas, const std::string& path)
{
    // Each row: filter type 0, then R, G, B, A.
    std::vector<unsigned char> raw;
    for (int y = 0; y < canvas.h; y++)
    {
        raw.push_back(0);
        for (int x = 0; x < canvas.w; x++)
        {
            unsigned int p = canvas.Get(x, y);
            unsigned char rgba[] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                    (unsigned char)p, (unsigned char)(p >> 24)};
            raw.insert(raw.end(), rgba, rgba + 4);
        }
    }
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), 9) != Z_OK)
    {
        fprintf(stderr, "%s: cannot compress the picture\n", path.c_str());
        return 1;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    PutBE(header, (unsigned int)canvas.w);
    PutBE(header, (unsigned int)canvas.h);
    unsigned char rest[] = {8, 6, 0, 0, 0}; // 8 bits a channel, RGBA, deflate, no interlace
    header.insert(header.end(), rest, rest + 5);

    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(b, "IHDR", header);
    PutChunk(b, "IDAT", packed);
    PutChunk(b, "IEND", {});
    FILE* f = fopen(path.c_str(), "wb");
    bool bOk = f && fwrite(b.data(), 1, b.size(), f) == b.size();
    if (f && fclose(f) != 0)
        bOk = false;
    if (!bOk)
    {
        fprintf(stderr, "%s: cannot write the picture\n", path.c_str());
        return 1;
    }
    return 0;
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
