#pragma once

#include "engine_api.h"

#include <set>

// The thread's message loop and the engines that are running in it.
class MessageLoop
{
public:
    // Runs until the thread receives the quit message.
    void run();
    void addEngine(VendoraEngine *engine);
    void removeEngine(VendoraEngine *engine);

private:
    std::set<VendoraEngine *> m_engines;
};
