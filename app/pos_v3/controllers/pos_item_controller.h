#pragma once

#include "configuration/unauthorized_handler.h"
#include "logger_with_tag.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/filter.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/search_item_result.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppModel;

// The item side of the sales screen: pages of the local item search with stock refreshed from the
// service, look-ups by barcode and code, item groups and units, and the stock refresh timer.
class POSItemController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller makes the item controller")
    Q_PROPERTY(bool isListView READ isListView WRITE setListView NOTIFY isListViewChanged)

public:
    using OnlineCheck = std::function<bool()>;

    static inline const QString basicSearch = QStringLiteral("Basic");

    POSItemController(const AppModel &appModel, LoggerWithTag logger, POSSessionPtr session, UnauthorizedHandler policy,
                      OnlineCheck isOnline, QObject *parent = nullptr);

    // The item list sets both before it reloads its pages.
    QString searchType = basicSearch;
    QList<Filter> filters;
    // The search result whose details are open.
    [[nodiscard]] const std::optional<SearchItemResult> &selectedItem() const { return m_selectedItem; }
    void setSelectedItem(std::optional<SearchItemResult> item);
    // The advanced form's values by column, in the form's order; empty until it was first applied.
    std::vector<std::pair<QString, QString>> advancedFilterValues;

    [[nodiscard]] bool isListView() const { return m_isListView; }
    void setListView(bool listView);
    // A return by items searches what was sold: serials sold, stock or none.
    void setForReturns(bool returns) { m_serialUse = returns ? SerialUse::Return : SerialUse::Sale; }

    // One page of the search under the loaded profile's settings, its items' stock refreshed when online.
    QCoro::Task<QList<SearchItemResult>> loadItemPage(int pageKey, int pageSize);
    // Each item the service answers takes its stock in the profile's warehouse; the others keep theirs.
    QCoro::Task<> updateItemsQuantities(QList<POSItem> &items);
    QCoro::Task<std::optional<POSItem>> tryFindByBarcode(QString barcode);
    // The store's search index progress (POSItemRepository::searchIndexProgress).
    QCoro::Task<double> searchIndexProgress();
    QCoro::Task<std::optional<POSItem>> getItemById(QString itemCode);
    QCoro::Task<QStringList> getItemGroups();
    QCoro::Task<std::vector<POSItemUnitOfMeasurementEntity>> getItemUOMs(QString itemCode);
    [[nodiscard]] QList<POSItem> getItemAlternatives() const { return {}; }
    // The item's stock in the other warehouses, in a pop-up.
    void showItemStockAvailability(const POSItem &item);

    // Starts or stops the stock refresh timer; a second start keeps the running timer.
    void toggleSyncData(bool enabled);
    [[nodiscard]] bool hasStockTimer() const { return m_stockTimer != nullptr; }
    [[nodiscard]] std::chrono::milliseconds stockTimerInterval() const;
    // The profile's minutes, at least 10; 0 means 30.
    [[nodiscard]] static std::chrono::minutes stockTimerPeriod(qint64 updateItemStockIntervalInMinutes);

    template<typename T>
    QCoro::Task<T> withRepo(std::function<QCoro::Task<T>(POSItemRepository &)> operation)
    {
        return m_session->withItemRepository<T>(std::move(operation));
    }

signals:
    void isListViewChanged();
    void selectedItemChanged();

private:
    std::optional<SearchItemResult> m_selectedItem;
    const AppModel &m_appModel;
    LoggerWithTag m_logger;
    POSSessionPtr m_session;
    UnauthorizedHandler m_policy;
    OnlineCheck m_isOnline;
    POSClient m_client;
    bool m_isListView = false;
    SerialUse m_serialUse = SerialUse::Sale;
    QTimer *m_stockTimer = nullptr;
};
