// Looks at the shell's main window from outside, as a person would: "wait" until it is shown and
// print what it looks like, "restore" bring it out of maximised and print it again, "shrink" try
// to make it smaller than its minimum, "fontchange" tell it the fonts changed, "dpichange" have the test engine play a move to another monitor,
// "close" close it; "resources <program>" prints the program's version, icon and manifest.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

HWND mainWindow()
{
    return FindWindowW(L"RUNNER_WIN32_WINDOW", nullptr);
}

HWND waitForShownWindow()
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        HWND window = mainWindow();
        if (window != nullptr && IsWindowVisible(window))
            return window;
        Sleep(100);
    }
    return nullptr;
}

int describe(HWND window)
{
    wchar_t title[64];
    GetWindowTextW(window, title, 64);
    RECT client;
    GetClientRect(window, &client);
    HWND view = GetWindow(window, GW_CHILD);
    RECT viewRect{};
    if (view != nullptr)
        GetClientRect(view, &viewRect);
    std::printf("title=%ls\n", title);
    RECT frame;
    GetWindowRect(window, &frame);
    std::printf("maximized=%d\n", IsZoomed(window) ? 1 : 0);
    std::printf("frame=%ld,%ld %ldx%ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    std::printf("view_fills_client=%d\n", view != nullptr && EqualRect(&viewRect, &client) ? 1 : 0);
    return 0;
}

int describeResources(const char *program)
{
    const DWORD size = GetFileVersionInfoSizeA(program, nullptr);
    std::vector<char> version(size);
    if (size == 0 || !GetFileVersionInfoA(program, 0, size, version.data()))
        return 1;
    for (const char *name : {"FileVersion", "ProductVersion", "ProductName", "InternalName", "FileDescription",
                             "OriginalFilename"}) {
        char *value = nullptr;
        UINT length = 0;
        const std::string key = std::string("\\StringFileInfo\\040904e4\\") + name;
        if (VerQueryValueA(version.data(), key.c_str(), reinterpret_cast<void **>(&value), &length))
            std::printf("%s=%s\n", name, value);
    }
    HMODULE module = LoadLibraryExA(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    std::printf("icon_101=%d\n", FindResourceW(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON) != nullptr ? 1 : 0);
    std::printf("manifest=%d\n", FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST) != nullptr ? 1 : 0);
    FreeLibrary(module);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "resources") == 0)
        return describeResources(argv[2]);
    if (argc != 2)
        return 2;
    HWND window = std::strcmp(argv[1], "wait") == 0 ? waitForShownWindow() : mainWindow();
    if (window == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    if (std::strcmp(argv[1], "wait") == 0)
        return describe(window);
    if (std::strcmp(argv[1], "fontchange") == 0) {
        SendMessageW(window, WM_FONTCHANGE, 0, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "restore") == 0) {
        ShowWindow(window, SW_RESTORE);
        return describe(window);
    }
    if (std::strcmp(argv[1], "shrink") == 0) {
        SetWindowPos(window, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return describe(window);
    }
    if (std::strcmp(argv[1], "dpichange") == 0) {
        SendMessageW(GetWindow(window, GW_CHILD), WM_APP + 2, 0, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "close") == 0) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return 2;
}
