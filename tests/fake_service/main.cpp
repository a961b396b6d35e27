#include "demo_account.h"
#include "demo_identity.h"
#include "demo_listings.h"
#include "fake_service.h"
#include "fault_rule.h"
#include "generated_catalogue.h"
#include "pos_routes.h"
#include "shift_ledger.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "fake_service: %s\n", qPrintable(message));
    return 1;
}

} // namespace

// Runs the fake service in the foreground for the run script:
// `fake_service --port 7070 --functions-key KEY --routes demo_routes.json [--items N] [--fault "GET /path=500"]...`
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
    bool isCount = false;
    const int items = parser.value(QStringLiteral("items")).toInt(&isCount);
    if (!isCount || items < 0)
        return fail(QStringLiteral("--items must be a count of items"));
    if (items > 0)
        GeneratedCatalogue::install(service, items);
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
    std::printf("fake_service: listening on %s\n", qPrintable(service.baseUrl()));
    std::fflush(stdout);

    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}
