#pragma once

#include "either.h"
#include "pos_v3/database/pos_database_controller.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "pos_v3/models/pos_open_shift.h"
#include "pos_v3/models/pos_profile_data.h"
#include "pos_v3/models/validate_transaction_input_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class POSSession;
using POSSessionPtr = std::shared_ptr<POSSession>;

// Why a session could not be opened, with the translated message to show.
struct POSSessionFailure
{
    enum class Reason { noOpenShift, profileDataMissing };
    Reason reason;
    QString message;
    // The shift's profile when its settings are missing.
    QString profileId = {};
};
using POSSessionResult = Either<POSSessionFailure, POSSessionPtr>;

// A point-of-sale session of one open shift: the shift, the profile's settings, the sale in
// progress and the organisation's store, shared by every POS screen opened while it lasts.
class POSSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session manager opens the session")
    Q_PROPERTY(POSCustomerTransaction *currentTransaction READ currentTransactionObject NOTIFY currentTransactionChanged)

public:
    // Fails as profileDataMissing, with the translated "pos_profile_data_not_found_template", when
    // the shift's profile has no stored settings.
    [[nodiscard]] static QCoro::Task<POSSessionResult> create(POSOpenShift openShift, POSDatabaseController dbController);

    POSSession(POSOpenShift openShift, POSProfileData profileData, POSDatabaseController dbController);
    ~POSSession() override;

    [[nodiscard]] const POSOpenShift &openShift() const { return m_openShift; }
    // Once the shift is closed nothing more is recorded into it: the screens of the session leave.
    [[nodiscard]] bool isShiftClosed() const { return m_shiftClosed; }
    void endShift();
    [[nodiscard]] const POSProfileData &profileData() const { return *m_profileData; }
    [[nodiscard]] const std::shared_ptr<const POSProfileData> &sharedProfileData() const { return m_profileData; }
    [[nodiscard]] QString sessionProfileId() const { return m_profileData->id; }
    [[nodiscard]] const POSDatabaseController &dbController() const { return m_dbController; }
    [[nodiscard]] const POSCustomerTransactionPtr &currentTransaction() const { return m_currentTransaction; }
    [[nodiscard]] POSCustomerTransaction *currentTransactionObject() const { return m_currentTransaction.get(); }

    // Runs an operation with a new item repository of the session's store.
    template<typename T>
    QCoro::Task<T> withItemRepository(std::function<QCoro::Task<T>(POSItemRepository &)> operation) const
    {
        POSDatabaseController controller = m_dbController;
        const std::unique_ptr<POSItemRepository> repository = co_await controller.getPOSItemRepository();
        co_return co_await operation(*repository);
    }

    // The profile's stored settings, or none. After a switch of language the store holds no titles
    // in the new language and gives their ids: a title the session already holds for the same id
    // is kept instead, so a screen never shows a held title beside an id.
    QCoro::Task<std::optional<POSProfileData>> readProfileData() const;
    // False, keeping the old settings, when the profile's settings are no longer stored or the session
    // ended meanwhile.
    QCoro::Task<bool> reloadProfileData();
    // A new sale replaces the current one: from the clean copy of its state when that is a loaded state.
    void resetCurrentTransaction();

    [[nodiscard]] bool hasSavedTransactions() const { return !m_savedTransactions.isEmpty(); }
    [[nodiscard]] const QList<POSCustomerTransactionPtr> &savedTransactions() const { return m_savedTransactions; }
    void clearSavedTransactions() { m_savedTransactions.clear(); }
    // Makes the held sale with that label current; throws std::out_of_range when none has it.
    void switchTransaction(const QString &identifier);

signals:
    void currentTransactionChanged();
    void profileDataChanged();
    void shiftClosed();

private:
    void setCurrentTransaction(POSCustomerTransactionPtr transaction);
    static void letGoOfSale(POSCustomerTransaction &sale);

    POSOpenShift m_openShift;
    std::shared_ptr<const POSProfileData> m_profileData;
    POSDatabaseController m_dbController;
    POSCustomerTransactionPtr m_currentTransaction;
    QList<POSCustomerTransactionPtr> m_savedTransactions;
    bool m_shiftClosed = false;
};
