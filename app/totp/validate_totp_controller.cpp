/*
 * Runs the one-time-code dialog from showing it to its yes or no. ask() creates a controller,
 * hands it to the dialog and waits for the result. Once six digits are in, setCode() validates
 * them and, through the callbacks, either closes with true or clears the code for another try.
 */
#include "totp/validate_totp_controller.h"

#include "app_localizations.h"
#include "controls/app_dialog_service.h"
#include "totp/totp_helper.h"

#include <QPointer>
#include <QRegularExpression>

#include <memory>

ValidateTOTPController::ValidateTOTPController(FeatureOutputModel feature, Validator validate, Toast toast, Close close, QObject *parent)
    : QObject(parent), m_feature(std::move(feature)), m_validate(std::move(validate)), m_toast(std::move(toast)), m_close(std::move(close))
{
}

QCoro::Task<bool> ValidateTOTPController::ask(AppDialogService &dialogs, FeatureOutputModel feature)
{
    // The service may be gone by the time a callback runs, so each callback checks this pointer
    // first.
    const QPointer<AppDialogService> service(&dialogs);
    // The code answers its own dialog: a question opened above it meanwhile is not answered yes.
    int surfaceId = 0;
    // Held by the coroutine, so the controller and surfaceId, which a callback takes by reference,
    // last until the dialog's result arrives.
    const auto controller = std::make_unique<ValidateTOTPController>(
        std::move(feature), TOTPHelper::validateCode, [service](const QString &text) { if (service) service->showToast(text); },
        [service, &surfaceId](bool valid) { if (service) service->close(surfaceId, valid); });
    QVariantMap properties;
    properties.insert(QStringLiteral("controller"), QVariant::fromValue(controller.get()));
    auto showing = dialogs.showDialog(QUrl(QStringLiteral("qrc:/Vendora/totp/ValidateTOTPDialog.qml")), properties, true,
                                      [&surfaceId](int opened) { surfaceId = opened; });
    const QVariant result = co_await std::move(showing);
    // A result of another type, such as an empty one, counts as no.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

void ValidateTOTPController::setCode(const QString &code)
{
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]*$"));
    const QString typed = code.trimmed();
    // A refused text leaves the code as it was and emits nothing; an empty one passes, so the
    // field can be cleared.
    if (typed == m_code || typed.size() > kCodeLength || !kDigits.match(typed).hasMatch())
        return;
    m_code = typed;
    emit codeChanged();
    if (m_code.size() < kCodeLength)
        return;
    const auto &totp = m_feature.totp;
    const bool valid = totp && totp->key && totp->interval && m_validate(*totp->key, *totp->interval, m_code);
    if (valid) {
        m_toast(AppLocalizations::text(QStringLiteral("submitted_successfully")));
        m_close(true);
        return;
    }
    m_toast(AppLocalizations::text(QStringLiteral("invalid_otp")));
    // Emptied so that the next code is typed and checked afresh, even if it is the same one.
    m_code.clear();
    emit codeChanged();
}

void ValidateTOTPController::dismiss()
{
    m_close(false);
}
