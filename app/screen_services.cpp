#include "screen_services.h"

namespace {
ScreenServices &instance()
{
    static ScreenServices services;
    return services;
}
} // namespace

const ScreenServices &ScreenServices::current()
{
    return instance();
}

void ScreenServices::setCurrent(ScreenServices services)
{
    instance() = std::move(services);
}
