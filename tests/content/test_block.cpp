// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "block.h"
#include "tempdir.h"
#include "testdirs.h"
#include "vximage.h"

namespace
{

// Shared by the data file tests: Fill gives a set known values, and SameValues compares the three
// arrays that a data file stores. The set number and the image are not compared.
class SpriteSets : public TempDataDirTest
{
protected:
    // A set whose every value is distinct, negative ones included.
    static void Fill(CSpriteData& set)
    {
        for (int i = 0; i < SPRITES_PER_SET; i++)
        {
            // Keeps the types within 0 to 45; sprite 46 starts again at 0.
            set.m_anTypes[i] = i % 46;
            set.m_anSpare[i] = -i * 3;
            // Odd positions are negative: sprite 5 starts with 65,-66,67, the line that a later
            // test cuts short.
            for (int k = 0; k < SPRITE_EXTRAS; k++)
                set.m_anExtras[i][k] = (i * 13 + k) * ((k % 2) ? -1 : 1);
        }
    }
    static bool SameValues(const CSpriteData& a, const CSpriteData& b)
    {
        return memcmp(a.m_anTypes, b.m_anTypes, sizeof a.m_anTypes) == 0 &&
               memcmp(a.m_anExtras, b.m_anExtras, sizeof a.m_anExtras) == 0 &&
               memcmp(a.m_anSpare, b.m_anSpare, sizeof a.m_anSpare) == 0;
    }
};

TEST_F(SpriteSets, SaveThenLoadReproducesEveryValue)
{
    CSpriteData saved;
    Fill(saved);
    ASSERT_EQ(saved.SaveData("set.dat"), 0);

    std::string text = ReadText("set.dat");
    // One line for the count, then three for each of the 128 sprites: type, extras and spare, 1 +
    // 128 * 3 = 385.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 385);
    EXPECT_EQ(text.substr(0, 4), "128\n");
    // The newlines on both sides make the match a whole line, so a missing or surplus field would
    // fail.
    EXPECT_NE(text.find("\n0,-1,2,-3,4,-5,6,-7,8,-9,10,-11\n"), std::string::npos)
        << "sprite 0 extras";

    CSpriteData loaded;
    EXPECT_EQ(loaded.m_nSetNumber, -1);
    EXPECT_EQ(loaded.LoadData("set.dat"), 0);
    EXPECT_TRUE(SameValues(saved, loaded));

    // CR-LF line endings leave a carriage return before each newline; it does no harm.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteText("crlf.dat", crlf);
    CSpriteData fromCrlf;
    EXPECT_EQ(fromCrlf.LoadData("crlf.dat"), 0);
    EXPECT_TRUE(SameValues(saved, fromCrlf));
}

// LoadData writes values as it reads them. When the text ends early or a line is short it returns
// -2, and whatever was not reached keeps its old value. The tests plant marker values such as 4242
// and 99 to see that.
TEST_F(SpriteSets, EarlyEndsKeepWhatWasRead)
{
    CSpriteData source;
    Fill(source);
    ASSERT_EQ(source.SaveData("full.dat"), 0);
    std::string text = ReadText("full.dat");

    // The same file without its final newline reads whole; without its last line it ends early.
    WriteText("nonl.dat", text.substr(0, text.size() - 1));
    CSpriteData unterminated;
    EXPECT_EQ(unterminated.LoadData("nonl.dat"), 0);
    EXPECT_TRUE(SameValues(source, unterminated));
    // The search starts before the final newline and so finds the one that ends the line before
    // the last; the + 1 keeps that newline. What is lost is the spare value of sprite 127.
    WriteText("cut.dat", text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    CSpriteData cut;
    cut.m_anSpare[127] = 4242;
    EXPECT_EQ(cut.LoadData("cut.dat"), -2);
    EXPECT_EQ(cut.m_anSpare[127], 4242);
    EXPECT_EQ(cut.m_anExtras[127][11], source.m_anExtras[127][11]);

    // Sprite 5's extras line loses its last field: extras 0..10 stay, the rest keeps old values.
    std::string extras5 = "65,-66,67,-68,69,-70,71,-72,73,-74,75,-76\n";
    // 5 * 13 = 65 is the first value of sprite 5's extras.
    size_t at = text.find(extras5);
    ASSERT_NE(at, std::string::npos);
    std::string eleven = text;
    eleven.replace(at, extras5.size(), "65,-66,67,-68,69,-70,71,-72,73,-74,75\n");
    WriteText("eleven.dat", eleven);
    CSpriteData shortLine;
    shortLine.m_anExtras[5][11] = 99;
    // Sprite 6 comes after the short line, so its marker shows that the reading stopped there.
    shortLine.m_anTypes[6] = 99;
    EXPECT_EQ(shortLine.LoadData("eleven.dat"), -2);
    EXPECT_EQ(shortLine.m_anExtras[5][10], 75);
    EXPECT_EQ(shortLine.m_anExtras[5][11], 99);
    EXPECT_EQ(shortLine.m_anSpare[5], 0) << "the spare line after a short extras line is not read";
    EXPECT_EQ(shortLine.m_anTypes[6], 99);

    std::string more = text;
    more.replace(at, extras5.size(), "65,-66,67,-68,69,-70,71,-72,73,-74,75,-76,77,78\n");
    WriteText("more.dat", more);
    CSpriteData longLine;
    EXPECT_EQ(longLine.LoadData("more.dat"), 0) << "surplus fields are ignored";
    EXPECT_TRUE(SameValues(source, longLine));

    // An empty file can be opened but ends too early, hence -2; what cannot be read as a file at
    // all gives -1.
    WriteText("empty.dat", "");
    CSpriteData empty;
    EXPECT_EQ(empty.LoadData("empty.dat"), -2);
    ASSERT_EQ(system("mkdir folder.dat"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(empty.LoadData("folder.dat"), -1) << "a folder is no data file";
    testing::internal::GetCapturedStdout();
}

// Opening a FIFO for reading would wait for a writer, and /dev/zero has no end, so both have to be
// refused before they are read.
TEST_F(SpriteSets, DataFileIsReadWhereItIsNamedAndOnlyWhenRegular)
{
    CSpriteData a;
    a.m_anTypes[0] = 2;
    ASSERT_EQ(a.SaveData("data/s.dat"), 0);

    CSpriteData set;
    EXPECT_EQ(set.LoadData("s.dat"), -1) << "no search beside the game";
    EXPECT_EQ(set.LoadData("data/s.dat"), 0);
    EXPECT_EQ(set.GetType(0), 2);
    ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(set.LoadData("fifo.dat"), -1) << "and no wait on a FIFO";
    EXPECT_EQ(set.LoadData("/dev/zero"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CSpriteData::LoadData( fifo.dat ): not a regular file, not read.\n"
              "CSpriteData::LoadData( /dev/zero ): not a regular file, not read.\n");

    set.m_anTypes[0] = 7;
    EXPECT_EQ(set.LoadData("none.dat"), -1);
    EXPECT_EQ(set.GetType(0), 7) << "a missing file changes nothing";
    EXPECT_EQ(set.SaveData("nodir/x.dat"), -1);
    // Writes to /dev/full fail for want of space, though opening it works. Buffered output may
    // report this only when it is flushed or closed, so SaveData has to notice it there. -1 stands
    // for a file that could not be opened, -2 for one not fully written.
    ASSERT_EQ(symlink("/dev/full", "full.dat"), 0);
    EXPECT_EQ(set.SaveData("full.dat"), -2) << "a full disk is no saved set";
}

TEST_F(SpriteSets, SheetIsLoadedFromData)
{
    // A 2 x 1 uncompressed 24-bit TGA, top row first.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 24;
    tga[17] = 0x20;
    // The explicit length of 6 gives two pixels of three bytes each.
    tga += std::string("\x01\x02\x03\x04\x05\x06", 6);
    WriteText("data/sheet.tga", tga);

    CSpriteData set;
    // The name is given without its folder; the file lies in data/.
    set.SetImageFile("sheet.tga");
    EXPECT_EQ(set.LoadSpriteImage(), 0);
    ASSERT_NE(set.GetImage(), nullptr);
    EXPECT_EQ(set.GetImage()->m_nWidth, 2);
    // TGA stores blue first, so the bytes 04 05 06 become red 06, green 05 and blue 04, with full
    // alpha in front.
    EXPECT_EQ(set.GetImage()->GetPixel(1, 0), 0xFF060504u);

    // The same set is used again, so the failed load must also drop the pixels of the first sheet.
    set.SetImageFile("gone.tga");
    EXPECT_EQ(set.LoadSpriteImage(), -1);
    ASSERT_NE(set.GetImage(), nullptr);
    EXPECT_EQ(set.GetImage()->m_pData, nullptr) << "a missing sheet leaves an empty image";
}

TEST(SpriteLayout, SpritesSitSixteenToARow)
{
    // Sprites are 16 pixels square. Number 17 is column 1 of row 1, at (16, 16); number 127 = 7 *
    // 16 + 15 is column 15 of row 7, at (240, 112).
    EXPECT_EQ(CSpriteData::SpriteX(17), 16);
    EXPECT_EQ(CSpriteData::SpriteY(17), 16);
    EXPECT_EQ(CSpriteData::SpriteX(127), 240);
    EXPECT_EQ(CSpriteData::SpriteY(127), 112);
}

TEST(BlockTypeNames, NumberedRightAlignedWithNamesWhereGiven)
{
    for (int n = 0; n < NUM_BLOCK_TYPES; n++)
    {
        char prefix[8];
        // The number is padded to two places and followed by a space, so each prefix is three
        // characters long.
        snprintf(prefix, sizeof prefix, "%2d ", n);
        ASSERT_EQ(strncmp(block_type_names[n], prefix, 3), 0) << block_type_names[n];
    }
    EXPECT_STREQ(block_type_names[BLOCK_NOTHING], " 0 Nothing");
    EXPECT_STREQ(block_type_names[1], " 1 ");
    EXPECT_STREQ(block_type_names[BLOCK_DOOR_ACTIVATOR], "27 DoorActivator");
    EXPECT_STREQ(block_type_names[BLOCK_HERO_START], "32 HeroStart");
    EXPECT_STREQ(block_type_names[34], "34 ");
    EXPECT_STREQ(block_type_names[BLOCK_LAST_ONE], "45 LastOne");
    int unnamed = 0;
    // A name of exactly three characters is the bare prefix, a type without a name.
    for (int n = 0; n < NUM_BLOCK_TYPES; n++)
        unnamed += strlen(block_type_names[n]) == 3;
    EXPECT_STREQ(block_type_names[BLOCK_CHECKPOINT], "30 Checkpoint");
    EXPECT_EQ(unnamed, 14);
}

} // namespace
