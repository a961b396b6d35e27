#pragma once

// Whether the app's window is wider than high, for launchers that choose between a dialog and a sheet.
namespace WindowOrientation {

[[nodiscard]] bool isLandscape();
// A window is shown and it is not wider than high; false without a window.
[[nodiscard]] bool isPortrait();

} // namespace WindowOrientation
