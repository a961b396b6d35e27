/*
 * Turns an organisation code into a file path and answers the shared database behind it. A request
 * tries the cached database first, then one still held elsewhere under that path, then an open
 * already on its way, and starts a new open only after those. The opening coroutine publishes its
 * result in the process-wide cache and then wakes the waiting callers, who take the database or
 * the error from the attempt they share. The repository getters await that same lookup, so a
 * failed open reaches their callers as an exception too. No lock guards the cache, so calls must
 * stay on one thread.
 */
#include "pos_database_controller.h"

#include "app_localizations.h"
#include "daos/pos_master_data_load_state_dao.h"
#include "logger_with_tag.h"
#include "pos_store_open_error.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

const LoggerWithTag &logger()
{
    static const LoggerWithTag instance = makeLogger(QStringLiteral("POS Database Controller"));
    return instance;
}

// An open in progress: callers that ask for the same file meanwhile wait for it instead of opening again.
struct OpenAttempt
{
    QString path;
    // Finishes on success and on failure alike; waiters must look at the error afterwards to tell
    // which it was.
    QFuture<void> finished;
    std::shared_ptr<POSDatabase> database;
    std::exception_ptr error;
};

// One cached database for the whole process; the name is recorded only after a successful open.
// Besides it, every database still held by someone (a repository made before a switch of
// organisation) is found again by its path, so a file never gets a second connection.
struct DatabaseCache
{
    QString path;
    std::shared_ptr<POSDatabase> database;
    // Weak, so an entry here doesn't keep a database open; once the last holder lets go, the lock
    // fails and the file is opened anew.
    std::map<QString, std::weak_ptr<POSDatabase>> live;
    std::map<QString, std::shared_ptr<OpenAttempt>> pending;
    POSDatabaseController::OpenFailureHandler onOpenFailure;
    POSDatabaseController::UpgradeNoticeHandler onUpgradeNotice;
};

DatabaseCache &cache()
{
    static DatabaseCache instance;
    return instance;
}

// Codes of letters, digits, '-', '_' and single inner dots name their file as they are; any other
// code is percent-encoded, dots included, so it can neither leave the folder nor name something the
// file system treats specially, and never meets the name of a plain code (those have no '%').
bool isPlainFileName(const QString &code)
{
    if (code.contains(QStringLiteral("..")) || code.startsWith(QLatin1Char('.')))
        return false;
    return std::ranges::all_of(code, [](QChar character) {
        return character.isLetterOrNumber() || character == QLatin1Char('-') || character == QLatin1Char('_')
               || character == QLatin1Char('.');
    });
}

QString fileNameOf(const QString &code)
{
    if (isPlainFileName(code))
        return code;
    // Dots and tildes are named explicitly because percent-encoding would otherwise leave them
    // alone: "a/b" becomes "a%2Fb", and ".." becomes "%2E%2E".
    return QString::fromLatin1(QUrl::toPercentEncoding(code, {}, ".~"));
}

// The text the user reads: a refusal the user can act on in the current language, else the failure's own text.
QString userMessage(const std::exception &error)
{
    if (const auto *refusal = dynamic_cast<const POSStoreOpenError *>(&error))
        return AppLocalizations::text(refusal->key(), refusal->value());
    return QString::fromUtf8(error.what());
}

void reportOpenFailure(const QString &message)
{
    logger().error(message);
    if (cache().onOpenFailure)
        cache().onOpenFailure(message);
}

void reportUpgrade(const POSUpgradeReport &report)
{
    logger().info(QStringLiteral("Upgraded the database from version %1; the old file is kept as %2")
                      .arg(report.fromVersion)
                      .arg(report.backupPath));
    // An upgrade that kept every row is only logged; the user is told just when rows were lost.
    if (report.lostRows() == 0)
        return;
    for (auto table = report.losses.cbegin(); table != report.losses.cend(); ++table)
        logger().error(QStringLiteral("The upgrade could not keep %1 rows of %2; they are in %3")
                           .arg(table.value())
                           .arg(table.key(), report.backupPath));
    // One notice for the whole upgrade, after the log has named each table with its count.
    if (cache().onUpgradeNotice)
        cache().onUpgradeNotice(AppLocalizations::text(QStringLiteral("pos_store_backup_kept"), report.backupPath));
}

// Runs one open to its end, independently of whoever asked first. It holds both pointers by value
// because nobody awaits it, and turns a failure into the attempt's error, since an exception
// leaving it would reach no one.
QCoro::Task<> openInto(std::shared_ptr<OpenAttempt> attempt, std::shared_ptr<QPromise<void>> done)
{
    auto &state = cache();
    try {
        attempt->database = co_await POSDatabase::open(attempt->path);
        state.database = attempt->database;
        state.path = attempt->path;
        state.live[attempt->path] = attempt->database;
        if (const auto &report = attempt->database->upgradeReport())
            reportUpgrade(*report);
    } catch (const std::exception &error) {
        const QString message = userMessage(error);
        logger().error(QString::fromUtf8(error.what()));
        // Waiters get a runtime_error carrying the text shown to the user, not the original
        // exception type; the original text goes to the log.
        attempt->error = std::make_exception_ptr(std::runtime_error(message.toStdString()));
        // The path stays as it was, so the cached path means something only while the cached
        // pointer is set.
        state.database.reset();
        reportOpenFailure(message);
    }
    // Taken out before the waiters are woken, so a later call never joins a finished attempt and a
    // failed open can be tried again.
    state.pending.erase(attempt->path);
    done->finish();
}

} // namespace

