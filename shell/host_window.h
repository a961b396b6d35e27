#pragma once

#include "message_loop.h"
#include "shell_startup.h"
#include "view_controller.h"
#include "win32_window.h"

#include <memory>

// The main window: starts the engine with the app once it exists and hosts the engine's view.
class HostWindow : public Win32Window
{
public:
    HostWindow(MessageLoop &loop, ShellProject project);
    ~HostWindow() override;

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool afterCreate() override;
    void beforeDestroy() override;

private:
    void endEngine();

    MessageLoop &m_loop;
    const ShellProject m_project;
    std::unique_ptr<ViewController> m_viewController;
};
