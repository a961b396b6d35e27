/*
 * Keeps one table of key combinations with their actions, and the same combinations by name so
 * that the screens can print them beside their controls. A key event is matched against the table;
 * the action found fires an event, calls the controller, emits one of its signals or runs a method
 * of this class. A key can come in any state of the sale, so the methods here look at the
 * selection, the cart or the sale's state before they act.
 */
#include "pos_v3/controllers/pos_sale_shortcuts.h"

#include "configuration/service_configuration.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/controllers/pos_draft_pricing.h"
#include "pos_v3/controllers/pos_transactions_controller.h"

#include <QKeySequence>

#include <tuple>

// The actions hold plain pointers to the controller and to this object; the table belongs to this
// object, which the controller owns, so it must not be copied to anything that lives longer.
POSSaleShortcuts::POSSaleShortcuts(POSTransactionsController &sales) : m_sales(sales)
{
    POSTransactionsController *controller = &sales;
    // Starts a task without waiting for it. The controller is the context, so nothing is called
    // back once it is gone.
    const auto run = [controller](QCoro::Task<> task) { QCoro::connect(std::move(task), controller, [] {}); };
    EventBus &bus = ServiceConfiguration::eventBus();
    // Each with the name under which the screens show its keys beside its control.
    const std::vector<std::tuple<QString, KeyboardShortcut, std::function<void()>>> named{
        {QStringLiteral("selectCustomer"), {Qt::Key_S, false, true, false}, [&bus] { bus.fire(POSSelectCustomerEvent{}); }},
        {QStringLiteral("customerDetails"), {Qt::Key_C, false, false, true}, [&bus] { bus.fire(POSDetailsCustomerEvent{}); }},
        {QStringLiteral("newCustomer"), {Qt::Key_N, false, false, true}, [&bus] { bus.fire(POSCreateNewCustomerEvent{}); }},
        {QStringLiteral("newSale"), {Qt::Key_N, false, true, false},
         [controller] {
             // This task yields a bool, which run does not accept, so it is connected here and its
             // answer dropped.
             auto task = controller->startNewTransaction();
             QCoro::connect(std::move(task), controller, [](bool) {});
         }},
        {QStringLiteral("checkout"), {Qt::Key_C, false, true, false}, [controller] { controller->startCheckout(); }},
        {QStringLiteral("validate"), {Qt::Key_V, false, true, false}, [controller, run] { run(controller->validate()); }},
        {QStringLiteral("reload"), {Qt::Key_R, false, false, true}, [controller, run] { run(controller->reloadMasterData()); }},
        {QStringLiteral("itemSearch"), {Qt::Key_I, false, false, true}, [controller] { emit controller->itemListFocusRequested(); }},
        {QStringLiteral("cart"), {Qt::Key_I, false, true, false}, [controller] { emit controller->cartTableFocusRequested(); }},
        {QStringLiteral("print"), {Qt::Key_P, false, true, false}, [controller, run] { run(controller->printReceipt()); }},
        {QStringLiteral("deleteLine"), {Qt::Key_Delete, false, false, false}, [this] { deleteCartLine(); }},
        {QStringLiteral("create"), {Qt::Key_C, true, true, false},
         [controller, run] {
             // The exact type is compared, so a state derived from the checkout state does not
             // start another creation.
             const auto current = controller->state();
             if (current && typeid(*current) == typeid(POSTransactionCheckoutState))
                 run(controller->createTransaction());
         }},
        {QStringLiteral("discount"), {Qt::Key_D, false, true, false}, [this] { onDiscountTap(); }},
        {QStringLiteral("editSale"), {Qt::Key_Escape, false, false, true}, [this] { closeCurrentScreen(); }},
    };
    // Both containers are filled from the same entry, so a label cannot differ from the key that
    // works. Names must be unique: a repeated one would replace the earlier label while both keys
    // stayed active.
    for (const auto &[name, keys, action] : named) {
        m_shortcuts.emplace_back(keys, action);
        m_shortcutNames.insert(name, keys);
    }
}

POSSaleShortcuts::~POSSaleShortcuts() = default;

// An unknown name gives an empty text.
QString POSSaleShortcuts::shortcutText(const QString &name) const
{
    const auto found = m_shortcutNames.constFind(name);
    if (found == m_shortcutNames.constEnd())
        return {};
    // Rebuilt as a Qt key combination so that the text follows the platform: alt with Qt::Key_S
    // reads "Alt+S" on Windows and shows as symbols on macOS.
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, found->shift);
    modifiers.setFlag(Qt::AltModifier, found->alt);
    modifiers.setFlag(Qt::ControlModifier, found->control);
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(found->key))).toString(QKeySequence::NativeText);
}

bool POSSaleShortcuts::onPOSKey(const QKeyEvent &event)
{
    return matchShortcuts(m_shortcuts, event);
}

void POSSaleShortcuts::deleteCartLine()
{
    POSCartController &cart = m_sales.cartController();
    const CartLinePtr line = cart.selectedLine();
    if (!line)
        return;
    // The selection is cleared as well, or it would still point to a line that has left the cart.
    cart.removeLine(line);
    cart.setSelectedLine(nullptr);
}

void POSSaleShortcuts::onDiscountTap()
{
    // The sale must be loaded, not yet recorded and have lines, and its profile must allow a
    // discount on the total. The connection is checked last, so only for a sale that could take
    // the discount.
    const auto loaded = m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || m_sales.currentTransaction().isRecorded() || m_sales.posCart().lines().isEmpty()
        || !loaded->profileData().allowGrandTotalDiscount)
        return;
    if (!m_sales.m_pricing->validateConnection(*loaded))
        return;
    emit m_sales.discountEditorRequested();
}

void POSSaleShortcuts::onPromoCodeTap()
{
    // Unlike the discount, the connection is checked before the cart, so the check runs for an
    // empty cart too.
    const auto loaded = m_sales.currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!loaded || !m_sales.m_pricing->validateConnection(*loaded))
        return;
    if (!m_sales.posCart().lines().isEmpty())
        emit m_sales.promoCodeDialogRequested();
}

void POSSaleShortcuts::closeCurrentScreen()
{
    // A checkout is cancelled first; the selections are then dropped whether or not there was one.
    if (m_sales.currentTransaction().inCheckout())
        m_sales.cancelCheckout();
    POSCartController &cart = m_sales.cartController();
    // As the editor's cancel: a line still waiting for its batch or serial leaves with it.
    if (const CartLinePtr line = cart.selectedLine(); line && line->isUnconfirmed)
        cart.removeLine(line);
    // With both selections empty disableBackButton turns false, so canLeaveByKeyboard can go on to
    // leaving the screen at a later press.
    cart.setSelectedLine(nullptr);
    m_sales.itemController().setSelectedItem(std::nullopt);
}
