#pragma once

#include "controls/filter_definition.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

// The verdict of a filter form's validator.
struct ValidationResult
{
    bool isValid = true;
    QString message;
};

// The filter form behind GenericFilterScreen: one value per filter id in the filters' order,
// the validation message, and "done" that checks the values before handing them over.
class GenericFilterScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by GenericFilterScreenState::show")
    // {id, title, type ("Text", "Date" or the kind's text form), value} per filter, in order, as given.
    Q_PROPERTY(QVariantList fields READ fields CONSTANT)
    // Raised by every change of a value, for views that redraw from the values.
    Q_PROPERTY(int revision READ revision NOTIFY valuesChanged)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(bool inPopup READ inPopup CONSTANT)
    Q_PROPERTY(bool onPage READ onPage CONSTANT)

public:
    using Values = QList<std::pair<QString, QString>>;
    using OnDone = std::function<void(const Values &)>;
    using Validator = std::function<ValidationResult(const Values &)>;

    GenericFilterScreenState(QList<FilterDefinition> filters, OnDone onDone, Validator validator = {}, bool inPopup = false,
                             QObject *parent = nullptr);

    // Shows the form in a 500-wide dialog (inPopup) or pushes it as a page; completes when it is gone.
    static QCoro::Task<> show(QList<FilterDefinition> filters, OnDone onDone, Validator validator, bool inPopup);
    // Shows the form in a bottom sheet, above the sheet that asked for it (a page would open under it).
    static QCoro::Task<> showInSheet(QList<FilterDefinition> filters, OnDone onDone);

    [[nodiscard]] QVariantList fields() const;
    [[nodiscard]] const Values &values() const { return m_values; }
    [[nodiscard]] int revision() const { return m_revision; }
    // The value under the id read as a date, or undefined when it is empty or no date.
    [[nodiscard]] Q_INVOKABLE QVariant dateValueOf(const QString &id) const;
    [[nodiscard]] const QString &validationMessage() const { return m_validationMessage; }
    [[nodiscard]] bool inPopup() const { return m_inPopup; }
    // Pushed as a page: it leaves by the navigator, not as a dialog.
    [[nodiscard]] bool onPage() const { return m_onPage; }

    // A text field changed.
    Q_INVOKABLE void setText(const QString &id, const QString &text);
    // A date was chosen (stored as local ISO-8601 with milliseconds) or cleared (an invalid date-time).
    Q_INVOKABLE void setDate(const QString &id, const QDateTime &date);
    // Empties every value; the message stays and nothing is applied.
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE void clearValidation();
    // Checks the values with the validator, then hands them over and asks to close.
    Q_INVOKABLE void onDone();
    // The screen's key handlers: the release of Enter (not a repeat) applies the form, when Enter
    // was also pressed inside it; the release of the Enter that opened the form does nothing.
    Q_INVOKABLE void onKeyPressed(int key);
    Q_INVOKABLE bool onKeyReleased(int key, bool isAutoRepeat);

    // A stored date text ("2024-03-01T00:00:00.000", also with a blank for the T) as a date-time; none otherwise.
    [[nodiscard]] static std::optional<QDateTime> dateOf(const QString &text);

signals:
    void valuesChanged();
    // Every value was emptied: text fields empty their editors.
    void cleared();
    void validationMessageChanged();
    void closeRequested();

private:
    void store(const QString &id, const QString &text);

    QList<FilterDefinition> m_filters;
    OnDone m_onDone;
    Validator m_validator;
    bool m_inPopup;
    bool m_onPage = false;
    bool m_enterPressed = false;
    Values m_values;
    QString m_validationMessage;
    int m_revision = 0;
};
