/*
 * Makes a top-level window whose messages reach its C++ object through a pointer kept in the
 * window's user data. create hands the object to CreateWindowExW, windowProcedure stores it at
 * WM_NCCREATE, and the messages after that go to handleMessage. teardown serves both a request to
 * close and WM_DESTROY. The static members count the living objects and record whether their
 * shared window class is registered.
 */
#include "win32_window.h"

#include "engine_api.h"
#include "resource.h"

namespace {

// Present from Windows 10 1607; it scales the title bar and borders with the monitor.
void enableNonClientDpiScaling(HWND window)
{
    // Looked up at run time, because a direct import would keep the program from starting on a
    // Windows without this function.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (user32 == nullptr)
        return;
    using EnableNonClientDpiScaling = BOOL(WINAPI *)(HWND);
    if (auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
            reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window()
{
    ++s_liveWindows;
}

Win32Window::~Win32Window()
{
    // The count drops first, so that teardown of the last object sees zero and unregisters the
    // class.
    --s_liveWindows;
    teardown();
}

bool Win32Window::create(const std::wstring &title, const DpiScale::Frame &frame)
{
    // A repeated create replaces the earlier window.
    teardown();
    if (!s_classRegistered)
        registerClass();

    HMONITOR monitor = MonitorFromPoint(POINT{frame.x, frame.y}, MONITOR_DEFAULTTONEAREST);
    const DpiScale::Frame scaled = DpiScale::scaled(frame, vendora_get_dpi_for_monitor(monitor));
    // The last argument lets windowProcedure set m_window during WM_NCCREATE, so the handle is in
    // place before afterCreate runs.
    HWND window = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE,
                                  scaled.x, scaled.y, scaled.width, scaled.height, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), this);
    if (window == nullptr)
        return false;
    return afterCreate();
}

void Win32Window::setQuitWhenClosed(bool quitWhenClosed)
{
    m_quitWhenClosed = quitWhenClosed;
}

void Win32Window::attachView(HWND view)
{
    // Stored first, because fillClientArea does nothing while this handle is null.
    m_childContent = view;
    SetParent(view, m_window);
    fillClientArea();
    SetFocus(view);
}

void Win32Window::teardown()
{
    // Closing through teardown gets here twice, the second time from WM_DESTROY, so an override
    // has to bear repeated calls.
    beforeDestroy();
    if (m_window != nullptr) {
        HWND window = m_window;
        // DestroyWindow sends WM_DESTROY before it returns, and that calls teardown again; the
        // null handle keeps the inner call from destroying the window a second time.
        m_window = nullptr;
        DestroyWindow(window);
    }
    if (s_liveWindows == 0)
        unregisterClass();
}

LRESULT Win32Window::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_window = nullptr;
        teardown();
        // The quit message makes GetMessageW return 0, which ends MessageLoop::run.
        if (m_quitWhenClosed)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        fillClientArea();
        return 0;
    case WM_ACTIVATE:
        if (m_childContent != nullptr)
            SetFocus(m_childContent);
        return 0;
    case WM_DPICHANGED: {
        // Windows passes a frame already fitted to the new DPI; the resize then brings WM_SIZE,
        // which refits the child.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::afterCreate()
{
    return true;
}

void Win32Window::beforeDestroy() {}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<Win32Window *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->handleMessage(window, message, wparam, lparam);
    // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet and get the
    // default handling.
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::registerClass()
{
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    s_classRegistered = true;
}

void Win32Window::unregisterClass()
{
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    s_classRegistered = false;
}

void Win32Window::fillClientArea() const
{
    if (m_childContent == nullptr)
        return;
    RECT client;
    GetClientRect(m_window, &client);
    MoveWindow(m_childContent, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}
