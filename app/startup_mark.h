#pragma once

class AppState;
class QQuickWindow;

// With VENDORA_STARTUP_MARK set, the app writes one line to its standard output when the window
// has drawn its first page (sign-in or home), so that a cold start can be timed from outside.
namespace StartupMark {

inline constexpr char line[] = "vendora: first page drawn";

void watch(QQuickWindow &window, const AppState &state);

} // namespace StartupMark
