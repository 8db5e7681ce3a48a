// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "testdirs.h"
#include "vximage.h"

namespace
{

// Exercises vxImage by building small TGA files byte by byte, loading them and comparing pixels,
// then by saving images and reading the result back. TgaFile assembles a file in memory, the
// fixture writes it into a directory obtained before each test, and LoadPrinting loads it while
// collecting stdout. Tests of refused files fill the image with MakeMarker first and call
// ExpectMarker afterwards, so a failed load that touches the image is noticed. The last two tests
// need no files and check pixel access and buffer layout directly.
typedef std::vector<unsigned char> Bytes;

// A TGA file: the 18-byte header with no ID field and no colour map, then the given pixel bytes.
Bytes TgaFile(int nType, int nWidth, int nHeight, int nDepth, int nDescriptor, const Bytes& pixels)
{
    // Sized once and filled in place: growing the header by insert trips a false -Warray-bounds.
    Bytes file(18 + pixels.size(), 0);
    file[2] = (unsigned char)nType;
    // Sizes are stored low byte first: a width of 8193 (0x2001) puts 0x01 in byte 12 and 0x20 in
    // byte 13.
    file[12] = (unsigned char)(nWidth & 0xFF);
    file[13] = (unsigned char)(nWidth >> 8);
    file[14] = (unsigned char)(nHeight & 0xFF);
    file[15] = (unsigned char)(nHeight >> 8);
    file[16] = (unsigned char)nDepth;
    file[17] = (unsigned char)nDescriptor;
    std::copy(pixels.begin(), pixels.end(), file.begin() + 18);
    return file;
}

class VxImageFiles : public testing::Test
{
protected:
    void SetUp() override { m_dir = MakeTempDir(); }

    // Opening with "wb" empties an existing file, so a loop can write the same name again in each
    // round without leftovers from a longer file.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = m_dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }

    // Gives an empty result for a missing file as well as for one of no bytes; a caller that must
    // tell them apart has to use stat.
    Bytes Read(const std::string& path)
    {
        Bytes bytes;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f)
            return bytes;
        // Held as an int because fgetc returns EOF outside the byte range; in a char, a 0xFF byte
        // could be taken for the end of the file.
        int c;
        while ((c = fgetc(f)) != EOF)
            bytes.push_back((unsigned char)c);
        fclose(f);
        return bytes;
    }

    // Loads through LoadTGA and returns what it printed.
    std::string LoadPrinting(vxImage& image, const std::string& path, int* pResult)
    {
        testing::internal::CaptureStdout();
        *pResult = image.LoadTGA(path.c_str());
        // Text still waiting in the stdio buffer has to reach the captured descriptor before the
        // capture is closed.
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    std::string m_dir;
};

// A marker image the loads below must leave alone.
void MakeMarker(vxImage& image)
{
    // None of the files loaded over the marker is 3 x 1, so a size taken over from a refused file
    // would show. The pitch of -1 asks for one worked out from the width.
    image.CreateImage(3, 1, 32, -1);
    image.PutPixel(0, 0, 0x12345678);
}

void ExpectMarker(vxImage& image)
{
    EXPECT_EQ(image.m_nWidth, 3);
    EXPECT_EQ(image.m_nHeight, 1);
    EXPECT_EQ(image.m_nBitsPerPixel, 32);
    EXPECT_EQ(image.GetPixel(0, 0), 0x12345678u);
}

TEST_F(VxImageFiles, TwentyFourBitRowsFollowTheOriginBit)
{
    // File row A is red then green, row B blue then white (bytes blue, green, red).
    const Bytes rows = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
    // Pixels read back as 0xAARRGGBB. The file bytes 0, 0, 255 are blue, green, red, so they
    // become 0xFFFF0000, with alpha 255 supplied because 24-bit data has none.
    const unsigned int a0 = 0xFFFF0000, a1 = 0xFF00FF00, b0 = 0xFF0000FF, b1 = 0xFFFFFFFF;
    // With bit 0x20 of the descriptor clear, the first row in the file is the bottom one, so row B
    // ends up on top. With it set, row A stays on top.
    struct
    {
        int nDescriptor;
        unsigned int top0, top1, bottom0, bottom1;
    } cases[] = {
        {0x00, b0, b1, a0, a1},
        {0x20, a0, a1, b0, b1},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.nDescriptor);
        std::string path = Write("rgb.tga", TgaFile(2, 2, 2, 24, c.nDescriptor, rows));
        vxImage image;
        int nResult;
        EXPECT_EQ(LoadPrinting(image, path, &nResult), "vxImage::LoadTGA(" + path + ")\n");
        ASSERT_EQ(nResult, 0);
        EXPECT_EQ(image.m_nWidth, 2);
        EXPECT_EQ(image.m_nHeight, 2);
        // A 24-bit file is widened on loading to 4 bytes a pixel, which makes the pitch 2 * 4 = 8
        // and not 6.
        EXPECT_EQ(image.m_nBitsPerPixel, 32);
        EXPECT_EQ(image.m_nBytesPerPixel, 4);
        EXPECT_EQ(image.m_nPitch, 8);
        EXPECT_EQ(image.GetPixel(0, 0), c.top0);
        EXPECT_EQ(image.GetPixel(1, 0), c.top1);
        EXPECT_EQ(image.GetPixel(0, 1), c.bottom0);
        EXPECT_EQ(image.GetPixel(1, 1), c.bottom1);
    }
}

