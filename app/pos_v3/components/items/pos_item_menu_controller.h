#pragma once

#include "pos_alternatives_controller.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/controllers/pos_item_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The replacement path of an item card: pick an equivalent or an alternative for the item.
class POSItemMenuController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An item card opens its menu")
    Q_PROPERTY(bool isLoaded READ isLoaded CONSTANT)
    Q_PROPERTY(bool showRemoveItem READ showRemoveItem CONSTANT)

public:
    struct Setup
    {
        POSItem item;
        // The sale is loaded or later (checkout, created, submitted); otherwise the menu is empty.
        bool isLoaded = false;
        QString currencyTitle;
        POSItemController &items;
        QPointer<POSCartController> cartController;
    };

    explicit POSItemMenuController(Setup setup, QObject *parent = nullptr);

    [[nodiscard]] bool isLoaded() const { return m_setup.isLoaded; }
    [[nodiscard]] bool showRemoveItem() const;

    // Replacement mode on, the menu closes, the alternatives open; their dialog closing without a
    // replacement line turns the mode off again.
    Q_INVOKABLE void selectEquivalent() { selectAlternativeOrEquivalent(); }
    Q_INVOKABLE void selectAlternative() { selectAlternativeOrEquivalent(); }
    QCoro::Task<> selectAlternativeOrEquivalent();
    // A card's item is never itself a line of the cart, so this only closes the menu.
    Q_INVOKABLE void removeItem() { emit closeRequested(); }
    // Owned by the caller: it outlives the menu while its dialog is open.
    [[nodiscard]] POSAlternativesController *makeAlternatives();

signals:
    void closeRequested();

private:
    Setup m_setup;
};
