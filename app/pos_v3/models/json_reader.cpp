/*
 * Turns the bytes of an answer into typed values in two stages. First `parse` rewrites the text so
 * that decimals survive as small marker objects, and QJsonDocument parses the result. Then a
 * JsonReader wraps one object, and its typed getters fetch a key through `required` or `present`,
 * check the JSON type and unwrap markers where a number is wanted. Nested readers extend the
 * record path, so an error names the full place. Values from `parse` that are used without a
 * reader have to go through `plain` first, or the markers show up in them.
 */
#include "pos_v3/models/json_reader.h"

#include "call_failures.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// A number written with a fraction or an exponent travels as {kDecimal: number} between `parse`
// and the readers; no answer of the service has this key.
const QString kDecimal = QStringLiteral("\u0001decimal");

// The size test keeps an object that merely contains the marker key among others from being taken
// for a number.
bool isDecimal(const QJsonValue &value)
{
    return value.isObject() && value.toObject().size() == 1 && value.toObject().contains(kDecimal);
}

// Says which bytes may continue a number, not which may start one: the 'e' in `true` matches here,
// but `markDecimals` opens a token only at '-' or a digit.
bool isNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Wraps every number token written as a decimal; texts are copied untouched.
QByteArray markDecimals(const QByteArray &json)
{
    // For example `{"a":5.0,"b":5}` leaves b as it is and gives a the value `{kDecimal:5.0}`. The
    // reserved eighth is only a guess at the growth; the array still grows when there are many
    // decimals.
    QByteArray marked;
    marked.reserve(json.size() + json.size() / 8);
    const QByteArray open = "{\"" + kDecimal.toUtf8() + "\":";
    bool inText = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inText) {
            marked.append(c);
            // An escaped byte is copied together with its backslash, so that `\"` does not end the
            // text and digits after it are not wrapped.
            if (c == '\\' && i + 1 < json.size())
                marked.append(json.at(++i));
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == '"')
            inText = true;
        if (c != '-' && (c < '0' || c > '9')) {
            marked.append(c);
            continue;
        }
        qsizetype end = i;
        while (end < json.size() && isNumberByte(json.at(end)))
            ++end;
        const QByteArray token = json.mid(i, end - i);
        const bool decimal = token.contains('.') || token.contains('e') || token.contains('E');
        marked.append(decimal ? open + token + '}' : token);
        // The loop's own ++i then lands on the first byte after the token. The token holds at
        // least the byte at i, so the scan always moves forward.
        i = end - 1;
    }
    return marked;
}

} // namespace

JsonReader::JsonReader(const QJsonValue &value, QString record) : m_record(std::move(record))
{
    // A wrapped decimal is itself a JSON object, so without the second test a 5.0 standing where
    // an object belongs would be accepted.
    if (!value.isObject() || isDecimal(value))
        throw TypeException(QStringLiteral("%1 must be a JSON object").arg(m_record));
    m_object = value.toObject();
}

QJsonValue JsonReader::parse(const QByteArray &utf8)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(markDecimals(utf8), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatException(QStringLiteral("The answer is not JSON: ") + error.errorString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QJsonValue JsonReader::plain(const QJsonValue &value)
{
    // This test has to come before the object branch, which would otherwise descend into the
    // marker and keep it. Afterwards 5.0 and 5 are no longer told apart, so `integer` would accept
    // both.
    if (isDecimal(value))
        return value.toObject().value(kDecimal).toDouble();
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &element : value.toArray())
            array.append(plain(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = plain(it.value());
        return object;
    }
    return value;
}

QJsonValue JsonReader::present(const QString &key) const
{
    const QJsonValue value = m_object.value(key);
    // Null is folded into Undefined, so the callers need a single test for a key that is missing
    // and one that is null.
    return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
}

QJsonValue JsonReader::required(const QString &key) const
{
    const QJsonValue value = present(key);
    if (value.isUndefined())
        throw TypeException(QStringLiteral("%1.%2 is missing").arg(m_record, key));
    return value;
}

void JsonReader::wrongType(const QString &key, const char *expected) const
{
    throw TypeException(QStringLiteral("%1.%2 must be %3").arg(m_record, key, QLatin1String(expected)));
}

QString JsonReader::elementRecord(const QString &key, qsizetype index) const
{
    // Record `page.customers` gives its third element's key `phones` the path
    // `page.customers[2].phones`, as the index counts from 0.
    return QStringLiteral("%1.%2[%3]").arg(m_record, key).arg(index);
}

QString JsonReader::text(const QString &key) const
{
    const QJsonValue value = required(key);
    if (!value.isString())
        wrongType(key, "a text");
    return value.toString();
}

std::optional<QString> JsonReader::optionalText(const QString &key) const
{
    // Only absence gives nullopt: a key holding 5 instead of a text still throws from `text`. The
    // other optional getters follow the same pattern.
    if (present(key).isUndefined())
        return std::nullopt;
    return text(key);
}

double JsonReader::number(const QString &key) const
{
    const QJsonValue value = required(key);
    if (isDecimal(value))
        return value.toObject().value(kDecimal).toDouble();
    if (!value.isDouble())
        wrongType(key, "a number");
    return value.toDouble();
}

std::optional<double> JsonReader::optionalNumber(const QString &key) const
{
    if (present(key).isUndefined())
        return std::nullopt;
    return number(key);
}

qint64 JsonReader::integer(const QString &key) const
{
    const QJsonValue value = required(key);
    const double number = value.toDouble();
    // A wrapped 5.0 is an object, so isDouble refuses it. The trunc test catches fractions in
    // values that did not come through `parse`, such as a bare 2.5.
    if (!value.isDouble() || std::trunc(number) != number)
        wrongType(key, "an integer");
    return value.toInteger();
}

bool JsonReader::flag(const QString &key) const
{
    const QJsonValue value = required(key);
    if (!value.isBool())
        wrongType(key, "a boolean");
    return value.toBool();
}

JsonReader JsonReader::object(const QString &key) const
{
    return JsonReader(required(key), m_record + QLatin1Char('.') + key);
}

std::optional<JsonReader> JsonReader::optionalObject(const QString &key) const
{
    if (present(key).isUndefined())
        return std::nullopt;
    return object(key);
}

LocalizedObject JsonReader::localized(const QString &key) const
{
    // The pair itself must be present, but either of its texts may be missing, so `{}` gives an
    // object with neither set.
    const JsonReader pair = object(key);
    return {pair.optionalText(QStringLiteral("id")), pair.optionalText(QStringLiteral("title"))};
}

std::optional<LocalizedObject> JsonReader::optionalLocalized(const QString &key) const
{
    if (present(key).isUndefined())
        return std::nullopt;
    return localized(key);
}

QList<LocalizedObject> JsonReader::localizedList(const QString &key) const
{
    return list(key, [](const JsonReader &pair) {
        return LocalizedObject{pair.optionalText(QStringLiteral("id")), pair.optionalText(QStringLiteral("title"))};
    });
}

QJsonArray JsonReader::requiredArray(const QString &key) const
{
    const QJsonValue value = required(key);
    if (!value.isArray())
        wrongType(key, "a list");
    return value.toArray();
}

QStringList JsonReader::texts(const QString &key) const
{
    QStringList values;
    const QJsonArray array = requiredArray(key);
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            throw TypeException(QStringLiteral("%1 must be a text").arg(elementRecord(key, i)));
        values << array.at(i).toString();
    }
    return values;
}

std::optional<QStringList> JsonReader::optionalTexts(const QString &key) const
{
    if (present(key).isUndefined())
        return std::nullopt;
    return texts(key);
}
