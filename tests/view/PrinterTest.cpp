/*
 * Checks the print job at three depths: the placing arithmetic alone, the whole job against a
 * recording print system, and real prints that come back as PDF files. In the recorded tests,
 * constructing a CPrinter runs the job, and its calls, log lines and unreleased handles are then
 * compared with the expected ones. The real tests note which PDFs exist, print, wait for a newer
 * one, have a Unix tool turn it into a picture and sample its pixels, so that snapshot has to come
 * before the job. The fixture tests share one 40 x 30 page, which is 44 x 34 with its frame.
 */
#include "view/Printer.h"

#include "graphics/ImageFixtures.h"
#include "pages/AnimDocBase.h"
#include "view/AnimView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// EXPECT_EQ on rectangles needs this. It stands in the global namespace, next to RECT, so that
// gtest's templates find it by argument-dependent lookup.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets gtest print the four numbers when a comparison fails, instead of a dump of bytes.
inline ::std::ostream& operator<<(::std::ostream& out, const RECT& r)
{
    return out << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

namespace {

// The colon and the space each become "_" in the PDF's file name, so the search pattern in
// PdfsOfTheJob has to change along with this name.
const char kJobName[] = "Plakora: Printing";

// Fractions are cut off at each step. For 3300 x 2550 the width is 3300 * 3 / 4 = 2475, the height
// 2475 * 592 / 848 = 1727, and the corner (3300 - 2475) / 2 = 412 and (2550 - 1727) / 2 = 411. The
// portrait row shows that the left edge follows from the already cut width: (2550 - 1912) / 2 =
// 319, where an eighth of 2550 would give 318.
TEST(FitToPageTest, ThePageTakesThreeQuartersOfThePrintableWidthCentredAndKeepsItsShape)
{
    const RECT framedPage = {0, 0, 848, 592};  // an 844 x 588 page with its frame
    const struct {
        const char* what;
        int width, height;
        // Holds x, y, width and height, not four edges: right and bottom are sizes here, as
        // DrawToPrinter hands them to StretchDIBits.
        RECT target;
    } cases[] = {
        {"a letter sheet at 300 dpi", 3300, 2550, {412, 411, 2475, 1727}},
        {"a larger printable area", 4800, 3600, {600, 543, 3600, 2513}},
        {"landscape A4 of the PDF printer", 3508, 2479, {438, 321, 2631, 1836}},
        {"turned to portrait in the dialog", 2550, 3300, {319, 983, 1912, 1334}},
        {"a page taller than the paper starts above it", 400, 100, {50, -54, 300, 209}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target, CPrinter::FitToPage(framedPage, c.width, c.height)) << c.what;
}

// A print system that follows the job: each call is written down as a
// line, the device contexts are real memory contexts (so the page view can
// draw into them), and the dialog's answers are the test's.
class CRecordingPrintSystem : public CPrintSystem
{
public:
    bool hasDefaultPrinter = true;
    bool confirm = true;
    // What the calls of the same names return. The defaults let the job succeed; a test lowers one
    // of them to make that step fail.
    int startDoc = 1, startPage = 1, endPage = 1, endDoc = 1;
    int horzRes = 3300, vertRes = 2550;

    // GetDeviceCaps and FreeHandle add no line here, so the job may query sizes or free handles at
    // another point without changing the expected lists. Handles are checked through liveHandles
    // instead.
    std::vector<std::string> calls;
    std::vector<PRINTDLGA> dialogs;  // the record as each dialog call got it
    DEVMODEA resetWith = {};
    std::string documentName;
    // What was handed out and not yet given back. Both sets have to be empty once the job is gone.
    std::set<HDC> liveDCs;
    std::set<HGLOBAL> liveHandles;

    ~CRecordingPrintSystem() override
    {
        // The global function is named on purpose: the member DeleteDC erases from liveDCs, which
        // would invalidate the iterator of this loop.
        for (HDC dc : liveDCs)
            ::DeleteDC(dc);
        for (HGLOBAL handle : liveHandles)
            ::GlobalFree(handle);
    }

    // Numbers the contexts from 1 in the order they were made, so expected lists can be written
    // without knowing handle values. The second context is made while the first still lives, so
    // the two handles differ.
    std::string Name(HDC dc) const
    {
        for (size_t i = 0; i < made.size(); ++i) {
            if (made[i] == dc)
                return "dc" + std::to_string(i + 1);
        }
        return "unknown dc";
    }

    BOOL PrintDlg(PRINTDLGA& data) override
    {
        // Copied before anything is filled in, so the tests see what the caller passed and not
        // what this call answers.
        dialogs.push_back(data);
        char line[64];
        std::snprintf(line, sizeof line, "PrintDlg 0x%lX", data.Flags);
        calls.push_back(line);
        // With PD_RETURNDEFAULT the call answers from the default printer and shows no dialog, so
        // the confirm answer plays no part in this branch.
        if ((data.Flags & PD_RETURNDEFAULT) != 0) {
            if (!hasDefaultPrinter)
                return FALSE;
            data.hDevMode = Handle(sizeof(DEVMODEA));
            data.hDevNames = Handle(64);
            data.hDC = MakeDC();
            return TRUE;
        }
        // A cancelled dialog makes no device context and leaves the handles passed in as they are,
        // so the job still has to free those from its first call.
        if (!confirm)
            return FALSE;
        // Settings passed in are kept, and new ones are made only when there are none. The device
        // context is new either way, which is why a confirmed job ends up with dc1 and dc2 and has
        // to delete both.
        if (data.hDevMode == nullptr) {
            data.hDevMode = Handle(sizeof(DEVMODEA));
            data.hDevNames = Handle(64);
        }
        data.hDC = MakeDC();
        return TRUE;
    }
    HDC ResetDC(HDC dc, const DEVMODEA& mode) override
    {
        // Copies the fixed part of the settings, so they can still be examined after the job has
        // freed its handle.
        resetWith = mode;
        calls.push_back("ResetDC " + Name(dc));
        return dc;
    }
    int StartDoc(HDC dc, const DOCINFOA& info) override
    {
        documentName = info.lpszDocName != nullptr ? info.lpszDocName : "";
        // The line gains " more" if an output file, a data type or a document type is set. The
        // expected lists have the line without it, so they also check that those fields stay
        // empty.
        calls.push_back("StartDoc " + Name(dc) + " size " + std::to_string(info.cbSize) +
                        (info.lpszOutput == nullptr && info.lpszDatatype == nullptr && info.fwType == 0 ? "" : " more"));
        return startDoc;
    }
    int StartPage(HDC dc) override
    {
        calls.push_back("StartPage " + Name(dc));
        return startPage;
    }
    int EndPage(HDC dc) override
    {
        calls.push_back("EndPage " + Name(dc));
        return endPage;
    }
    int EndDoc(HDC dc) override
    {
        calls.push_back("EndDoc " + Name(dc));
        return endDoc;
    }
    BOOL DeleteDC(HDC dc) override
    {
        calls.push_back("DeleteDC " + Name(dc));
        liveDCs.erase(dc);
        return ::DeleteDC(dc);
    }
    int GetDeviceCaps(HDC, int index) override
    {
        return index == HORZRES ? horzRes : index == VERTRES ? vertRes : 0;
    }
    void FreeHandle(HGLOBAL handle) override
    {
        liveHandles.erase(handle);
        ::GlobalFree(handle);
    }

private:
    HDC MakeDC()
    {
        // A memory context starts with a one-pixel bitmap, so the page view can really draw into
        // it without needing a printer.
        HDC dc = ::CreateCompatibleDC(nullptr);
        made.push_back(dc);
        liveDCs.insert(dc);
        return dc;
    }
    HGLOBAL Handle(SIZE_T bytes)
    {
        // The zeroed block has no bit set in dmFields, so an orientation found in resetWith was
        // put there by the job.
        HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        liveHandles.insert(handle);
        return handle;
    }

    // Entries stay after their context is deleted, so that Name can still number it and later
    // numbers don't shift.
    std::vector<HDC> made;
};

// The page view over a 40 x 30 page of one colour.
class PrinterTest : public fixtures::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        // The view and the document are tied together in both directions before the background is
        // set.
        m_view.SetDocument(&m_document);
        m_document.SetView(&m_view);
        auto page = std::make_unique<CPackedDIB>(40, 30);
        fixtures::Fill(*page, [](LONG, LONG) { return fixtures::kRed; });
        ASSERT_TRUE(m_document.SetBackground(nullptr, page.get()));
        // Ownership is given up only after SetBackground has succeeded. If the assertion above
        // fails, it returns early and the unique_ptr still deletes the page.
        page.release();
    }

    // The log without the page view's own lines.
    std::vector<std::string> PrinterLog() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : LogLines()) {
            // rfind with position 0 matches only at the start of the line. DrawToPrinter also logs
            // an rcDIB line and one with its own name; both are dropped here.
            if (line.rfind("CPrinter::", 0) == 0 || line.rfind("rcDraw", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    CAnimDocBase m_document;
    CAnimView m_view;
};

// Each row fixes the whole order of calls. The default printer's dc1 outlives the dialog and goes
// before the document starts on dc2. When StartPage fails, nothing is drawn and EndPage is left
// out, but EndDoc and DeleteDC still follow; when EndPage fails, EndDoc is still called. The size
// 20 is that of a 32-bit DOCINFOA, five fields of four bytes.
TEST_F(PrinterTest, EveryPathEndsTheDocumentItStartedAndDeletesEveryDeviceContext)
{
    const std::string target = "rcDraw->left 412 top 319 right 2475 bottom 1912";  // 44 x 34 image
    const struct {
        const char* what;
        bool hasDefault, confirm;
        int startDoc, startPage, endPage, endDoc;
        bool noPrinter;  // the job found none: the caller's sound says it cannot
        std::vector<std::string> calls;
        std::vector<std::string> log;
    } cases[] = {
        {"a confirmed job", true, true, 1, 1, 1, 1, false,
         {"PrintDlg 0x580", "ResetDC dc1", "PrintDlg 0x10010C", "DeleteDC dc1", "StartDoc dc2 size 20", "StartPage dc2",
          "EndPage dc2", "EndDoc dc2", "DeleteDC dc2"},
         {"CPrinter::CPrinter: Printer Dialog", target}},
        {"a cancelled dialog", true, false, 1, 1, 1, 1, false,
         {"PrintDlg 0x580", "ResetDC dc1", "PrintDlg 0x10010C", "DeleteDC dc1"},
         {"CPrinter::CPrinter: Printer Dialog", "CPrinter::CPrinter: Unable to get a printer DC"}},
        // Asked without its warning box, a computer with no printer shows
        // nothing at all: no box, and no print dialog with nothing to choose.
        {"no printer", false, true, 1, 1, 1, 1, true, {"PrintDlg 0x580"},
         {"CPrinter::CPrinter: Printer Dialog", "CPrinter::GetPrinterDC: no default printer",
          "CPrinter::CPrinter: Unable to get a printer DC"}},
        {"a failed StartDoc", true, true, 0, 1, 1, 1, false,
         {"PrintDlg 0x580", "ResetDC dc1", "PrintDlg 0x10010C", "DeleteDC dc1", "StartDoc dc2 size 20", "EndDoc dc2",
          "DeleteDC dc2"},
         {"CPrinter::CPrinter: Printer Dialog", "CPrinter::CPrinter: StartDoc failed"}},
        {"a failed StartPage", true, true, 1, -1, 1, 1, false,
         {"PrintDlg 0x580", "ResetDC dc1", "PrintDlg 0x10010C", "DeleteDC dc1", "StartDoc dc2 size 20", "StartPage dc2",
          "EndDoc dc2", "DeleteDC dc2"},
         {"CPrinter::CPrinter: Printer Dialog", "CPrinter::CPrinter: StartPage failed"}},
        {"failed EndPage and EndDoc", true, true, 1, 1, 0, -1, false,
         {"PrintDlg 0x580", "ResetDC dc1", "PrintDlg 0x10010C", "DeleteDC dc1", "StartDoc dc2 size 20", "StartPage dc2",
          "EndPage dc2", "EndDoc dc2", "DeleteDC dc2"},
         {"CPrinter::CPrinter: Printer Dialog", target, "CPrinter::CPrinter: EndPage failed",
          "CPrinter::CPrinter: EndDoc failed"}},
    };
    for (const auto& c : cases) {
        // The rows share one fixture, so the lines of the row before have to go first.
        ClearLog();
        // A fresh system for each row starts the numbering again at dc1. It is declared outside
        // the inner block because the job holds on to it and has to end first.
        CRecordingPrintSystem system;
        system.hasDefaultPrinter = c.hasDefault;
        system.confirm = c.confirm;
        system.startDoc = c.startDoc;
        system.startPage = c.startPage;
        system.endPage = c.endPage;
        system.endDoc = c.endDoc;
        {
            const CPrinter job(nullptr, kJobName, m_view, system);
            // A cancelled dialog and a missing printer log the same last line, so this answer is
            // what tells them apart; it is true only for the missing printer.
            EXPECT_EQ(c.noPrinter, job.FoundNoPrinter()) << c.what;
        }
        EXPECT_EQ(c.calls, system.calls) << c.what;
        EXPECT_EQ(c.log, PrinterLog()) << c.what;
        EXPECT_TRUE(system.liveDCs.empty()) << c.what;
        EXPECT_TRUE(system.liveHandles.empty()) << c.what;
    }
}

TEST_F(PrinterTest, TheDefaultPrinterIsTurnedToLandscapeAndTheDialogKeepsItsSettings)
{
    CRecordingPrintSystem system;
    // Not a real window. The recording system only stores the value, so it can be followed through
    // both dialog calls.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    { CPrinter job(owner, kJobName, m_view, system); }

    // An assertion, because the lines below index both records.
    ASSERT_EQ(2u, system.dialogs.size());
    const PRINTDLGA& first = system.dialogs[0];
    // PRINTDLGA is packed to single bytes in 32-bit Windows, which makes it 66 bytes long; a
    // 64-bit build would have another size.
    EXPECT_EQ(66u, first.lStructSize);
    EXPECT_EQ(owner, first.hwndOwner);
    // Windows requires both handles to be null when it is asked for the default printer's
    // settings.
    EXPECT_EQ(nullptr, first.hDevMode);
    EXPECT_EQ(nullptr, first.hDevNames);
    EXPECT_EQ(nullptr, first.hDC);
    EXPECT_EQ(1, first.nCopies);
    // The fields are unsigned, so the sum is zero only if each of the four is.
    EXPECT_EQ(0, first.nFromPage + first.nToPage + first.nMinPage + first.nMaxPage);

    // A printer driver reads dmOrientation only when its bit is set in dmFields, so both are
    // checked.
    EXPECT_NE(0u, system.resetWith.dmFields & DM_ORIENTATION);
    EXPECT_EQ(DMORIENT_LANDSCAPE, system.resetWith.dmOrientation);

    const PRINTDLGA& second = system.dialogs[1];
    EXPECT_NE(nullptr, second.hDevMode);
    EXPECT_NE(nullptr, second.hDevNames);
    EXPECT_EQ(owner, second.hwndOwner);
    EXPECT_EQ(kJobName, system.documentName);
}

TEST_F(PrinterTest, PortraitPaperStillGetsThePageAtThreeQuartersOfItsWidth)
{
    CRecordingPrintSystem system;
    // The width is 2550 * 3 / 4 = 1912, which leaves (2550 - 1912) / 2 = 319 at the left. The
    // height 1477 leaves (3300 - 1477) / 2 = 911 at the top.
    system.horzRes = 2550;
    system.vertRes = 3300;
    { CPrinter job(nullptr, kJobName, m_view, system); }
    // 1912 x 1912 * 34 / 44 of a 44 x 34 framed page.
    EXPECT_EQ((std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog",
                                        "rcDraw->left 319 top 911 right 1912 bottom 1477"}),
              PrinterLog());
}

// --- The real printer --------------------------------------------------------
//
// These need the CUPS-PDF printer "PDF" as the default (tools/lib/printer.sh,
// which tools/test runs). Every job lands as a PDF in the submitting user's
// ~/PDF, named after the job with each character other than letters and
// digits made "_".

std::string UnixHome()
{
    // Only a value that starts with "/" is taken as a Unix path; an unset, empty or Windows-style
    // HOME falls back to /root.
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? home : "/root";
}

std::string PdfFolder()
{
    // Wine shows the Unix root as drive Z:, so the same folder has one name for Windows calls and
    // another for Unix tools.
    std::string folder = "Z:" + UnixHome() + "/PDF";
    for (char& c : folder) {
        if (c == '/')
            c = '\\';
    }
    return folder;
}

// The job's PDFs with their last write times. cups-pdf writes each job of
// the same name over the last one, so a new job shows as a newer time.
using PdfTimes = std::map<std::string, unsigned long long>;

PdfTimes PdfsOfTheJob()
{
    PdfTimes pdfs;
    WIN32_FIND_DATAA found;
    // The star also admits names with something between the job's name and the ending. No match,
    // or no such folder, gives an empty map.
    HANDLE search = ::FindFirstFileA((PdfFolder() + "\\Plakora__Printing*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return pdfs;
    do {
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. A high half of 1 and a low half of 5 make 4294967301.
        pdfs[found.cFileName] =
            (static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return pdfs;
}

// Waits for a PDF of the job newer than those before, whole.
std::string WaitForNewPdf(const PdfTimes& before, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // milliseconds.
    while (::GetTickCount() - start < milliseconds) {
        for (const auto& pdf : PdfsOfTheJob()) {
            const auto old = before.find(pdf.first);
            // Old means the same name with the same time. A known name with another time is a job
            // that was written over the last one.
            if (old != before.end() && old->second == pdf.second)
                continue;
            // cups-pdf writes the file in place: wait until it ends in %%EOF.
            const std::string path = PdfFolder() + "\\" + pdf.first;
            FILE* file = std::fopen(path.c_str(), "rb");
            // A file that can't be opened yet is not an error; the next round tries it again.
            if (file == nullptr)
                continue;
            std::string text;
            char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
                text.append(chunk, n);
            std::fclose(file);
            if (text.find("%%EOF") != std::string::npos)
                return pdf.first;
        }
        ::Sleep(200);
    }
    return "";
}

// Runs a Unix command line through the shell and returns its exit code.
// Wine starts a Unix program itself but does not wait for it, nor give its
// exit code, so the shell leaves the code in a file when it is done.
int RunUnix(const std::string& command)
{
    // The process id keeps test programs that run at the same time apart. Both strings name one
    // file, as the shell and as Windows see it.
    const std::string done = "/tmp/plakora-unix-" + std::to_string(::GetCurrentProcessId()) + ".rc";
    const std::string doneWindows = "Z:\\tmp\\plakora-unix-" + std::to_string(::GetCurrentProcessId()) + ".rc";
    ::DeleteFileA(doneWindows.c_str());
    // The code is written to a .part file and then renamed, so the loop below never finds the file
    // while it is still empty. The command sits inside double quotes and therefore must not
    // contain any itself; Rendered quotes its path with single ones.
    std::string line = "Z:\\bin\\sh -c \"" + command + "; echo $? > " + done + ".part && mv " + done + ".part " +
                       done + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Up to 600 rounds of 100 ms, about a minute. The result is -1 if the shell can't be started,
    // doesn't finish in that time or leaves no number.
    for (int i = 0; i < 600; ++i) {
        if (FILE* file = std::fopen(doneWindows.c_str(), "r")) {
            int code = -1;
            const bool read = std::fscanf(file, "%d", &code) == 1;
            std::fclose(file);
            ::DeleteFileA(doneWindows.c_str());
            return read ? code : -1;
        }
        ::Sleep(100);
    }
    return -1;
}

// A PPM picture (binary, 8 bits a channel) as rows of RGB.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // Takes fractions of the width and height, from 0 up to but not including 1, and needs a
    // picture that has pixels. Rows run from the top with three bytes a pixel: in a picture 10
    // wide, x 2 and y 1 start at byte (10 + 2) * 3 = 36.
    COLORREF At(double fx, double fy) const
    {
        const int x = static_cast<int>(fx * width);
        const int y = static_cast<int>(fy * height);
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

Picture ReadPpm(const std::string& path)
{
    Picture picture;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return picture;
    int maxValue = 0;
    if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maxValue) == 3 && maxValue == 255) {
        // Exactly one whitespace byte separates the header from the pixels. Left unread, it would
        // shift every colour channel by one.
        std::fgetc(file);
        picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        // A file cut short is given size 0 x 0, which the landscape check in ExpectFramedPage then
        // turns down.
        if (std::fread(picture.rgb.data(), 1, picture.rgb.size(), file) != picture.rgb.size())
            picture.width = picture.height = 0;
    }
    std::fclose(file);
    return picture;
}

// Each channel may differ by up to 39, as rendering a PDF at a low resolution can blend
// neighbouring colours. For an expected 255, 216 passes and 215 does not.
bool IsNear(COLORREF colour, COLORREF expected)
{
    return std::abs(GetRValue(colour) - GetRValue(expected)) < 40 &&
           std::abs(GetGValue(colour) - GetGValue(expected)) < 40 &&
           std::abs(GetBValue(colour) - GetBValue(expected)) < 40;
}

// Presses a button of the print dialog from a thread timer, which the
// dialog's modal loop dispatches.
class CPrintDialogPresser
{
public:
    // Has to be made on the thread that will show the dialog, and before it opens: the timer's
    // messages go to that thread's queue, and OnTimer looks only at that thread's windows.
    explicit CPrintDialogPresser(int button) : m_button(button)
    {
        s_pPresser = this;
        // Without a window, SetTimer ignores the id passed and returns a new one, which KillTimer
        // needs later.
        m_timer = ::SetTimer(nullptr, 0, 200, OnTimer);
    }
    ~CPrintDialogPresser()
    {
        ::KillTimer(nullptr, m_timer);
        s_pPresser = nullptr;
    }
    bool Pressed() const { return m_bPressed; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        // KillTimer doesn't remove a timer message that is already queued, so a late tick may find
        // no presser. The second test keeps the button from being pressed twice.
        if (s_pPresser == nullptr || s_pPresser->m_bPressed)
            return;
        HWND dialog = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        // The dialog isn't up yet; the next tick, 200 ms later, looks again.
        if (dialog == nullptr)
            return;
        // The click is posted and not sent, so this callback returns before the dialog begins to
        // close.
        s_pPresser->m_bPressed = true;
        ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(s_pPresser->m_button, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, s_pPresser->m_button)));
    }

    static BOOL CALLBACK FindDialog(HWND window, LPARAM found)
    {
        char className[16] = {};
        ::GetClassNameA(window, className, sizeof className);
        // "#32770" is the window class Windows gives to dialogs. TRUE goes on to the next window,
        // while the FALSE below ends the search at the first visible dialog.
        if (std::string(className) != "#32770" || !::IsWindowVisible(window))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }

    // A timer callback gets no pointer of its own, so it finds its presser here. That allows only
    // one presser at a time.
    static CPrintDialogPresser* s_pPresser;
    int m_button;
    bool m_bPressed = false;
    UINT_PTR m_timer = 0;
};

CPrintDialogPresser* CPrintDialogPresser::s_pPresser = nullptr;

class RealPrinterTest : public PrinterTest
{
protected:
    void SetUp() override
    {
        PrinterTest::SetUp();
        PRINTDLGA probe = {};
        probe.lStructSize = sizeof probe;
        probe.Flags = PD_RETURNDEFAULT;
        // A fatal failure in SetUp makes gtest skip the test body, so nothing waits for a PDF that
        // can't come. No device context was asked for, so only the two handles need freeing.
        ASSERT_TRUE(::PrintDlgA(&probe)) << "no default printer: run tools/lib/printer.sh's plakora_start_printer";
        ::GlobalFree(probe.hDevMode);
        ::GlobalFree(probe.hDevNames);
    }

    // The newest job's PDF as a picture, page 1 at 50 dpi.
    Picture Rendered(const std::string& pdfName)
    {
        const std::string unixPdf = UnixHome() + "/PDF/" + pdfName;
        const std::string stem = "/tmp/plakora-print-" + std::to_string(::GetCurrentProcessId());
        // With -singlefile, pdftoppm adds just ".ppm" to the stem and no page number. The check is
        // an EXPECT because gtest's ASSERT macros can't be used in a function that returns a
        // value; after a failure the missing file gives an empty picture.
        EXPECT_EQ(0, RunUnix("pdftoppm -r 50 -singlefile '" + unixPdf + "' " + stem));
        const std::string ppm = "Z:" + stem + ".ppm";
        Picture picture = ReadPpm(ppm);
        ::DeleteFileA(ppm.c_str());
        return picture;
    }

    // The framed page, three quarters of the landscape sheet's width wide
    // and centred: red inside, a black frame round it, white paper outside.
    void ExpectFramedPage(const Picture& picture)
    {
        // Also stops an empty picture, as 0 is not greater than 0, before At would index its
        // pixels.
        ASSERT_GT(picture.width, picture.height) << "landscape";
        EXPECT_TRUE(IsNear(picture.At(0.5, 0.5), RGB(255, 0, 0)));
        EXPECT_TRUE(IsNear(picture.At(0.2, 0.5), RGB(255, 0, 0)));
        EXPECT_TRUE(IsNear(picture.At(0.8, 0.5), RGB(255, 0, 0)));
        // The frame: 2 of the 44 image pixels at the left edge of the page,
        // which starts an eighth of the width in.
        EXPECT_TRUE(IsNear(picture.At(0.125 + 0.75 / 44, 0.5), RGB(0, 0, 0)));
        // The page ends at 0.875 of the width and the frame is 2 / 44 of 0.75 thick, so going in
        // by half of that, 0.75 / 44, hits its middle.
        EXPECT_TRUE(IsNear(picture.At(0.875 - 0.75 / 44, 0.5), RGB(0, 0, 0)));
        EXPECT_TRUE(IsNear(picture.At(0.05, 0.5), RGB(255, 255, 255)));
        EXPECT_TRUE(IsNear(picture.At(0.95, 0.5), RGB(255, 255, 255)));
        // On landscape A4 the page starts at 223 of 2479, about 0.09 of the height, so 0.03 lies
        // on the paper above it.
        EXPECT_TRUE(IsNear(picture.At(0.5, 0.03), RGB(255, 255, 255)));
    }
};

// Makes the printer calls itself and takes only FitToPage from CPrinter, so a failure here points
// to the drawing or the printer and not to the job's own sequence.
TEST_F(RealPrinterTest, ThePageViewPrintsTheFramedPageThroughTheDefaultPrinter)
{
    const PdfTimes before = PdfsOfTheJob();
    PRINTDLGA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    dialog.nCopies = 1;
    ASSERT_TRUE(::PrintDlgA(&dialog));
    ASSERT_NE(nullptr, dialog.hDC);
    // The handle refers to movable memory, which has to be locked for a pointer and stays locked
    // until ResetDC has read the settings.
    auto* mode = static_cast<DEVMODEA*>(::GlobalLock(dialog.hDevMode));
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    ::ResetDCA(dialog.hDC, mode);
    ::GlobalUnlock(dialog.hDevMode);
    // Read after ResetDC, because turning the paper swaps the printable width and height.
    const int horzRes = ::GetDeviceCaps(dialog.hDC, HORZRES);
    const int vertRes = ::GetDeviceCaps(dialog.hDC, VERTRES);
    std::printf("printable area %d x %d\n", horzRes, vertRes);

    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = kJobName;
    ASSERT_GT(::StartDocA(dialog.hDC, &document), 0);
    ASSERT_GT(::StartPage(dialog.hDC), 0);
    RECT image;
    m_view.GetPrintRect(image);
    // PrintTo composes the whole page afresh before it draws, so the test needs no earlier paint.
    m_view.PrintTo(dialog.hDC, CPrinter::FitToPage(image, horzRes, vertRes));
    EXPECT_GT(::EndPage(dialog.hDC), 0);
    EXPECT_GT(::EndDoc(dialog.hDC), 0);
    ::DeleteDC(dialog.hDC);
    ::GlobalFree(dialog.hDevMode);
    ::GlobalFree(dialog.hDevNames);

    const std::string pdf = WaitForNewPdf(before, 30000);
    ASSERT_NE("", pdf) << "no PDF of the job in " << PdfFolder();
    std::printf("printed %s\n", pdf.c_str());
    ExpectFramedPage(Rendered(pdf));
}

TEST_F(RealPrinterTest, ConfirmingThePrintDialogPrintsThePageInLandscape)
{
    const PdfTimes before = PdfsOfTheJob();
    {
        // Made first, since the CPrinter constructor doesn't return until the dialog is closed.
        CPrintDialogPresser presser(IDOK);
        CPrinter job(nullptr, kJobName, m_view);
        EXPECT_TRUE(presser.Pressed());
    }
    const std::string pdf = WaitForNewPdf(before, 30000);
    ASSERT_NE("", pdf) << "no PDF of the job in " << PdfFolder();
    ExpectFramedPage(Rendered(pdf));
    // These numbers hold for a printable area of 3508 x 2479: width 2631, height 2631 * 34 / 44 =
    // 2033, left (3508 - 2631) / 2 = 438 and top (2479 - 2033) / 2 = 223. Another default paper
    // size would change them.
    EXPECT_EQ((std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog",
                                        "rcDraw->left 438 top 223 right 2631 bottom 2033"}),
              PrinterLog());
}

TEST_F(RealPrinterTest, CancellingThePrintDialogLogsItAndPrintsNothing)
{
    const PdfTimes before = PdfsOfTheJob();
    {
        CPrintDialogPresser presser(IDCANCEL);
        CPrinter job(nullptr, kJobName, m_view);
        EXPECT_TRUE(presser.Pressed());
    }
    EXPECT_EQ((std::vector<std::string>{"CPrinter::CPrinter: Printer Dialog",
                                        "CPrinter::CPrinter: Unable to get a printer DC"}),
              PrinterLog());
    // Finding nothing is the passing result, so this waits the full three seconds to give an
    // unwanted job time to appear.
    EXPECT_EQ("", WaitForNewPdf(before, 3000));
}

}  // namespace
