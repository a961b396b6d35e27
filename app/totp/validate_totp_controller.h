#pragma once

#include "identity/feature_output_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppDialogService;

// The check dialog of a protected feature: the typed code, checked once its sixth digit is in.
class ValidateTOTPController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the one-time-code check")
    Q_PROPERTY(QString featureTitle READ featureTitle CONSTANT)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)

public:
    static constexpr int kCodeLength = 6;

    using Validator = std::function<bool(const QString &key, int interval, const QString &code)>;
    using Toast = std::function<void(const QString &text)>;
    // Closes the dialog with its result.
    using Close = std::function<void(bool valid)>;

    ValidateTOTPController(FeatureOutputModel feature, Validator validate, Toast toast, Close close, QObject *parent = nullptr);

    // Shows the check dialog for a protected feature; true once a valid code was typed, false when dismissed.
    static QCoro::Task<bool> ask(AppDialogService &dialogs, FeatureOutputModel feature);

    [[nodiscard]] QString featureTitle() const { return m_feature.title.value_or(QString()); }
    [[nodiscard]] const QString &code() const { return m_code; }
    // Keeps the digits typed so far; the sixth one checks the code.
    void setCode(const QString &code);
    // Closes the dialog with false.
    Q_INVOKABLE void dismiss();

signals:
    void codeChanged();

private:
    FeatureOutputModel m_feature;
    Validator m_validate;
    Toast m_toast;
    Close m_close;
    QString m_code;
};
