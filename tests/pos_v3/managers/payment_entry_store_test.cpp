#include "pos_v3/managers/pos_session_manager.h"

#include "configuration/detached_task.h"
#include "payment_entry_ledger.h"
#include "support/child_process.h"
#include "support/commit_stop.h"
#include "support/fake_online_flag.h"
#include "support/fake_policy_presenter.h"
#include "support/held_route.h"
#include "support/kept_payment_entry.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/pos_service_test.h"
#include "pos_v3/controllers/pos_texts.h"
#include "string_extensions.h"
#include "support/pos_session_fixture.h"
#include "support/test_time.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>

// A payment entry is written into the store with what is still to send of it before it goes: a till
// stopped between any two writes holds it once after the restart and still sends it, and the file
// in which the previous version kept such entries is moved in once or, unreadable, kept aside.
namespace {

using namespace POSSessionFixture;

const char *tillFolderVariable = "VENDORA_ENTRY_TILL";
const char *serviceVariable = "VENDORA_ENTRY_SERVICE";
const char *stopVariable = "VENDORA_ENTRY_STOP";
const char *localIdVariable = "VENDORA_ENTRY_LOCAL_ID";

POSSubmitPaymentEntryInputModel entryInput(const QString &localId, double amount)
{
    POSSubmitPaymentEntryInputModel input;
    input.posProfileId = kProfile;
    input.modeOfPayment = QStringLiteral("Cash");
    input.customerId = QStringLiteral("CUST-") + localId;
    input.totalAmount = amount;
    input.referenceDate = QStringLiteral("2026-12-14T12:00:00.000");
    input.openShiftId = openShift().openShiftId;
    input.salesInvoices = {POSAllocatedAmountInputModel{QStringLiteral("INV-A"), amount}};
    input.localId = localId;
    return input;
}

POSPaymentEntry entryRow(const POSSubmitPaymentEntryInputModel &input)
{
    return {input.openShiftId, kUser, input.customerId, QStringLiteral("EGP"), QStringLiteral("Receive"), QStringLiteral("Cash"),
            input.totalAmount, QStringLiteral("2026-12-14T10:00:00.000Z")};
}

// Runs a task nobody waits for and notes when it has ended.
template<typename T>
QCoro::Task<> notingItsEnd(QCoro::Task<T> task, std::shared_ptr<bool> ended)
{
    co_await std::move(task);
    *ended = true;
}

class PaymentEntryStoreTest : public POSServiceTest
{
protected:
    void SetUp() override
    {
        POSServiceTest::SetUp();
        useEnglish();
        ledger.install(service);
        newTill();
    }

    // A store of its own with the cashier's open shift; nothing holds it open afterwards.
    void newTill()
    {
        till = folder.filePath(QStringLiteral("till-%1").arg(++m_tills));
        ASSERT_TRUE(QDir().mkpath(till));
        POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, till);
        storeProfile(manager);
        openShiftOf(manager);
    }

    [[nodiscard]] QString previousFile() const
    {
        return POSSessionManager(QStringLiteral("acme"), kUser, nullptr, till).previousEntriesFile();
    }

    // One entry as the previous version kept it, with the row it wrote for it when it named one.
    static QJsonObject keptEntry(const POSSubmitPaymentEntryInputModel &input, std::optional<qint64> storedId = std::nullopt)
    {
        return keptPaymentEntry(input, entryRow(input), storedId);
    }

