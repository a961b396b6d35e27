#pragma once

#include "api_result.h"
#include "configuration/unauthorized_handler.h"
#include "contact_us/contact_us_client.h"
#include "controls/app_rounded_loading_button_controller.h"
#include "localized_object.h"
#include "screen_services.h"

#include <QJsonValue>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The contact form: request type, title and details, and sending them once to the service.
class ContactUsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList requestTypeTitles READ requestTypeTitles CONSTANT)
    // The position of the chosen type; -1 while none is chosen.
    Q_PROPERTY(int requestType READ requestType WRITE setRequestType NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(AppRoundedLoadingButtonController *sendButton READ sendButton CONSTANT)

public:
    // The screen makes it with the services of the run; closing goes back one page.
    explicit ContactUsController(QObject *parent = nullptr);
    ContactUsController(ScreenServices services, std::function<void()> close, QObject *parent = nullptr);

    // Inquiry, suggestion, complaint: their titles are shown as they are, in every language.
    [[nodiscard]] static const QList<LocalizedObject> &requestTypes();
    [[nodiscard]] static QStringList requestTypeTitles();

    [[nodiscard]] int requestType() const { return m_requestType; }
    void setRequestType(int index);
    [[nodiscard]] const QString &title() const { return m_title; }
    // Both keep the text without its surrounding blanks.
    void setTitle(const QString &title);
    [[nodiscard]] const QString &details() const { return m_details; }
    void setDetails(const QString &details);
    [[nodiscard]] bool isEnabled() const;
    [[nodiscard]] AppRoundedLoadingButtonController *sendButton() const { return m_sendButton; }

    // Sends the message through the error policy; a failure it handled is a result without success.
    QCoro::Task<ApiResult<QJsonValue>> submitMessage();

signals:
    void changed();

private:
    QCoro::Task<bool> send();

    ScreenServices m_services;
    UnauthorizedHandler m_policy;
    std::function<void()> m_close;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("ContactUsScreen"));
    ContactUsClient m_client;
    int m_requestType = -1;
    QString m_title;
    QString m_details;
    AppRoundedLoadingButtonController *m_sendButton;
};
