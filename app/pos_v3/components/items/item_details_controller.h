#pragma once

#include "controls/app_dialog_service.h"
#include "localized_object.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/models/pos_item.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// What the item details show of one item before it goes into the cart: the texts of its rows and
// boxes, its drug page, and its description without anything that would run or load.
class ItemDetailsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The item list makes the details of an item")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString arabicName READ arabicName CONSTANT)
    Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)
    Q_PROPERTY(bool online READ online CONSTANT)
    Q_PROPERTY(bool isSales READ isSales CONSTANT)
    Q_PROPERTY(bool extrasEnabled READ extrasEnabled CONSTANT)
    Q_PROPERTY(QVariantList portraitRows READ portraitRows CONSTANT)
    Q_PROPERTY(QVariantList portraitSalesRows READ portraitSalesRows CONSTANT)
    Q_PROPERTY(QVariantList landscapeBoxes READ landscapeBoxes CONSTANT)
    Q_PROPERTY(QVariantList pharmacyRows READ pharmacyRows CONSTANT)
    Q_PROPERTY(QString descriptionHtml READ descriptionHtml CONSTANT)

public:
    struct Setup
    {
        POSItem item;
        LocalizedObject currency;
        QString warehouse;
        QString transactionType;
        bool online = false;
        // Off everywhere today: while on, the portrait rows of batch, serial and unit are inactive.
        bool extrasEnabled = false;
        std::function<QCoro::Task<>()> addToCart;
        // Clears the item controller's selected search result; none in portrait.
        std::function<void()> clearSelection;
        QPointer<POSCartController> cartController;
    };

    explicit ItemDetailsController(Setup setup, QObject *parent = nullptr);

    [[nodiscard]] const POSItem &item() const { return m_setup.item; }
    [[nodiscard]] QString title() const { return m_setup.item.title.value_or(QString()); }
    [[nodiscard]] QString arabicName() const;
    [[nodiscard]] QString imageUrl() const { return m_setup.item.imageUrl.value_or(QString()); }
    [[nodiscard]] bool online() const { return m_setup.online; }
    [[nodiscard]] bool isSales() const;
    [[nodiscard]] bool extrasEnabled() const { return m_setup.extrasEnabled; }
    // Each a list of {title, value}.
    [[nodiscard]] QVariantList portraitRows() const;
    [[nodiscard]] QVariantList portraitSalesRows() const;
    // Two boxes a row, in reading order.
    [[nodiscard]] QVariantList landscapeBoxes() const;
    // Rows without a value are left out.
    [[nodiscard]] QVariantList pharmacyRows() const;
    [[nodiscard]] QString descriptionHtml() const;

    // Closes the details; the cart leaves replacement mode.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void addToCart();
    QCoro::Task<> onAddToCart();
    Q_INVOKABLE void showPharmacyDetails();
    // The portrait form: a bottom sheet that closes once the item went to the cart.
    QCoro::Task<> showSheet(AppDialogService *dialogs = AppDialogService::current());

signals:
    void closed();

private:
    [[nodiscard]] QString priceText() const;
    [[nodiscard]] QString stockText() const;
    [[nodiscard]] QString maxDiscountText() const;

    Setup m_setup;
};