    // The file the previous version kept.
    void writePreviousFile(const QList<std::pair<POSSubmitPaymentEntryInputModel, std::optional<qint64>>> &entries) const
    {
        QJsonArray kept;
        for (const auto &[input, storedId] : entries)
            kept.append(keptEntry(input, storedId));
        QFile file(previousFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"entries", kept}}).toJson());
    }

    // The row the previous version wrote for an entry before its file named it.
    qint64 writeRow(const POSSubmitPaymentEntryInputModel &input) const
    {
        POSDatabaseController store(QStringLiteral("acme"), till);
        return *await(await(store.getPOSTransactionRepository())->addPaymentEntry(entryRow(input)));
    }

    // The till's sender once it has moved in what it found and sent what it holds.
    POSRecordSender &startedSender(POSSessionManager &manager, FakePolicyPresenter &presenter) const
    {
        POSRecordSender &sender = manager.ensureSender({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("till")), model),
                                                        .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })});
        await(sender.sendPendingEntriesNow());
        return sender;
    }

    // Runs the till in a process of its own; it ends when nothing is left to send, or when killed at `stop`.
    QProcess::ExitStatus runTill(const QString &stop, const QString &localId = {}) const
    {
        const QTemporaryDir leftovers;
        QProcess process;
        QProcessEnvironment environment = childEnvironment(leftovers);
        environment.insert(QString::fromLatin1(tillFolderVariable), till);
        environment.insert(QString::fromLatin1(serviceVariable), service.baseUrl());
        environment.insert(QString::fromLatin1(stopVariable), stop);
        environment.insert(QString::fromLatin1(localIdVariable), localId);
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=POSEntryTillProcess.*")});
        EXPECT_TRUE(process.waitForStarted(TestTime::limit(30000)));
        EXPECT_TRUE(process.waitForFinished(TestTime::limit(60000)));
        if (process.exitStatus() == QProcess::NormalExit) {
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString() << process.readAllStandardError().toStdString();
        }
        return process.exitStatus();
    }

    qint64 count(const QString &sql, const SqlParams &params = {}) const
    {
        POSDatabaseController store(QStringLiteral("acme"), till);
        const auto database = await(store.database());
        return await(database->run([sql, params](SqlConnection &connection) { return *connection.queryInteger(sql, params); }));
    }

    qint64 rowsOf(const QString &localId) const
    {
        return count(QStringLiteral("SELECT count(*) FROM POSPaymentEntryEntity WHERE customerId = ?1"), {QStringLiteral("CUST-") + localId});
    }

    [[nodiscard]] size_t heldOnce(const QString &localId) const { return ledger.recorded().count(localId); }

    QTemporaryDir folder;
    QString till;
    PaymentEntryLedger ledger;

private:
    int m_tills = 0;
};

} // namespace

// The till of the tests below: started with the store's folder and the service, it sends the entry
// it is given (if any) and what its store holds unsent, then ends; killed where it is told.
TEST(POSEntryTillProcess, DISABLED_SendsItsEntriesAndStopsWhereItIsTold)
{
    useEnglish();
    ServiceConfiguration::useEnvironment({ApiEnvironment::Kind::Local, qEnvironmentVariable(serviceVariable), FakeServiceTest::kFunctionsKey});
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    AppModel::LoginDetails cashier;
    cashier.token = FakeServiceTest::kToken;
    cashier.userId = kUser;
    await(model.logIn(cashier));
    POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, qEnvironmentVariable(tillFolderVariable));
    const auto database = await(manager.databaseController().database());
    if (const QString stop = qEnvironmentVariable(stopVariable); !stop.isEmpty())
        await(database->run([stop](SqlConnection &connection) {
            CommitStop::install(connection, stop, {QStringLiteral("POSPaymentEntryEntity"), QStringLiteral("vendora_payment_entry_sends")});
        }));

    FakeOnlineFlag online;
    FakePolicyPresenter presenter;
    const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; });
    const auto client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("till")), model);
    POSRecordSender &sender = manager.ensureSender({.client = client, .policy = policy, .entryRetryInterval = std::chrono::milliseconds(50)});
    manager.ensureSync({.client = client, .onlineSource = &online, .policy = policy});
    if (const QString localId = qEnvironmentVariable(localIdVariable); !localId.isEmpty()) {
        const POSSubmitPaymentEntryInputModel input = entryInput(localId, 50);
        await(sender.submitPaymentEntry(input, entryRow(input)));
    }
    await(sender.sendPendingEntriesNow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.pendingEntryCount(openShift().openShiftId) == 0; }, TestTime::limit(30000)));
}

