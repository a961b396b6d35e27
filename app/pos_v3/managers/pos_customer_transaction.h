#pragma once

#include "pos_v3/controllers/pos_payment_lines.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/models/pos_cart.h"
#include "pos_v3/models/pos_customer.h"
#include "pos_v3/models/pos_profile_data.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The names of the sale's contractor and contract, as the sales app bar shows them; set when the
// contracting form saves.
class POSContracting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each sale has its own")
    Q_PROPERTY(QString contractor READ contractorOrEmpty NOTIFY changed)
    Q_PROPERTY(QString contract READ contractOrEmpty NOTIFY changed)

public:
    [[nodiscard]] const std::optional<QString> &contractor() const { return m_contractor; }
    [[nodiscard]] const std::optional<QString> &contract() const { return m_contract; }
    [[nodiscard]] QString contractorOrEmpty() const { return m_contractor.value_or(QString()); }
    [[nodiscard]] QString contractOrEmpty() const { return m_contract.value_or(QString()); }
    void set(std::optional<QString> contractor, std::optional<QString> contract);

signals:
    void changed();

private:
    std::optional<QString> m_contractor;
    std::optional<QString> m_contract;
};

// The sale in progress: its cart, customer, payments and discounts, and the state the sales screen
// shows it in. A finished or abandoned sale is replaced, never reused.
class POSCustomerTransaction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session makes the sale in progress")
    Q_PROPERTY(QString label READ label NOTIFY customerChanged)
    Q_PROPERTY(bool hasCustomer READ hasCustomer NOTIFY customerChanged)
    Q_PROPERTY(bool noCustomer READ noCustomer NOTIFY customerChanged)
    Q_PROPERTY(QString currentCustomerName READ currentCustomerName NOTIFY customerChanged)
    Q_PROPERTY(POSCart *cart READ cart CONSTANT)
    Q_PROPERTY(POSTransactionsState *state READ stateObject NOTIFY stateChanged)
    Q_PROPERTY(bool inCheckout READ inCheckout WRITE setInCheckout NOTIFY detailsChanged)
    Q_PROPERTY(POSContracting *contracting READ contractingObject CONSTANT)
    // What the screen keeps saying about the sale's last send until the cashier sends it again, creates
    // it anew or starts another sale: that its answer was lost, or why the service refused it.
    Q_PROPERTY(QString sendNotice READ sendNotice NOTIFY sendNoticeChanged)

public:
    using Clock = std::function<QDateTime()>;

    // A loaded state gives the sale its payment lines, the profile's discount caps and default customer.
    explicit POSCustomerTransaction(POSTransactionsStatePtr loadedState = nullptr, Clock now = QDateTime::currentDateTime,
                                    QObject *parent = nullptr);

    // Payment lines and discount caps from the profile; the customer is left as it is.
    void initFromProfile(const POSProfileData &profileData);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] POSCart *cart() const { return m_cart; }
    [[nodiscard]] const POSCustomerPtr &customer() const { return m_customer; }
    void setCustomer(POSCustomerPtr customer);
    [[nodiscard]] bool hasCustomer() const { return m_customer != nullptr; }
    [[nodiscard]] bool noCustomer() const { return m_customer == nullptr; }
    [[nodiscard]] const POSPaymentLinesPtr &paymentLines() const { return m_paymentLines; }
    [[nodiscard]] POSContracting &contracting() { return m_contracting; }
    [[nodiscard]] POSContracting *contractingObject() { return &m_contracting; }

    [[nodiscard]] const POSTransactionsStatePtr &state() const { return m_state; }
    [[nodiscard]] POSTransactionsState *stateObject() const { return m_state.get(); }
    void setState(POSTransactionsStatePtr state);
    // The state as the given class, or null when it is not one.
    template<typename State>
    [[nodiscard]] std::shared_ptr<State> stateAs() const
    {
        return std::dynamic_pointer_cast<State>(m_state);
    }

    // Stored locally: its lines, customer and payments stay as they were until a new sale.
    [[nodiscard]] bool isRecorded() const { return stateAs<POSTransactionCreatedState>() != nullptr; }

    [[nodiscard]] bool inCheckout() const { return m_inCheckout; }
    void setInCheckout(bool inCheckout);

    [[nodiscard]] const QString &sendNotice() const { return m_sendNotice; }
    void setSendNotice(const QString &notice);

    double promoDiscount = 0;
    std::optional<QString> promoCode;
    bool bypassGrandTotalDiscountValidations = false;
    double approvedDiscount = 0;
    bool isHeld = false;
    double maxGrandTotalDiscountPercentage = 0;
    double maxGrandTotalDiscountAmount = 0;
    // The service's draft invoice for this sale.
    std::optional<QString> invoiceId;

    [[nodiscard]] double totalPaidAmount() const;
    [[nodiscard]] double totalUnpaidAmount() const;
    [[nodiscard]] double remainingAmount() const;
    [[nodiscard]] QString currentCustomerName() const;

    // For logs.
    [[nodiscard]] QString toString() const;

signals:
    void customerChanged();
    void stateChanged();
    void detailsChanged();
    void sendNoticeChanged();

private:
    Clock m_now;
    QString m_label;
    POSCart *m_cart;
    POSCustomerPtr m_customer;
    POSPaymentLinesPtr m_paymentLines = std::make_shared<POSPaymentLines>();
    POSContracting m_contracting;
    POSTransactionsStatePtr m_state;
    bool m_inCheckout = false;
    QString m_sendNotice;
};

using POSCustomerTransactionPtr = std::shared_ptr<POSCustomerTransaction>;
