/*
 * Drives the log through real files: each test of the fixture runs in its own temporary folder,
 * where WriteLog appends to log.txt only while g_bLoggingEnabled is set. The later tests need no
 * file: they check that the environment sets that switch and that an assertion's text is built
 * whole. The switch is global, so it is turned off again after use.
 */
#include "base/Log.h"

#include "common/TempFolder.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <regex>

namespace {

class LogTest : public ::testing::Test
{
protected:
    void TearDown() override { g_bLoggingEnabled = false; }

    TempFolder m_folder;
};

bool FileExists(const char* name)
{
    return ::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(LogTest, WithLoggingOffACallCreatesNoFileAndReturnsOne)
{
    g_bLoggingEnabled = false;
    EXPECT_EQ(1, WriteLog("nothing %i", 5));
    EXPECT_FALSE(FileExists("log.txt"));
}

TEST_F(LogTest, TwoCallsAppendTwoStampedLines)
{
    g_bLoggingEnabled = true;
    EXPECT_EQ(1, WriteLog("WM_Create %s", "C:\\album"));
    EXPECT_EQ(1, WriteLog("value %i and %u", -3, 7u));

    const std::string text = TempFolder::ReadText("log.txt");
    // The stamp may be negative, because the clock's unsigned 32-bit milliseconds can pass the
    // range of a signed long. Both kinds of line ending are accepted.
    const std::regex expected("-?[0-9]+:  WM_Create C:\\\\album\r?\n-?[0-9]+:  value -3 and 7\r?\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogTest, TheStampIsTenthsOfASecondOfTheMultimediaClock)
{
    g_bLoggingEnabled = true;
    const long before = static_cast<long>(::timeGetTime()) / 100;
    WriteLog("tick");
    const long after = static_cast<long>(::timeGetTime()) / 100;

    // stol stops at the colon after the stamp. A clock reading of 12345 ms gives 123, and reading
    // the clock before and after the call bounds the stamp without needing an exact time.
    const long stamp = std::stol(TempFolder::ReadText("log.txt"));
    EXPECT_LE(before, stamp);
    EXPECT_GE(after, stamp);
}

TEST_F(LogTest, AMessageEndingInANewlineLeavesAnEmptyLine)
{
    g_bLoggingEnabled = true;
    WriteLog("first\n");
    WriteLog("second");
    const std::string text = TempFolder::ReadText("log.txt");
    // The log adds its own line end, so the message's newline leaves a blank line before the next
    // stamp.
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]+:  first\r?\n\r?\n[0-9]+:  second\r?\n"))) << text;
}

TEST_F(LogTest, AnExistingLogIsAppendedToNeverEmptied)
{
    TempFolder::WriteBytes("log.txt", {'o', 'l', 'd', '\n'});
    g_bLoggingEnabled = true;
    WriteLog("new");
    const std::string text = TempFolder::ReadText("log.txt");
    EXPECT_EQ(0u, text.find("old\n")) << text;
    EXPECT_NE(std::string::npos, text.find(":  new")) << text;
}

TEST_F(LogTest, WhenTheLogCannotBeOpenedTheCallReturnsZero)
{
    // A folder where the file should be: opening it for appending fails even
    // for a user whom no file permission stops.
    ASSERT_TRUE(::CreateDirectoryA("log.txt", nullptr));
    g_bLoggingEnabled = true;
    EXPECT_EQ(0, WriteLog("lost"));
}

TEST(LogSwitchTest, OnlyPlakoraLogEqualToOneSwitchesLoggingOn)
{
    const struct {
        const char* value;
        bool enabled;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}, {nullptr, false}};
    for (const auto& c : cases) {
        ::SetEnvironmentVariableA("PLAKORA_LOG", c.value);
        // The C runtime keeps its own copy of the environment.
        _putenv_s("PLAKORA_LOG", c.value ? c.value : "");
        EnableLogFromEnvironment();
        EXPECT_EQ(c.enabled, g_bLoggingEnabled) << (c.value ? c.value : "(unset)");
    }
    // An empty value removes the variable from the runtime's copy, so no later test sees it.
    _putenv_s("PLAKORA_LOG", "");
    g_bLoggingEnabled = false;
}

TEST(AssertionTextTest, HoldsTheWholeTextWhateverTheLengths)
{
    // The path and the expression run to over 2,400 characters and the line number is the largest
    // 32-bit one, so a short fixed buffer would cut the text.
    const std::string file = "C:\\" + std::string(1500, 'f') + "\\Subclass.cpp";
    const std::string expression = std::string(900, 'e') + "m_pOldWndProc";
    const std::string text = FormatAssertionText(expression.c_str(), file.c_str(), 4294967295u);
    EXPECT_EQ("at line 4294967295 in file " + file + ": \"" + expression + "\": OK to continue.", text);
}

TEST(AssertionTextTest, ShortPartsFillTheSameForm)
{
    EXPECT_EQ("at line 12 in file a.cpp: \"p\": OK to continue.", FormatAssertionText("p", "a.cpp", 12));
}

}  // namespace
