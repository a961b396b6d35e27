/*
 * Opens a pop-up for one item and fills it with the item's stock per warehouse from a single
 * request. show() creates the controller, starts the request and waits for the pop-up to close,
 * while the request runs on its own and ends in the loaded or the error state. The rows and the
 * error message are read from whichever state is current. Either coroutine may resume after the
 * controller is gone, so both hold it through a QPointer.
 */
#include "item_stock_controller.h"

#include "controls/app_dialog_service.h"
#include "controls/window_orientation.h"
#include "pos_v3/controllers/pos_texts.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace {

const QString kOtherWarehouses = QStringLiteral("OtherWarehouses");

} // namespace

ItemStockController::ItemStockController(const AppModel &appModel, LoggerWithTag logger, POSItem item, UnauthorizedHandler policy,
                                         QObject *parent)
    : StateModelBase(logger, parent), m_logger(logger), m_item(std::move(item)), m_policy(std::move(policy)), m_client(logger, appModel)
{
    // m_state starts out as the initial state without passing through setState, so its name is
    // announced here.
    transitionTo(typeName<ItemStockInitialState>());
}

QString ItemStockController::errorMessage() const
{
    const auto *error = std::get_if<ItemStockErrorState>(&m_state);
    return error ? error->message : QString();
}

QVariantList ItemStockController::rows() const
{
    QVariantList rows;
    const auto *loaded = std::get_if<QuantitiesLoadedState>(&m_state);
    if (!loaded)
        return rows;
    for (const WarehouseStock &entry : loaded->stock) {
        rows << QVariantMap{{QStringLiteral("warehouse"), entry.warehouse},
                            {QStringLiteral("qtyText"), POSTexts::plainNumber(entry.qty)},
                            {QStringLiteral("negative"), entry.qty < 0}};
    }
    return rows;
}

void ItemStockController::setState(State state)
{
    const QString name = std::visit([](const auto &s) { return typeName<std::decay_t<decltype(s)>>(); }, state);
    // Stored before the transition, so whoever reads the controller during it finds the new state.
    m_state = std::move(state);
    transitionTo(name);
}

void ItemStockController::setLoading(bool loading)
{
    m_loading = loading;
    // Loading is kept beside the state, not in it, so it has to send the signal itself.
    emit stateChanged();
}

// The pointer leads into the given list and holds only as long as that list does; it is null for
// an empty list. For item "A1", an answer of "B2", "A1" gives "A1", and an answer of "B2" alone
// gives "B2".
const POSStockItemOutputModel *ItemStockController::itemAskedFor(const QList<POSStockItemOutputModel> &items) const
{
    // The answer may list other items too: the pop-up is about this one.
    const auto asked = std::find_if(items.begin(), items.end(),
                                    [this](const POSStockItemOutputModel &item) { return m_item.id && item.itemCode == *m_item.id; });
    if (asked != items.end())
        return &*asked;
    return items.isEmpty() ? nullptr : &items.constFirst();
}

QCoro::Task<> ItemStockController::getItemStockInOtherWarehouses(QString posProfileId)
{
    const QPointer<ItemStockController> self(this);
    setLoading(true);
    auto request = m_client.getStockItemsAvailability({m_item.id.value_or(QString())}, posProfileId, kOtherWarehouses);
    const auto result = co_await m_policy.timedCall(std::move(request));
    // The pop-up may have closed during the wait and the controller been deleted; no member may be
    // touched before this check.
    if (!self)
        co_return;
    // Set directly, because setLoading would signal that loading is over while the old state still
    // stands.
    m_loading = false;
    if (result && result->isSuccess && result->data) {
        // An answer that lists no item has no stock to show: an empty table, not an error.
        QList<WarehouseStock> stock;
        if (const POSStockItemOutputModel *answered = itemAskedFor(result->data->items)) {
            for (const WarehouseStockOutputModel &entry : answered->warehouseStock)
                stock << entry.toDomainModel();
        }
        setState(QuantitiesLoadedState{stock});
        co_return;
    }
    // No result, a result without an error and an error without a message all end in the general
    // error text.
    const std::optional<QString> message = result && result->error ? result->error->message : std::nullopt;
    setState(ItemStockErrorState{message.value_or(POSTexts::text(QStringLiteral("error")))});
}

QCoro::Task<> ItemStockController::show(const AppModel &appModel, POSItem item, QString posProfileId, UnauthorizedHandler policy)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    // The dialog service is the parent and may delete the controller before the pop-up's wait
    // ends, hence the QPointer.
    const QPointer<ItemStockController> controller =
        new ItemStockController(appModel, makeLogger(QStringLiteral("StockWarehouseScreen")), std::move(item), std::move(policy), dialogs);
    // Not awaited: the task runs up to its first wait and then returns, so the pop-up opens
    // without waiting for the answer.
    controller->getItemStockInOtherWarehouses(posProfileId);
    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/available_qty/ItemStockWidget.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(controller.data())}};
    if (WindowOrientation::isLandscape()) {
        const QWindow *window = QGuiApplication::focusWindow();
        // Without a focused window the fallback size gives a pop-up of 400 by 400.
        const QSize size = window ? window->size() : QSize(1200, 800);
        co_await dialogs->showLandscapePopup(source, properties, size.width() / 3.0, size.height() / 2.0);
    } else {
        co_await dialogs->showBottomSheet(source, properties, std::nullopt);
    }
    if (controller)
        controller->deleteLater();
}
