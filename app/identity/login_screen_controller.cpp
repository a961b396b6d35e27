/*
 * Holds the state of the sign-in screen and drives a sign-in from the tap to the home screen.
 * runLogin() validates the fields, fetches the device id, calls LoginModel through the error
 * policy and sorts the outcome. On success completeLogin() registers for push notifications,
 * stores the user and changes the route, in that order, and a failed step ends the chain. The
 * screen may close during any wait, so both coroutines check a QPointer to the controller before
 * they use its members again.
 */
#include "identity/login_screen_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "configuration/service_configuration.h"
#include "controls/device_helper.h"
#include "notification_comp/notification_handler.h"

#include <QPointer>

LoginScreenController::LoginScreenController(QObject *parent)
    : LoginScreenController(
          ScreenServices::current(),
          std::make_unique<LoginModel>(IdentityClient(makeLogger(QStringLiteral("IdentityClient")))), DeviceHelper::getDeviceId,
          []() -> QCoro::Task<bool> { co_return co_await ServiceConfiguration::notificationHandler().registerPushNotification(); },
          parent)
{
}

// m_policy is built from m_services because the `services` parameter has been moved from by then.
// This relies on m_services being declared before m_policy in the class.
LoginScreenController::LoginScreenController(ScreenServices services, std::unique_ptr<LoginModel> model, DeviceIdSource deviceId,
                                             PushRegistration registerPush, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_model(std::move(model)), m_deviceId(std::move(deviceId)),
      m_registerPush(std::move(registerPush)), m_policy(m_services.errorPolicy())
{
    // The model now has both a unique_ptr and a QObject parent. It is still deleted once: members
    // are destroyed before the QObject base, and a child that is deleted first removes itself from
    // its parent.
    m_model->setParent(this);
    m_messageTimer.setSingleShot(true);
    m_messageTimer.setInterval(kMessageDuration);
    connect(&m_messageTimer, &QTimer::timeout, this, &LoginScreenController::hideMessage);
    // The version line contains a translated word, so it has to be read again after a language
    // change.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this, &LoginScreenController::versionLineChanged);
}

QString LoginScreenController::versionLine() const
{
    return AppLocalizations::text(QStringLiteral("build_version")) + QStringLiteral(": ") + ServiceConfiguration::clientVersion()
        + QLatin1Char(' ') + ServiceConfiguration::environment();
}

LoginScreenController::Field LoginScreenController::firstEmptyField() const
{
    if (m_organizationCode.isEmpty())
        return Field::OrganizationCode;
    return m_userId.isEmpty() ? Field::UserId : Field::Password;
}

void LoginScreenController::setOrganizationCode(const QString &text)
{
    // An unchanged text emits nothing, which keeps a text field bound in both directions from
    // looping. Typing does not remove the error mark; that takes clearFieldError() or the next
    // validate().
    if (text == m_organizationCode)
        return;
    m_organizationCode = text;
    emit fieldsChanged();
}

void LoginScreenController::setUserId(const QString &text)
{
    if (text == m_userId)
        return;
    m_userId = text;
    emit fieldsChanged();
}

void LoginScreenController::setPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit fieldsChanged();
}

void LoginScreenController::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit fieldsChanged();
}

void LoginScreenController::clearFieldError(Field field)
{
    switch (field) {
    case Field::OrganizationCode:
        m_organizationCodeError = false;
        break;
    case Field::UserId:
        m_userIdError = false;
        break;
    case Field::Password:
        m_passwordError = false;
        break;
    }
    emit fieldsChanged();
}

void LoginScreenController::hideMessage()
{
    // Stopped even before the visibility test, so a message closed by hand leaves no timeout
    // pending.
    m_messageTimer.stop();
    if (!m_messageVisible)
        return;
    m_messageVisible = false;
    emit messageChanged();
}

void LoginScreenController::showErrorMessage(const QString &text)
{
    m_errorText = text;
    m_messageVisible = true;
    // Starting a running timer restarts it, so each message gets its full time: one shown 3
    // seconds after another stays until second 8, not second 5.
    m_messageTimer.start();
    emit messageChanged();
}

void LoginScreenController::selectLanguage(const QString &code)
{
    AppLocalizations::instance().setCurrentLanguage(code);
    if (m_services.appModel)
        m_services.appModel->updateLocale();
}

void LoginScreenController::openProvider(OAuthProvider provider, const QString &route)
{
    // Recorded before the route is pushed, so the page that opens finds the provider already set.
    if (m_services.appModel)
        m_services.appModel->updateLastOAuthProvider(provider);
    if (m_services.pushRoute)
        m_services.pushRoute(route);
}

void LoginScreenController::onMicrosoftLogin()
{
    openProvider(OAuthProvider::Microsoft, QStringLiteral("/microsoft"));
}

void LoginScreenController::onAppleLogin()
{
    openProvider(OAuthProvider::Apple, QStringLiteral("/apple"));
}

void LoginScreenController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

bool LoginScreenController::validate()
{
    // Blanks alone pass: only an empty field is missing.
    m_organizationCodeError = m_organizationCode.isEmpty();
    m_userIdError = m_userId.isEmpty();
    m_passwordError = m_password.isEmpty();
    // All three marks are set before this single signal, so the screen shows every missing field
    // at once and not just the first.
    emit fieldsChanged();
    return !m_organizationCodeError && !m_userIdError && !m_passwordError;
}

