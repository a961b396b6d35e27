#pragma once

#include "engine_api.h"
#include "shell_startup.h"

// Owns the engine started with the project and its view; both end with the controller.
class ViewController
{
public:
    ViewController(int width, int height, const ShellProject &project);
    ~ViewController();
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    [[nodiscard]] VendoraEngine *engine() const { return m_engine; }
    [[nodiscard]] HWND view() const { return m_view; }

private:
    VendoraEngine *m_engine = nullptr;
    HWND m_view = nullptr;
};
