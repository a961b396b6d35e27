// Times the item list's search at 100,000 stored items: from the moment the search field hands its
// text to the list (after the typing pause) to the first page being in the grid's model, and the
// whole path from a keystroke with the 500 ms pause included. Target: two frames (33 ms).

#include "app_model.h"
#include "bench_support.h"
#include "configuration/unauthorized_handler.h"
#include "in_memory_credential_store.h"
#include "pos_v3/components/items/pos_item_list_controller.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_session_manager.h"
// The tests' waiting helper: it reports a failure instead of waiting for ever.
#include "../tests/support/await.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

using BenchSupport::SilentPresenter;

// storeCatalogue writes whole pages, so this must stay a multiple of kPage; otherwise the last
// page would run past the count.
constexpr int kItemCount = 100000;
constexpr int kPage = 1000;
constexpr int kGroups = 20;
// An odd count gives the median a true middle run: of 15 sorted times, index 7.
constexpr int kRuns = 15;
// Titles take their word by number % 10, so each word starts 10,000 of the 100,000 titles.
const QStringList kWords{"Para", "Amoxi", "Ibupro", "Cefa", "Metfor", "Losar", "Omepra", "Panto", "Vita", "Zinc"};

QCoro::Task<> storeCatalogue(POSSessionManager &manager)
{
    const auto repository = co_await manager.databaseController().getPOSItemRepository();
    const QString valid = QDate::currentDate().addYears(2).toString(Qt::ISODate);
    for (int first = 0; first < kItemCount; first += kPage) {
        QList<POSItem> items;
        QList<POSBatch> batches;
        for (int number = first; number < first + kPage; ++number) {
            // Padded to six digits, so item 99993 becomes ITEM-099993, the exact code that main
            // searches for.
            const QString code = QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0'));
            POSItem item(code, kWords.at(number % kWords.size()) + QStringLiteral(" %1 mg tablets").arg(number % 997));
            item.itemGroup = LocalizedObject(QStringLiteral("GROUP-%1").arg(number % kGroups), QString());
            item.priceListRate = 5 + number % 300;
            item.quantity = number % 120;
            item.defaultUOM = QStringLiteral("Box");
            item.description = QStringLiteral("Pack of %1").arg(number % 30 + 1);
            // Six items in ten carry a batch. The same last digit picks the title's word, so the
            // first six words always have batches and the last four never do.
            item.isBatchRequired = number % 10 < 6;
            // Nine padded digits follow 622: item 51200 gets 622000051200. The search text
            // 6220000512 is therefore the start of 100 barcodes, those of items 51200 to 51299.
            item.barcodes = {QStringLiteral("622%1").arg(number, 9, 10, QLatin1Char('0'))};
            if (item.isBatchRequired)
                batches << POSBatch{QStringLiteral("B%1").arg(number), std::nullopt, valid, code, 20};
            items << item;
        }
        co_await repository->saveItems(items);
        co_await repository->saveBatches(batches);
    }
}

POSProfileData profile()
{
    POSProfileData data;
    data.id = QStringLiteral("BENCH-TILL");
    data.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP"));
    data.warehouse = QStringLiteral("Main Store");
    data.paymentMethods = {POSPaymentMethod(QStringLiteral("Cash"), QStringLiteral("Cash"), true)};
    // The same GROUP-0 to GROUP-19 ids that storeCatalogue spreads over the items.
    for (int group = 0; group < kGroups; ++group)
        data.itemGroups << LocalizedObject(QStringLiteral("GROUP-%1").arg(group), QString());
    return data;
}

