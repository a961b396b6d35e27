#pragma once

#include "engine_api.h"

// Keeps the main window hidden from its creation until the app shows it, and gives the app the
// main window's minimum size, centring, title and visibility.
class WindowKit
{
public:
    struct Configuration
    {
        bool hideAtStartup = false;
    };

    // Installs the creation hook on the calling thread; set up before any window exists.
    static void configure(const Configuration &configuration);
    static const VendoraWindowKit *operations();

private:
    static LRESULT CALLBACK creationHook(int code, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK mainWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                UINT_PTR id, DWORD_PTR data);
    static void setMinimumSize(int width, int height);
    static void center();
    static void setTitle(const char *title);
    static void show();
};
