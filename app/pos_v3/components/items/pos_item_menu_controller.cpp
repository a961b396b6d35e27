/*
 * Runs the choice of an alternative as one coroutine that spans the whole time the dialog is open.
 * After the wait it works from its own guarded pointers to the cart and the alternatives rather
 * than from the menu, which may be gone once it has asked to close.
 */
#include "pos_item_menu_controller.h"

#include "controls/app_dialog_service.h"

POSItemMenuController::POSItemMenuController(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup)) {}

bool POSItemMenuController::showRemoveItem() const
{
    return m_setup.cartController && m_setup.cartController->hasReplacementItem();
}

POSAlternativesController *POSItemMenuController::makeAlternatives()
{
    return new POSAlternativesController(m_setup.items.getItemAlternatives(), m_setup.currencyTitle, m_setup.items);
}

QCoro::Task<> POSItemMenuController::selectAlternativeOrEquivalent()
{
    const QPointer<POSCartController> cart = m_setup.cartController;
    if (cart)
        cart->setReplacing(true);
    emit closeRequested();
    AppDialogService *dialogs = AppDialogService::current();
    const QPointer<POSAlternativesController> alternatives = makeAlternatives();
    // With no dialog service there is no wait: the alternatives are dropped and the mode is undone
    // at once, unless a replacement line exists.
    if (dialogs) {
        connect(alternatives, &POSAlternativesController::closeRequested, dialogs, [dialogs] { dialogs->closeTopmost(); });
        const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/POSAlternativesWidget.qml"));
        const QVariantMap properties{{QStringLiteral("alternatives"), QVariant::fromValue(alternatives.data())}};
        co_await dialogs->showLandscapePopup(source, properties, 500);
    }
    if (alternatives)
        alternatives->deleteLater();
    if (cart && !cart->hasReplacementItem())
        cart->setReplacing(false);
}
