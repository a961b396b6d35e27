#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;
class PolicyPresenter;
class POSCustomerTransaction;

// The sale discount dialog: the amount and percentage fields that follow each other, and the save
// that checks the maximum (asking a supervisor above it) and the cart total before the percentage
// reaches the cart.
class POSDiscountDetailsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller opens the dialog")
    Q_PROPERTY(QString valueText READ valueText NOTIFY textsChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY textsChanged)
    Q_PROPERTY(QString currency READ currency CONSTANT)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY textsChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    static inline const QString featureCode = QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey");

    struct Limits
    {
        // The cart total when the dialog opens.
        double total = 0;
        QString currency;
        bool allowSupervisorBypass = false;
        // 0: no maximum.
        double maxDiscount = 0;
    };

    POSDiscountDetailsState(POSCustomerTransaction &sale, Limits limits, AppModel &appModel, PolicyPresenter &presenter,
                            QObject *parent = nullptr);

    [[nodiscard]] const QString &valueText() const { return m_valueText; }
    [[nodiscard]] const QString &percentText() const { return m_percentText; }
    [[nodiscard]] const QString &currency() const { return m_limits.currency; }
    [[nodiscard]] bool hasChanges() const { return m_hasChanges; }
    [[nodiscard]] bool isSaving() const { return m_isSaving; }

    // A change typed in the amount field: the percentage follows.
    Q_INVOKABLE void amountEdited(const QString &text);
    // A change typed in the percentage field: the amount follows.
    Q_INVOKABLE void percentEdited(const QString &text);
    // Enter in the amount field: the amount typed stays, the percentage follows it.
    Q_INVOKABLE void amountFinished();
    // Enter in the percentage field: the percentage typed stays, the amount follows it.
    Q_INVOKABLE void percentFinished();

    // The save button and Ctrl+S: nothing before an edit. Answers whether the discount was saved.
    Q_INVOKABLE void save();
    QCoro::Task<bool> onSave();

signals:
    void textsChanged();
    void isSavingChanged();
    // The field's text was reset to 0.00 and should be selected whole.
    void amountReset();
    void percentReset();
    // The discount reached the cart: the dialog closes.
    void saved();

private:
    QCoro::Task<> saveNow();
    void setTexts(QString value, QString percent);
    [[nodiscard]] double percentOf(double amount) const;
    // Checks the amount against the total and stores the percentage; the approval, when given, is
    // recorded with it and only then.
    bool store(double amount, bool approved);

    QPointer<POSCustomerTransaction> m_sale;
    Limits m_limits;
    AppModel &m_appModel;
    PolicyPresenter &m_presenter;
    QString m_valueText;
    QString m_percentText;
    bool m_hasChanges = false;
    bool m_amountTyped = false;
    bool m_isSaving = false;
};
