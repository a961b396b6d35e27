/*
 * Hands the engine the table of window operations that WindowKit provides.
 */
#include "plugin_registration.h"

#include "window_kit.h"

namespace PluginRegistration {

void registerPlugins(VendoraEngine *engine)
{
    vendora_engine_register_window_kit(engine, WindowKit::operations());
}

} // namespace PluginRegistration
