// SPDX-License-Identifier: GPL-3.0-or-later
// The TGA reader, fed through a file.
#include "fuzz_support.h"
#include "vximage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWriteFile("in.tga", data, size);
    vxImage image;
    if (image.Load("in.tga") == 0 && image.m_pData)
    {
        // Touch the corners so a buffer smaller than the header promises shows up.
        image.GetPixel(0, 0);
        image.GetPixel(image.m_nWidth - 1, image.m_nHeight - 1);
        image.GetPixelColor(image.m_nWidth - 1, 0);
    }
    return 0;
}
