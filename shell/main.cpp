/*
 * Starts the Windows program: wWinMain passes a Win32ShellPlatform to ShellStartup::run and
 * returns its result as the exit code. The platform supplies the Win32 side of startup, from
 * console, COM and arguments to the main window. It also owns the message loop that the window
 * refers to.
 */
#include "console.h"
#include "host_window.h"
#include "message_loop.h"
#include "shell_startup.h"
#include "utf8_conversion.h"
#include "window_kit.h"

#include <memory>
#include <objbase.h>
#include <shellapi.h>

namespace {

// Before the entry runs: the main window stays hidden until the app shows it.
[[maybe_unused]] const bool kWindowKitConfigured = [] {
    WindowKit::configure({.hideAtStartup = true});
    return true;
}();

class Win32ShellPlatform : public ShellPlatform
{
public:
    bool attachParentConsole() override { return AttachConsole(ATTACH_PARENT_PROCESS) != 0; }
    bool debuggerPresent() override { return IsDebuggerPresent() != 0; }
    void openConsole() override { Console::openConsole(); }
    void initializeCom() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void uninitializeCom() override { CoUninitialize(); }

    std::vector<std::string> readArguments() override
    {
        int count = 0;
        wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
        if (arguments == nullptr)
            return {};
        // The cast below reads wchar_t text as char16_t, which needs both to be the same size.
        static_assert(sizeof(wchar_t) == sizeof(char16_t));
        std::vector<std::string> converted = Utf8Conversion::argumentsAfterProgram(
            {reinterpret_cast<const char16_t *const *>(arguments), static_cast<size_t>(count)});
        // CommandLineToArgvW returns one block holding the array and its strings, so it is freed
        // only after the conversion.
        LocalFree(arguments);
        return converted;
    }

    bool createMainWindow(const ShellProject &project, const std::wstring &title,
                          const DpiScale::Frame &frame) override
    {
        m_window = std::make_unique<HostWindow>(m_loop, project);
        // On failure the window object stays in m_window until destroyMainWindow or the platform's
        // end.
        if (!m_window->create(title, frame))
            return false;
        m_window->setQuitWhenClosed(true);
        return true;
    }

    void runMessageLoop() override { m_loop.run(); }
    void destroyMainWindow() override { m_window.reset(); }

private:
    // Declared before m_window so that it is destroyed after it: HostWindow's destructor may still
    // call removeEngine on this loop.
    MessageLoop m_loop;
    std::unique_ptr<HostWindow> m_window;
};

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    Win32ShellPlatform platform;
    return ShellStartup::run(platform);
}