// Runs the event loop until the list settled on its first page; answers the milliseconds.
double untilFirstPage(PagingController &paging, QElapsedTimer &timer)
{
    // Every status but LoadingFirstPage counts as settled, whatever the outcome. The load must
    // therefore be under way before the call, or the wait ends at once.
    const auto settled = [&paging] {
        const auto status = paging.status();
        return status != PagingController::Status::LoadingFirstPage;
    };
    QEventLoop loop;
    const auto connection = QObject::connect(&paging, &PagingController::statusChanged, &loop, [&] {
        if (settled())
            loop.quit();
    });
    // A load that has already settled may send no further signal, so the loop runs only while
    // there is something to wait for.
    if (!settled())
        loop.exec();
    QObject::disconnect(connection);
    // The caller starts the timer, so the figure also covers the work done between that start and
    // this call. Nanoseconds keep the fractions of a millisecond.
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy because sorting reorders it. The list must not be empty: at() would throw.
double median(std::vector<double> millis)
{
    std::ranges::sort(millis);
    return millis.at(millis.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object, which picks its platform plugin when built. A
    // platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false"));
    QTextStream out(stdout);

    // Declared before the manager, so the folder is removed only after the manager that stores
    // into it is destroyed.
    QTemporaryDir folder;
    POSSessionManager manager(QStringLiteral("bench"), QStringLiteral("cashier"), nullptr, folder.path());
    await(await(manager.databaseController().getPOSProfileRepository())->savePOSProfileSetting(profile()));
    POSOpenShift shift;
    shift.openShiftId = QStringLiteral("SHIFT-1");
    // The same id as in profile(), so the shift refers to the profile saved just above.
    shift.profile.id = QStringLiteral("BENCH-TILL");
    shift.profile.title = QStringLiteral("Bench till");
    shift.profile.currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP"));
    await(await(manager.databaseController().getPOSShiftRepository())->createShift(QStringLiteral("cashier"), shift));
    out << "Storing " << kItemCount << " items..." << Qt::endl;
    QElapsedTimer storing;
    storing.start();
    await(storeCatalogue(manager));
    out << "Stored " << kItemCount << " items in " << storing.elapsed() / 1000.0 << " s" << Qt::endl;

    const POSSessionPtr session = await(manager.ensureSessionOpened()).value();
    const POSCustomerTransactionPtr &sale = session->currentTransaction();
    sale->initFromProfile(session->profileData());
    // The bench filled the store itself, so the sale is put into its loaded state by hand instead
    // of through a download.
    sale->setState(std::make_shared<POSMasterDataLoadedState>(session->sharedProfileData(), sale->paymentLines()));
    AppModel appModel(std::make_shared<InMemoryCredentialStore>());
    SilentPresenter presenter;
    POSItemController items(appModel, makeLogger(QStringLiteral("Bench")), session,
                            UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; }), [] { return false; });
    POSItemListController list(items, session, presenter, POSItemListController::ItemListMode::fullViewMode, QStringLiteral("Sales"),
                               [](SearchItemResult) -> QCoro::Task<bool> { co_return true; });
    PagingController &paging = *list.paging();
    // Only there because untilFirstPage needs a timer; the times it gives are dropped, which keeps
    // the first load out of the figures.
    QElapsedTimer warm;
    warm.start();
    paging.refresh();
    untilFirstPage(paging, warm);

    out << "Search to first page of 12, median of " << kRuns << " (target 33 ms):\n";
    // One text for each kind of match: a word starting 10,000 titles, one full code, a barcode
    // prefix shared by 100 items, and a text found in no stored title, code or barcode.
    for (const QString &text : {QStringLiteral("Amoxi"), QStringLiteral("ITEM-099993"), QStringLiteral("6220000512"), QStringLiteral("zzzz")}) {
        std::vector<double> millis;
        int rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            // Returns to the unfiltered list, outside the timed part, so every run starts from the
            // same state instead of repeating the search already shown.
            list.filterItems(QString());
            untilFirstPage(paging, warm);
            QElapsedTimer timer;
            timer.start();
            list.filterItems(text);
            millis.push_back(untilFirstPage(paging, timer));
            rows = paging.rowCount();
        }
        const double figure = median(millis);
        // The miss is relative to the target: 49.5 ms gives 49.5 / 33 - 1 = 0.5, printed as missed
        // by 50%.
        out << QStringLiteral("  %1: %2 ms, %3 rows, %4\n")
                   .arg(text, -12)
                   .arg(figure, 0, 'f', 1)
                   .arg(rows)
                   .arg(figure <= 33 ? QStringLiteral("met") : QStringLiteral("missed by %1%").arg(qRound(100 * (figure / 33 - 1))));
    }

    // The keystroke path as the cashier sees it: the last key, the 500 ms pause, the search.
    list.clearSearch();
    // Lets a reload caused by the clearing finish first, so that the next LoadingFirstPage belongs
    // to the typed text.
    untilFirstPage(paging, warm);
    QElapsedTimer keystroke;
    keystroke.start();
    list.setSearchText(QStringLiteral("Amoxi"));
    // The pause ends in a refresh: wait for it to start, then for its first page.
    QEventLoop pause;
    QObject::connect(&paging, &PagingController::statusChanged, &pause, [&] {
        if (paging.status() == PagingController::Status::LoadingFirstPage)
            pause.quit();
    });
    pause.exec();
    // Uses the timer started before the text was set, so pause and search add up: a 33 ms search
    // would show as roughly 533 ms.
    const double total = untilFirstPage(paging, keystroke);
    out << QStringLiteral("Keystroke to first page, with the 500 ms typing pause: %1 ms\n").arg(total, 0, 'f', 1);
    out.flush();
    return 0;
}
