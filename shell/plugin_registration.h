#pragma once

#include "engine_api.h"

// The native plug-ins the shell hands to the engine. The others the app needs (connectivity,
// network information, printing, PDF, file dialogs, URL opening, window control) are Qt's,
// inside the app library.
namespace PluginRegistration {

void registerPlugins(VendoraEngine *engine);

} // namespace PluginRegistration
