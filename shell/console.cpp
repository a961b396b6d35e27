/*
 * Gives the process a console and points its output streams there.
 */
#include "console.h"

#include "engine_api.h"

#include <cstdio>
#include <io.h>
#include <iostream>

namespace Console {

void openConsole()
{
    // Fails if the process already has a console; its streams stay unchanged.
    if (!AllocConsole())
        return;
    if (freopen("CONOUT$", "w", stdout) == nullptr)
        _dup2(_fileno(stdout), 1);
    if (freopen("CONOUT$", "w", stderr) == nullptr)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    vendora_resync_output_streams();
}

} // namespace Console
