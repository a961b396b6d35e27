#pragma once

#include "configuration/unauthorized_handler.h"
#include "logger_with_tag.h"
#include "pos_v3/models/pos_client.h"
#include "pos_v3/models/pos_item.h"
#include "pos_v3/models/pos_stock_item_availability_output_model.h"
#include "state_model.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <variant>

class AppModel;

struct ItemStockInitialState
{
};

struct QuantitiesLoadedState
{
    QList<WarehouseStock> stock;
};

struct ItemStockErrorState
{
    QString message;
};

// The stock of one item in the other warehouses, asked of the service once when the pop-up opens.
class ItemStockController : public StateModelBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The item list opens the stock of an item")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool isError READ isError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged)

public:
    using State = std::variant<ItemStockInitialState, QuantitiesLoadedState, ItemStockErrorState>;

    ItemStockController(const AppModel &appModel, LoggerWithTag logger, POSItem item, UnauthorizedHandler policy,
                        QObject *parent = nullptr);

    [[nodiscard]] const State &state() const { return m_state; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isLoaded() const { return std::holds_alternative<QuantitiesLoadedState>(m_state); }
    [[nodiscard]] bool isError() const { return std::holds_alternative<ItemStockErrorState>(m_state); }
    [[nodiscard]] QString errorMessage() const;
    // Each {warehouse, qtyText, negative}, in the order of the answer.
    [[nodiscard]] QVariantList rows() const;

    QCoro::Task<> getItemStockInOtherWarehouses(QString posProfileId);
    // The pop-up: a third of the window wide and half of it high in landscape, a sheet otherwise.
    static QCoro::Task<> show(const AppModel &appModel, POSItem item, QString posProfileId, UnauthorizedHandler policy);

private:
    void setState(State state);
    void setLoading(bool loading);
    // The answered item whose code is this item's; the first one when none has it.
    [[nodiscard]] const POSStockItemOutputModel *itemAskedFor(const QList<POSStockItemOutputModel> &items) const;

    LoggerWithTag m_logger;
    POSItem m_item;
    UnauthorizedHandler m_policy;
    POSClient m_client;
    State m_state = ItemStockInitialState{};
    bool m_loading = false;
};
