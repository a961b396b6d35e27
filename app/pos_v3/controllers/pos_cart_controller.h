#pragma once

#include "pos_v3/database/pos_batch.h"
#include "pos_v3/database/repositories/pos_item_repository.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/cart_line.h"
#include "pos_v3/models/pos_serial.h"
#include "pos_v3/models/search_item_result.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class AppModel;
class PolicyPresenter;

// Changes the cart of the current sale for the sales screen and the line editor: adds items with
// their batch, serial and expiry, holds the per-sale maximum behind a supervisor code, keeps
// quantities, batches and serials valid, and removes lines. Checks answer a translated message, or
// none when the entry is valid.
class POSCartController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales controller makes the cart controller")
    Q_PROPERTY(CartLine *selectedLine READ selectedLineObject NOTIFY selectedLineChanged)
    Q_PROPERTY(bool isReplacing READ isReplacing WRITE setReplacing NOTIFY isReplacingChanged)
    Q_PROPERTY(bool hasReplacementItem READ hasReplacementItem NOTIFY replacementLineChanged)

public:
    using Message = std::optional<QString>;
    using OnlineCheck = std::function<bool()>;

    static inline const QString maxQuantityFeature = QStringLiteral("Kmxsjqy_Pywbl_Andjku_Vit_Imzkhkey");

    POSCartController(POSSessionPtr session, AppModel &appModel, PolicyPresenter &presenter, OnlineCheck isOnline,
                      QObject *parent = nullptr);

    [[nodiscard]] const CartLinePtr &selectedLine() const { return m_selectedLine; }
    [[nodiscard]] CartLine *selectedLineObject() const { return m_selectedLine.get(); }
    void setSelectedLine(CartLinePtr line);
    [[nodiscard]] bool isReplacing() const { return m_isReplacing; }
    void setReplacing(bool replacing);
    [[nodiscard]] const CartLinePtr &replacementLine() const { return m_replacementLine; }
    void clearReplacementLine();
    [[nodiscard]] bool hasReplacementItem() const { return m_replacementLine != nullptr; }
    // A return by items takes back the serials sold and is not held to a batch's stock.
    void setForReturns(bool returns) { m_serialUse = returns ? SerialUse::Return : SerialUse::Sale; }

    QCoro::Task<> addOrReplaceItem(SearchItemResult result);
    // More of the item than its maximum per sale takes a supervisor's code: the cashier is told
    // why before the code is asked, and the limit when it is refused.
    static QCoro::Task<bool> approveAboveMaximum(AppModel &appModel, PolicyPresenter &presenter, const POSItem &item);

    // The first line whose item is tracked by batch or serial and that lacks it; none when all are complete.
    [[nodiscard]] static CartLinePtr lineMissingBatchOrSerial(const QList<CartLinePtr> &lines);
    // Names that line, by its position and title, and what it lacks.
    [[nodiscard]] static Message missingBatchOrSerial(const QList<CartLinePtr> &lines);

    // A quantity the unit or the batch cannot take is refused and the line keeps its quantity.
    QCoro::Task<Message> increaseLineQuantity(CartLinePtr line);
    QCoro::Task<Message> decreaseLineQuantity(CartLinePtr line);
    // A quantity of 0 or less removes the line; a fraction on a whole-number unit is refused (set
    // back to `previousQuantity` when given); otherwise the sale is revalidated.
    QCoro::Task<> checkQuantity(CartLinePtr line, std::optional<double> previousQuantity = std::nullopt);
    // "qty_error" for a fraction of a unit that is sold only whole.
    QCoro::Task<Message> checkWholeQuantity(QString unit, double quantity);

    void removeLine(const CartLinePtr &line);
    void removeLineAtIndex(int index);

    QCoro::Task<Message> saveLine(std::optional<QString> batch, std::optional<QString> expiry, CartLinePtr line,
                                  std::optional<QString> serial);
    // `inCart` is the cart line that `line` stands for when `line` is a copy being edited; by
    // default `line` itself.
    QCoro::Task<Message> validateLine(QString batch, QString expiry, CartLinePtr line, QString serial, CartLinePtr inCart = nullptr);
    QCoro::Task<Message> hasEnteredValidBatch(CartLinePtr line, QString serial, QString batch, QString expiry,
                                              CartLinePtr inCart = nullptr);
    QCoro::Task<Message> hasEnterValidSerial(CartLinePtr line, QString serial, QString batch);
    // Why the serial cannot go on a line of the item, or none when it can.
    QCoro::Task<Message> checkSerial(QString itemCode, QString batch, QString serial);
    QCoro::Task<Message> validateEnteredBatch(QString batch, QString expiry, QString itemCode, QString serial);

    QCoro::Task<std::vector<POSBatch>> getBatches(QString batch, QString itemCode, QString serial);
    QCoro::Task<std::vector<POSBatch>> getBatchListByItemCode(QString itemCode, QString batch);
    QCoro::Task<std::optional<POSBatch>> getBatchBySerialNumber(QString itemCode, QString serial);
    QCoro::Task<std::optional<QString>> getBatch(QString itemCode, std::optional<QString> serial);
    QCoro::Task<std::optional<QString>> getExpiryDate(QString itemCode, std::optional<QString> batchNumber);
    QCoro::Task<QStringList> getExpiryDates(QString itemCode);
    // The item's serials for the search and batch, less those already on a line of the cart.
    QCoro::Task<QList<POSSerial>> getAvailableSerials(QString batch, QString itemCode, QString search);
    QCoro::Task<bool> validateSerial(QString itemCode, QString batch, QString serial);
    QCoro::Task<QList<POSSerial>> getSerialNumberListByItemCode(QString itemCode, QString search, QString batch);

    // Runs an operation with a new item repository of the session's store.
    template<typename T>
    QCoro::Task<T> withRepo(std::function<QCoro::Task<T>(POSItemRepository &)> operation)
    {
        return m_session->withItemRepository<T>(std::move(operation));
    }

signals:
    void selectedLineChanged();
    // The cashier changed the cart: heard at once, while the validation it asks for is queued.
    void cartEdited();
    void isReplacingChanged();
    void replacementLineChanged();

private:
    [[nodiscard]] POSCart &cart() const { return *m_session->currentTransaction()->cart(); }
    QCoro::Task<bool> validateAddingItem(const POSItem &item);
    QCoro::Task<std::optional<POSBatch>> enteredBatch(QString batch, QString itemCode, QString serial);
    [[nodiscard]] Message checkBatch(const std::optional<POSBatch> &found, const QString &batch, const QString &expiry,
                                     const QString &itemCode, double lineQuantity, const CartLine *inCart) const;
    QCoro::Task<CartLinePtr> buildLine(const POSItem &item, const std::optional<QMap<QString, QString>> &matched);
    QCoro::Task<Message> changeLineQuantity(CartLinePtr line, double step);
    void fireValidateTransaction();
    // A recorded sale is not changed: the cashier is told so.
    [[nodiscard]] bool refusesRecordedSaleChange() const;

    POSSessionPtr m_session;
    AppModel &m_appModel;
    PolicyPresenter &m_presenter;
    OnlineCheck m_isOnline;
    CartLinePtr m_selectedLine;
    CartLinePtr m_replacementLine;
    bool m_isReplacing = false;
    SerialUse m_serialUse = SerialUse::Sale;
};
