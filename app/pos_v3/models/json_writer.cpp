/*
 * Builds a JSON object as text. Each typed method renders its value at once and passes it to
 * `add`, which stores a finished `"key":value` member; `toJson` only joins the members in braces.
 * Nested writers and lists are rendered when they are added, so changing them later has no effect
 * on the outer object. The optional overloads fall back to `null`, which JsonReader's optional
 * getters read as absent.
 */
#include "pos_v3/models/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <stdexcept>

QByteArray JsonWriter::numberText(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("A JSON number must be finite");
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // 2 becomes "2.0", while 0.5 stays as it is. A text with an exponent, such as "1e+30", is left
    // alone because "1e+30.0" is not a JSON number. JsonReader's `integer` refuses the result, so
    // a key written here has to be read with `number`.
    if (!text.contains('.') && !text.contains('e'))
        text.append(".0");
    return text;
}

QByteArray JsonWriter::quoted(const QString &value)
{
    // Qt's own writer escapes the text; only the array around it is cut away.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

JsonWriter &JsonWriter::add(const QString &key, const QByteArray &json)
{
    // The value is inserted as it stands and must already be valid JSON. Nothing looks for an
    // earlier member of the same key, so adding a key twice writes it twice.
    m_members.append(quoted(key) + ':' + json);
    return *this;
}

JsonWriter &JsonWriter::text(const QString &key, const QString &value)
{
    return add(key, quoted(value));
}

JsonWriter &JsonWriter::text(const QString &key, const std::optional<QString> &value)
{
    return value ? text(key, *value) : null(key);
}

JsonWriter &JsonWriter::number(const QString &key, double value)
{
    return add(key, numberText(value));
}

JsonWriter &JsonWriter::number(const QString &key, std::optional<double> value)
{
    return value ? number(key, *value) : null(key);
}

JsonWriter &JsonWriter::integer(const QString &key, qint64 value)
{
    return add(key, QByteArray::number(value));
}

JsonWriter &JsonWriter::flag(const QString &key, bool value)
{
    return add(key, value ? "true" : "false");
}

JsonWriter &JsonWriter::flag(const QString &key, std::optional<bool> value)
{
    return value ? flag(key, *value) : null(key);
}

JsonWriter &JsonWriter::object(const QString &key, const JsonWriter &value)
{
    return add(key, value.toJson());
}

JsonWriter &JsonWriter::list(const QString &key, const QList<JsonWriter> &values)
{
    QByteArrayList elements;
    for (const JsonWriter &value : values)
        elements.append(value.toJson());
    // No elements give `[]`, not null, so a required list reads back as an empty one.
    return add(key, '[' + elements.join(',') + ']');
}

JsonWriter &JsonWriter::texts(const QString &key, const QStringList &values)
{
    QByteArrayList elements;
    for (const QString &value : values)
        elements.append(quoted(value));
    return add(key, '[' + elements.join(',') + ']');
}

JsonWriter &JsonWriter::null(const QString &key)
{
    return add(key, "null");
}

JsonWriter &JsonWriter::localized(const QString &key, const LocalizedObject &value)
{
    return object(key, JsonWriter().text(QStringLiteral("id"), value.id).text(QStringLiteral("title"), value.title));
}

JsonWriter &JsonWriter::localizedList(const QString &key, const QList<LocalizedObject> &values)
{
    QList<JsonWriter> written;
    for (const LocalizedObject &value : values)
        written.append(JsonWriter().text(QStringLiteral("id"), value.id).text(QStringLiteral("title"), value.title));
    return list(key, written);
}

QByteArray JsonWriter::toJson() const
{
    return '{' + m_members.join(',') + '}';
}
