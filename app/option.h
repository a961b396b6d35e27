/*
 * Wraps std::optional so that a value goes in through some() while default construction equals
 * none().
 */
#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

// Some value or none; `value` insists on a value, `nvalue` tolerates none.
template<typename T>
class Option
{
public:
    Option() = default;
    [[nodiscard]] static Option some(T value) { return Option(std::move(value)); }
    [[nodiscard]] static Option none() { return Option(); }

    [[nodiscard]] bool isSome() const { return m_value.has_value(); }
    [[nodiscard]] bool isNone() const { return !m_value.has_value(); }

    // Throws std::logic_error on none, so check isSome() first or use nvalue(). The reference
    // points into this object and must not outlive it.
    [[nodiscard]] const T &value() const
    {
        if (!m_value)
            throw std::logic_error("Cannot access value on none");
        return *m_value;
    }

    [[nodiscard]] const std::optional<T> &nvalue() const { return m_value; }

private:
    explicit Option(T value) : m_value(std::move(value)) {}

    std::optional<T> m_value;
};
