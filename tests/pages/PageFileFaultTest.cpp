// What the album does when a page file cannot be read now, is missing, is
// damaged or has gone with its folder, and when its saves fail to the end.
#include "pages/PageDocFixture.h"

#include "files/SafeSave.h"
#include "pages/PageRescue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace pagefixtures;

// Lets a document show and save pages without a window: a loaded background is accepted, a null
// one refused, and reports of sprites and dirty rectangles are dropped.
class QuietView : public CPageView
{
public:
    bool NewBackground(HWND, CPackedDIB* background) override { return background != nullptr; }
    void OnSpriteAdded(CSprite*) override {}
    void AddDirtyRect(const RECT&) override {}
};

// Another program holding a file, as hold_file.exe beside the tests does.
class Holder
{
public:
    // Returns once the helper holds the file or the wait of about five seconds (500 tries of 10
    // ms) has run out. If the process does not start, m_bHolding stays false too, so a test
    // asserts IsHolding() before it relies on the hold.
    Holder(const std::string& path, int milliseconds)
    {
        char self[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string program = self;
        program.resize(program.find_last_of('\\') + 1);
        program += "hold_file.exe";
        // A marker left from an earlier hold would end the wait below at once, so it is deleted
        // before the process starts.
        const std::string ready = path + ".held";
        ::DeleteFileA(ready.c_str());
        // The quotes keep a path with spaces as one argument.
        std::string command =
            "\"" + program + "\" \"" + path + "\" " + std::to_string(milliseconds) + " \"" + ready + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!::CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &m_process))
            return;
        ::CloseHandle(m_process.hThread);
        for (int tries = 0; tries < 500 && ::GetFileAttributesA(ready.c_str()) == INVALID_FILE_ATTRIBUTES; ++tries)
            ::Sleep(10);
        // The delete succeeds only if the marker had appeared, so its result tells a hold from a
        // wait that ran out.
        m_bHolding = ::DeleteFileA(ready.c_str()) != FALSE;
    }
    ~Holder() { Release(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool IsHolding() const { return m_bHolding; }
    // Waits for the hold's end, or ends it.
    void Release(DWORD wait = 0)
    {
        // Null after a failed start or an earlier Release(), so the destructor can follow an
        // explicit call.
        if (m_process.hProcess == nullptr)
            return;
        // With the default wait of 0 a process still running is ended at once. TerminateProcess
        // returns before the process has gone, so the endless wait after it is what makes the file
        // free when Release() returns.
        if (::WaitForSingleObject(m_process.hProcess, wait) != WAIT_OBJECT_0)
            ::TerminateProcess(m_process.hProcess, 0);
        ::WaitForSingleObject(m_process.hProcess, INFINITE);
        ::CloseHandle(m_process.hProcess);
        m_process.hProcess = nullptr;
    }

private:
    PROCESS_INFORMATION m_process = {};
    bool m_bHolding = false;
};

class PageFileFaultTest : public PageDocTest
{
protected:
    // The pauses are static to CAnimDoc and the variable belongs to the process, so both outlast
    // the fixture and TearDown() sets them again.
    void SetUp() override
    {
        PageDocTest::SetUp();
        // Turns wait only a moment for a file that cannot be read now.
        CAnimDoc::SetReadRetryPauses({20, 20, 20});
        // The rescue places inside the test's folder.
        ::SetEnvironmentVariableA("LOCALAPPDATA", m_folder.PathOf("local").c_str());
    }
    void TearDown() override
    {
        CAnimDoc::SetReadRetryPauses({100, 200, 300, 400, 500, 500});
        ::SetEnvironmentVariableA("LOCALAPPDATA", nullptr);
        PageDocTest::TearDown();
    }
    // Covers the fixture's own m_doc; a document made inside a test body needs its own SetView()
    // call.
    void LinkView() override { m_doc.SetView(&m_view); }
    void Open()
    {
        BuildPage();
        m_doc.LoadPage();
    }
    // The commas of a bare braced list would split the arguments of EXPECT_EQ; inside the
    // parentheses of a call they do not.
    std::vector<Sticker> StickersOf(std::initializer_list<Sticker> stickers) { return stickers; }

    QuietView m_view;
};

// The page file holds stickers 3 and 29, its earlier generation only 3.
const Bytes kGood = PageFile({{3, 1, 1, 12, 0}, {29, 2, 2, 11, 0}});
// Sticker 3 is on layer 12 in the page file and on 11 here, so its layer, like the presence of
// sticker 29, tells which of the two a page was read from.
const Bytes kEarlier = PageFile({{3, 1, 1, 11, 0}});

// Each case pairs an unusable page file with a good earlier generation and follows one document
// through showing, saving untouched, changing and saving again. Only the save after the change may
// replace the file, and not while it is held.
TEST_F(PageFileFaultTest, AFileThatCannotBeReadIsNeverWrittenOverAndWhatTheChildDidIsKept)
{
    Bytes cut = kGood;
    cut.resize(30);
    const struct {
        const char* what;
        Bytes file;        // empty: no file
        bool held;         // another program holds it while the page is shown
        bool keptAside;    // the file is kept aside once the child's change replaces it
    } cases[] = {
        // A lock on the file's bytes gives ERROR_LOCK_VIOLATION on Windows,
        // read as "not now" like any read error; Wine does not enforce such
        // locks on reads, so it has no case here.
        {"held with no sharing", kGood, true, true},
        {"missing", Bytes(), false, false},
        {"with a wrong header", PageFile({{3, 1, 1, 11, 0}}, "PLAKORA3"), false, true},
        {"cut in its first record", cut, false, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, so no page file of the case before can answer for
        // this one.
        TempFolder::RemoveTree(m_folder.PathOf("save2"));
        ::CreateDirectoryA(m_folder.PathOf("save2").c_str(), nullptr);
        if (!c.file.empty())
            TempFolder::WriteBytes(PagePath(1), c.file);
        TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(1)), kEarlier);
        std::unique_ptr<Holder> holder;
        if (c.held) {
            // A minute is far longer than the case needs: the hold is meant to end by Release(),
            // not by its time.
            holder = std::make_unique<Holder>(PagePath(1), 60000);
            ASSERT_TRUE(holder->IsHolding()) << c.what;
        }
        CAnimDoc doc;
        doc.SetView(&m_view);
        ASSERT_TRUE(doc.LoadPageContent(nullptr, BackgroundName(1), CornerPieceTable()));
        doc.LoadPage();
        // The page comes from its earlier generation.
        const std::vector<Sticker> shown = {{3, 1, 1, 11, false}};
        CSpriteList& sprites = doc.GetSprites();
        std::vector<Sticker> seen;
        for (CSprite* s = sprites.Last(); s != nullptr; s = sprites.Previous()) {
            // Leaves out corner pieces, whose layers lie below kNewLayer.
            if (s->GetLayer() >= CSprite::kNewLayer)
                seen.push_back({s->GetNumber(), s->GetX(), s->GetY(), s->GetLayer(), s->IsFlipped()});
        }
        EXPECT_EQ(shown, seen) << c.what;

        // Only looked at: every save leaves the file as it was.
        doc.SavePage();
        doc.SaveChangedPage(false);
        // A held file cannot be read here either, so that case is compared after the release
        // further down.
        if (c.file.empty()) {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PagePath(1).c_str())) << c.what;
        } else if (!c.held) {
            EXPECT_EQ(c.file, TempFolder::ReadBytes(PagePath(1))) << c.what;
        }

        // Changed while it is still held: the save waits, the page stays
        // in memory and the file as it is.
        const POINT at = {7, 7};
        doc.AddSprite(StickerImageName(kSticker0), kSticker0, &at);
        doc.StickersChanged();
        const CAnimDoc::SaveResult whileHeld = doc.SaveChangedPage();
        // The failed save must leave the change waiting in memory, so that the same call succeeds
        // once the holder has gone, with no new change in between.
        if (holder) {
            EXPECT_EQ(CAnimDoc::kSaveFailed, whileHeld) << c.what;
            EXPECT_TRUE(doc.IsUnsaved(1)) << c.what;
            holder->Release();
            EXPECT_EQ(c.file, TempFolder::ReadBytes(PagePath(1))) << c.what;
            EXPECT_EQ(CAnimDoc::kWritten, doc.SaveChangedPage()) << c.what;
        } else {
            EXPECT_EQ(CAnimDoc::kWritten, whileHeld) << c.what;
        }
        EXPECT_FALSE(doc.IsUnsaved(1)) << c.what;
        // The change is made to the page as it was shown: the new sticker takes layer 11 and
        // pushes sticker 3 from 11 to 12. Sticker 29 is not merged in from the unusable file.
        EXPECT_EQ(PageFile({{3, 1, 1, 12, 0}, {0, 7, 7, 11, 0}}), TempFolder::ReadBytes(PagePath(1))) << c.what;
        // What the file held is kept aside; the generation the page came
        // from stays.
        if (c.keptAside)
            EXPECT_EQ(c.file, KeptCopy(1)) << c.what;
        else
            EXPECT_TRUE(KeptCopies(1).empty()) << c.what;
        EXPECT_EQ(kEarlier, TempFolder::ReadBytes(CSafeSave::EarlierPathFor(PagePath(1)))) << c.what;
    }
}