TEST_F(VxImageFiles, ThirtyTwoBitKeepsAlphaAndSixteenBitSwapsBytes)
{
    vxImage image;
    // Descriptor 0x28 is top row first (0x20) plus 8 alpha bits. The alpha of 0 in the first pixel
    // must survive: bytes 1, 2, 3, 0 give 0x00030201, not an opaque pixel.
    std::string path32 = Write("a.tga", TgaFile(2, 2, 1, 32, 0x28, {1, 2, 3, 0, 4, 5, 6, 255}));
    ASSERT_EQ(image.LoadTGA(path32.c_str()), 0);
    EXPECT_EQ(image.GetPixel(0, 0), 0x00030201u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF060504u);

    // Loaded into the same image, so the 32-bit buffer is replaced by a 16-bit one. The file's
    // 0x12, 0x34 is kept as 0x34, 0x12, and GetPixel reads low byte first, so 0xAB, 0xCD comes
    // back as 0xABCD.
    std::string path16 = Write("b.tga", TgaFile(2, 2, 1, 16, 0x20, {0x12, 0x34, 0xAB, 0xCD}));
    ASSERT_EQ(image.LoadTGA(path16.c_str()), 0);
    EXPECT_EQ(image.m_nBitsPerPixel, 16);
    EXPECT_EQ(image.m_nPitch, 4);
    EXPECT_EQ(image.m_pData[0], 0x34);
    EXPECT_EQ(image.m_pData[1], 0x12);
    EXPECT_EQ(image.GetPixel(1, 0), 0xABCDu);
}

TEST_F(VxImageFiles, UnsupportedFilesAreRefusedAndLeaveTheImage)
{
    // Twelve bytes fill 2 x 2 pixels at 24 bits, so the files with a refused type are not short of
    // pixel data and it must be the type that stops them.
    const Bytes pixels(12, 7);
    struct
    {
        int nType, nWidth, nDepth;
        std::string message;
    } cases[] = {
        {9, 2, 24, "TGA type unsupported\n"},
        {11, 2, 24, "TGA type unsupported\n"},
        {1, 2, 24, "TGA type unsupported\n"},
        {3, 2, 24, "TGA type unsupported\n"},
        {0, 2, 24, "Invalid TGA type\n"},
        {7, 2, 24, "Invalid TGA type\n"},
        {2, 2, 8, ": 8 bits a pixel are not read\n"},
        {10, 2, 15, ": 15 bits a pixel are not read\n"},
        {2, 0, 32, ": image of 0 x 2 has no pixels\n"},
    };
    for (auto& c : cases)
    {
        // Joins type and depth into one number that differs for each case: type 10 at 15 bits is
        // traced as 1015.
        SCOPED_TRACE(c.nType * 100 + c.nDepth);
        std::string path = Write("odd.tga", TgaFile(c.nType, c.nWidth, 2, c.nDepth, 0, pixels));
        vxImage image;
        MakeMarker(image);
        int nResult;
        // A message starting with a colon follows a second copy of the function name and path; the
        // others stand alone on their line.
        std::string message =
            c.message[0] == ':' ? "vxImage::LoadTGA(" + path + ")" + c.message : c.message;
        EXPECT_EQ(LoadPrinting(image, path, &nResult),
                  "vxImage::LoadTGA(" + path + ")\n" + message);
        EXPECT_EQ(nResult, -1);
        ExpectMarker(image);
    }
}

