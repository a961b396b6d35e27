/*
 * Turns scanner codes and shortcut keys into work for the sales screen. Codes from the wedge
 * scanner and from direct calls to scan() enter one queue, which hands them to addScanned and so
 * to the item list. The queue is given the dialog service's surfaces and a check on the selected
 * cart line to decide when a code must wait. Shortcuts take a separate path, through a filter
 * bound to the controller's shortcut list.
 */
#include "pos_v3/transactions/pos_transactions_screen_keys.h"

#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "controls/shortcut_key_filter.h"
#include "pos_shared/keyboard_wedge_scanner.h"
#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/transactions/pos_scan_queue.h"

POSTransactionsScreenKeys::POSTransactionsScreenKeys(POSTransactionsController &controller, POSItemListController *itemList,
                                                     QObject *parent)
    : QObject(parent), m_itemList(itemList)
{
    m_shortcutKeys = new ShortcutKeyFilter(controller.shortcuts(), this);
    PolicyPresenter *presenter = controller.presenter();
    AppDialogService *dialogs = AppDialogService::current();
    // Without a current dialog service the queue gets no surfaces to watch; the check on the
    // selected line below still applies.
    m_scans = new POSScanQueue(
        dialogs ? dialogs->surfaces() : nullptr,
        [this](QString code) { return addScanned(std::move(code)); },
        [presenter](const QString &code) { presenter->showToast(POSTexts::text(QStringLiteral("scan_waits_for_dialog"), {code})); },
        this);
    m_scans->onFailure([presenter](const QString &code) {
        presenter->showToast(POSTexts::text(QStringLiteral("scan_not_added"), {code}));
    });
    // A code read while a line still awaits its batch or serial waits for it, as one read while
    // the line's sheet is open does; in landscape the line's editor is no sheet.
    m_scans->holdWhile([controller = QPointer(&controller)] {
        const CartLinePtr line = controller ? controller->cartController().selectedLine() : nullptr;
        return line && line->isUnconfirmed;
    });
    // The hold check reads the selected line, so its answer can change whenever the selection
    // does.
    connect(&controller.cartController(), &POSCartController::selectedLineChanged, m_scans, &POSScanQueue::release);
}

void POSTransactionsScreenKeys::startScanner(bool listening)
{
    m_scanner = new KeyboardWedgeScanner(this);
    m_scanner->setListening(listening);
    connect(m_scanner, &KeyboardWedgeScanner::codeRead, this, &POSTransactionsScreenKeys::scan);
}

// Has no effect before startScanner, which is given its own starting value.
void POSTransactionsScreenKeys::setListening(bool listening)
{
    if (m_scanner)
        m_scanner->setListening(listening);
}

void POSTransactionsScreenKeys::setArea(QQuickItem *area)
{
    m_shortcutKeys->setArea(area);
}

void POSTransactionsScreenKeys::scan(const QString &code)
{
    m_scans->push(code);
}

// The list and the code are parameters, not captures: the coroutine's frame keeps its own copies
// after the lambda is gone. A code whose list no longer exists is dropped.
QCoro::Task<> POSTransactionsScreenKeys::addScanned(QString code)
{
    return [](QPointer<POSItemListController> list, QString scanned) -> QCoro::Task<> {
        if (list)
            co_await list->scan(std::move(scanned));
    }(m_itemList, std::move(code));
}
