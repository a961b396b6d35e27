/*
 * Catches the main window at its creation with a CBT hook and steers it afterwards through a
 * subclass procedure. configure installs the hook, creationHook knows the window by its class
 * name, and mainWindowProcedure applies the hidden state and the minimum size. The operations
 * given to the engine work on the same static state, and those that need the window do nothing
 * while s_mainWindow is null.
 */
#include "window_kit.h"

#include "win32_window.h"

#include <commctrl.h>
#include <string>

namespace {

// One main window per process, made on the thread that configured the kit.
WindowKit::Configuration s_configuration;
HHOOK s_hook = nullptr;
HWND s_mainWindow = nullptr;
bool s_holdHidden = false;
POINT s_minimumSize{0, 0};

std::wstring toUtf16(const char *text)
{
    // The length -1 makes the count include the terminating zero: "abc" gives 4, and the resize
    // below cuts the result to 3. Zero means the conversion failed.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

bool isMainWindow(HWND window)
{
    // A class name too long for the buffer is cut short and then simply compares unequal.
    wchar_t className[64];
    return GetClassNameW(window, className, 64) > 0 && std::wstring_view(className) == Win32Window::kClassName;
}

} // namespace

void WindowKit::configure(const Configuration &configuration)
{
    s_configuration = configuration;
    // A repeated call changes the configuration but keeps the one hook.
    if (s_hook == nullptr)
        s_hook = SetWindowsHookExW(WH_CBT, creationHook, nullptr, GetCurrentThreadId());
}

const VendoraWindowKit *WindowKit::operations()
{
    static const VendoraWindowKit kit{setMinimumSize, center, setTitle, show};
    return &kit;
}

LRESULT CALLBACK WindowKit::creationHook(int code, WPARAM wparam, LPARAM lparam)
{
    // This comes before the window receives WM_NCCREATE, so the subclass is in place before the
    // window can first be shown.
    if (code == HCBT_CREATEWND) {
        auto *window = reinterpret_cast<HWND>(wparam);
        if (isMainWindow(window)) {
            s_mainWindow = window;
            s_holdHidden = s_configuration.hideAtStartup;
            SetWindowSubclass(window, mainWindowProcedure, 0, 0);
        }
    }
    return CallNextHookEx(s_hook, code, wparam, lparam);
}

LRESULT CALLBACK WindowKit::mainWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                UINT_PTR id, DWORD_PTR)
{
    // The window is created visible and maximised; it stays hidden until the app is ready.
    if (message == WM_WINDOWPOSCHANGING && s_holdHidden)
        reinterpret_cast<WINDOWPOS *>(lparam)->flags &= ~SWP_SHOWWINDOW;
    // The default handling runs first so that it cannot overwrite the minimum. A width of 0, the
    // initial value, leaves the system's own limit.
    if (message == WM_GETMINMAXINFO && s_minimumSize.x > 0) {
        const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
        reinterpret_cast<MINMAXINFO *>(lparam)->ptMinTrackSize = s_minimumSize;
        return result;
    }
    // The last message a window receives, so the handle is forgotten here and later operations
    // find no window.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, mainWindowProcedure, id);
        s_mainWindow = nullptr;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

void WindowKit::setMinimumSize(int width, int height)
{
    s_minimumSize = POINT{width, height};
}

void WindowKit::center()
{
    if (s_mainWindow == nullptr)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(s_mainWindow, &placement);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(MONITORINFO);
    GetMonitorInfoW(MonitorFromWindow(s_mainWindow, MONITOR_DEFAULTTONEAREST), &monitor);
    // The restored frame moves, so the window comes back centred when it leaves maximised.
    RECT &frame = placement.rcNormalPosition;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    // With a work area from 0 to 1920 and a width of 400, left is (0 + 1920 - 400) / 2 = 760.
    frame.left = (monitor.rcWork.left + monitor.rcWork.right - width) / 2;
    frame.top = (monitor.rcWork.top + monitor.rcWork.bottom - height) / 2;
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    // Centring must not reveal a hidden window, and a visible one is not activated by it.
    placement.showCmd = IsWindowVisible(s_mainWindow) ? SW_SHOWNA : SW_HIDE;
    SetWindowPlacement(s_mainWindow, &placement);
}

void WindowKit::setTitle(const char *title)
{
    if (s_mainWindow != nullptr)
        SetWindowTextW(s_mainWindow, toUtf16(title).c_str());
}

void WindowKit::show()
{
    // Lifted before ShowWindow, which sends WM_WINDOWPOSCHANGING at once; mainWindowProcedure
    // would otherwise strip the show flag again.
    s_holdHidden = false;
    if (s_mainWindow != nullptr)
        ShowWindow(s_mainWindow, SW_SHOW);
}
