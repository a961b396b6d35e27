#pragma once

#include <any>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

// The app-wide typed event bus: `fire(event)` reaches the current listeners of that event's type.
class EventBus
{
public:
    using ListenerId = int;

    template<typename Event>
    ListenerId listen(std::function<void(const Event &)> listener)
    {
        const ListenerId id = ++m_lastId;
        m_listeners[std::type_index(typeid(Event))].push_back(
            {id, [listener = std::move(listener)](const std::any &event) { listener(std::any_cast<const Event &>(event)); }});
        return id;
    }

    void cancel(ListenerId id)
    {
        for (auto &[type, listeners] : m_listeners)
            std::erase_if(listeners, [id](const Entry &entry) { return entry.id == id; });
    }

    template<typename Event>
    void fire(const Event &event) const
    {
        const auto found = m_listeners.find(std::type_index(typeid(Event)));
        if (found == m_listeners.end())
            return;
        // A listener may cancel itself or others while the event is delivered: deliver to a copy.
        const std::vector<Entry> listeners = found->second;
        const std::any boxed = event;
        for (const Entry &entry : listeners)
            entry.deliver(boxed);
    }

private:
    struct Entry
    {
        ListenerId id;
        std::function<void(const std::any &)> deliver;
    };

    std::map<std::type_index, std::vector<Entry>> m_listeners;
    ListenerId m_lastId = 0;
};
