#pragma once

// The process's console when it was not started from one.
namespace Console {

// Opens a console and routes standard output and standard error to it; without one, nothing.
void openConsole();

} // namespace Console
