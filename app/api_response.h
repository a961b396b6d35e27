#pragma once

#include "json_fields.h"
#include "validation_error.h"

#include <QList>

#include <functional>

// The service's JSON envelope around every answer, generic over the endpoint's payload.
template<typename T>
struct ApiResponse
{
    using DataReader = std::function<T(const QJsonValue &)>;

    std::optional<T> data;
    std::optional<QString> errorMessage;
    std::optional<QString> message;
    std::optional<QList<ValidationError>> validationErrors;

    // The text a failure shows: the first validation message, else the error message.
    [[nodiscard]] std::optional<QString> errorText() const
    {
        if (validationErrors && !validationErrors->isEmpty())
            return validationErrors->first().message;
        return errorMessage;
    }

    [[nodiscard]] static ApiResponse fromJson(const QJsonValue &json, const DataReader &readData = identity)
    {
        const QString record = QStringLiteral("ApiResponse");
        const QJsonObject object = JsonFields::object(json, record);
        ApiResponse response;
        // Both are checked for their type and not kept.
        (void)JsonFields::optionalString(object, QStringLiteral("developerMessage"));
        (void)JsonFields::optionalString(object, QStringLiteral("messageCode"));
        response.errorMessage = JsonFields::optionalString(object, QStringLiteral("errorMessage"));
        response.message = JsonFields::optionalString(object, QStringLiteral("message"));
        if (const auto errors = JsonFields::optionalArray(object, QStringLiteral("validationErrors"))) {
            QList<ValidationError> list;
            for (const QJsonValue &error : *errors)
                list << ValidationError::fromJson(error);
            response.validationErrors = list;
        }
        const QJsonValue data = object.value(QStringLiteral("data"));
        if (!data.isUndefined() && !data.isNull())
            response.data = readData(data);
        return response;
    }

    // Reads an answer body: not JSON fails as a format error, a wrong type as a type error.
    [[nodiscard]] static ApiResponse fromBody(const QByteArray &body, const DataReader &readData = identity)
    {
        return fromJson(JsonFields::parse(body), readData);
    }

private:
    static T identity(const QJsonValue &value) { return T(value); }
};

// An envelope whose data is kept as the JSON value it is.
using NoDataResponse = ApiResponse<QJsonValue>;
