#include "controls/ButtonGroups.h"

#include "graphics/ImageFixtures.h"

#include "common/TempFolder.h"
#include "common/TestCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kFaceCount = 6;
const int kWindowCount = 2;  // so three sets of two faces
const int kCellSize = 4;
const Cell kTwoCells[] = {{0, 0, kCellSize, kCellSize}, {0, kCellSize, kCellSize, kCellSize}};

// Distinct for the six faces and never white, the blank canvas colour: face 0 gives (10, 255, 0),
// face 5 gives (210, 105, 35). From face 7 on, red would pass 255.
COLORREF FaceColour(int face)
{
    return RGB(40 * face + 10, 255 - 30 * face, 7 * face);
}

// A group of six faces shown two at a time, each face a picture of its own
// colour in a file of the test's folder.
class FaceGroup : public CButtonGroup
{
public:
    FaceGroup() : CButtonGroup(kFaceCount, kWindowCount) {}

protected:
    // Wraps by the count of CStartButtons, not by this file's kWindowCount, to stay within the
    // borrowed array.
    CSubClass& SubClassOf(int index) override { return g_startButtonSubs[index % CStartButtons::kWindowCount]; }
};

// At file scope because DescriptorOf receives only an index and has no way to reach the fixture.
std::vector<std::string> g_fileNames;
std::vector<FaceDescriptor> g_descriptors;

const FaceDescriptor* DescriptorOf(int index)
{
    return &g_descriptors[index];
}

class ButtonGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These outlive a single test, so what the previous one left must go first.
        g_fileNames.clear();
        g_descriptors.clear();
        for (int face = 0; face < kFaceCount; ++face) {
            // An absolute name: the empty program folder puts nothing before it.
            g_fileNames.push_back(m_folder.PathOf("f" + std::to_string(face) + ".dat"));
            const COLORREF colour = FaceColour(face);
            TempFolder::WriteBytes(g_fileNames.back(),
                                   fixtures::PackedFile(kCellSize, 2 * kCellSize, [colour](LONG, LONG) { return colour; }));
        }
        // A second loop, because the descriptors keep c_str() pointers: a later push_back on the
        // names could reallocate the vector and leave them dangling.
        for (const std::string& name : g_fileNames)
            g_descriptors.push_back(FaceDescriptor{{2, kTwoCells}, name.c_str()});
    }

    // One flag per face in index order, true once the face holds an image.
    std::vector<bool> Loaded()
    {
        std::vector<bool> loaded;
        for (int face = 0; face < kFaceCount; ++face)
            loaded.push_back(!m_group.GetFace(face).IsEmpty());
        return loaded;
    }

    TempFolder m_folder;
    FaceGroup m_group;
    CTestCanvas m_canvas{kCellSize, kCellSize};
};

TEST_F(ButtonGroupTest, TheFirstSetIsReadAtTheIdleMomentAfterLoadAndEachOtherSetInPlaceOfTheOneBefore)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    EXPECT_EQ((std::vector<bool>(kFaceCount, false)), Loaded());
    EXPECT_TRUE(m_group.ReadWaitingSet());
    EXPECT_FALSE(m_group.ReadWaitingSet());
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false}), Loaded());
    EXPECT_TRUE(m_group.IsSetLoaded(1));
    EXPECT_FALSE(m_group.IsSetLoaded(2));

    // The last face of the last set brings its whole set, and draws at once;
    // the first set's faces are given back.
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 5, nullptr);
    EXPECT_EQ(FaceColour(5), m_canvas.At(0, 0));
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true, true}), Loaded());
    EXPECT_FALSE(m_group.IsSetLoaded(0));
    EXPECT_TRUE(m_group.IsSetLoaded(4));

    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 2, nullptr);
    EXPECT_EQ(FaceColour(2), m_canvas.At(0, 0));
    EXPECT_EQ((std::vector<bool>{false, false, true, true, false, false}), Loaded());
}

