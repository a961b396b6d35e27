#pragma once

#include "configuration/unauthorized_handler.h"
#include "identity/login_model.h"
#include "screen_services.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The state of the sign-in screen: the three fields and their error marks, the busy sign-in, the
// message area, the language switch and the version line.
class LoginScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString organizationCode READ organizationCode WRITE setOrganizationCode NOTIFY fieldsChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY fieldsChanged)
    Q_PROPERTY(bool organizationCodeError READ organizationCodeError NOTIFY fieldsChanged)
    Q_PROPERTY(bool userIdError READ userIdError NOTIFY fieldsChanged)
    Q_PROPERTY(bool passwordError READ passwordError NOTIFY fieldsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool messageVisible READ messageVisible NOTIFY messageChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY messageChanged)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY versionLineChanged)
    Q_PROPERTY(Field firstEmptyField READ firstEmptyField NOTIFY fieldsChanged)

public:
    enum class Field { OrganizationCode, UserId, Password };
    Q_ENUM(Field)

    using DeviceIdSource = std::function<QCoro::Task<QString>()>;
    using PushRegistration = std::function<QCoro::Task<bool>()>;

    static constexpr std::chrono::seconds kMessageDuration{5};

    // Made by the sign-in screen with the services of the run.
    explicit LoginScreenController(QObject *parent = nullptr);
    LoginScreenController(ScreenServices services, std::unique_ptr<LoginModel> model, DeviceIdSource deviceId,
                          PushRegistration registerPush, QObject *parent = nullptr);

    [[nodiscard]] const QString &organizationCode() const { return m_organizationCode; }
    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] const QString &password() const { return m_password; }
    [[nodiscard]] bool passwordHidden() const { return m_passwordHidden; }
    [[nodiscard]] bool organizationCodeError() const { return m_organizationCodeError; }
    [[nodiscard]] bool userIdError() const { return m_userIdError; }
    [[nodiscard]] bool passwordError() const { return m_passwordError; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool messageVisible() const { return m_messageVisible; }
    [[nodiscard]] const QString &errorText() const { return m_errorText; }
    [[nodiscard]] QString versionLine() const;
    // The field the keyboard starts in: the first one still empty, else the password.
    [[nodiscard]] Field firstEmptyField() const;

    void setOrganizationCode(const QString &text);
    void setUserId(const QString &text);
    void setPassword(const QString &text);

    Q_INVOKABLE void togglePasswordHidden();
    // A field that gains the focus loses its error mark.
    Q_INVOKABLE void clearFieldError(Field field);
    Q_INVOKABLE void hideMessage();
    Q_INVOKABLE void selectLanguage(const QString &code);
    Q_INVOKABLE void onMicrosoftLogin();
    Q_INVOKABLE void onAppleLogin();
    // Starts the sign-in; a tap while one runs does nothing.
    Q_INVOKABLE void login();
    // The whole sign-in; completes when the screen has acted on the outcome.
    QCoro::Task<> runLogin();

signals:
    void fieldsChanged();
    void busyChanged();
    void messageChanged();
    void versionLineChanged();
    // A sign-in that did not go through: the keyboard goes back to the field to correct.
    void fieldToCorrect(LoginScreenController::Field field);

private:
    void setBusy(bool busy);
    void showErrorMessage(const QString &text);
    void openProvider(OAuthProvider provider, const QString &route);
    [[nodiscard]] bool validate();
    // The error text a refusal shows; translated keys, or the service's own message as it came.
    [[nodiscard]] static QString refusalText(const FailedLoginResult &refusal);
    QCoro::Task<> completeLogin(SuccessfulLoginResult result, QString organizationCode, QString userId);

    ScreenServices m_services;
    std::unique_ptr<LoginModel> m_model;
    DeviceIdSource m_deviceId;
    PushRegistration m_registerPush;
    UnauthorizedHandler m_policy;
    QTimer m_messageTimer;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("LoginScreen"));

    QString m_organizationCode;
    QString m_userId;
    QString m_password;
    bool m_passwordHidden = true;
    bool m_organizationCodeError = false;
    bool m_userIdError = false;
    bool m_passwordError = false;
    bool m_busy = false;
    bool m_messageVisible = false;
    QString m_errorText;
};
