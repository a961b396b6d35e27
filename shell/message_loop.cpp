#include "message_loop.h"

void MessageLoop::run()
{
    // The engines' work arrives as messages to their windows; the loop does nothing else.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MessageLoop::addEngine(VendoraEngine *engine)
{
    m_engines.insert(engine);
}

void MessageLoop::removeEngine(VendoraEngine *engine)
{
    m_engines.erase(engine);
}
