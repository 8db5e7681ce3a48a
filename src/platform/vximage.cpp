// SPDX-License-Identifier: GPL-3.0-or-later
#include "vximage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "paths.h"
#include "vxstring.h"

// Larger headers are damaged or hostile; honouring them would ask for gigabytes.
static const int c_nMaxImageSide = 8192;

// An empty image has no buffer and zero sizes, so PixelAt finds no pixel in it and SaveRAW and
// SaveTGA return -2 until CreateImage or a successful LoadTGA fills it.
vxImage::vxImage()
    : m_pData(nullptr), m_nWidth(0), m_nHeight(0), m_nBitsPerPixel(0), m_nBytesPerPixel(0),
      m_nPitch(0)
{
}

// Only m_pData needs a value beforehand, because CreateImage starts by deleting it; the other
// fields are set there.
vxImage::vxImage(int nWidth, int nHeight, int nBitsPerPixel) : m_pData(nullptr)
{
    CreateImage(nWidth, nHeight, nBitsPerPixel, -1);
}

vxImage::~vxImage()
{
    delete[] m_pData;
}

void vxImage::CreateImage(int nWidth, int nHeight, int nBitsPerPixel, int nPitch)
{
    // The old pixels go first, so an image can be created again at another size, but pointers kept
    // into the old m_pData dangle afterwards.
    delete[] m_pData;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPerPixel = nBitsPerPixel;
    m_nBytesPerPixel = CalculatePixelWidth(nBitsPerPixel);
    // Rows get no alignment padding by default: 10 pixels of 24 bits give a pitch of 30.
    m_nPitch = nPitch == -1 ? nWidth * m_nBytesPerPixel : nPitch;
    size_t nSize = (size_t)nHeight * (size_t)m_nPitch;
    m_pData = new unsigned char[nSize];
    // In a 32-bit image zero bytes are black with alpha 0, which vxgDrawImageAlpha leaves undrawn.
    memset(m_pData, 0, nSize);
}

