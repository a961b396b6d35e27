/*
 * Keeps the state of one open shift: its profile settings, the current sale and the sales set
 * aside. Creation reads the settings from the store before a session is built, and a later reload
 * swaps them in whole. Resetting and switching sales both go through one setter, which releases
 * the outgoing sale's claim before announcing the new one; destroying the session releases it too.
 */
#include "pos_session.h"

#include "pos_v3/controllers/pos_texts.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

QCoro::Task<POSSessionResult> POSSession::create(POSOpenShift openShift, POSDatabaseController dbController)
{
    const auto repository = co_await dbController.getPOSProfileRepository();
    const QString profileId = openShift.profile.id.value_or(QString());
    auto lookup = repository->getProfileSettings(profileId);
    auto settings = co_await std::move(lookup);
    // A profile without an id is looked up under an empty string; when nothing is found, the
    // caller gets a left result naming the id, and no session is built.
    if (!settings)
        co_return POSSessionResult::left(
            {POSSessionFailure::Reason::profileDataMissing,
             POSTexts::text(QStringLiteral("pos_profile_data_not_found_template"), QStringList{profileId}), profileId});
    co_return POSSessionResult::right(
        std::make_shared<POSSession>(std::move(openShift), std::move(*settings), std::move(dbController)));
}

POSSession::POSSession(POSOpenShift openShift, POSProfileData profileData, POSDatabaseController dbController)
    : m_openShift(std::move(openShift)), m_profileData(std::make_shared<const POSProfileData>(std::move(profileData))),
      m_dbController(std::move(dbController)), m_currentTransaction(std::make_shared<POSCustomerTransaction>())
{
}

QCoro::Task<std::optional<POSProfileData>> POSSession::readProfileData() const
{
    // Copied first: the session may end (a sign-out) while the store answers.
    POSDatabaseController controller = m_dbController;
    const QString profileId = m_openShift.profile.id.value_or(QString());
    const LocalizedObject held = m_profileData->currency;
    const auto repository = co_await controller.getPOSProfileRepository();
    std::optional<POSProfileData> settings = co_await repository->getProfileSettings(profileId);
    // A stored title equal to the id carries no readable name, so the title already held wins: id
    // "USD" with title "USD" keeps a held "US Dollar". A different currency id takes the stored
    // title as it is.
    if (settings && settings->currency.id == held.id && settings->currency.title == settings->currency.id)
        settings->currency.title = held.title;
    co_return settings;
}

QCoro::Task<bool> POSSession::reloadProfileData()
{
    const QPointer<POSSession> self(this);
    std::optional<POSProfileData> settings = co_await readProfileData();
    // False means either no settings or a session destroyed during the wait; members may be
    // touched only after this check.
    if (!settings || !self)
        co_return false;
    // Replacing the pointer instead of editing the data leaves earlier holders with a consistent
    // old copy.
    m_profileData = std::make_shared<const POSProfileData>(std::move(*settings));
    emit profileDataChanged();
    co_return true;
}

void POSSession::resetCurrentTransaction()
{
    const auto loaded = m_currentTransaction->stateAs<POSMasterDataLoadedState>();
    setCurrentTransaction(std::make_shared<POSCustomerTransaction>(loaded ? loaded->cleanCopy() : nullptr));
}

void POSSession::endShift()
{
    // The exchange sets the flag and returns its old value, so a second call emits nothing.
    if (std::exchange(m_shiftClosed, true))
        return;
    emit shiftClosed();
}

void POSSession::switchTransaction(const QString &identifier)
{
    const auto held = std::find_if(m_savedTransactions.cbegin(), m_savedTransactions.cend(),
                                   [&](const POSCustomerTransactionPtr &sale) { return sale->label() == identifier; });
    if (held == m_savedTransactions.cend())
        throw std::out_of_range(("No saved transaction: '" + identifier + "'").toStdString());
    // Copied before the erase, which invalidates the iterator.
    POSCustomerTransactionPtr sale = *held;
    m_savedTransactions.erase(held);
    setCurrentTransaction(std::move(sale));
}

void POSSession::setCurrentTransaction(POSCustomerTransactionPtr transaction)
{
    letGoOfSale(*m_currentTransaction);
    m_currentTransaction = std::move(transaction);
    emit currentTransactionChanged();
}

POSSession::~POSSession()
{
    letGoOfSale(*m_currentTransaction);
}

void POSSession::letGoOfSale(POSCustomerTransaction &sale)
{
    // A stored sale no screen can send any more is the sync's from now on, not once its state is deleted.
    if (const auto created = sale.stateAs<POSTransactionCreatedState>())
        created->claim.reset();
}
