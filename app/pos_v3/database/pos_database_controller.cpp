#include "pos_database_controller.h"

#include "app_localizations.h"
#include "daos/pos_master_data_load_state_dao.h"
#include "logger_with_tag.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QStandardPaths>

#include <optional>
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
    QFuture<void> finished;
    std::shared_ptr<POSDatabase> database;
    std::exception_ptr error;
};

// One open database for the whole process; the name is recorded only after a successful open.
struct DatabaseCache
{
    QString path;
    std::shared_ptr<POSDatabase> database;
    std::shared_ptr<OpenAttempt> pending;
    POSDatabaseController::OpenFailureHandler onOpenFailure;
};

DatabaseCache &cache()
{
    static DatabaseCache instance;
    return instance;
}

// The code becomes part of a file name: only letters, digits, '-', '_' and single dots, so it
// can neither leave the folder nor name something the file system treats specially.
std::optional<QString> organizationCodeProblem(const QString &code)
{
    if (code.isEmpty())
        return QStringLiteral("The organisation code is empty.");
    if (code.contains(QStringLiteral("..")) || code.startsWith(QLatin1Char('.')))
        return QStringLiteral("The organisation code \"%1\" cannot name a database file.").arg(code);
    for (const QChar character : code) {
        if (!(character.isLetterOrNumber() || character == QLatin1Char('-') || character == QLatin1Char('_')
              || character == QLatin1Char('.')))
            return QStringLiteral("The organisation code \"%1\" cannot name a database file.").arg(code);
    }
    return std::nullopt;
}

void reportOpenFailure(const QString &message)
{
    logger().error(message);
    if (cache().onOpenFailure)
        cache().onOpenFailure(message);
}

QCoro::Task<> openInto(std::shared_ptr<OpenAttempt> attempt, std::shared_ptr<QPromise<void>> done)
{
    auto &state = cache();
    try {
        attempt->database = co_await POSDatabase::open(attempt->path);
        state.database = attempt->database;
        state.path = attempt->path;
    } catch (const std::exception &error) {
        attempt->error = std::current_exception();
        state.database.reset();
        reportOpenFailure(QString::fromUtf8(error.what()));
    }
    if (state.pending == attempt)
        state.pending.reset();
    done->finish();
}

} // namespace

POSDatabaseController::POSDatabaseController(QString organizationCode, QString folder)
    : m_organizationCode(organizationCode.toLower()), m_folder(std::move(folder))
{
}

QString POSDatabaseController::dbName() const
{
    return QStringLiteral("POS-") + m_organizationCode + QStringLiteral(".db");
}

QString POSDatabaseController::databasePath() const
{
    const QString folder =
        m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : m_folder;
    return QDir(folder).filePath(dbName());
}

QCoro::Task<std::shared_ptr<POSDatabase>> POSDatabaseController::database()
{
    if (const auto problem = organizationCodeProblem(m_organizationCode)) {
        reportOpenFailure(*problem);
        throw std::invalid_argument(problem->toStdString());
    }
    const QString path = databasePath();
    auto &state = cache();
    // QCoro moves from an lvalue given to co_return: hand out copies, never the cached pointer itself.
    if (state.database && state.path == path)
        co_return std::shared_ptr(state.database);

    auto attempt = state.pending;
    if (!attempt || attempt->path != path) {
        const QString folder = QFileInfo(path).absolutePath();
        logger().info(QStringLiteral("POS V3 database directory: ") + folder);
        if (!QDir().mkpath(folder)) {
            const QString message = QStringLiteral("The database folder %1 cannot be created.").arg(folder);
            reportOpenFailure(message);
            throw std::runtime_error(message.toStdString());
        }
        auto done = std::make_shared<QPromise<void>>();
        done->start();
        attempt = std::make_shared<OpenAttempt>(OpenAttempt{path, done->future(), nullptr, nullptr});
        state.pending = attempt;
        openInto(attempt, done);
    }

    co_await QFuture<void>(attempt->finished);
    if (attempt->error)
        std::rethrow_exception(attempt->error);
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
    auto customers = co_await getCustomerRepository();
    co_return std::make_unique<POSProfileSettingRepository>(std::move(database), std::move(customers), languageKey());
}

QCoro::Task<std::unique_ptr<POSTransactionRepository>> POSDatabaseController::getPOSTransactionRepository()
{
    auto opened = co_await database();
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
    cache().onOpenFailure = std::move(handler);
}
