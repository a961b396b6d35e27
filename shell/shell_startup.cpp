/*
 * Builds the engine's project description from a folder and drives the start-up through
 * ShellPlatform: console, COM, project, main window, message loop, then the closing steps. The
 * exit code is 0 after the loop ends and 1 when createMainWindow fails.
 */
#include "shell_startup.h"

ShellProject ShellProject::fromFolder(const std::string &dataFolder)
{
    // For the folder "data" the assets path becomes "data\qt"; the arguments stay empty until run
    // fills them.
    return {.assetsPath = dataFolder + "\\" + ShellStartup::kAssetsFolderName,
            .icuDataPath = dataFolder + "\\icudtl.dat",
            .appLibraryPath = dataFolder + "\\app.so",
            .entrypoint = {},
            .entrypointArguments = {}};
}

namespace ShellStartup {

int run(ShellPlatform &platform)
{
    // A console only when started from one, or under a debugger that shows nothing otherwise.
    if (!platform.attachParentConsole() && platform.debuggerPresent())
        platform.openConsole();
    platform.initializeCom();

    ShellProject project = ShellProject::fromFolder(kDataFolder);
    project.entrypointArguments = platform.readArguments();

    if (!platform.createMainWindow(project, kWindowTitle, kWindowFrame)) {
        platform.destroyMainWindow();
        return 1;
    }
    platform.runMessageLoop();
    platform.uninitializeCom();
    platform.destroyMainWindow();
    return 0;
}

} // namespace ShellStartup
