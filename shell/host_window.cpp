/*
 * Ties the engine's life to the main window's. Creation starts the engine, enters it in the
 * message loop and attaches its view; from then on it sees window messages before Win32Window
 * does. Both beforeDestroy and the destructor end it through endEngine, which does its work once.
 */
#include "host_window.h"

#include "plugin_registration.h"

HostWindow::HostWindow(MessageLoop &loop, ShellProject project)
    : m_loop(loop)
    , m_project(std::move(project))
{
}

HostWindow::~HostWindow()
{
    endEngine();
}

LRESULT HostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Empty until afterCreate makes it and again after endEngine; messages then go straight to
    // Win32Window.
    if (m_viewController) {
        LRESULT result = 0;
        if (vendora_engine_handle_top_level_message(m_viewController->engine(), window, message, wparam, lparam,
                                                    &result))
            return result;
        if (message == WM_FONTCHANGE)
            vendora_engine_reload_system_fonts(m_viewController->engine());
    }
    return Win32Window::handleMessage(window, message, wparam, lparam);
}

bool HostWindow::afterCreate()
{
    if (!Win32Window::afterCreate())
        return false;
    RECT client;
    GetClientRect(handle(), &client);
    m_viewController = std::make_unique<ViewController>(client.right - client.left, client.bottom - client.top,
                                                        m_project);
    if (m_viewController->engine() == nullptr || m_viewController->view() == nullptr)
        return false;
    PluginRegistration::registerPlugins(m_viewController->engine());
    m_loop.addEngine(m_viewController->engine());
    attachView(m_viewController->view());
    return true;
}

void HostWindow::beforeDestroy()
{
    endEngine();
}

void HostWindow::endEngine()
{
    if (!m_viewController)
        return;
    // The loop must let go of the engine first, since the pointer comes from the controller
    // destroyed next.
    m_loop.removeEngine(m_viewController->engine());
    m_viewController.reset();
}