TEST_F(PaymentEntryStoreTest, AStopBetweenAnyTwoWritesLeavesOneRowPerLocalIdAndTheEntryStillGoes)
{
    struct Case
    {
        const char *name;
        const char *stop;
        // The entry the till records as it stops; otherwise it moves the previous version's file in.
        bool newEntry;
    };
    const Case cases[] = {
        {"before the entry is written", "before:1", true},
        {"after the entry is written, before it goes", "after:1", true},
        {"after its answer came, before it is written", "before:2", true},
        {"after its answer is written", "after:2", true},
        {"before the file is moved in", "before:1", false},
        {"after the file is moved in, before the file goes", "after:1", false},
        {"after the first answer came, before it is written", "before:2", false},
        {"after the first answer is written", "after:2", false},
    };
    int tills = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a till of its own; the service tells them apart by local id.
        const QString prefix = QStringLiteral("T%1-").arg(++tills);
        newTill();
        QStringList ids;
        if (c.newEntry) {
            ids = {prefix + QStringLiteral("NEW")};
        } else {
            ids = {prefix + QStringLiteral("NAMED"), prefix + QStringLiteral("UNNAMED"), prefix + QStringLiteral("UNWRITTEN")};
            const auto named = entryInput(ids[0], 10);
            const auto unnamed = entryInput(ids[1], 20);
            const qint64 namedRow = writeRow(named);
            // Stopped between writing this row and naming it in its file.
            writeRow(unnamed);
            writePreviousFile({{named, namedRow}, {unnamed, std::nullopt}, {entryInput(ids[2], 30), std::nullopt}});
        }

        EXPECT_EQ(runTill(QString::fromLatin1(c.stop), c.newEntry ? ids[0] : QString()), QProcess::CrashExit) << "killed at the stop";
        EXPECT_EQ(runTill(QString()), QProcess::NormalExit) << "started again, it sends what is left";

        const bool wroteBeforeTheStop = !c.newEntry || QByteArray(c.stop) != "before:1";
        for (const QString &id : ids) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(heldOnce(id), wroteBeforeTheStop ? 1u : 0u) << "the service holds it once";
            EXPECT_EQ(rowsOf(id), wroteBeforeTheStop ? 1 : 0) << "and the till's books once, as the service does";
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vendora_payment_entry_sends WHERE isSent = 0")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vendora_payment_entry_receipts")), wroteBeforeTheStop ? ids.size() : 0)
            << "no screen heard the answers: their receipts wait to be printed";
        EXPECT_FALSE(QFileInfo::exists(previousFile())) << "moved in once, then removed";
    }
}

