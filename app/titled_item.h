#pragma once

#include <QJsonObject>
#include <QString>

// An identifier with a title, both required.
struct TitledItem
{
    QString id;
    QString title;

    // Throws TypeException when "id" or "title" is missing or not a text.
    [[nodiscard]] static TitledItem fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;

    bool operator==(const TitledItem &) const = default;
};