TEST_F(PageFileFaultTest, AFileHeldForAMomentAsThePageIsShownIsReadOnceItIsFree)
{
    TempFolder::WriteBytes(PagePath(1), kGood);
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(1)), kEarlier);
    // The fixture's three pauses of 20 ms would give up long before the hold of 500 ms ends. Here
    // the first three pauses alone come to 100 + 200 + 300 = 600 ms.
    CAnimDoc::SetReadRetryPauses({100, 200, 300, 400, 500, 500});
    Holder holder(PagePath(1), 500);
    ASSERT_TRUE(holder.IsHolding());
    Open();
    // Stickers() gives the top sticker first and the page file the bottom one, so the order is the
    // reverse of kGood's records.
    EXPECT_EQ(StickersOf({{29, 2, 2, 11, false}, {3, 1, 1, 12, false}}), Stickers());
    // Equal counts mean that no save is waiting: the page came from its own file.
    EXPECT_EQ(m_doc.ChangeCount(), m_doc.SavedChangeCount());
}

TEST_F(PageFileFaultTest, AFileStillHeldAfterTheTriesIsShownFromItAtTheFirstSaveTickOnceFree)
{
    TempFolder::WriteBytes(PagePath(1), kGood);
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(1)), kEarlier);
    Holder holder(PagePath(1), 60000);
    ASSERT_TRUE(holder.IsHolding());
    Open();
    EXPECT_EQ(StickersOf({{3, 1, 1, 11, false}}), Stickers());
    // Error 32 is ERROR_SHARING_VIOLATION, what Windows gives for a file another process has
    // opened without sharing.
    EXPECT_TRUE(LoggedInOrder({"CAnimDoc::LoadPage: " + PagePath(1) + " cannot be read now, error 32, " +
                               CSafeSave::EarlierPathFor(PagePath(1)) + " is used"}));
    // The save tick keeps asking while it is held, and while the hand is
    // busy nothing is rebuilt.
    EXPECT_NE(m_doc.ChangeCount(), m_doc.SavedChangeCount());
    EXPECT_EQ(CAnimDoc::kSaveFailed, m_doc.SaveChangedPage());
    holder.Release();
    // The file is free by now, but false stands for a busy hand, so the page is not rebuilt under
    // it and the save still counts as failed.
    EXPECT_EQ(CAnimDoc::kSaveFailed, m_doc.SaveChangedPage(false));
    EXPECT_EQ(StickersOf({{3, 1, 1, 11, false}}), Stickers());
    // With the default argument the page is read again from its file. The child changed nothing,
    // so there is nothing to write and the file stays byte for byte.
    EXPECT_EQ(CAnimDoc::kNothingToWrite, m_doc.SaveChangedPage());
    EXPECT_EQ(StickersOf({{29, 2, 2, 11, false}, {3, 1, 1, 12, false}}), Stickers());
    EXPECT_EQ(m_doc.ChangeCount(), m_doc.SavedChangeCount());
    EXPECT_EQ(kGood, TempFolder::ReadBytes(PagePath(1)));
    EXPECT_TRUE(KeptCopies(1).empty());
}

