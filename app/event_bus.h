#pragma once

#include "logger_with_tag.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

// The app-wide typed event bus: `fire(event)` reaches the listeners of that event's type that are
// listening when it is fired, once the firing code's current step has finished (queued on the event
// loop, so a listener never runs inside the code that fired). No replay to later listeners. A
// listener that throws is logged; the other listeners still hear the event.
class EventBus
{
public:
    using ListenerId = int;

    template<typename Event>
    ListenerId listen(std::function<void(const Event &)> listener)
    {
        const ListenerId id = ++m_state->lastId;
        m_state->listeners[std::type_index(typeid(Event))].push_back(
            {id, [listener = std::move(listener)](const std::any &event) { listener(std::any_cast<const Event &>(event)); }});
        return id;
    }

    void cancel(ListenerId id)
    {
        for (auto &[type, listeners] : m_state->listeners)
            std::erase_if(listeners, [id](const Entry &entry) { return entry.id == id; });
    }

    template<typename Event>
    void fire(const Event &event) const
    {
        const std::type_index type(typeid(Event));
        const auto found = m_state->listeners.find(type);
        if (found == m_state->listeners.end() || found->second.empty())
            return;
        std::vector<ListenerId> recipients;
        for (const Entry &entry : found->second)
            recipients.push_back(entry.id);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state = std::weak_ptr<State>(m_state), type, recipients = std::move(recipients), boxed = std::any(event)] {
                for (const ListenerId id : recipients) {
                    // Looked up at delivery: a listener cancelled meanwhile, or the bus gone, hears nothing.
                    const auto current = state.lock();
                    if (!current)
                        return;
                    const auto &listeners = current->listeners[type];
                    const auto entry = std::find_if(listeners.begin(), listeners.end(),
                                                    [id](const Entry &candidate) { return candidate.id == id; });
                    if (entry == listeners.end())
                        continue;
                    const auto deliver = entry->deliver;
                    // Delivery runs from the event loop: nothing may be thrown through it.
                    try {
                        deliver(boxed);
                    } catch (const std::exception &error) {
                        makeLogger(QStringLiteral("EventBus")).error(QStringLiteral("A listener failed: ") + QString::fromUtf8(error.what()));
                    } catch (...) {
                        makeLogger(QStringLiteral("EventBus")).error(QStringLiteral("A listener failed"));
                    }
                }
            },
            Qt::QueuedConnection);
    }

private:
    struct Entry
    {
        ListenerId id;
        std::function<void(const std::any &)> deliver;
    };

    struct State
    {
        std::map<std::type_index, std::vector<Entry>> listeners;
        ListenerId lastId = 0;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
