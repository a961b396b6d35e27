#pragma once

#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/models/cart_line.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class PolicyPresenter;

// What a line editor's values must pass before they are written to its line: numbers, the line's
// discount and quantity limits, what a return may take back, whole units, and the batch and serial.
class CartLineSaveChecks : public QObject
{
    Q_OBJECT

public:
    // The unit, batch, serial and expiry as the editor holds them when a check reads them: a lookup
    // may still change them while an earlier check waits.
    struct Choice
    {
        QString unit;
        QString batch;
        QString serial;
        QString expiryDate;
    };
    using CurrentChoice = std::function<Choice()>;

    struct Entry
    {
        std::optional<double> quantity;
        QList<std::optional<double>> addonQuantities;
        double discount = 0;
        // The rate of the chosen unit, which the discount's maximum is a share of.
        double unitRate = 0;
    };

    struct Setup
    {
        AppModel &appModel;
        PolicyPresenter &presenter;
        QPointer<POSCartController> cartController; // none on the return screens
        QString transactionType;
        double totalItemQtyWithoutTableItem = 0;
    };

    CartLineSaveChecks(Setup setup, CartLinePtr line, CurrentChoice choice, QObject *parent);

    // Answers whether the entry may be written; the batch and serial it passed with are then the line's.
    QCoro::Task<bool> passes(Entry entry);
    [[nodiscard]] bool exceedsMaxDiscount(double discountPerUnit, double unitRate) const;
    // The refusal of a quantity past its limit.
    [[nodiscard]] static QString quantityLimitText(double limit);

signals:
    // A refused batch or serial, said in the editor rather than as a toast.
    void warning(const QString &message);

private:
    QCoro::Task<bool> passesBatchAndSerial(CartLinePtr probe);

    Setup m_setup;
    CartLinePtr m_line;
    CurrentChoice m_choice;
};