// Two rows, bottom first: row A (bottom) red, green, blue; row B (top) white, white, black.
TEST_F(VxImageFiles, IdFieldColourMapAndRunLengthsAreRead)
{
    const unsigned int RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu,
                       WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
    Bytes plain = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0};
    // Packets: raw red and green, a run of one blue, a run of two whites, raw black; then a raw
    // packet of four that runs on from the bottom row into the top one.
    Bytes rle = {0x01, 0, 0, 255, 0, 255, 0, 0x80, 255, 0, 0, 0x81, 255, 255, 255, 0x00, 0, 0, 0};
    // A packet header holds the count less one in its low seven bits, and the high bit marks a
    // run. So 0x03 is four raw pixels (red, green, blue, white), 0x80 one repeated white and 0x00
    // one raw black: 4 + 1 + 1 = 6 pixels.
    Bytes crossing = {0x03, 0,   0,    255, 0,   255, 0,    255, 0, 0, 255,
                      255,  255, 0x80, 255, 255, 255, 0x00, 0,   0, 0};
    struct
    {
        const char* szWhat;
        int nType;
        Bytes pixels;
        int nIdLength, nMapType, nMapLength, nMapBits;
    } cases[] = {
        {"plain", 2, plain, 0, 0, 0, 0},
        {"ID field", 2, plain, 5, 0, 0, 0},
        {"ID field and a colour map of 24-bit entries", 2, plain, 3, 1, 4, 24},
        {"a colour map of 15-bit entries", 2, plain, 0, 1, 3, 15},
        {"run lengths", 10, rle, 0, 0, 0, 0},
        {"a run from one row into the next", 10, crossing, 2, 1, 1, 32},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        Bytes file = TgaFile(c.nType, 3, 2, 24, 0, {});
        // Byte 0 is the length of the ID field, byte 1 says whether a colour map follows, byte 5
        // is the low byte of its entry count and byte 7 the bits in an entry.
        file[0] = (unsigned char)c.nIdLength;
        file[1] = (unsigned char)c.nMapType;
        file[5] = (unsigned char)c.nMapLength;
        file[7] = (unsigned char)c.nMapBits;
        // Map entries take whole bytes: 15 bits round up to (15 + 7) / 8 = 2, so three entries
        // take 6 bytes. An ID of 3 and four 24-bit entries give 3 + 4 * 3 = 15.
        size_t nSkip = c.nIdLength + (c.nMapType ? c.nMapLength * ((c.nMapBits + 7) / 8) : 0);
        // The filler is a value that no pixel or packet here uses, so a loader that skips too few
        // bytes gets wrong colours.
        file.insert(file.end(), nSkip, 0xEE);
        file.insert(file.end(), c.pixels.begin(), c.pixels.end());
        std::string path = Write("pic.tga", file);
        vxImage image;
        testing::internal::CaptureStdout();
        int nResult = image.LoadTGA(path.c_str());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(nResult, 0);
        std::vector<unsigned int> got;
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
                got.push_back(image.GetPixel(x, y));
        // Read from the top row down, while the file stores the bottom row first, so the second
        // file row is expected in front.
        EXPECT_EQ(got, (std::vector<unsigned int>{WHITE, WHITE, BLACK, RED, GREEN, BLUE}));

        // Cut anywhere, the picture is not read.
        for (size_t nCut : {(size_t)17, 18 + nSkip - (nSkip ? 1 : 0), file.size() - 1})
        {
            // The cuts leave a header one byte short, an ID field or colour map one byte short (or
            // a bare header when there is neither), and pixel data without its last byte. With a
            // 5-byte ID the middle cut is at 18 + 5 - 1 = 22.
            std::string cut = Write("cut.tga", Bytes(file.begin(), file.begin() + nCut));
            testing::internal::CaptureStdout();
            EXPECT_EQ(image.LoadTGA(cut.c_str()), -1) << nCut;
            testing::internal::GetCapturedStdout();
        }
    }
}

