#pragma once

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

// One value bound to a statement parameter or written to a column. Flags are stored as 1 and 0.
class SqlValue
{
public:
    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(const QString &text) : m_value(text) {}
    SqlValue(const char *text) : m_value(QString::fromUtf8(text)) {}
    SqlValue(double number) : m_value(number) {}
    SqlValue(qint64 number) : m_value(number) {}
    SqlValue(int number) : m_value(qint64(number)) {}
    SqlValue(bool flag) : m_value(qint64(flag ? 1 : 0)) {}
    template<typename T>
    SqlValue(const std::optional<T> &value)
    {
        if (value)
            *this = SqlValue(*value);
    }

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    void bindTo(SQLite::Statement &statement, int index) const;

    friend bool operator==(const SqlValue &, const SqlValue &) = default;

private:
    std::variant<std::monostate, qint64, double, QString> m_value;
};

using SqlParams = std::vector<SqlValue>;

// A column of an entity: its name in the table and the struct field that mirrors it.
template<typename Entity, typename Field>
struct SqlColumn
{
    const char *name;
    Field Entity::*field;
};

template<typename Entity, typename Field>
constexpr SqlColumn<Entity, Field> column(const char *name, Field Entity::*field)
{
    return {name, field};
}

namespace detail {

template<typename T>
struct IsOptional : std::false_type
{
};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

template<typename T>
T readValue(const SQLite::Column &value)
{
    if constexpr (IsOptional<T>::value) {
        if (value.isNull())
            return std::nullopt;
        return readValue<typename T::value_type>(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        // The text first, then its length: SQLite's safe order for a value it may convert.
        const char *text = value.getText("");
        return QString::fromUtf8(text, value.getBytes());
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.getInt64() != 0;
    } else if constexpr (std::is_same_v<T, double>) {
        return value.getDouble();
    } else {
        static_assert(std::is_same_v<T, qint64>, "entity fields are texts, doubles, 64-bit integers or flags");
        return value.getInt64();
    }
}

} // namespace detail

// The table an entity lives in and its columns in table order, from the entity's own description.
template<typename Entity>
concept SqlEntity = requires {
    { Entity::tableName } -> std::convertible_to<const char *>;
    Entity::columns();
};

// Builds an entity from the current row of a "SELECT *", field by field from the column names.
template<SqlEntity Entity>
Entity entityFromRow(SQLite::Statement &statement)
{
    Entity entity;
    std::apply(
        [&](const auto &...columns) {
            ((entity.*(columns.field) =
                  detail::readValue<std::remove_cvref_t<decltype(entity.*(columns.field))>>(
                      statement.getColumn(columns.name))),
             ...);
        },
        Entity::columns());
    return entity;
}

// Whether two entities hold the same value in every column, as they would be written.
template<SqlEntity Entity>
bool sameRow(const Entity &left, const Entity &right)
{
    return std::apply(
        [&](const auto &...columns) {
            return ((SqlValue(left.*(columns.field)) == SqlValue(right.*(columns.field))) && ...);
        },
        Entity::columns());
}

// GCC 12 at -O2 reports moving a SqlValue built from an optional key as reading an uninitialised text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The entity's table and column names in table order, made once: rows are written by the hundred thousand.
template<SqlEntity Entity>
const QString &tableNameOf()
{
    static const QString name = QString::fromUtf8(Entity::tableName);
    return name;
}

template<SqlEntity Entity>
const QStringList &columnNamesOf()
{
    static const QStringList names =
        std::apply([](const auto &...columns) { return QStringList{QString::fromUtf8(columns.name)...}; }, Entity::columns());
    return names;
}

// Every column's value, NULLs included, in table order.
template<SqlEntity Entity>
SqlParams valuesOfEntity(const Entity &entity)
{
    SqlParams values;
    values.reserve(std::tuple_size_v<decltype(Entity::columns())>);
    std::apply([&](const auto &...columns) { (values.emplace_back(entity.*(columns.field)), ...); }, Entity::columns());
    return values;
}

// Every column of an entity with its value, NULLs included, in table order.
template<SqlEntity Entity>
std::vector<std::pair<QString, SqlValue>> rowOfEntity(const Entity &entity)
{
    const QStringList &names = columnNamesOf<Entity>();
    SqlParams values = valuesOfEntity(entity);
    std::vector<std::pair<QString, SqlValue>> row;
    row.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        row.emplace_back(names.at(qsizetype(i)), std::move(values[i]));
    return row;
}
#pragma GCC diagnostic pop
