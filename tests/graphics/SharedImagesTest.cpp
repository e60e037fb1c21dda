/*
 * Checks that sprites loading the same file share one image through CSharedImages. A test makes
 * the images with a limit on how many are kept and hands them to CSprite through the static
 * ShareImages, after which LoadSprite goes through them; one test calls Get directly. Files are
 * deleted or written between loads, so success or failure tells whether the disk was read again.
 * The static pointer outlasts a test's local images, so it is reset when the test ends.
 */
#include "graphics/SharedImages.h"

#include "graphics/ImageFixtures.h"
#include "graphics/Sprite.h"
#include "base/FileManager.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

using Strings = std::vector<std::string>;

// Gives each test two small pictures on disk, a of 5 x 4 and b of 3 x 2.
class SharedImagesTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        Write("a", 5, 4);
        Write("b", 3, 2);
    }
    void TearDown() override
    {
        // ShareImages sets state common to all sprites, so it is undone here even when a test
        // stops at a failed assertion.
        CSprite::ShareImages(nullptr);
        g_programFolder.clear();
        LoggedTest::TearDown();
    }

    // The diagonal is magenta, the sticker key, so each picture has transparent pixels whose
    // position also reveals a flip.
    void Write(const char* name, LONG width, LONG height)
    {
        TempFolder::WriteBytes(m_folder.PathOf(std::string("data2\\") + name + ".dat"),
                               PackedFile(width, height, [](LONG x, LONG y) { return x == y ? kMagenta : Pattern(x, y); }));
    }
    void Remove(const char* name) { ::DeleteFileA(m_folder.PathOf(std::string("data2\\") + name + ".dat").c_str()); }
};

// Three sprites of one sticker, the file gone after the first: one image,
// and each sprite still its own place and flip.
TEST_F(SharedImagesTest, EachFileIsReadOnceAndItsPixelsServeEverySpriteOfIt)
{
    CSharedImages images(4);
    CSprite::ShareImages(&images);
    // The 5 x 4 pictures do not overlap at these places, and together they fit the 11 x 9 page
    // below.
    const POINT places[3] = {{0, 0}, {6, 0}, {0, 5}};
    CSprite first(0, 1, &places[0]), second(1, 1, &places[1]), third(2, 1, &places[2]);
    ASSERT_TRUE(first.LoadSprite("\\data2\\a.dat"));
    // With the file gone, the next two loads can succeed only from the image already in memory.
    Remove("a");
    ASSERT_TRUE(second.LoadSprite("\\data2\\a.dat"));
    ASSERT_TRUE(third.LoadSprite("\\data2\\a.dat"));
    EXPECT_EQ(1u, images.Count());
    // Without this check, three null images would pass as equal.
    ASSERT_NE(nullptr, first.GetImage());
    EXPECT_EQ(first.GetImage(), second.GetImage());
    EXPECT_EQ(first.GetImage(), third.GetImage());
    EXPECT_EQ(CSprite::kStickerKey, third.GetColourKey());

    // The flip belongs to the sprite: the other two draw the same image unflipped.
    second.SetFlip(true);
    CPackedDIB page(11, 9);
    Fill(page, [](LONG, LONG) { return kWhite; });
    for (CSprite* sprite : {&first, &second, &third})
        sprite->Draw(page, nullptr);
    for (LONG y = 0; y < 4; ++y) {
        for (LONG x = 0; x < 5; ++x) {
            const DWORD plain = x == y ? kWhite : Pattern(x, y);
            // Drawn column x shows picture column 4 - x. In row 1 the transparent pixel therefore
            // moves from x 1 to x 3.
            const DWORD mirrored = 4 - x == y ? kWhite : Pattern(4 - x, y);
            DWORD value = 0;
            page.GetPixel(x, y, value);
            EXPECT_EQ(plain, value) << x << "," << y;
            page.GetPixel(6 + x, y, value);
            EXPECT_EQ(mirrored, value) << x << "," << y;
            page.GetPixel(x, 5 + y, value);
            EXPECT_EQ(plain, value) << x << "," << y;
        }
    }
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SharedImagesTest, AFileThatCannotBeReadIsLoggedAsBeforeAndReadOnceItCan)
{
    CSharedImages images(4);
    CSprite::ShareImages(&images);
    CSprite sprite(0, 0, nullptr);
    EXPECT_FALSE(sprite.LoadSprite("\\data2\\c.dat"));
    EXPECT_EQ(CSprite::kUnmatchedKey, sprite.GetColourKey());
    EXPECT_EQ((Strings{"Failed to open file", "Failed to load Sprite; LPSTR"}), LogLines());
    // A failed load leaves no entry behind, which is what lets the later load find the new file.
    EXPECT_EQ(0u, images.Count());

    Write("c", 2, 2);
    EXPECT_TRUE(sprite.LoadSprite("\\data2\\c.dat"));
    EXPECT_EQ(2, sprite.Width());
    EXPECT_EQ(1u, images.Count());
}

TEST_F(SharedImagesTest, PastTheLimitAFileIsReadAgainAtEveryLoad)
{
    CSharedImages images(1);
    EXPECT_NE(nullptr, images.Get("\\data2\\a.dat", CSprite::kStickerKey));
    // The first file has used up the limit of one, so b is read and returned but not kept. It is
    // still held here during the next Get, so a different pointer there means a separate image.
    const auto b = images.Get("\\data2\\b.dat", CSprite::kStickerKey);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(1u, images.Count());
    EXPECT_NE(b, images.Get("\\data2\\b.dat", CSprite::kStickerKey));

    // Deleting both files tells them apart: a still comes from memory, while b needs the disk and
    // fails.
    Remove("a");
    Remove("b");
    EXPECT_NE(nullptr, images.Get("\\data2\\a.dat", CSprite::kStickerKey));
    EXPECT_EQ(nullptr, images.Get("\\data2\\b.dat", CSprite::kStickerKey));
}

// A sprite keeps its image alive after the images are forgotten.
TEST_F(SharedImagesTest, ASpriteOutlivesTheSharedImages)
{
    CSprite sprite(0, 0, nullptr);
    {
        CSharedImages images(4);
        CSprite::ShareImages(&images);
        ASSERT_TRUE(sprite.LoadSprite("\\data2\\b.dat"));
        // The pointer is taken back before the images it refers to are destroyed at the end of
        // this block.
        CSprite::ShareImages(nullptr);
    }
    DWORD value = 0;
    // The point (1, 0) is off the magenta diagonal, so it has a Pattern colour to compare.
    ASSERT_TRUE(sprite.GetPixel(1, 0, value));
    EXPECT_EQ(Pattern(1, 0), value);
}

}  // namespace
