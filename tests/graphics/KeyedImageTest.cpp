#include "graphics/KeyedImage.h"

#include "graphics/ImageFixtures.h"
#include "graphics/Sprite.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace fixtures;

// The copy as its contract reads, one pixel at a time: column j of the
// rectangle reads source column sourceX + j (Width() - 1 - sourceX - j when
// mirrored) and writes destX + j, rows alike; pixels outside either image and
// pixels equal to the key are left out.
void ReferenceCopy(const CPackedDIB& source, CPackedDIB& destination, LONG destX, LONG destY, LONG width,
                   LONG height, LONG sourceX, LONG sourceY, DWORD key, bool mirrored)
{
    for (LONG i = 0; i < height; ++i) {
        for (LONG j = 0; j < width; ++j) {
            const LONG column = mirrored ? source.Width() - 1 - sourceX - j : sourceX + j;
            const LONG row = sourceY + i;
            const LONG x = destX + j, y = destY + i;
            if (column < 0 || row < 0 || column >= source.Width() || row >= source.Height() || x < 0 || y < 0 ||
                x >= destination.Width() || y >= destination.Height())
                continue;
            const BYTE* from = source.PixelAddress(column, row);
            if (ColourValueAt(from) != key)
                std::memcpy(destination.PixelAddress(x, y), from, 3);
        }
    }
}

// An image of few colours, one of them the key, each pixel the key with the
// given chance, so that rows hold runs of every length.
std::unique_ptr<CPackedDIB> RandomImage(std::mt19937& random, LONG width, LONG height, DWORD key, double keyChance)
{
    auto image = std::make_unique<CPackedDIB>(width, height);
    std::bernoulli_distribution isKey(keyChance);
    std::uniform_int_distribution<DWORD> colour(0, 0xFFFFFF);
    // The padding too, so that a copy reading it would show.
    for (DWORD i = 0; i < image->GetByteSize(); ++i)
        image->GetPixels()[i] = static_cast<BYTE>(colour(random));
    Fill(*image, [&](LONG, LONG) { return isKey(random) ? key & 0xFFFFFF : colour(random); });
    return image;
}

std::vector<BYTE> BytesOf(const CPackedDIB& image)
{
    return std::vector<BYTE>(image.GetPixels(), image.GetPixels() + image.GetByteSize());
}

// Random images up to the given size, keys, mirrors and clips, some reaching
// past every edge of either image: the run copy, the plain Blit and
// MirrorBlit and the reference leave the same bytes, padding included.
void ExpectRandomCopiesAsTheReference(std::mt19937& random, int trials, LONG maxWidth, LONG maxHeight,
                                      const std::vector<DWORD>& keys)
{
    auto any = [&](LONG low, LONG high) { return std::uniform_int_distribution<LONG>(low, high)(random); };
    const double chances[] = {0.0, 0.05, 0.5, 0.95, 1.0};
    for (int trial = 0; trial < trials; ++trial) {
        const DWORD key = keys[trial % keys.size()];
        const LONG width = any(1, maxWidth), height = any(1, maxHeight);
        auto source = RandomImage(random, width, height, key, chances[(trial / 4) % 5]);
        const LONG destWidth = any(1, maxWidth + 8), destHeight = any(1, maxHeight + 7);
        const LONG destX = any(-width - 3, destWidth + 2), destY = any(-height - 3, destHeight + 2);
        const LONG copyWidth = any(-1, width + 6), copyHeight = any(-1, height + 6);
        const LONG sourceX = any(-4, width + 2), sourceY = any(-4, height + 2);
        const bool mirrored = trial % 3 == 0;
        SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << width << " x " << height << " key " << key
                                        << (mirrored ? " mirrored" : "") << " to " << destX << "," << destY << " of "
                                        << destWidth << " x " << destHeight << ", " << copyWidth << " x "
                                        << copyHeight << " from " << sourceX << "," << sourceY);

        auto expected = RandomImage(random, destWidth, destHeight, 0, 0.0);
        CPackedDIB plain(destWidth, destHeight), runs(destWidth, destHeight);
        std::memcpy(plain.GetPixels(), expected->GetPixels(), expected->GetByteSize());
        std::memcpy(runs.GetPixels(), expected->GetPixels(), expected->GetByteSize());
        ReferenceCopy(*source, *expected, destX, destY, copyWidth, copyHeight, sourceX, sourceY, key, mirrored);

        if (mirrored)
            source->MirrorBlit(&plain, destX, destY, copyWidth, copyHeight, sourceX, sourceY, key);
        else
            source->Blit(&plain, destX, destY, copyWidth, copyHeight, sourceX, sourceY, key);
        const CKeyedImage keyed(std::move(source), key);
        keyed.Blit(runs, destX, destY, copyWidth, copyHeight, sourceX, sourceY, mirrored);

        ASSERT_EQ(BytesOf(*expected), BytesOf(plain));
        ASSERT_EQ(BytesOf(*expected), BytesOf(runs));
    }
}