TEST_F(PageFileFaultTest, APageReadThisRunComesFromMemoryWhenItsFileHasGoneAndIsWrittenAgain)
{
    TempFolder::WriteBytes(PagePath(0), PageFile({{2, 5, 5, 11, 0}}));
    TempFolder::WriteBytes(PagePath(1), kGood);
    TempFolder::WriteBytes(PagePath(2), PageFile({{0, 6, 6, 11, 1}}));
    // Opening shows page 1 and the two turns show pages 2 and 0, so all three pages have been read
    // before their files go.
    Open();
    m_doc.SwitchPage(CAnimDoc::kNext);
    m_doc.SwitchPage(CAnimDoc::kNext);
    ASSERT_EQ(0, g_pageSelector.CurrentPage());
    const Bytes files[] = {TempFolder::ReadBytes(PagePath(0)), TempFolder::ReadBytes(PagePath(1)),
                           TempFolder::ReadBytes(PagePath(2))};

    // The save folder goes, or a page file alone while another is held.
    TempFolder::RemoveTree(m_folder.PathOf("save2"));
    // Nothing was changed since the turns; the files having gone is reason enough to write, and
    // for every page, not only the one shown.
    EXPECT_EQ(CAnimDoc::kWritten, m_doc.SaveChangedPage());
    for (int page = 0; page < kPageCount; ++page)
        EXPECT_EQ(files[page], TempFolder::ReadBytes(PagePath(page))) << page;

    ASSERT_TRUE(::DeleteFileA(PagePath(1).c_str()));
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(StickersOf({{29, 2, 2, 11, false}, {3, 1, 1, 12, false}}), Stickers());
    EXPECT_EQ(files[1], TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(PageFileFaultTest, AMissingPageFileGivesWayToItsEarlierGenerationAndIsWrittenOnlyWhenChanged)
{
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(1)), kGood);
    Open();
    EXPECT_EQ(StickersOf({{29, 2, 2, 11, false}, {3, 1, 1, 12, false}}), Stickers());
    // Turning to the same page runs the save of a turn without leaving the page, and an unchanged
    // page must not bring the missing file back.
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PagePath(1).c_str()));
    Add(kSticker0, 3, 3);
    m_doc.SwitchPage(CAnimDoc::kSame);
    // The new sticker takes layer 11, so the layers 12 and 11 read from the earlier generation
    // become 13 and 12.
    EXPECT_EQ(PageFile({{3, 1, 1, 13, 0}, {29, 2, 2, 12, 0}, {0, 3, 3, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(PageFileFaultTest, ASaveThatFailsToTheEndIsRescuedAndTakenBackAtTheNextStart)
{
    TempFolder::WriteBytes(PagePath(1), kGood);
    Open();
    Add(kSticker0, 9, 9);
    // Nothing can be written in the album folder: every temporary name is
    // taken by a folder that cannot go.
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        BlockName(CSafeSave::TemporaryPathFor(PagePath(1), index));
    m_doc.SwitchPage(CAnimDoc::kSame);
    ASSERT_TRUE(m_doc.IsUnsaved(1));
    EXPECT_TRUE(m_doc.RescueWaitingPages());
    // The first rescue place lies under LOCALAPPDATA, which SetUp() points into the test's folder.
    const std::string rescued = CPageRescue::PathIn(CPageRescue::Places(m_folder.Path())[0], PageFileName(1));
    const Bytes page = PageFile({{3, 1, 1, 13, 0}, {29, 2, 2, 12, 0}, {0, 9, 9, 11, 0}});
    EXPECT_EQ(page, TempFolder::ReadBytes(rescued));
    EXPECT_EQ(0u, rescued.find(m_folder.PathOf("local")));

    // The next start, with the album writable again.
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        TempFolder::RemoveTree(CSafeSave::TemporaryPathFor(PagePath(1), index));
    ClearLog();
    CAnimDoc::TakeBackRescuedPages();
    EXPECT_EQ(page, TempFolder::ReadBytes(PagePath(1)));
    // A page taken back replaces the file like a save: the replaced kGood becomes the earlier
    // generation.
    EXPECT_EQ(kGood, TempFolder::ReadBytes(CSafeSave::EarlierPathFor(PagePath(1))));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(rescued.c_str()));
    EXPECT_TRUE(LoggedInOrder({"CAnimDoc::TakeBackRescuedPages: " + PagePath(1) + " is taken back from " + rescued +
                               ", the file it replaces is kept as " + CSafeSave::EarlierPathFor(PagePath(1))}));
}

TEST_F(PageFileFaultTest, APageRescuedAtAnEndOfSessionCalledOffGoesFromTheRescuePlaceOnceSaved)
{
    Open();
    Add(kSticker0, 9, 9);
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        BlockName(CSafeSave::TemporaryPathFor(PagePath(1), index));
    m_doc.SavePage();
    ASSERT_TRUE(m_doc.RescueWaitingPages());
    const std::string rescued = CPageRescue::PathIn(CPageRescue::Places(m_folder.Path())[0], PageFileName(1));
    // Without this check the last expectation would also pass if no copy had ever been made.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(rescued.c_str()));
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        TempFolder::RemoveTree(CSafeSave::TemporaryPathFor(PagePath(1), index));
    EXPECT_EQ(CAnimDoc::kWritten, m_doc.SaveChangedPage());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(rescued.c_str()));
}

TEST_F(PageFileFaultTest, ARescuedPageOlderThanItsFileIsLeftAlone)
{
    const std::string rescued = CPageRescue::PathIn(CPageRescue::Places(m_folder.Path())[0], PageFileName(1));
    // No rescue has run in this test, so the folder of the rescue place has to be made by hand.
    ASSERT_TRUE(CFileManager::MakeFolders(rescued.substr(0, rescued.find_last_of('\\'))));
    TempFolder::WriteBytes(rescued, kEarlier);
    TempFolder::WriteBytes(PagePath(1), kGood);
    // The page file written a minute after the rescue.
    FILETIME later;
    ::GetSystemTimeAsFileTime(&later);
    // A FILETIME counts units of 100 ns, 10000000 to the second. The sum is done on 64 bits so
    // that a carry out of the low half reaches the high one.
    ULARGE_INTEGER time = {{later.dwLowDateTime, later.dwHighDateTime}};
    time.QuadPart += 60ull * 10000000ull;
    later = {time.LowPart, time.HighPart};
    // The right to write attributes is enough to set the time. The handle shares nothing, so it is
    // closed before the pages are taken back.
    HANDLE file = ::CreateFileA(PagePath(1).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(::SetFileTime(file, nullptr, nullptr, &later));
    ::CloseHandle(file);
    CAnimDoc::TakeBackRescuedPages();
    EXPECT_EQ(kGood, TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(kEarlier, TempFolder::ReadBytes(rescued));
    // An earlier generation here would show that the page file had been replaced.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(CSafeSave::EarlierPathFor(PagePath(1)).c_str()));
}

TEST_F(PageFileFaultTest, EachDamageIsKeptUnderANameOfItsOwnAndOnlyTheNewestThreeStay)
{
    std::vector<std::string> names;
    // The first byte numbers the damage, so a kept copy can be traced to the round that made it.
    for (int damage = 0; damage < 5; ++damage) {
        const Bytes file = {static_cast<unsigned char>(damage), 1, 2};
        TempFolder::WriteBytes(PagePath(1), file);
        CAnimDoc doc;
        doc.SetView(&m_view);
        ASSERT_TRUE(doc.LoadPageContent(nullptr, BackgroundName(1), CornerPieceTable()));
        doc.LoadPage();
        const POINT at = {1, 1};
        doc.AddSprite(StickerImageName(kSticker0), kSticker0, &at);
        doc.SavePage();
        const std::vector<std::string> copies = KeptCopies(1);
        ASSERT_FALSE(copies.empty());
        // KeptCopies() ends with the newest copy, here the one this round's save put aside.
        EXPECT_EQ(file, TempFolder::ReadBytes(copies.back())) << damage;
        names.push_back(copies.back());
    }
    const std::vector<std::string> copies = KeptCopies(1);
    ASSERT_EQ(3u, copies.size());
    // Of the damages 0 to 4 the copies of 0 and 1 have gone, so those left begin with the bytes 2,
    // 3 and 4, oldest first.
    for (int kept = 0; kept < 3; ++kept)
        EXPECT_EQ((Bytes{static_cast<unsigned char>(kept + 2), 1, 2}), TempFolder::ReadBytes(copies[kept]));
    // The names were collected in all five rounds, those of deleted copies too, so this also
    // catches a name used again after its copy had gone. Sorting brings equal names together for
    // adjacent_find.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.end(), std::adjacent_find(names.begin(), names.end()));
}

}  // namespace
