#pragma once

// Whether the app's window is wider than high, for launchers that choose between a dialog and a sheet.
namespace WindowOrientation {

[[nodiscard]] bool isLandscape();

} // namespace WindowOrientation
