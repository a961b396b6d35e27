#include "demo_identity.h"
#include "demo_listings.h"
#include "fake_service.h"
#include "pos_routes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>

// Runs the fake service in the foreground for the run script: `fake_service --port 7070 --routes demo_routes.json`.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"), QStringLiteral("7070")});
    parser.addOption({QStringLiteral("routes"), QStringLiteral("JSON file of canned answers."), QStringLiteral("file")});
    parser.process(application);

    FakeService service;
    if (parser.isSet(QStringLiteral("routes"))) {
        QString error;
        if (!service.loadRoutes(parser.value(QStringLiteral("routes")), &error)) {
            std::fprintf(stderr, "fake_service: cannot load routes: %s\n", qPrintable(error));
            return 1;
        }
    }
    DemoIdentity::install(service);
    if (QString error; !PosRoutes::install(service, &error)) {
        std::fprintf(stderr, "fake_service: cannot load the point-of-sale answers: %s\n", qPrintable(error));
        return 1;
    }
    DemoListings::install(service);
    const int port = service.start(parser.value(QStringLiteral("port")).toInt());
    if (port <= 0) {
        std::fprintf(stderr, "fake_service: cannot listen on port %s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    std::printf("fake_service: listening on %s\n", qPrintable(service.baseUrl()));
    std::fflush(stdout);

    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}