TEST(KeyedImageTest, CopiesExactlyWhatTheSimplePerPixelCopyDoes)
{
    std::mt19937 random(20261221);
    ExpectRandomCopiesAsTheReference(random, 600, 37, 23,
                                     {CSprite::kStickerKey, 0x00000000, 0x00123456, CSprite::kUnmatchedKey});
}

// Each form of the run copy the processor has, SSE2 always, AVX2 where
// present, on images wide enough for runs of several 32-byte steps, plain
// copies (no key) among them; the widest is chosen again after.
TEST(KeyedImageTest, EveryRunCopierCopiesExactlyWhatTheSimplePerPixelCopyDoes)
{
    using Copier = CKeyedImage::RunCopier;
    for (Copier copier : {Copier::kSse2, Copier::kAvx2}) {
        if (!CKeyedImage::ProcessorHas(copier))
            continue;
        SCOPED_TRACE(copier == Copier::kAvx2 ? "AVX2" : "SSE2");
        CKeyedImage::Use(copier);
        std::mt19937 random(20261222);
        ExpectRandomCopiesAsTheReference(random, 300, 140, 12,
                                         {CSprite::kStickerKey, CPackedDIB::kNoColourKey, 0x00123456});
    }
    CKeyedImage::Use(CKeyedImage::Widest());
}

// The mirrored form is made once, ahead of need or at the first mirrored
// copy, and kept: copies before and after an unmirrored one agree.
TEST(KeyedImageTest, MirroredAndPlainCopiesOfOneImageCanFollowEachOther)
{
    std::mt19937 random(7);
    auto image = RandomImage(random, 9, 5, CSprite::kStickerKey, 0.3);
    CPackedDIB reference(9, 5), first(9, 5), again(9, 5), plain(9, 5);
    for (CPackedDIB* page : {&reference, &first, &again, &plain})
        std::memset(page->GetPixels(), 0, page->GetByteSize());
    ReferenceCopy(*image, reference, 0, 0, 9, 5, 0, 0, CSprite::kStickerKey, true);
    const CKeyedImage keyed(std::move(image), CSprite::kStickerKey);
    // Made ahead of the first mirrored copy, once.
    EXPECT_TRUE(keyed.MakeMirrored());
    EXPECT_FALSE(keyed.MakeMirrored());
    keyed.Blit(first, 0, 0, 9, 5, 0, 0, true);
    keyed.Blit(plain, 0, 0, 9, 5, 0, 0, false);
    keyed.Blit(again, 0, 0, 9, 5, 0, 0, true);
    EXPECT_EQ(BytesOf(reference), BytesOf(first));
    EXPECT_EQ(BytesOf(reference), BytesOf(again));
    EXPECT_NE(BytesOf(reference), BytesOf(plain));
}

// Only each row's bytes from its first run to the end of its last are kept,
// for the plain form and the mirrored one alike, and every pixel reads back
// as the image had it, the key in the gaps between runs included.
TEST(KeyedImageTest, KeepsOnlyEachRowFromItsFirstRunToItsLastAndReadsEveryPixelAsTheImageHadIt)
{
    const LONG width = 11, height = 5;
    // Row y: key up to column y, pixels to column 9 - y with a key hole at
    // 5 in row 1, key after; row 4 all key.
    auto image = std::make_unique<CPackedDIB>(width, height);
    Fill(*image, [](LONG x, LONG y) {
        const bool inside = y < 4 && x >= y && x <= 9 - y && !(y == 1 && x == 5);
        return inside ? kRed + static_cast<DWORD>(16 * y + x) : CSprite::kStickerKey;
    });
    CPackedDIB truth(width, height);
    std::memcpy(truth.GetPixels(), image->GetPixels(), image->GetByteSize());
    const CKeyedImage keyed(std::move(image), CSprite::kStickerKey);
    EXPECT_EQ(width, keyed.Width());
    EXPECT_EQ(height, keyed.Height());
    const size_t kept = 3 * (10 + 8 + 6 + 4);
    EXPECT_EQ(kept, keyed.PixelBytes());
    keyed.MakeMirrored();
    EXPECT_EQ(2 * kept, keyed.PixelBytes());

    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            DWORD plain = 0, mirrored = 0, expected = 0, expectedMirrored = 0;
            truth.GetPixel(x, y, expected);
            truth.GetMirroredPixel(x, y, expectedMirrored);
            ASSERT_TRUE(keyed.GetPixel(x, y, false, plain));
            ASSERT_TRUE(keyed.GetPixel(x, y, true, mirrored));
            EXPECT_EQ(expected, plain) << x << "," << y;
            EXPECT_EQ(expectedMirrored, mirrored) << x << "," << y;
        }
    }
    DWORD value = 1;
    for (const POINT& outside : {POINT{-1, 0}, POINT{width, 0}, POINT{0, -1}, POINT{0, height}})
        EXPECT_FALSE(keyed.GetPixel(outside.x, outside.y, false, value)) << outside.x << "," << outside.y;
}