// Lower-casing makes codes that differ only in case share one file: "ACME" and "acme" both give
// "POS-acme.db".
POSDatabaseController::POSDatabaseController(QString organizationCode, QString folder)
    : m_organizationCode(organizationCode.toLower()), m_folder(std::move(folder))
{
}

QString POSDatabaseController::dbName() const
{
    return QStringLiteral("POS-") + fileNameOf(m_organizationCode) + QStringLiteral(".db");
}

QString POSDatabaseController::databasePath() const
{
    const QString folder =
        m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : m_folder;
    return QDir(folder).filePath(dbName());
}

QCoro::Task<std::shared_ptr<POSDatabase>> POSDatabaseController::database()
{
    if (m_organizationCode.isEmpty()) {
        const QString message = QStringLiteral("The organisation code is empty.");
        reportOpenFailure(message);
        throw std::invalid_argument(message.toStdString());
    }
    const QString path = databasePath();
    auto &state = cache();
    // QCoro moves from an lvalue given to co_return: hand out copies, never the cached pointer itself.
    if (state.database && state.path == path)
        co_return std::shared_ptr(state.database);
    // Coming back to an earlier organisation whose database is still held makes that one current
    // again. An unknown path yields an empty entry, whose lock is null.
    if (auto live = state.live[path].lock()) {
        state.database = live;
        state.path = path;
        co_return live;
    }

    auto attempt = state.pending[path];
    if (!attempt) {
        const QString folder = QFileInfo(path).absolutePath();
        logger().info(QStringLiteral("POS V3 database directory: ") + folder);
        if (!QDir().mkpath(folder)) {
            // The lookup above has already inserted a null entry for this path; it is removed as
            // no open will follow.
            state.pending.erase(path);
            const QString message = QStringLiteral("The database folder %1 cannot be created.").arg(folder);
            reportOpenFailure(message);
            throw std::runtime_error(message.toStdString());
        }
        auto done = std::make_shared<QPromise<void>>();
        done->start();
        attempt = std::make_shared<OpenAttempt>(OpenAttempt{path, done->future(), nullptr, nullptr});
        // Must be registered before the open starts: the coroutine runs at once up to its first
        // suspension, and its erase has to come after this insertion.
        state.pending[path] = attempt;
        openInto(attempt, done);
    }

    co_await QFuture<void>(attempt->finished);
    if (attempt->error)
        std::rethrow_exception(attempt->error);
    // Copied because every waiter reads the same attempt; moving it out would leave the next one
    // with null.
    co_return std::shared_ptr(attempt->database);
}

QCoro::Task<std::unique_ptr<POSLookupsRepository>> POSDatabaseController::getLookupsRepository()
{
    co_return std::make_unique<POSLookupsRepository>(co_await database());
}

QCoro::Task<std::unique_ptr<POSCustomerRepository>> POSDatabaseController::getCustomerRepository()
{
    co_return std::make_unique<POSCustomerRepository>(co_await database());
}

QCoro::Task<std::unique_ptr<POSProfileSettingRepository>> POSDatabaseController::getPOSProfileRepository()
{
    auto database = co_await this->database();
    // Looks the database up again; the pointer held above keeps it alive, so the customer
    // repository is built over the same one.
    auto customers = co_await getCustomerRepository();
    co_return std::make_unique<POSProfileSettingRepository>(std::move(database), std::move(customers), languageKey());
}

QCoro::Task<std::unique_ptr<POSTransactionRepository>> POSDatabaseController::getPOSTransactionRepository()
{
    auto opened = co_await database();
    // The language is read after the open, so a missing one fails here with the database already
    // open and cached.
    co_return std::make_unique<POSTransactionRepository>(std::move(opened), languageKey());
}

QCoro::Task<std::unique_ptr<POSShiftRepository>> POSDatabaseController::getPOSShiftRepository()
{
    auto opened = co_await database();
    co_return std::make_unique<POSShiftRepository>(std::move(opened), languageKey());
}

QCoro::Task<std::unique_ptr<POSItemRepository>> POSDatabaseController::getPOSItemRepository()
{
    auto opened = co_await database();
    co_return std::make_unique<POSItemRepository>(std::move(opened));
}

QCoro::Task<std::shared_ptr<PosMasterDataLoadStateDao>> POSDatabaseController::getMasterDataLoadStateDao()
{
    auto opened = co_await database();
    PosMasterDataLoadStateDao *dao = &opened->masterDataLoadStateDao();
    // Shares ownership with the database while pointing at the DAO, which the database owns and
    // destroys itself. The address is taken beforehand because the move empties the local pointer.
    co_return std::shared_ptr<PosMasterDataLoadStateDao>(std::move(opened), dao);
}

QString POSDatabaseController::languageKey()
{
    const QString code = AppLocalizations::currentLanguageCode();
    if (code.isEmpty())
        throw std::runtime_error("No display language is set, so stored titles have no language key.");
    return code;
}

void POSDatabaseController::setOpenFailureHandler(OpenFailureHandler handler)
{
    // Replaces the handler for the whole process; an empty one leaves failures logged and thrown
    // without a dialog.
    cache().onOpenFailure = std::move(handler);
}

void POSDatabaseController::setUpgradeNoticeHandler(UpgradeNoticeHandler handler)
{
    cache().onUpgradeNotice = std::move(handler);
}