TEST_F(VxImageFiles, MissingFileFailsWithBothMessages)
{
    vxImage image;
    MakeMarker(image);
    std::string path = m_dir + "/none.tga";
    int nResult;
    // The line naming the path is printed even though the file cannot be opened; the reason
    // follows on a second line that repeats the name.
    EXPECT_EQ(LoadPrinting(image, path, &nResult), "vxImage::LoadTGA(" + path +
                                                       ")\nvxImage::LoadTGA(" + path +
                                                       "): Couldn't open file\n");
    EXPECT_EQ(nResult, -1);
    ExpectMarker(image);

    // A null or empty path fails earlier than a missing file does, before the line with the name
    // is printed.
    testing::internal::CaptureStdout();
    EXPECT_EQ(image.LoadTGA(nullptr), -1);
    EXPECT_EQ(image.LoadTGA(""), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(VxImageFiles, HugeHeaderIsRefusedAndLeavesTheImage)
{
    // 8193 is one more than the 8192 used as the largest side below, tried once as width and once
    // as height.
    const int sizes[][2] = {{65535, 65535}, {8193, 1}, {1, 8193}};
    for (auto& size : sizes)
    {
        std::string path = Write("huge.tga", TgaFile(2, size[0], size[1], 32, 0, Bytes(64, 1)));
        vxImage image;
        MakeMarker(image);
        int nResult;
        std::string output = LoadPrinting(image, path, &nResult);
        EXPECT_EQ(nResult, -1);
        // These files are also far too short for their sizes, so -1 alone would not tell which
        // check refused them; the message has to name the size.
        EXPECT_NE(output.find("too large"), std::string::npos) << output;
        ExpectMarker(image);
    }
}

TEST_F(VxImageFiles, TruncatedFileIsNoPictureAndLeavesTheImage)
{
    // 2 x 3 top-first at 32 bits: the file holds the first row and half of the second.
    std::string path =
        Write("cut.tga", TgaFile(2, 2, 3, 32, 0x20, {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255}));
    // The picture needs 2 * 3 * 4 = 24 bytes and the file has 12. The complete first row must not
    // be kept either.
    vxImage image;
    MakeMarker(image);
    ASSERT_EQ(image.LoadTGA(path.c_str()), -1) << "it is no picture";
    ExpectMarker(image);
    // Nor is a header claiming the largest picture over a few bytes, or runs it cannot hold.
    for (int nType : {2, 10})
    {
        // The header claims 8192 * 8192 * 4 = 268435456 bytes. Read as type 10, each 0xFF header
        // with its four pixel bytes is a run of 128, so 100 bytes hold 20 runs, or 2560 pixels.
        std::string huge = Write("huge.tga", TgaFile(nType, 8192, 8192, 32, 0, Bytes(100, 0xFF)));
        EXPECT_EQ(image.LoadTGA(huge.c_str()), -1);
        ExpectMarker(image);
    }

    // A header cut off before its depth byte loads nothing.
    std::string stub = Write("stub.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0});
    MakeMarker(image);
    EXPECT_EQ(image.LoadTGA(stub.c_str()), -1);
    ExpectMarker(image);
}

TEST_F(VxImageFiles, LoadPicksTheReaderByExtension)
{
    Bytes file = TgaFile(2, 1, 1, 32, 0, {9, 9, 9, 255});
    std::string lower = Write("pic.tga", file);
    // The names differ only in case, so the extension has to be matched whichever way it is
    // written.
    std::string upper = Write("PIC.TGA", file);
    for (const std::string& path : {lower, upper})
    {
        vxImage image;
        EXPECT_EQ(image.Load(path.c_str()), 0);
        EXPECT_EQ(image.GetPixel(0, 0), 0xFF090909u) << path;
    }
    // The same TGA bytes under other names are not read; those loads still succeed.
    for (const char* szName : {"pic.bmp", "pic.spr", "p.t", "tga"})
    {
        std::string path = Write(szName, file);
        vxImage image;
        MakeMarker(image);
        EXPECT_EQ(image.Load(path.c_str()), 0) << szName;
        // The bare name lacks the directory the file was written to, and the result is still 0; a
        // 0 from Load therefore does not prove that a picture was read.
        EXPECT_EQ(image.Load(szName), 0) << szName;
        ExpectMarker(image);
    }
    vxImage image;
    EXPECT_EQ(image.Load(nullptr), -1);
    EXPECT_EQ(image.LoadSPR(nullptr), -1);
    EXPECT_EQ(image.Save("x", 0, 0, 0), 0);
}

TEST_F(VxImageFiles, SaveTgaRoundTripsEveryPixel)
{
    vxImage image(5, 3, 32);
    // Each pixel gets a value of its own, so swapped rows or columns show: x = 1, y = 2 gives
    // 0x01020304 + 0x20406080 = 0x21426384.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.PutPixel(x, y, (unsigned int)(x * 0x01020304 + y * 0x10203040));
    // Full colour under an alpha of 0 must come back unchanged, neither made opaque nor cleared.
    image.PutPixel(2, 1, 0x00FFFFFF);
    std::string path = m_dir + "/out.tga";
    ASSERT_EQ(image.SaveTGA(path.c_str()), 0);

    vxImage back;
    ASSERT_EQ(back.LoadTGA(path.c_str()), 0);
    ASSERT_EQ(back.m_nWidth, 5);
    ASSERT_EQ(back.m_nHeight, 3);
    ASSERT_EQ(back.m_nBitsPerPixel, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;

    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // 18 + 60 = 78 bytes: header and plain pixels, with no run lengths and nothing after them.
    EXPECT_EQ(st.st_size, 18 + 5 * 3 * 4);
}

TEST_F(VxImageFiles, SaveTgaRefusesWhatItCannotWrite)
{
    vxImage empty;
    EXPECT_LT(empty.SaveTGA((m_dir + "/a.tga").c_str()), 0);
    vxImage sixteen(2, 2, 16);
    EXPECT_LT(sixteen.SaveTGA((m_dir + "/b.tga").c_str()), 0);
    vxImage image(2, 2, 32);
    EXPECT_LT(image.SaveTGA((m_dir + "/no/such/dir.tga").c_str()), 0);
    // Passes if the file is absent or has no bytes; what it rules out is a header or pixels left
    // behind by a refused save.
    EXPECT_TRUE(Read(m_dir + "/a.tga").empty());
    EXPECT_TRUE(Read(m_dir + "/b.tga").empty());
}

TEST_F(VxImageFiles, SaveRawWritesRowsBackToBack)
{
    vxImage empty;
    std::string none = m_dir + "/none.raw";
    // An image without pixels is refused before a file is created, which the failing stat
    // confirms.
    EXPECT_EQ(empty.SaveRAW(none.c_str()), -2);
    struct stat st;
    EXPECT_NE(stat(none.c_str(), &st), 0);

    vxImage image(2, 2, 16);
    image.PutPixel(0, 0, 0x0102);
    image.PutPixel(1, 1, 0x0304);
    std::string path = m_dir + "/img.raw";
    ASSERT_EQ(image.SaveRAW(path.c_str()), 0);
    // There is no header, and each pixel is stored low byte first: 0x0102 becomes 2, 1. The zeros
    // are the two pixels never set, since a new image starts cleared.
    EXPECT_EQ(Read(path), Bytes({2, 1, 0, 0, 0, 0, 4, 3}));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(image.SaveRAW((m_dir + "/no/such.raw").c_str()), -1);
    std::string full = m_dir + "/full.raw";
    // On Linux /dev/full can be opened but refuses writes for lack of space, so -3 stands for a
    // failed write, apart from the -1 of a failed open.
    ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
    EXPECT_EQ(image.SaveRAW(full.c_str()), -3) << "a full disk is no saved image";
}

TEST(VxImage, PixelAccessRespectsBoundsAndDepth)
{
    vxImage empty;
    EXPECT_EQ(empty.m_pData, nullptr);
    // The value for a pixel outside the image equals opaque white, so a caller cannot tell the two
    // apart by it.
    EXPECT_EQ(empty.GetPixel(0, 0), 0xFFFFFFFFu);
    empty.PutPixel(0, 0, 1);

    vxImage image(4, 2, 32);
    EXPECT_EQ(image.GetPixel(1, 1), 0u);
    // One step past each edge. Without a check on x, (4, 0) would be byte 16 of the buffer, which
    // is the first pixel of row 1.
    for (auto& at :
         {std::make_pair(4, 0), std::make_pair(0, -1), std::make_pair(-1, 0), std::make_pair(0, 2)})
    {
        image.PutPixel(at.first, at.second, 5);
        EXPECT_EQ(image.GetPixel(at.first, at.second), 0xFFFFFFFFu);
        vxColor outside = image.GetPixelColor(at.first, at.second);
        // With no channel above 255, the sum reaches 4 * 255 only if all four are 255.
        EXPECT_EQ(outside.r + outside.g + outside.b + outside.a, 4 * 255);
    }
    image.PutPixel(3, 1, 0x80102030);
    vxColor colour = image.GetPixelColor(3, 1);
    EXPECT_EQ(colour.r, 0x10);
    EXPECT_EQ(colour.g, 0x20);
    EXPECT_EQ(colour.b, 0x30);
    // The pixel was stored with 0x80 on top, yet the colour form reports 255: it does not pass the
    // stored alpha on.
    EXPECT_EQ(colour.a, 255);

    // Only the low bytes of a value fit a narrower pixel; the neighbours stay untouched.
    vxImage narrow(3, 1, 24);
    narrow.PutPixel(1, 0, 0xAABBCCDD);
    EXPECT_EQ(narrow.GetPixel(1, 0), 0xBBCCDDu);
    EXPECT_EQ(narrow.GetPixel(0, 0), 0u);
    EXPECT_EQ(narrow.GetPixel(2, 0), 0u);
    EXPECT_EQ(narrow.GetPixelColor(1, 0).r, 0xBB);
    vxImage sixteen(1, 1, 16);
    sixteen.PutPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(sixteen.GetPixel(0, 0), 0xFFFFu);
    // A 16-bit pixel is not split into channels: even 0xFFFF comes back as opaque black.
    vxColor none = sixteen.GetPixelColor(0, 0);
    EXPECT_EQ(none.r + none.g + none.b, 0);
    EXPECT_EQ(none.a, 255);
}

TEST(VxImage, CreateImageTakesPitchAndReplacesTheBuffer)
{
    // Depths that are not 8, 16, 24 or 32 give a width of 0, and 15 is not rounded up to 2 bytes.
    const int widths[][2] = {{8, 1}, {16, 2}, {24, 3}, {32, 4}, {15, 0}, {0, 0}, {64, 0}};
    for (auto& w : widths)
        EXPECT_EQ(vxImage::CalculatePixelWidth(w[0]), w[1]) << w[0];

    vxImage image;
    // Three pixels need 12 bytes, so a pitch of 20 leaves 8 spare in a row. Row 1 then starts at
    // byte 20, where the lowest byte of 0xDEADBEEF is found.
    image.CreateImage(3, 2, 32, 20);
    EXPECT_EQ(image.m_nPitch, 20);
    image.PutPixel(0, 1, 0xDEADBEEF);
    EXPECT_EQ(image.m_pData[20], 0xEF);

    // The same object gets a smaller buffer of another depth; the old pitch of 20 must go, and
    // pixel (1, 1) must be cleared.
    image.CreateImage(2, 2, 8, -1);
    EXPECT_EQ(image.m_nBytesPerPixel, 1);
    EXPECT_EQ(image.m_nPitch, 2);
    EXPECT_EQ(image.GetPixel(1, 1), 0u);

    // A pitch shorter than a row must not let pixel access leave the buffer.
    image.CreateImage(4, 2, 32, 4);
    image.PutPixel(3, 1, 0xFFFFFFFF);
    EXPECT_EQ(image.GetPixel(3, 1), 0xFFFFFFFFu);
    image.PutPixel(0, 1, 0x01020304);
    EXPECT_EQ(image.GetPixel(0, 1), 0x01020304u);
}

} // namespace
