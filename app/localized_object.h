#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// An identifier with a display title: the shape of every lookup record. `amount` holds the amount
// entered when the object stands for a payment method in a sale.
class LocalizedObject
{
public:
    LocalizedObject() = default;
    LocalizedObject(std::optional<QString> id, std::optional<QString> title) : id(std::move(id)), title(std::move(title)) {}
    LocalizedObject(const LocalizedObject &) = default;
    LocalizedObject(LocalizedObject &&) = default;
    LocalizedObject &operator=(const LocalizedObject &) = default;
    LocalizedObject &operator=(LocalizedObject &&) = default;
    virtual ~LocalizedObject() = default;

    // Throws TypeException when "id" or "title" is present but not a text.
    [[nodiscard]] static LocalizedObject fromJson(const QJsonObject &json);
    // Records built on this one write their own members.
    [[nodiscard]] virtual QJsonObject toJson() const;

    std::optional<QString> id;
    std::optional<QString> title;
    double amount = 0;
};
