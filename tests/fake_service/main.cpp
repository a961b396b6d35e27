#include "demo_account.h"
#include "demo_identity.h"
#include "demo_listings.h"
#include "fake_service.h"
#include "fault_rule.h"
#include "generated_catalogue.h"
#include "issued_invoices.h"
#include "payment_entry_ledger.h"
#include "pos_routes.h"
#include "served_stock.h"
#include "shift_ledger.h"
#include "sync_ledger.h"
#include "unpaid_invoices.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

enum Spell { Unchanged, Offline, Online };
// Set by the signals, read on the main thread.
std::atomic<int> wantedSpell = Unchanged;

void say(const QString &message)
{
    std::printf("fake_service: %s\n", qPrintable(message));
    std::fflush(stdout);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "fake_service: %s\n", qPrintable(message));
    return 1;
}

} // namespace

// Runs the fake service in the foreground for the run script:
// `fake_service --port 7070 --functions-key KEY --routes demo_routes.json [--items N] [--fault "GET /path=500"]...`
// SIGUSR1 takes it offline: it stops listening, so connections are refused, and keeps its shifts,
// sales and entries; SIGUSR2 has it listen again on the same port.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 picks a free one."), QStringLiteral("port"), QStringLiteral("7070")});
    parser.addOption({QStringLiteral("functions-key"), QStringLiteral("The functions key every call must carry."), QStringLiteral("key")});
    parser.addOption({QStringLiteral("routes"), QStringLiteral("JSON file of the demo account's canned answers."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("items"),
                      QStringLiteral("Serve this many generated items with their prices after the demo's, for a large download."),
                      QStringLiteral("count"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("fault"),
                      QStringLiteral("A fault, repeatable: \"METHOD /path=what[,what]\", what being a status, "
                                     "delay:<ms>, drop, html or empty (a path may end in *)."),
                      QStringLiteral("fault")});
    parser.process(application);

    if (parser.value(QStringLiteral("functions-key")).isEmpty())
        return fail(QStringLiteral("--functions-key is required"));
    FakeService service(parser.value(QStringLiteral("functions-key")));
    if (parser.isSet(QStringLiteral("routes"))) {
        QString error;
        if (!DemoAccount::install(service, parser.value(QStringLiteral("routes")), &error))
            return fail(QStringLiteral("cannot load routes: ") + error);
    } else {
        DemoIdentity::install(service);
    }
    if (QString error; !PosRoutes::install(service, &error))
        return fail(QStringLiteral("cannot load the point-of-sale answers: ") + error);
    ShiftLedger shifts;
    if (QString error; !shifts.install(service, &error))
        return fail(QStringLiteral("cannot load the point-of-sale profiles: ") + error);
    DemoListings::install(service);
    // Sales and returns, by the sync or submitted online, and payment entries are held once per local
    // id, and the invoice search finds the day's sales, as with the real service.
    SyncLedger sales;
    sales.install(service);
    sales.holdSubmittedDrafts(service);
    PaymentEntryLedger entries;
    entries.install(service);
    UnpaidInvoices::install(service, entries);
    IssuedInvoices invoices(sales);
    invoices.install(service);
    bool isCount = false;
    const int items = parser.value(QStringLiteral("items")).toInt(&isCount);
    if (!isCount || items < 0)
        return fail(QStringLiteral("--items must be a count of items"));
    if (items > 0)
        GeneratedCatalogue::install(service, items);
    // What the service serves of its stock moves with what it holds, the generated items too.
    ServedStock::install(service, sales);
    for (const QString &text : parser.values(QStringLiteral("fault"))) {
        QString error;
        const auto rule = FaultRule::parse(text, &error);
        if (!rule)
            return fail(QStringLiteral("bad --fault ") + error);
        service.fault(rule->method, rule->path, rule->fault);
    }

    bool isNumber = false;
    const int requested = parser.value(QStringLiteral("port")).toInt(&isNumber);
    if (!isNumber || requested < 0 || requested > 65535)
        return fail(QStringLiteral("--port must be a number from 0 to 65535"));
    if (service.start(requested) <= 0)
        return fail(QStringLiteral("port %1 on 127.0.0.1 is taken by another program").arg(requested));
    say(QStringLiteral("listening on ") + service.baseUrl());

    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGUSR1, [](int) { wantedSpell = Offline; });
    std::signal(SIGUSR2, [](int) { wantedSpell = Online; });
    const int port = service.port();
    bool online = true;
    QTimer spells;
    spells.callOnTimeout([&] {
        const int wanted = wantedSpell.exchange(Unchanged);
        if (wanted == Offline && online) {
            service.stop();
            online = false;
            say(QStringLiteral("offline: port %1 refuses connections until SIGUSR2").arg(port));
        } else if (wanted == Online && !online) {
            online = service.start(port) > 0;
            say(online ? QStringLiteral("back online, listening on ") + service.baseUrl()
                       : QStringLiteral("port %1 on 127.0.0.1 is taken by another program; still offline").arg(port));
        }
    });
    spells.start(100);
    return QCoreApplication::exec();
}
