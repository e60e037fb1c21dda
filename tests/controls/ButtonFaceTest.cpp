#include "controls/ButtonFace.h"

#include "graphics/GdiGuards.h"
#include "graphics/ImageFixtures.h"

#include "common/TestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using fixtures::CHeldFile;
using fixtures::PackedFile;

// Each look of the test faces is a block of its own colour.
const DWORD kCellColours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF};
const int kCellSize = 4;

const Cell kTwoCells[] = {{0, 0, kCellSize, kCellSize}, {0, kCellSize, kCellSize, kCellSize}};
const Cell kFourCells[] = {{0, 0, kCellSize, kCellSize}, {kCellSize, 0, kCellSize, kCellSize},
                           {2 * kCellSize, 0, kCellSize, kCellSize}, {3 * kCellSize, 0, kCellSize, kCellSize}};
// The file name plays no part, because the fixture hands the image to ReadSection from memory.
const FaceDescriptor kTwoCellFace = {{2, kTwoCells}, "\\unused.dat"};
const FaceDescriptor kFourCellFace = {{4, kFourCells}, "\\unused.dat"};

// A face whose image is read from memory: released above pressed, or the
// four palette looks side by side.
class FaceFixture
{
public:
    explicit FaceFixture(const FaceDescriptor& descriptor)
    {
        const bool sideBySide = descriptor.cellTable.count == 4;
        const LONG width = sideBySide ? 4 * kCellSize : kCellSize;
        const LONG height = sideBySide ? kCellSize : 2 * kCellSize;
        CHeldFile file(PackedFile(width, height, [sideBySide](LONG x, LONG y) {
            return kCellColours[sideBySide ? x / kCellSize : y / kCellSize];
        }));
        face.SetDescriptor(&descriptor);
        EXPECT_TRUE(face.ReadSection(file, nullptr));
    }

    // Asks for a state and answers the look that was drawn, by its colour.
    int Request(int state)
    {
        face.SetFaceState(m_target.Get(), state, POINT{0, 0});
        const COLORREF drawn = m_target.At(0, 0);
        // Gives -1 when the pixel has none of the four colours, as on a canvas still blank.
        for (int cell = 0; cell < 4; ++cell) {
            if (drawn == kCellColours[cell])
                return cell;
        }
        return -1;
    }

    CButtonFace face;

private:
    // Kept for the fixture's whole life, so pixels of an earlier request stay until something is
    // drawn over them.
    CTestCanvas m_target{kCellSize, kCellSize};
};

struct Step
{
    int requested;
    int state;  // the face state afterwards
    int cell;   // the look drawn
};

// The steps share one face, so each expectation depends on the steps before it.
struct Sequence
{
    const char* what;
    const FaceDescriptor* face;
    std::vector<Step> steps;
};

TEST(ButtonFaceTest, EachRequestGivesItsStateAndDrawsItsCell)
{
    const std::vector<Sequence> sequences = {
        {"a new face is released", &kTwoCellFace, {{0, 0, 0}}},
        {"two cells: pressed, then released", &kTwoCellFace, {{2, 2, 1}, {0, 0, 0}}},
        {"two cells: hover and chosen keep the cell shown", &kTwoCellFace,
         {{2, 2, 1}, {1, 1, 1}, {0, 0, 0}, {1, 1, 0}}},
        {"two cells: chosen is sticky too, and reset releases", &kTwoCellFace,
         {{2, 2, 1}, {3, 3, 1}, {0, 3, 1}, {2, 3, 1}, {5, 0, 0}}},
        {"four cells: every state has its look", &kFourCellFace,
         {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {3, 3, 3}}},
        {"four cells: chosen stays chosen until reset", &kFourCellFace,
         {{3, 3, 3}, {0, 3, 3}, {1, 3, 3}, {2, 3, 3}, {5, 0, 0}, {1, 1, 1}}},
        {"reset on a fresh face draws it released", &kFourCellFace, {{5, 0, 0}}},
    };
    for (const Sequence& sequence : sequences) {
        FaceFixture fixture(*sequence.face);
        // Before its first request a face reports kReset, not released; the first step moves it
        // on.
        EXPECT_EQ(CButtonFace::kReset, fixture.face.GetFaceState()) << sequence.what;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            EXPECT_EQ(step.cell, fixture.Request(step.requested)) << sequence.what << ", step " << i;
            EXPECT_EQ(step.state, fixture.face.GetFaceState()) << sequence.what << ", step " << i;
            EXPECT_EQ(step.cell, fixture.face.GetCurrentCell()) << sequence.what << ", step " << i;
        }
    }
}

TEST(ButtonFaceTest, AFaceWithoutAnImageKeepsItsStateAndDrawsNothing)
{
    CButtonFace face;
    face.SetDescriptor(&kFourCellFace);
    // A null device context is passed on purpose: state and cell must advance without drawing.
    // Hover after chosen must change nothing, which leaves cell 3.
    face.SetFaceState(nullptr, CButtonFace::kChosen, POINT{0, 0});
    face.SetFaceState(nullptr, CButtonFace::kHover, POINT{0, 0});
    EXPECT_EQ(CButtonFace::kChosen, face.GetFaceState());
    EXPECT_EQ(3, face.GetCurrentCell());
    EXPECT_TRUE(face.IsEmpty());
}

using ButtonFaceLogTest = fixtures::LoggedTest;

TEST_F(ButtonFaceLogTest, AMissingFaceFileLeavesTheFaceEmptyAndIsNamedInTheLogOnce)
{
    const FaceDescriptor missing = {{2, kTwoCells}, "\\no such folder\\b9999.dat"};
    for (int load = 0; load < 2; ++load) {
        CButtonFace face;
        face.SetDescriptor(&missing);
        face.LoadFace(nullptr);
        EXPECT_TRUE(face.IsEmpty());
        EXPECT_EQ(&missing.cellTable, face.GetCellTable());
    }
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "LoadFace: picture \\no such folder\\b9999.dat cannot be read"));
}

}  // namespace