// An entry the service took and that comes again under its local id (a Submit pressed again) goes
// as it first went and gets no second row.
TEST_F(PaymentEntryStoreTest, AnEntrySubmittedAgainAfterItWasTakenIsWrittenOnce)
{
    POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, till);
    FakePolicyPresenter presenter;
    POSRecordSender &sender = manager.ensureSender({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("till")), model),
                                                    .policy = UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; })});
    const POSSubmitPaymentEntryInputModel first = entryInput(QStringLiteral("TWICE"), 40);
    ASSERT_TRUE(await(sender.submitPaymentEntry(first, entryRow(first))).sent.isTaken());
    POSSubmitPaymentEntryInputModel changed = first;
    changed.totalAmount = 45;
    EXPECT_TRUE(await(sender.submitPaymentEntry(changed, entryRow(changed))).sent.isTaken());

    const auto sent = service.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/pos/payment-entries"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.at(1).json(), sent.at(0).json()) << "as it first went";
    EXPECT_EQ(heldOnce(QStringLiteral("TWICE")), 1u);
    EXPECT_EQ(rowsOf(QStringLiteral("TWICE")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM POSPaymentEntryEntity WHERE amount = 40")), 1);
}

// Another cashier signs in and out while an entry's request is out, and the first cashier signs in
// again. That request and the screen's claim on another entry belong to the till: the sender of the
// new sign-in leaves both entries alone until the request has landed and the claim has gone, and
// the service receives each of them as often as the till meant to send it.
TEST_F(PaymentEntryStoreTest, AnEntryOnItsWayOrClaimedIsNotSentAgainByALaterSignIn)
{
    using namespace std::chrono_literals;
    ManualClock clock;
    FakeOnlineFlag online;
    FakePolicyPresenter presenter;
    const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; });
    const auto signIn = [&](const QString &userId) {
        auto manager = std::make_unique<POSSessionManager>(QStringLiteral("acme"), userId, nullptr, till);
        manager->ensureSync({.client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("till")), model),
                             .onlineSource = &online, .policy = policy, .delay = clock.delay()});
        return manager;
    };
    const QString entries = QStringLiteral("/api/pos/payment-entries");
    const auto requestsOf = [&](const QString &localId) {
        return std::ranges::count_if(service.requestsTo(QStringLiteral("POST"), entries), [&localId](const FakeService::Request &request) {
            return request.json()[QStringLiteral("localId")].toString() == localId;
        });
    };
    const QString shiftId = openShift().openShiftId;

    std::unique_ptr<POSSessionManager> cashier = signIn(kUser);
    POSRecordSender &first = *cashier->sender();
    // The entry screen still shows an entry whose answer was lost ...
    ledger.dropAnswers(1);
    const POSSubmitPaymentEntryInputModel shown = entryInput(QStringLiteral("SHOWN"), 30);
    POSRecordClaim shownOnScreen = first.claimPaymentEntry(QStringLiteral("SHOWN"));
    ASSERT_TRUE(await(first.submitPaymentEntry(shown, entryRow(shown))).sent.isUnknown());
    // ... and another entry's request is out.
    HeldRoute held(service, QStringLiteral("POST"), entries, [](const FakeService::Request &) { return true; });
    const POSSubmitPaymentEntryInputModel flying = entryInput(QStringLiteral("FLYING"), 50);
    const auto flown = std::make_shared<bool>(false);
    startDetached(notingItsEnd(first.submitPaymentEntry(flying, entryRow(flying)), flown), makeLogger(QStringLiteral("test")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.held() == 1; }, TestTime::limit(10000)));

    cashier->stopSync();
    cashier = signIn(QStringLiteral("cashier-2"));
    cashier->stopSync();
    cashier = signIn(kUser);
    POSRecordSender &again = *cashier->sender();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.pendingEntryCount(shiftId) == 2; }, TestTime::limit(10000)));
    clock.advance(10s);
    const auto tried = std::make_shared<bool>(false);
    startDetached(notingItsEnd(again.sendPendingEntriesNow(), tried), makeLogger(QStringLiteral("test")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *tried || held.held() > 1; }, TestTime::limit(10000)));
    EXPECT_EQ(requestsOf(QStringLiteral("FLYING")), 1) << "its first request is still out";
    EXPECT_EQ(requestsOf(QStringLiteral("SHOWN")), 1) << "its screen still shows it";

    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *flown && again.pendingEntryCount(shiftId) == 1; }, TestTime::limit(10000)))
        << "the late answer is written down, and the sender of this sign-in knows it";
    shownOnScreen.reset();
    clock.advance(10s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.pendingEntryCount(shiftId) == 0; }, TestTime::limit(10000)))
        << "let go by its screen, the entry goes with the sender of this sign-in";
    EXPECT_EQ(requestsOf(QStringLiteral("FLYING")), 1);
    EXPECT_EQ(requestsOf(QStringLiteral("SHOWN")), 2);
    EXPECT_EQ(heldOnce(QStringLiteral("FLYING")), 1u);
    EXPECT_EQ(heldOnce(QStringLiteral("SHOWN")), 1u);
    // The till goes before the clock its sender waits on.
    cashier.reset();
}