void LoginScreenController::login()
{
    // A QCoro task runs at once up to its first suspension, so m_busy is already set when the
    // first tap returns. runLogin() does not test the flag itself; whoever calls it directly must.
    if (m_busy)
        return;
    startDetached(runLogin(), m_logger);
}

QString LoginScreenController::refusalText(const FailedLoginResult &refusal)
{
    if (!refusal.message)
        return AppLocalizations::text(QStringLiteral("server_error"));
    const QString &message = *refusal.message;
    // The comparisons are exact, including case. IdentityClient::logIn() itself produces
    // "WrongDeviceID" and "Unauthorized"; the other spellings can only come from the service's own
    // message.
    if (message == QLatin1String("WrongDeviceID") || message == QLatin1String("Wrong device Id"))
        return AppLocalizations::text(QStringLiteral("wrong_device_id"));
    if (message == QLatin1String("Unauthorized"))
        return AppLocalizations::text(QStringLiteral("unauthorized"));
    if (message == QLatin1String("UserNotFound"))
        return AppLocalizations::text(QStringLiteral("user_not_found"));
    return message;
}

QCoro::Task<> LoginScreenController::runLogin()
{
    const QPointer<LoginScreenController> self(this);
    setBusy(true);
    if (!validate()) {
        showErrorMessage(AppLocalizations::text(QStringLiteral("missing_fields")));
        // Busy ends before fieldToCorrect() is emitted, here and below, so a handler that moves
        // the focus finds the screen idle again.
        setBusy(false);
        emit fieldToCorrect(firstEmptyField());
        co_return;
    }
    hideMessage();
    // Trimmed after validation, so " 12 " is sent as "12" and a field of blanks goes out empty.
    // The password is sent as typed.
    const QString organizationCode = m_organizationCode.trimmed();
    const QString userId = m_userId.trimmed();
    const QString deviceId = co_await m_deviceId();
    if (!self)
        co_return;
    // A local copy, since the controller and its m_policy may be destroyed while the call is still
    // running.
    const UnauthorizedHandler policy = m_policy;
    const std::optional<LoginResult> result =
        co_await policy.call(m_model->login(deviceId, organizationCode, m_password, userId));
    if (!self)
        co_return;
    setBusy(false);
    // Without a result there is no outcome to describe, so no message is set here and just the
    // focus goes back.
    if (!result) {
        emit fieldToCorrect(Field::Password);
        co_return;
    }
    if (const auto *refusal = std::get_if<FailedLoginResult>(&*result)) {
        showErrorMessage(refusalText(*refusal));
        emit fieldToCorrect(Field::Password);
        co_return;
    }
    if (std::holds_alternative<InvalidLoginResult>(*result)) {
        showErrorMessage(AppLocalizations::text(QStringLiteral("server_error")));
        emit fieldToCorrect(Field::Password);
        co_return;
    }
    // The other two alternatives have returned above, so std::get cannot throw here. A new
    // alternative in LoginResult needs its own branch before this line.
    co_await completeLogin(std::get<SuccessfulLoginResult>(*result), organizationCode, userId);
}

QCoro::Task<> LoginScreenController::completeLogin(SuccessfulLoginResult result, QString organizationCode, QString userId)
{
    const QPointer<LoginScreenController> self(this);
    // Nothing can be stored without these; the sign-in does not complete.
    if (!result.token || result.token->isEmpty() || !result.userName || !result.fullName || !result.email) {
        m_logger.error(QStringLiteral("The sign-in answer lacks the token or the user's details"));
        showErrorMessage(AppLocalizations::text(QStringLiteral("server_error")));
        co_return;
    }
    // Registration comes before anything is stored, so when it fails the user is still signed out
    // and can simply try again. The local environment skips it.
    if (!ServiceConfiguration::isLOCAL()) {
        const bool registered = co_await m_registerPush();
        if (!self)
            co_return;
        if (!registered) {
            showErrorMessage(AppLocalizations::text(QStringLiteral("push_notification_not_registered")));
            co_return;
        }
    }
    AppModel::LoginDetails details;
    // Company and logo are each optional, so each level is tested before the next is read.
    // Whatever is missing reaches the user model as an empty string.
    details.companyLogoUrl = result.company && result.company->logo ? result.company->logo->url.value_or(QString()) : QString();
    details.companyName = result.company ? result.company->name.value_or(QString()) : QString();
    // The optionals dereferenced here and below were checked at the top, and `result` is the
    // coroutine's own copy, so the wait for the registration cannot have changed them.
    details.email = *result.email;
    details.fullName = *result.fullName;
    details.masterImageUrl = result.masterImage ? result.masterImage->url.value_or(QString()) : QString();
    details.organizationCode = organizationCode;
    details.profileImageUrl = result.profilePicture ? result.profilePicture->url.value_or(QString()) : QString();
    details.token = *result.token;
    // The user model keeps the id as it was typed; the point-of-sale session compares against it.
    details.userId = userId;
    details.userName = *result.userName;
    try {
        co_await m_services.appModel->logIn(details);
    } catch (const AppStorageError &error) {
        // The logger and the message are members, so the failure path needs the same check as the
        // normal one.
        if (!self)
            co_return;
        m_logger.error(QStringLiteral("Storing the signed-in user failed: ") + QString::fromUtf8(error.what()));
        showErrorMessage(AppLocalizations::text(QStringLiteral("server_error")));
        co_return;
    }
    if (!self)
        co_return;
    // Reached only after the user is stored. All routes are replaced, so the sign-in screen does
    // not stay beneath the home screen.
    m_services.presenter->replaceAllRoutes(QStringLiteral("/home"));
}