// An image that reports another size than its pixels have, as a derived
// image may; its pixels end where readable memory ends.
class MisreportedImage : public CPackedDIB
{
public:
    MisreportedImage(LONG width, LONG height, LONG reportedWidth, LONG reportedHeight)
        : CPackedDIB(0, 0), m_reportedWidth(reportedWidth), m_reportedHeight(reportedHeight)
    {
        const SIZE_T page = 4096;
        m_pMemory = static_cast<BYTE*>(::VirtualAlloc(nullptr, 2 * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(m_pMemory + page, page, PAGE_NOACCESS, &old);
        const BITMAPINFOHEADER header = PackedHeader(width, height);
        BYTE* pixels = m_pMemory + page - static_cast<SIZE_T>(PackedByteSize(width, height));
        Attach(&header, pixels);
    }
    // The pixels are only borrowed: the image never frees them.
    ~MisreportedImage() override { ::VirtualFree(m_pMemory, 0, MEM_RELEASE); }
    LONG Width() const override { return m_reportedWidth; }
    LONG Height() const override { return m_reportedHeight; }

private:
    BYTE* m_pMemory = nullptr;
    LONG m_reportedWidth;
    LONG m_reportedHeight;
};

// The runs and the mirrored form come from the pixels there are, whatever
// size the image reports: nothing is read past them, and the copies are
// those of the true image.
TEST(KeyedImageTest, AnImageReportingAnotherSizeThanItsPixelsIsReadOnlyWithinThem)
{
    const LONG width = 5, height = 3;
    const struct
    {
        const char* what;
        LONG reportedWidth, reportedHeight;
    } cases[] = {
        {"wider", 9, height},   {"taller", width, 7},     {"both", 40, 40},
        {"narrower", 2, height}, {"negative", -1, -5},    {"none", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = std::make_unique<MisreportedImage>(width, height, c.reportedWidth, c.reportedHeight);
        ASSERT_NE(nullptr, image->GetPixels());
        CPackedDIB truth(width, height);
        Fill(truth, [](LONG x, LONG y) { return (x + y) % 3 == 0 ? CSprite::kStickerKey : kRed + x * 8 + y; });
        std::memcpy(image->GetPixels(), truth.GetPixels(), truth.GetByteSize());
        const CKeyedImage keyed(std::move(image), CSprite::kStickerKey);
        for (bool mirrored : {false, true}) {
            CPackedDIB expected(width, height), copied(width, height);
            std::memset(expected.GetPixels(), 0xFF, expected.GetByteSize());
            std::memset(copied.GetPixels(), 0xFF, copied.GetByteSize());
            ReferenceCopy(truth, expected, 0, 0, width, height, 0, 0, CSprite::kStickerKey, mirrored);
            keyed.Blit(copied, 0, 0, width, height, 0, 0, mirrored);
            EXPECT_EQ(BytesOf(expected), BytesOf(copied)) << (mirrored ? "mirrored" : "plain");
        }
    }
}

class KeyedSpriteTest : public LoggedTest
{
};

// Pixels given to a loaded sprite afterwards are drawn as they are, not as
// the runs found for the image it had.
TEST_F(KeyedSpriteTest, ASpriteGivenOtherPixelsAfterLoadingDrawsThosePixels)
{
    CHeldFile file(PackedFile(4, 3, [](LONG x, LONG) { return x < 2 ? kMagenta : kRed; }));
    CSprite sprite(0, 0, nullptr);
    ASSERT_TRUE(sprite.LoadSprite(file));
    ASSERT_TRUE(sprite.Create(4, 3));
    Fill(sprite, [](LONG x, LONG) { return x < 2 ? kBlue : kMagenta; });

    for (bool flipped : {false, true}) {
        sprite.SetFlip(flipped);
        CPackedDIB page(4, 3);
        Fill(page, [](LONG, LONG) { return kWhite; });
        sprite.Draw(page, nullptr);
        for (LONG x = 0; x < 4; ++x) {
            DWORD value = 0;
            page.GetPixel(x, 1, value);
            EXPECT_EQ((x < 2) != flipped ? kBlue : kWhite, value) << x << (flipped ? " flipped" : "");
        }
    }
}

}  // namespace
