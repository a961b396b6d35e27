#pragma once

#include "dpi_scale.h"

#include <string>
#include <vector>

// What the engine is started with: where it finds the app and its data, and the arguments.
struct ShellProject
{
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::string entrypoint;
    std::vector<std::string> entrypointArguments;

    // Paths inside the given folder, relative to the program.
    static ShellProject fromFolder(const std::string &dataFolder);
};

// The operating-system steps of the program's start-up, so that their order and the exit codes
// can be checked without Windows.
class ShellPlatform
{
public:
    virtual ~ShellPlatform() = default;
    virtual bool attachParentConsole() = 0;
    virtual bool debuggerPresent() = 0;
    virtual void openConsole() = 0;
    virtual void initializeCom() = 0;
    virtual void uninitializeCom() = 0;
    virtual std::vector<std::string> readArguments() = 0;
    // Makes the main window with the engine; false when the window or the engine cannot be made.
    virtual bool createMainWindow(const ShellProject &project, const std::wstring &title,
                                  const DpiScale::Frame &frame) = 0;
    virtual void runMessageLoop() = 0;
    virtual void destroyMainWindow() = 0;
};

namespace ShellStartup {

inline constexpr char kDataFolder[] = "data";
// The folder inside "data" where the build places the engine's assets.
inline constexpr char kAssetsFolderName[] = "qt";
inline constexpr wchar_t kWindowTitle[] = L"Vendora";
inline constexpr DpiScale::Frame kWindowFrame{0, 0, 400, 800};

// Runs the program from console set-up to the end of the message loop; returns the exit code.
int run(ShellPlatform &platform);

} // namespace ShellStartup
