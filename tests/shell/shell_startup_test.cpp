/*
 * Checks which platform steps ShellStartup::run takes, in what order, and the exit code it
 * returns, with a mock in place of the platform. Three scripted answers steer a run:
 * attachParentConsole and debuggerPresent decide whether a console is opened, and createMainWindow
 * decides whether the message loop runs. The code is 0 after the loop and 1 when no window was
 * made.
 */
#include "shell_startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::_;
using ::testing::Field;
using ::testing::InSequence;
using ::testing::Return;

namespace {

class MockShellPlatform : public ShellPlatform
{
public:
    MOCK_METHOD(bool, attachParentConsole, (), (override));
    MOCK_METHOD(bool, debuggerPresent, (), (override));
    MOCK_METHOD(void, openConsole, (), (override));
    MOCK_METHOD(void, initializeCom, (), (override));
    MOCK_METHOD(void, uninitializeCom, (), (override));
    MOCK_METHOD(std::vector<std::string>, readArguments, (), (override));
    MOCK_METHOD(bool, createMainWindow, (const ShellProject &, const std::wstring &, const DpiScale::Frame &),
                (override));
    MOCK_METHOD(void, runMessageLoop, (), (override));
    MOCK_METHOD(void, destroyMainWindow, (), (override));
};

} // namespace

TEST(ShellStartupTest, RunsTheLoopAndEndsWithZeroOnceTheWindowCloses)
{
    MockShellPlatform platform;
    // The second argument is U+0633 as its two UTF-8 bytes, which shows that text outside ASCII
    // reaches the project unchanged.
    const std::vector<std::string> arguments{"--locale=ar", "\xd8\xb3"};
    {
        // While this object lives, the expectations made in its block must be met in the order
        // written: COM starts before the window is made and ends before destroyMainWindow.
        InSequence order;
        EXPECT_CALL(platform, attachParentConsole()).WillOnce(Return(true));
        EXPECT_CALL(platform, initializeCom());
        EXPECT_CALL(platform, readArguments()).WillOnce(Return(arguments));
        EXPECT_CALL(platform,
                    createMainWindow(
                        AllOf(Field(&ShellProject::assetsPath, "data\\qt"),
                              Field(&ShellProject::icuDataPath, "data\\icudtl.dat"),
                              Field(&ShellProject::appLibraryPath, "data\\app.so"),
                              Field(&ShellProject::entrypoint, ""),
                              Field(&ShellProject::entrypointArguments, arguments)),
                        std::wstring(L"Vendora"), DpiScale::Frame{0, 0, 400, 800}))
            .WillOnce(Return(true));
        EXPECT_CALL(platform, runMessageLoop());
        EXPECT_CALL(platform, uninitializeCom());
        EXPECT_CALL(platform, destroyMainWindow());
    }
    // A plain mock only warns about a call that has no expectation, so Times(0) is what makes an
    // unwanted console step fail the test.
    EXPECT_CALL(platform, debuggerPresent()).Times(0);
    EXPECT_CALL(platform, openConsole()).Times(0);

    EXPECT_EQ(ShellStartup::run(platform), 0);
}

TEST(ShellStartupTest, EndsWithOneWithoutALoopWhenTheWindowCannotBeMade)
{
    MockShellPlatform platform;
    EXPECT_CALL(platform, attachParentConsole()).WillOnce(Return(false));
    // The debugger is asked about only after attaching to a parent console has failed; a second no
    // leaves the run without a console.
    EXPECT_CALL(platform, debuggerPresent()).WillOnce(Return(false));
    EXPECT_CALL(platform, openConsole()).Times(0);
    EXPECT_CALL(platform, initializeCom());
    EXPECT_CALL(platform, readArguments()).WillOnce(Return(std::vector<std::string>{}));
    EXPECT_CALL(platform, createMainWindow(_, _, _)).WillOnce(Return(false));
    EXPECT_CALL(platform, runMessageLoop()).Times(0);
    // COM stays initialised on this path: the process ends right after.
    EXPECT_CALL(platform, uninitializeCom()).Times(0);
    // The window is destroyed even though creating it failed, so a platform has to accept this
    // call without a window.
    EXPECT_CALL(platform, destroyMainWindow());

    EXPECT_EQ(ShellStartup::run(platform), 1);
}

TEST(ShellStartupTest, OpensAConsoleOnlyUnderADebuggerWhenNoneCanBeAttached)
{
    MockShellPlatform platform;
    EXPECT_CALL(platform, attachParentConsole()).WillOnce(Return(false));
    EXPECT_CALL(platform, debuggerPresent()).WillOnce(Return(true));
    EXPECT_CALL(platform, openConsole());
    EXPECT_CALL(platform, initializeCom());
    EXPECT_CALL(platform, readArguments()).WillOnce(Return(std::vector<std::string>{}));
    // An empty argument list must arrive as an empty list; the title and the frame are left open
    // because the first test checks them.
    EXPECT_CALL(platform, createMainWindow(Field(&ShellProject::entrypointArguments, std::vector<std::string>{}), _, _))
        .WillOnce(Return(true));
    EXPECT_CALL(platform, runMessageLoop());
    EXPECT_CALL(platform, uninitializeCom());
    EXPECT_CALL(platform, destroyMainWindow());

    EXPECT_EQ(ShellStartup::run(platform), 0);
}
