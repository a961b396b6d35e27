/*
 * Turns a ShellProject into the engine's C description, starts the engine and then its view, and
 * destroys the engine at the end.
 */
#include "view_controller.h"

#include <vector>

ViewController::ViewController(int width, int height, const ShellProject &project)
{
    // These pointers borrow the strings inside project, which therefore has to stay unchanged
    // until the engine is created.
    std::vector<const char *> arguments;
    for (const std::string &argument : project.entrypointArguments)
        arguments.push_back(argument.c_str());
    const VendoraProjectDescription description{
        .assets_path = project.assetsPath.c_str(),
        .icu_data_path = project.icuDataPath.c_str(),
        .app_library_path = project.appLibraryPath.c_str(),
        .entrypoint = project.entrypoint.c_str(),
        .entrypoint_argc = static_cast<int>(arguments.size()),
        .entrypoint_argv = arguments.data(),
    };
    m_engine = vendora_engine_create(&description);
    // Without an engine both members stay null.
    if (m_engine != nullptr)
        m_view = vendora_engine_create_view(m_engine, width, height);
}

ViewController::~ViewController()
{
    if (m_engine != nullptr)
        vendora_engine_destroy(m_engine);
}
