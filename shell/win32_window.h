#pragma once

#include "dpi_scale.h"

#include <string>
#include <windows.h>

// A DPI-aware top-level window of the class RUNNER_WIN32_WINDOW that can host a child view.
class Win32Window
{
public:
    static constexpr wchar_t kClassName[] = L"RUNNER_WIN32_WINDOW";

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window, maximised, with origin and size given at 96 DPI and scaled to the
    // monitor nearest the origin; false when the window or its content cannot be made.
    bool create(const std::wstring &title, const DpiScale::Frame &frame);
    void setQuitWhenClosed(bool quitWhenClosed);
    // Makes the window the child content, filling the client area and holding the focus.
    void attachView(HWND view);
    void teardown();

    [[nodiscard]] HWND handle() const { return m_window; }

protected:
    virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool afterCreate();
    virtual void beforeDestroy();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static void registerClass();
    static void unregisterClass();
    void fillClientArea() const;

    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
    bool m_quitWhenClosed = false;

    static inline int s_liveWindows = 0;
    static inline bool s_classRegistered = false;
};