// Each entry of the previous version's file goes once and keeps the one row that version wrote for
// it; the file goes, and a second start moves and sends nothing again.
TEST_F(PaymentEntryStoreTest, APreviousVersionsFileIsMovedInOnce)
{
    const auto named = entryInput(QStringLiteral("NAMED"), 10);
    const auto unnamed = entryInput(QStringLiteral("UNNAMED"), 20);
    const auto unwritten = entryInput(QStringLiteral("UNWRITTEN"), 30);
    writePreviousFile({{named, writeRow(named)}, {unnamed, std::nullopt}, {unwritten, std::nullopt}});
    writeRow(unnamed);

    {
        POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, till);
        const LogCapture log;
        const auto client = std::make_shared<const POSClient>(makeLogger(QStringLiteral("till")), model);
        FakePolicyPresenter presenter;
        FakeOnlineFlag online;
        const UnauthorizedHandler policy(presenter, []() -> QCoro::Task<> { co_return; });
        POSRecordSender &sender = manager.ensureSender({.client = client, .policy = policy});
        await(sender.sendPendingEntriesNow());
        EXPECT_TRUE(log.contains(QStringLiteral("3 unsent payment entries moved into the store")));
        EXPECT_EQ(sender.pendingEntryCount(openShift().openShiftId), 0);
        EXPECT_TRUE(sender.unsentEntriesWarning().isEmpty());
    }
    for (const QString &id : {QStringLiteral("NAMED"), QStringLiteral("UNNAMED"), QStringLiteral("UNWRITTEN")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(heldOnce(id), 1u);
        EXPECT_EQ(rowsOf(id), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(previousFile()));

    EXPECT_EQ(runTill(QString()), QProcess::NormalExit);
    EXPECT_EQ(ledger.arrivals(), 3) << "nothing goes twice";
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM POSPaymentEntryEntity")), 3);
}

// What the previous version left may not read, in part or at all: every entry that reads whole
// goes, and only what cannot be read is kept aside, under a name no later write takes, and said.
TEST_F(PaymentEntryStoreTest, OnlyWhatCannotBeReadOfThePreviousVersionsFileIsKeptAsideAndSaid)
{
    const auto good = entryInput(QStringLiteral("GOOD"), 10);
    const QByteArray whole = QJsonDocument(QJsonObject{{"entries", QJsonArray{keptEntry(good)}}}).toJson();
    POSSubmitPaymentEntryInputModel unnamed = entryInput(QStringLiteral("UNNAMED"), 30);
    unnamed.localId.reset();
    const QJsonObject withoutLocalId = keptEntry(unnamed);
    enum class Kind { File, Folder, LinkToNowhere, LinkToItself };
    struct Case
    {
        const char *name;
        Kind kind;
        QByteArray content;
        // The entries that go; the entries kept aside when some went.
        QStringList sent;
        QJsonArray keptEntries;
    };
    const Case cases[] = {
        {"one entry without its local id among complete ones", Kind::File,
         QJsonDocument(QJsonObject{{"entries", QJsonArray{keptEntry(entryInput(QStringLiteral("FIRST"), 10)), withoutLocalId,
                                                          keptEntry(entryInput(QStringLiteral("SECOND"), 20))}}})
             .toJson(),
         {QStringLiteral("FIRST"), QStringLiteral("SECOND")}, QJsonArray{withoutLocalId}},
        {"texts that hold quotes and brackets beside an entry without its local id", Kind::File,
         QJsonDocument(QJsonObject{{"entries", QJsonArray{keptEntry(entryInput(QStringLiteral("QUOTED-\"]},{\\"), 10)), withoutLocalId}}}).toJson(),
         {QStringLiteral("QUOTED-\"]},{\\")}, QJsonArray{withoutLocalId}},
        {"garbled", Kind::File, QByteArray("{\"entries\": [{\"input\": 7}]}"), {}, {}},
        {"cut short", Kind::File, whole.left(whole.size() / 2), {}, {}},
        {"empty", Kind::File, QByteArray(), {}, {}},
        {"a folder", Kind::Folder, {}, {}, {}},
        {"a link that leads nowhere", Kind::LinkToNowhere, {}, {}, {}},
        {"a link to itself", Kind::LinkToItself, {}, {}, {}},
    };
    QStringList keptSoFar;
    int sentSoFar = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = QFile::encodeName(previousFile()).toStdString();
        switch (c.kind) {
        case Kind::File: {
            QFile file(previousFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
            break;
        }
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(previousFile()));
            break;
        case Kind::LinkToNowhere:
            std::filesystem::create_symlink(path.parent_path() / "nowhere.json", path);
            break;
        case Kind::LinkToItself:
            std::filesystem::create_symlink(path, path);
            break;
        }
        POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, till);
        const LogCapture log;
        FakePolicyPresenter presenter;
        POSRecordSender &sender = startedSender(manager, presenter);

        EXPECT_FALSE(QFileInfo::exists(previousFile()) || QFileInfo(previousFile()).isSymLink()) << "nothing stands at its path";
        const QFileInfo previous(previousFile());
        const QStringList kept =
            previous.dir().entryList({previous.fileName() + QStringLiteral(".unreadable-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(kept.size(), keptSoFar.size() + 1) << "a file of its own, none written over";
        QString added;
        for (const QString &name : kept)
            added = keptSoFar.contains(name) ? added : name;
        const QFileInfo keptFile(previous.dir().filePath(added));
        if (c.kind == Kind::File) {
            QFile file(keptFile.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (c.sent.isEmpty())
                EXPECT_EQ(file.readAll(), c.content) << "kept as it was";
            else
                EXPECT_EQ(QJsonDocument::fromJson(file.readAll())[QStringLiteral("entries")].toArray(), c.keptEntries) << "only what cannot be read";
        } else {
            EXPECT_EQ(keptFile.isDir(), c.kind == Kind::Folder);
            EXPECT_EQ(keptFile.isSymLink(), c.kind != Kind::Folder);
        }
        keptSoFar << added;
        EXPECT_TRUE(log.contains(QStringLiteral("cannot be read"))) << "logged";
        EXPECT_EQ(sender.unsentEntriesWarning(),
                  POSTexts::text(QStringLiteral("payment_entries_may_be_unsent"), {StringExtensions::isolated(keptSoFar.join(QStringLiteral(", ")))}));
        for (const QString &id : c.sent) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(heldOnce(id), 1u);
            EXPECT_EQ(rowsOf(id), 1);
        }
        sentSoFar += int(c.sent.size());
        EXPECT_EQ(ledger.arrivals(), sentSoFar);
    }
}

// A file that ends right after an entry, or after the comma behind it, lost none of its entries: it
// reads whole, goes, and nothing is kept aside or said. A cut inside an entry, or anything else
// after one, is still kept aside once the entries before it went.
TEST_F(PaymentEntryStoreTest, APreviousVersionsFileEndingRightAfterAnEntryReadsWhole)
{
    struct Case
    {
        const char *name;
        QByteArray tail;
        // What is kept aside of the tail; empty when nothing is.
        QByteArray kept;
    };
    const Case cases[] = {
        {"cut right after its last entry", "", ""},
        {"blanks after its last entry", " \n\t\r\n ", ""},
        {"cut right after a comma", ",", ""},
        {"blanks after a comma", ",\n  \r\n", ""},
        {"cut inside the next entry", ",\n{\"input\": {\"localId\": \"THIRD", "{\"input\": {\"localId\": \"THIRD"},
        {"garbled after its last entry", "\n  not an entry", "not an entry"},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newTill();
        const QString first = QStringLiteral("FIRST-%1").arg(++number);
        const QString second = QStringLiteral("SECOND-%1").arg(number);
        {
            QFile file(previousFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{\"entries\": [" + QJsonDocument(keptEntry(entryInput(first, 10))).toJson() + ",\n" +
                       QJsonDocument(keptEntry(entryInput(second, 20))).toJson() + c.tail);
        }
        POSSessionManager manager(QStringLiteral("acme"), kUser, nullptr, till);
        const LogCapture log;
        FakePolicyPresenter presenter;
        POSRecordSender &sender = startedSender(manager, presenter);

        for (const QString &id : {first, second}) {
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(heldOnce(id), 1u);
            EXPECT_EQ(rowsOf(id), 1);
        }
        const QFileInfo previous(previousFile());
        EXPECT_FALSE(previous.exists());
        const QStringList aside = previous.dir().entryList({previous.fileName() + QStringLiteral(".unreadable-*")}, QDir::AllEntries | QDir::Hidden);
        if (c.kept.isEmpty()) {
            EXPECT_TRUE(aside.isEmpty()) << aside.join(QStringLiteral(", ")).toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("cannot be read")));
            EXPECT_TRUE(sender.unsentEntriesWarning().isEmpty()) << sender.unsentEntriesWarning().toStdString();
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        QFile keptAside(previous.dir().filePath(aside.first()));
        ASSERT_TRUE(keptAside.open(QIODevice::ReadOnly));
        const QByteArray keptText = keptAside.readAll();
        EXPECT_TRUE(keptText.contains(c.kept)) << keptText.toStdString();
        EXPECT_FALSE(keptText.contains(first.toUtf8()) || keptText.contains(second.toUtf8())) << "nothing of the entries moved in";
        EXPECT_TRUE(log.contains(QStringLiteral("cannot be read")));
        EXPECT_EQ(sender.unsentEntriesWarning(),
                  POSTexts::text(QStringLiteral("payment_entries_may_be_unsent"), {StringExtensions::isolated(aside.first())}));
    }
}