TEST_F(ButtonGroupTest, TheSetShownIsReadOnceAndNotAgainWhenItsFilesGoLater)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    m_group.ReadWaitingSet();
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 3, nullptr);
    for (const std::string& name : g_fileNames)
        ASSERT_TRUE(::DeleteFileA(name.c_str()));
    for (int face : {2, 3, 2}) {
        m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, face, nullptr);
        EXPECT_EQ(FaceColour(face), m_canvas.At(0, 0)) << face;
    }
}

TEST_F(ButtonGroupTest, ASetShownAgainIsReadAgainFromItsFilesAsTheyAreThen)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    m_group.ReadWaitingSet();
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 2, nullptr);
    const COLORREF changed = RGB(1, 2, 3);
    TempFolder::WriteBytes(g_fileNames[0],
                           fixtures::PackedFile(kCellSize, 2 * kCellSize, [=](LONG, LONG) { return changed; }));
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 0, nullptr);
    EXPECT_EQ(changed, m_canvas.At(0, 0));
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false}), Loaded());

    // A set whose file has gone draws nothing for that face, and the rest of
    // the set as it is.
    ASSERT_TRUE(::DeleteFileA(g_fileNames[2].c_str()));
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 3, nullptr);
    EXPECT_EQ(FaceColour(3), m_canvas.At(0, 0));
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 2, nullptr);
    EXPECT_EQ(FaceColour(3), m_canvas.At(0, 0));
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false, false}), Loaded());
}

TEST_F(ButtonGroupTest, ASetDrawnBeforeTheIdleMomentIsKeptThere)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 4, nullptr);
    EXPECT_TRUE(m_group.ReadWaitingSet());
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true, true}), Loaded());
}

TEST_F(ButtonGroupTest, AFirstSetDrawnBeforeTheIdleMomentIsReadThereAndNotAgain)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 1, nullptr);
    EXPECT_EQ(FaceColour(1), m_canvas.At(0, 0));
    // With the file of face 0 gone, a repeated read could not find its picture, so face 0 still
    // being loaded shows the set was left alone.
    ASSERT_TRUE(::DeleteFileA(g_fileNames[0].c_str()));
    m_group.ReadWaitingSet();
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false}), Loaded());
}

TEST_F(ButtonGroupTest, LoadingAgainReadsEverySetAfresh)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    m_group.ReadWaitingSet();
    m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, 4, nullptr);
    const COLORREF changed = RGB(1, 2, 3);
    for (const std::string& name : g_fileNames)
        TempFolder::WriteBytes(name, fixtures::PackedFile(kCellSize, 2 * kCellSize, [=](LONG, LONG) { return changed; }));
    // Forgets what was read, for the idle-read set (face 0) and the draw-read set (face 4) alike.
    // No ReadWaitingSet follows, so both draws must fetch the new colour themselves.
    m_group.LoadFaces(DescriptorOf, nullptr);
    for (int face : {0, 4}) {
        m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, face, nullptr);
        EXPECT_EQ(changed, m_canvas.At(0, 0)) << face;
    }
}

TEST_F(ButtonGroupTest, AFaceOutsideTheGroupDrawsNothingAndReadsNothing)
{
    m_group.LoadFaces(DescriptorOf, nullptr);
    m_group.ReadWaitingSet();
    // The two indexes just outside the range. Integer division would put -1 in set 0, which is
    // loaded here, so the false answer depends on a range check.
    for (int index : {-1, kFaceCount}) {
        m_group.DrawButton(m_canvas.Get(), CButtonFace::kReleased, index, nullptr);
        EXPECT_FALSE(m_group.IsSetLoaded(index)) << index;
    }
    // The canvas starts white, so white here means neither call drew.
    EXPECT_EQ(RGB(255, 255, 255), m_canvas.At(0, 0));
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false}), Loaded());
}

}  // namespace
