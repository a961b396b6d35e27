// A small engine that stands in for the app library when the shell runs under Wine: it shows a
// view with the arguments it was started with, shows the main window through the window kit once
// its view is placed, and writes what it saw to the file named by its "--report=" argument.

#include "engine_api.h"

#include <cstdio>
#include <shellscalingapi.h>
#include <string>
#include <vector>

// Made by vendora_engine_create and freed by vendora_engine_destroy; in between, the window
// procedure reaches it through the view's user data.
struct VendoraEngine
{
    std::vector<std::string> arguments;
    // Stays empty without a "--report=" argument, and report then writes nothing.
    std::wstring reportPath;
    // Null until vendora_engine_register_window_kit is called; a kViewReady that arrives earlier
    // does not show the window. The engine does not free it.
    const VendoraWindowKit *kit = nullptr;
    HWND view = nullptr;
};

namespace {

constexpr wchar_t kViewClass[] = L"VENDORA_TEST_ENGINE_VIEW";
constexpr UINT kViewReady = WM_APP + 1;
// Sent by the window probe: play a move to a monitor of 192 DPI on the main window.
constexpr UINT kPlayDpiChange = WM_APP + 2;

// The first call only measures the length in UTF-16 units and the second fills the string. The
// size is passed explicitly, so no terminator is counted, and an empty text gives length 0 and an
// empty result.
std::wstring toUtf16(const std::string &text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Opens, appends and closes for each line, so another process can read the report while the engine
// still runs. Lines add to an existing file instead of replacing it.
void report(const VendoraEngine &engine, const std::string &line)
{
    if (engine.reportPath.empty())
        return;
    if (FILE *file = _wfopen(engine.reportPath.c_str(), L"ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

// Writes position and size, not the corners: {100, 50, 900, 1250} gives "100,50 800x1200".
std::string rectText(const RECT &rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left)
        + "x" + std::to_string(rect.bottom - rect.top);
}

// BeginPaint and EndPaint must frame the drawing, because BeginPaint marks the area as painted and
// WM_PAINT would otherwise keep coming. Arguments are listed in steps of 28 pixels, the first at
// 80 and the second at 108.
void paint(HWND view, const VendoraEngine &engine)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(view, &paint);
    RECT client;
    GetClientRect(view, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT band{client.left, client.top, client.right, client.top + 64};
    HBRUSH accent = CreateSolidBrush(RGB(0xEB, 0x53, 0x33));
    FillRect(dc, &band, accent);
    // A created brush has to be deleted after use, unlike the stock white one above.
    DeleteObject(accent);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT line{16, 20, client.right, 60};
    DrawTextW(dc, L"Vendora test engine", -1, &line, DT_SINGLELINE);
    SetTextColor(dc, RGB(0, 0, 0));
    line.top = 80;
    for (const std::string &argument : engine.arguments) {
        line.bottom = line.top + 24;
        const std::wstring text = L"argument: " + toUtf16(argument);
        DrawTextW(dc, text.c_str(), -1, &line, DT_SINGLELINE);
        line.top += 28;
    }
    EndPaint(view, &paint);
}

// Once the view sits in the main window, do what the app does when it is ready to be seen.
void showMainWindow(HWND view, const VendoraEngine &engine)
{
    HWND mainWindow = GetAncestor(view, GA_ROOT);
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length filled in beforehand. Its rcNormalPosition is the
    // restored rectangle even while the window is maximised.
    placement.length = sizeof(WINDOWPLACEMENT);
    GetWindowPlacement(mainWindow, &placement);
    report(engine, "restored_at_start=" + rectText(placement.rcNormalPosition));
    report(engine, std::string("hidden_until_shown=") + (IsWindowVisible(mainWindow) ? "0" : "1"));
    // Size limit, position and title are set before show, so the window first appears in its final
    // state.
    engine.kit->set_minimum_size(360, 640);
    engine.kit->center();
    engine.kit->set_title("Vendora");
    engine.kit->show();
    GetWindowPlacement(mainWindow, &placement);
    report(engine, "restored_when_shown=" + rectText(placement.rcNormalPosition));
}

LRESULT CALLBACK viewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Null during CreateWindowExW, since the user data is set only afterwards; messages from that
    // time go to DefWindowProcW.
    const auto *engine = reinterpret_cast<const VendoraEngine *>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (engine != nullptr) {
        if (message == WM_PAINT) {
            paint(view, *engine);
            return 0;
        }
        if (message == kViewReady && engine->kit != nullptr) {
            showMainWindow(view, *engine);
            return 0;
        }
        if (message == kPlayDpiChange) {
            HWND mainWindow = GetAncestor(view, GA_ROOT);
            RECT suggested{100, 50, 900, 1250};
            // SendMessageW returns only once the main window has handled the change, so the local
            // rectangle stays valid throughout and the frame read next is the result.
            SendMessageW(mainWindow, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
            RECT frame;
            GetWindowRect(mainWindow, &frame);
            report(*engine, "frame_after_dpi_change=" + rectText(frame));
            return 0;
        }
        if (message == WM_SETFOCUS) {
            report(*engine, "view_focused");
            return 0;
        }
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

} // namespace

VendoraEngine *vendora_engine_create(const VendoraProjectDescription *project)
{
    // The library is only looked for next to the program, not loaded; when it is absent the caller
    // gets null instead of an engine.
    const std::wstring appLibrary = programFolder() + toUtf16(project->app_library_path);
    if (GetFileAttributesW(appLibrary.c_str()) == INVALID_FILE_ATTRIBUTES)
        return nullptr;
    auto *engine = new VendoraEngine;
    for (int i = 0; i < project->entrypoint_argc; ++i) {
        const std::string argument = project->entrypoint_argv[i];
        engine->arguments.push_back(argument);
        // The prefix is 9 characters long, so the rest is the path; if the argument is repeated,
        // the last one counts.
        if (argument.starts_with("--report="))
            engine->reportPath = toUtf16(argument.substr(9));
    }
    // Reporting waits until the loop is done, because the report path may come from any argument.
    report(*engine, std::string("assets=") + project->assets_path);
    for (const std::string &argument : engine->arguments)
        report(*engine, "argument=" + argument);
    return engine;
}

HWND vendora_engine_create_view(VendoraEngine *engine, int width, int height)
{
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = GetModuleHandleW(nullptr);
    viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    viewClass.lpszClassName = kViewClass;
    RegisterClassW(&viewClass);
    // The view starts under the message-only parent, so despite WS_VISIBLE it is not seen until it
    // is moved into a real window.
    engine->view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    if (engine->view == nullptr)
        return nullptr;
    SetWindowLongPtrW(engine->view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    report(*engine, "view=" + std::to_string(width) + "x" + std::to_string(height));
    // Posted rather than sent, so it is handled from the message loop after this function has
    // returned, which leaves the caller time to place the view and register the kit.
    PostMessageW(engine->view, kViewReady, 0, 0);
    return engine->view;
}

void vendora_engine_destroy(VendoraEngine *engine)
{
    report(*engine, "engine_destroyed");
    // The window goes before the engine, because destroying it sends messages to viewProcedure,
    // which still reads the engine.
    if (engine->view != nullptr)
        DestroyWindow(engine->view);
    delete engine;
}

BOOL vendora_engine_handle_top_level_message(VendoraEngine *, HWND, UINT, WPARAM, LPARAM, LRESULT *)
{
    // FALSE means the message was not handled here, and the result is left untouched.
    return FALSE;
}

void vendora_engine_reload_system_fonts(VendoraEngine *engine)
{
    report(*engine, "fonts_reloaded");
}

void vendora_engine_register_window_kit(VendoraEngine *engine, const VendoraWindowKit *kit)
{
    engine->kit = kit;
}

// Falls back to 96, the DPI of unscaled display, when the monitor cannot be queried.
UINT vendora_get_dpi_for_monitor(HMONITOR monitor)
{
    UINT dpiX = 96;
    UINT dpiY = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return 96;
    return dpiX;
}

void vendora_resync_output_streams() {}
