#pragma once

#include "api_result.h"
#include "logger_with_tag.h"

#include <QCoroTask>
#include <QJsonValue>

class AppModel;

// Sends the contact form's message with the signed-in user's token.
class ContactUsClient
{
public:
    ContactUsClient(LoggerWithTag logger, const AppModel &appModel);

    [[nodiscard]] QCoro::Task<ApiResult<QJsonValue>> submitContactMessage(QString details, QString email, QString title,
                                                                          QString typeId) const;
    // The body, its members in the order the service reads them: email, type, title, details.
    [[nodiscard]] static QByteArray body(const QString &details, const QString &email, const QString &title, const QString &typeId);

private:
    LoggerWithTag m_logger;
    const AppModel &m_appModel;
};