int vxImage::CalculatePixelWidth(int nBitsPerPixel)
{
    // Only these exact depths count; 15, for one, is not rounded up to two bytes but gives 0.
    switch (nBitsPerPixel)
    {
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// Null when (x, y) is outside the image or, with a caller's short pitch, outside the buffer.
static unsigned char* PixelAt(vxImage* pImage, int x, int y)
{
    if (!pImage->m_pData || x < 0 || y < 0 || x >= pImage->m_nWidth || y >= pImage->m_nHeight)
        return nullptr;
    size_t nOffset = (size_t)y * pImage->m_nPitch + (size_t)x * pImage->m_nBytesPerPixel;
    // The whole pixel must fit, not just its first byte. With 10 x 2 pixels of 32 bits and a pitch
    // of 20 the buffer has 40 bytes: (5, 1) starts at 40 and is refused, while (5, 0) starts at 20
    // and shares its bytes with (0, 1).
    if (nOffset + pImage->m_nBytesPerPixel > (size_t)pImage->m_nHeight * pImage->m_nPitch)
        return nullptr;
    return pImage->m_pData + nOffset;
}

unsigned int vxImage::GetPixel(int x, int y)
{
    const unsigned char* p = PixelAt(this, x, y);
    if (!p)
        return 0xFFFFFFFFu;
    unsigned int nValue = 0;
    // The lowest byte comes first whatever the machine's byte order: bytes 10 20 30 (hex) of a
    // 24-bit pixel give 0x302010.
    for (int i = 0; i < m_nBytesPerPixel; ++i)
        nValue |= (unsigned int)p[i] << (8 * i);
    return nValue;
}

void vxImage::PutPixel(int x, int y, unsigned int nValue)
{
    unsigned char* p = PixelAt(this, x, y);
    if (!p)
        return;
    // The mirror of GetPixel; bits of nValue above the pixel's width are dropped.
    for (int i = 0; i < m_nBytesPerPixel; ++i)
        p[i] = (unsigned char)(nValue >> (8 * i));
}

vxColor vxImage::GetPixelColor(int x, int y)
{
    if (m_nBitsPerPixel != 24 && m_nBitsPerPixel != 32)
        return vxColor(0, 0, 0);
    unsigned int p = GetPixel(x, y);
    // Stored alpha is ignored and the colour comes out with alpha 255. Outside the image
    // GetPixel's all-ones value turns into white here.
    return vxColor((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int vxImage::Load(const char* szFile)
{
    if (!szFile)
        return -1;
    // The lower-case copy only picks the loader; the file is opened under the name as given, since
    // file names may be case-sensitive.
    char* szLower = vxStrDeepCopy(szFile);
    vxStrToLower(szLower);
    size_t nLength = strlen(szLower);
    int nResult;
    // The length test keeps the comparison from starting before the string when the name has fewer
    // than four characters.
    if (nLength >= 4 && strcmp(szLower + nLength - 4, ".tga") == 0)
        nResult = LoadTGA(szFile);
    else
        nResult = LoadSPR(szFile);
    delete[] szLower;
    return nResult;
}

// Reads up to nWanted bytes, riding over short reads; returns how many arrived.
static size_t ReadFully(int fd, unsigned char* pBuffer, size_t nWanted)
{
    size_t nGot = 0;
    while (nGot < nWanted)
    {
        ssize_t n = read(fd, pBuffer + nGot, nWanted - nGot);
        // End of file and a read error both stop the loop, so a caller sees only a count lower
        // than it wanted.
        if (n <= 0)
            break;
        nGot += (size_t)n;
    }
    return nGot;
}

static bool WriteFully(int fd, const unsigned char* pBuffer, size_t nSize)
{
    size_t nDone = 0;
    while (nDone < nSize)
    {
        ssize_t n = write(fd, pBuffer + nDone, nSize - nDone);
        // A write that takes nothing counts as failure too; otherwise the loop could spin without
        // progress.
        if (n <= 0)
            return false;
        nDone += (size_t)n;
    }
    return true;
}

// Reads a file front to back through a buffer of its own.
struct STgaReader
{
    // Borrowed: LoadTGA opens the descriptor and closes it.
    int m_fd;
    unsigned char m_aBuffer[4096];
    // The bytes from m_nNext up to m_nHave are read but not yet handed out; when the two are equal
    // the buffer is used up.
    size_t m_nHave = 0;
    size_t m_nNext = 0;

    // What is left of the file to read; the whole of it when it cannot be told.
    size_t m_nLeft;

    explicit STgaReader(int fd) : m_fd(fd)
    {
        // This is the size of the whole file, so the reader must be made before anything is read
        // from the descriptor.
        struct stat st;
        m_nLeft = fstat(fd, &st) == 0 ? (size_t)st.st_size : SIZE_MAX;
    }

    bool Fill()
    {
        // Overwrites the buffer, so it may be called only once every buffered byte has been handed
        // out.
        m_nNext = 0;
        m_nHave = ReadFully(m_fd, m_aBuffer, sizeof(m_aBuffer));
        return m_nHave > 0;
    }
    bool Read(unsigned char* pTo, size_t nBytes)
    {
        while (nBytes > 0)
        {
            if (m_nNext == m_nHave && !Fill())
                return false;
            // A request may span refills: with 10 bytes buffered and 18 wanted, 10 are copied, the
            // buffer is filled again and 8 follow. When the file ends midway, pTo is left partly
            // written.
            size_t n = m_nHave - m_nNext < nBytes ? m_nHave - m_nNext : nBytes;
            memcpy(pTo, m_aBuffer + m_nNext, n);
            m_nNext += n;
            // SIZE_MAX stands for an unknown size and is never counted down, so the length test in
            // ReadTGA lets such a file through.
            m_nLeft -= m_nLeft == SIZE_MAX ? 0 : n;
            pTo += n;
            nBytes -= n;
        }
        return true;
    }
    bool Skip(size_t nBytes)
    {
        // Skipping goes through Read so that the buffer position and m_nLeft stay right; seeking
        // the descriptor would ignore bytes already buffered.
        unsigned char aDrop[256];
        while (nBytes > 0)
        {
            size_t n = nBytes < sizeof(aDrop) ? nBytes : sizeof(aDrop);
            if (!Read(aDrop, n))
                return false;
            nBytes -= n;
        }
        return true;
    }
};

// One file pixel of nFileBytes into the image's format: 16-bit pixels as the bytes of a word,
// the others as 0xAARRGGBB, opaque without an alpha byte.
static unsigned char* PutFilePixel(unsigned char* pDest, const unsigned char* pSrc, int nFileBytes)
{
    if (nFileBytes == 2)
    {
        *pDest++ = pSrc[1];
        *pDest++ = pSrc[0];
        return pDest;
    }
    *pDest++ = pSrc[0];
    *pDest++ = pSrc[1];
    *pDest++ = pSrc[2];
    *pDest++ = nFileBytes == 4 ? pSrc[3] : 255;
    // The result points just past the pixel written, two or four bytes on, which is how ReadTGA
    // walks along a row. A 24-bit pixel grows from three bytes to four.
    return pDest;
}

static const int TGA_TRUE_COLOUR = 2;
static const int TGA_TRUE_COLOUR_RLE = 10;

int vxImage::LoadTGA(const char* szFile)
{
    if (!szFile || !*szFile)
        return -1;
    printf("vxImage::LoadTGA(%s)\n", szFile);
    bool bNotRegular = false;
    int fd = PathOpenRegular(szFile, &bNotRegular);
    if (fd < 0)
    {
        printf("vxImage::LoadTGA(%s): %s\n", szFile,
               bNotRegular ? "not a regular file" : "Couldn't open file");
        return -1;
    }
    STgaReader reader(fd);
    // ReadTGA has many early returns; closing the file here covers each of them.
    int nResult = ReadTGA(&reader, szFile);
    close(fd);
    return nResult;
}

int vxImage::ReadTGA(STgaReader* pReader, const char* szFile)
{
    unsigned char header[18] = {0};
    if (!pReader->Read(header, sizeof(header)))
    {
        printf("vxImage::LoadTGA(%s): the file is too short for a picture\n", szFile);
        return -1;
    }
    int nIdLength = header[0];
    bool bColourMap = header[1] != 0;
    int nType = header[2];
    // Two-byte header fields hold the low byte first: a width stored as 0x40, 0x01 is 320.
    int nMapLength = header[5] | (header[6] << 8);
    int nMapEntryBits = header[7];
    int nWidth = header[12] | (header[13] << 8);
    int nHeight = header[14] | (header[15] << 8);
    int nDepth = header[16];
    bool bTopFirst = (header[17] & 0x20) != 0;

    // These are the colour-mapped and greyscale kinds, plain and run-length encoded; they differ
    // from an unknown type only in the message.
    if (nType == 1 || nType == 3 || nType == 9 || nType == 11)
    {
        printf("TGA type unsupported\n");
        return -1;
    }
    if (nType != TGA_TRUE_COLOUR && nType != TGA_TRUE_COLOUR_RLE)
    {
        printf("Invalid TGA type\n");
        return -1;
    }
    if (nDepth != 16 && nDepth != 24 && nDepth != 32)
    {
        printf("vxImage::LoadTGA(%s): %d bits a pixel are not read\n", szFile, nDepth);
        return -1;
    }
    if (nWidth > c_nMaxImageSide || nHeight > c_nMaxImageSide)
    {
        printf("vxImage::LoadTGA(%s): image of %d x %d is too large\n", szFile, nWidth, nHeight);
        return -1;
    }
    if (nWidth == 0 || nHeight == 0)
    {
        printf("vxImage::LoadTGA(%s): image of %d x %d has no pixels\n", szFile, nWidth, nHeight);
        return -1;
    }
    // A true-colour picture may still carry an ID field and a colour map before its pixels.
    size_t nSkip =
        (size_t)nIdLength + (bColourMap ? (size_t)nMapLength * ((nMapEntryBits + 7) / 8) : 0);
    // Map entries take whole bytes: 256 entries of 15 bits are 512 bytes. Skipping them before the
    // length test below leaves m_nLeft without the bytes ahead of the pixels.
    if (!pReader->Skip(nSkip))
    {
        printf("vxImage::LoadTGA(%s): the file ends before its pixels\n", szFile);
        return -1;
    }

    int nFileBytes = nDepth / 8;
    bool bRle = nType == TGA_TRUE_COLOUR_RLE;
    // A file too short for the pixels its header promises is refused before they are made room
    // for: a few bytes could otherwise ask for a quarter of a gigabyte. A run-length packet
    // gives at most 128 pixels.
    size_t nPixels = (size_t)nWidth * nHeight;
    // For 300 pixels of 24 bits this is 900 bytes plain, or 3 packets of 4 bytes, 12 in all,
    // run-length encoded. It is only a lower bound, so the reads below still check for the end of
    // the file.
    size_t nLeast = bRle ? (nPixels + 127) / 128 * (1 + nFileBytes) : nPixels * nFileBytes;
    if (pReader->m_nLeft < nLeast)
    {
        printf("vxImage::LoadTGA(%s): the file ends before its last pixel\n", szFile);
        return -1;
    }
    // Decoding goes into a local image, so a failure part-way leaves this one untouched and the
    // destructor frees the partial pixels.
    vxImage picture;
    picture.CreateImage(nWidth, nHeight, nDepth == 16 ? 16 : 32, -1);
    // A run-length packet repeats one pixel; packets may run on from one row into the next.
    int nRun = 0;
    // The packet state lives outside the row loop, so a run cut by the end of a row continues on
    // the next with the same aPixel.
    bool bRepeat = false;
    unsigned char aPixel[4] = {0};
    std::vector<unsigned char> row(bRle ? 0 : (size_t)nWidth * nFileBytes);
    for (int i = 0; i < nHeight; ++i)
    {
        // Memory holds the top row first: in a bottom-first file of 200 rows, the first row read
        // goes to row 199.
        unsigned char* pDest =
            picture.m_pData + (size_t)(bTopFirst ? i : nHeight - 1 - i) * picture.m_nPitch;
        // An uncompressed row is read whole.
        if (!bRle && !pReader->Read(row.data(), row.size()))
        {
            printf("vxImage::LoadTGA(%s): the file ends before its last pixel\n", szFile);
            return -1;
        }
        for (int n = 0; n < nWidth && !bRle; ++n)
            pDest = PutFilePixel(pDest, &row[(size_t)n * nFileBytes], nFileBytes);
        for (int n = 0; n < nWidth && bRle; ++n)
        {
            bool bRead = true;
            if (bRle && nRun == 0)
            {
                unsigned char nPacket = 0;
                bRead = pReader->Read(&nPacket, 1);
                // The low seven bits hold the length less one: 0x83 repeats one pixel four times,
                // 0x03 is followed by four separate pixels.
                nRun = (nPacket & 0x7F) + 1;
                bRepeat = (nPacket & 0x80) != 0;
                if (bRead && bRepeat)
                    bRead = pReader->Read(aPixel, (size_t)nFileBytes);
            }
            // A repeated pixel was read once with its packet; separate pixels are read one at a
            // time here.
            if (bRead && !bRepeat)
                bRead = pReader->Read(aPixel, (size_t)nFileBytes);
            if (!bRead)
            {
                printf("vxImage::LoadTGA(%s): the file ends before its last pixel\n", szFile);
                return -1;
            }
            nRun--;
            pDest = PutFilePixel(pDest, aPixel, nFileBytes);
        }
    }
    // The fields must change over together, or size and pitch would no longer describe the buffer.
    // The old pixels pass to picture, which frees them on return.
    std::swap(m_pData, picture.m_pData);
    std::swap(m_nWidth, picture.m_nWidth);
    std::swap(m_nHeight, picture.m_nHeight);
    std::swap(m_nBitsPerPixel, picture.m_nBitsPerPixel);
    std::swap(m_nBytesPerPixel, picture.m_nBytesPerPixel);
    std::swap(m_nPitch, picture.m_nPitch);
    return 0;
}

int vxImage::LoadSPR(const char* szFile)
{
    return szFile ? 0 : -1;
}

int vxImage::Save(const char*, int, int, int)
{
    return 0;
}

int vxImage::SaveRAW(const char* szFile)
{
    // Tested before opening, as O_TRUNC would already have emptied an existing file.
    if (!m_pData)
        return -2;
    int fd = open(szFile, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -1;
    size_t nSize = (size_t)m_nWidth * m_nHeight * m_nBytesPerPixel;
    // A caller's short pitch makes the buffer smaller than the pixels it names.
    size_t nBuffer = (size_t)m_nHeight * m_nPitch;
    if (nSize > nBuffer)
        nSize = nBuffer;
    // A short write (a full disk) must not pass for a saved image.
    bool bOk = WriteFully(fd, m_pData, nSize);
    // The descriptor is closed even after a failed write, and close itself can report a write
    // error that came late.
    if (close(fd) != 0)
        bOk = false;
    return bOk ? 0 : -3;
}

int vxImage::SaveTGA(const char* szFile)
{
    if (!m_pData)
        return -2;
    // TGA sizes are two-byte fields, and each row must really hold its four bytes a pixel. A
    // refused image leaves an existing file alone.
    if (m_nBitsPerPixel != 32 || m_nWidth > 0xFFFF || m_nHeight > 0xFFFF || m_nPitch < m_nWidth * 4)
        return -3;
    if (!szFile)
        return -1;
    int fd = open(szFile, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -1;
    unsigned char header[18] = {0};
    // Type 2 is uncompressed true colour; the fields left zero mean no ID field and no colour map.
    header[2] = 2;
    header[12] = (unsigned char)(m_nWidth & 0xFF);
    header[13] = (unsigned char)(m_nWidth >> 8);
    header[14] = (unsigned char)(m_nHeight & 0xFF);
    header[15] = (unsigned char)(m_nHeight >> 8);
    header[16] = 32;
    header[17] = 0x20 | 8; // top row first, eight alpha bits
    bool bOk = WriteFully(fd, header, sizeof(header));
    // Writing row by row leaves out any padding a wider pitch adds.
    for (int y = 0; bOk && y < m_nHeight; ++y)
        bOk = WriteFully(fd, m_pData + (size_t)y * m_nPitch, (size_t)m_nWidth * 4);
    if (close(fd) != 0)
        bOk = false;
    // A failed write shares -1 with a failed open; here -3 means an image that does not fit the
    // format, unlike in SaveRAW.
    return bOk ? 0 : -1;
}
