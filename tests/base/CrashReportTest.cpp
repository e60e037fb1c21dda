/*
 * Checks the path built for a crash dump beside another file, and the test faults that an
 * environment variable can switch on. The fault test follows the order the calls need: set the
 * variable, read it with EnableTestFaultFromEnvironment, ask with RequestTestFault, then collect
 * the answer once with TakeRequestedTestFault.
 */
#include "base/CrashReport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kDump[] = "Plakora2.dmp";

TEST(PathBesideTest, TheNameTakesThePlaceOfWhatFollowsTheLastSeparator)
{
    // Backslash, slash and the drive's colon all count as separators and are kept; the last one
    // decides, so "C:\\a/b\\c/log.txt" is cut after "c/". With no separator the bare name is the
    // result.
    const struct {
        const char* path;
        const char* beside;
    } cases[] = {
        {"log.txt", "Plakora2.dmp"},
        {"C:\\album\\log.txt", "C:\\album\\Plakora2.dmp"},
        {"logs/log.txt", "logs/Plakora2.dmp"},
        {"C:\\a/b\\c/log.txt", "C:\\a/b\\c/Plakora2.dmp"},
        {"C:log.txt", "C:Plakora2.dmp"},
        {"\\\\server\\share\\log.txt", "\\\\server\\share\\Plakora2.dmp"},
        {"C:\\album\\", "C:\\album\\Plakora2.dmp"},
        {"", "Plakora2.dmp"},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH];
        EXPECT_TRUE(PathBeside(c.path, kDump, out, sizeof out)) << c.path;
        EXPECT_STREQ(c.beside, out) << c.path;
    }
}

TEST(PathBesideTest, APathThatDoesNotFitLeavesNothingHalfWritten)
{
    const char path[] = "C:\\album\\log.txt";
    const std::string expected = "C:\\album\\Plakora2.dmp";
    char out[64];
    // The terminating zero needs its place too.
    ASSERT_TRUE(PathBeside(path, kDump, out, expected.size() + 1));
    EXPECT_EQ(expected, out);
    // The full path has 21 characters and needs 22 bytes. Size 21 lacks only the terminator, 9
    // ends right after the folder, 5 falls inside it and 1 has room for the terminator alone.
    for (const std::size_t size : {expected.size(), std::size_t{9}, std::size_t{5}, std::size_t{1}}) {
        // Filled with 'x' so that a zero in out[0] can only come from the call.
        std::memset(out, 'x', sizeof out);
        EXPECT_FALSE(PathBeside(path, kDump, out, size)) << size;
        EXPECT_EQ('\0', out[0]) << size;
    }
    // With size 0 no byte belongs to the callee, so not even a terminator may be written.
    out[0] = 'x';
    EXPECT_FALSE(PathBeside(path, kDump, out, 0));
    EXPECT_EQ('x', out[0]);
}

TEST(TestFaultTest, OnlyTheSwitchsThreeValuesMakeARequestCount)
{
    const struct {
        const char* value;
        TestFault fault;
    } cases[] = {{"1", kTestAccessViolation}, {"throw", kTestUncaughtException}, {"stack", kTestStackOverflow},
                 {"0", kNoTestFault},          {"", kNoTestFault},               {"yes", kNoTestFault},
                 {"Stack", kNoTestFault},      {nullptr, kNoTestFault}};
    for (const auto& c : cases) {
        // The C runtime keeps its own copy of the environment.
        ::SetEnvironmentVariableA("PLAKORA_TEST_FAULT", c.value);
        // An empty value removes the variable from the runtime's copy, so the "" and null rows
        // look the same there.
        _putenv_s("PLAKORA_TEST_FAULT", c.value != nullptr ? c.value : "");
        EnableTestFaultFromEnvironment();
        EXPECT_EQ(kNoTestFault, TakeRequestedTestFault()) << "asked for nothing";
        RequestTestFault();
        EXPECT_EQ(c.fault, TakeRequestedTestFault()) << (c.value != nullptr ? c.value : "(unset)");
        EXPECT_EQ(kNoTestFault, TakeRequestedTestFault()) << "taken once";
    }
    // The setting is process-wide; reading the emptied variable again turns it off for later
    // tests.
    _putenv_s("PLAKORA_TEST_FAULT", "");
    EnableTestFaultFromEnvironment();
}

}  // namespace
