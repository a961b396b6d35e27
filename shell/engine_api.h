#pragma once

// The C interface between the Windows shell and the engine library that runs the app. The shell
// imports the library, so a missing library stops the program before it starts.

#include <windows.h>

#if defined(VENDORA_ENGINE_BUILD)
#define VENDORA_ENGINE_API __declspec(dllexport)
#else
#define VENDORA_ENGINE_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VendoraEngine VendoraEngine;

// Texts are UTF-8; paths are relative to the program's folder.
typedef struct VendoraProjectDescription
{
    const char *assets_path;
    const char *icu_data_path;
    const char *app_library_path;
    const char *entrypoint;
    int entrypoint_argc;
    const char *const *entrypoint_argv;
} VendoraProjectDescription;

// The main window's operations that the app uses once it is ready to be seen.
typedef struct VendoraWindowKit
{
    void (*set_minimum_size)(int width, int height);
    void (*center)(void);
    void (*set_title)(const char *title);
    void (*show)(void);
} VendoraWindowKit;

// Null when the engine cannot start (for example when the app library is missing).
VENDORA_ENGINE_API VendoraEngine *vendora_engine_create(const VendoraProjectDescription *project);
// The engine's view, a window of the given size that the shell makes its child; null on failure.
VENDORA_ENGINE_API HWND vendora_engine_create_view(VendoraEngine *engine, int width, int height);
// Ends the view and the engine.
VENDORA_ENGINE_API void vendora_engine_destroy(VendoraEngine *engine);
// The engine's first look at a message of the main window; true when it consumed it.
VENDORA_ENGINE_API BOOL vendora_engine_handle_top_level_message(VendoraEngine *engine, HWND window, UINT message,
                                                                 WPARAM wparam, LPARAM lparam, LRESULT *result);
VENDORA_ENGINE_API void vendora_engine_reload_system_fonts(VendoraEngine *engine);
VENDORA_ENGINE_API void vendora_engine_register_window_kit(VendoraEngine *engine, const VendoraWindowKit *kit);
VENDORA_ENGINE_API UINT vendora_get_dpi_for_monitor(HMONITOR monitor);
// Called after the shell reopened the standard streams on a new console.
VENDORA_ENGINE_API void vendora_resync_output_streams(void);

#ifdef __cplusplus
}
#endif
