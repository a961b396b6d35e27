#pragma once

#include <stdexcept>
#include <utility>
#include <variant>

// A failure (left) or a success (right), as repositories and managers answer.
template<typename L, typename R>
class Either
{
public:
    [[nodiscard]] static Either left(L failure) { return Either(std::in_place_index<0>, std::move(failure)); }
    [[nodiscard]] static Either right(R success) { return Either(std::in_place_index<1>, std::move(success)); }

    [[nodiscard]] bool isLeft() const { return m_value.index() == 0; }
    [[nodiscard]] bool isRight() const { return m_value.index() == 1; }

    [[nodiscard]] const R &value() const
    {
        if (isLeft())
            throw std::logic_error("Cannot access value on failure");
        return std::get<1>(m_value);
    }

    [[nodiscard]] const L &error() const
    {
        if (isRight())
            throw std::logic_error("Cannot access error on success");
        return std::get<0>(m_value);
    }

private:
    template<std::size_t Index, typename V>
    Either(std::in_place_index_t<Index> index, V &&value) : m_value(index, std::forward<V>(value))
    {
    }

    // Indexed, so a failure and a success of the same type stay apart.
    std::variant<L, R> m_value;
};
