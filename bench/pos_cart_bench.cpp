// Times what a cashier waits for at the till: recomputing every total of a 200-line cart with two
// taxes and a cart discount, and adding an item by its barcode with a catalogue of 100,000 items
// (barcode look-up, the adding checks and the new line).

#include "app_localizations.h"
#include "app_model.h"
#include "bench_support.h"
#include "in_memory_credential_store.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/models/pos_cart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <QCoroTask>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using BenchSupport::SilentPresenter;

const LocalizedObject kCurrency(QStringLiteral("EGP"), QStringLiteral("Egyptian Pound"));

// Six digits with leading zeros: 42 gives ITEM-000042.
QString code(int number)
{
    return QStringLiteral("ITEM-%1").arg(number, 6, 10, QLatin1Char('0'));
}

// A 12-digit text, 622 and then nine digits: 42 gives 622000000042. Each catalogue number gets its
// own barcode, so a scan stands for one item.
QString barcode(int number)
{
    return QStringLiteral("622%1").arg(number, 9, 10, QLatin1Char('0'));
}

// Derives every value from the number, so the same number gives the same item. Item 301 costs 5 +
// 1 + 0.25 = 6.25 and has quantity 301 % 120 = 61; prices run from 5.25 to 304.25 and quantities
// from 0 to 119.
POSItem catalogueItem(int number)
{
    POSItem item(code(number), QStringLiteral("Item %1").arg(number));
    item.itemGroup = LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs"));
    item.priceListRate = 5 + number % 300 + 0.25;
    item.quantity = number % 120;
    item.defaultUOM = QStringLiteral("Box");
    item.taxes = {ItemTax{QStringLiteral("VAT"), 14, code(number)}};
    item.barcodes = {barcode(number)};
    return item;
}

// The unit is the caller's: microseconds from timeRecompute(), milliseconds from
// timeAddByBarcode().
struct Percentiles
{
    double p50;
    double p95;
};

// Sorts its own copy, leaving the caller's order alone. The values must not be empty: 2000 of them
// read indexes 1000 and 1900, 200 read 100 and 190.
Percentiles percentiles(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 95 / 100]};
}

// Works on a cart built in memory, without a database. The lines are made before timing starts, so
// just reading the totals is measured.
void timeRecompute(QTextStream &out)
{
    const QList<SalesTax> taxes{SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT"), 14, true),
                                SalesTax(QStringLiteral("CITY"), QStringLiteral("City"), 3, false)};
    QList<CartLinePtr> lines;
    for (int number = 0; number < 200; ++number) {
        const POSItem item = catalogueItem(number);
        QList<CartLineTax> lineTaxes;
        for (const SalesTax &tax : taxes)
            lineTaxes << CartLineTax::fromSalesTax(tax, item.taxes);
        CartLinePtr line = CartLine::fromItem(lineTaxes, kCurrency, item, number);
        line->setEnteredQuantity(1 + number % 4);
        line->setEnteredDiscountValue(number % 5 == 0 ? 0.5 : 0);
        lines << line;
    }
    const POSCart cart(lines, 7.5);
    std::vector<double> micros;
    // Gathers the results and is printed at the end, so the compiler cannot drop the timed work as
    // unused.
    double sink = 0;
    for (int run = 0; run < 2000; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Everything the sales screen's totals panel reads after a change.
        sink += cart.netTotal() + cart.totalTaxes() + cart.total() + cart.discountValue() + cart.grandTotal()
                + cart.cartLinesTotalQty() + cart.cartLinesCountDistinct();
        // Nanoseconds to microseconds; the output divides by 1000 again to show milliseconds.
        micros.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    const Percentiles p = percentiles(micros);
    out << "Cart of 200 lines, two taxes and a cart discount, every total recomputed: p50 " << p.p50 / 1000 << " ms, p95 "
        << p.p95 / 1000 << " ms (target under 1 ms; grand total " << cart.grandTotal() << ", checksum " << sink << ")" << Qt::endl;
}

// Prepares a till in the given folder (profile, open shift, catalogue), opens a session on it and
// times 200 scans. Returns 0, or 1 when a barcode has no item; main() passes this on as the exit
// code.
QCoro::Task<int> timeAddByBarcode(const QString &folder, int itemCount, QTextStream &out)
{
    POSSessionManager manager(QStringLiteral("bench"), QStringLiteral("cashier"), nullptr, folder);
    POSProfileData profile;
    profile.id = QStringLiteral("MAIN-TILL");
    profile.currency = kCurrency;
    profile.salesTaxes = {SalesTax(QStringLiteral("VAT"), QStringLiteral("VAT"), 14, true),
                          SalesTax(QStringLiteral("CITY"), QStringLiteral("City"), 3, false)};
    profile.paymentMethods = {POSPaymentMethod(QStringLiteral("Cash"), QStringLiteral("Cash"), true)};
    const auto profiles = co_await manager.databaseController().getPOSProfileRepository();
    co_await profiles->savePOSProfileSetting(profile);
    POSOpenShift shift;
    shift.openShiftId = QStringLiteral("SHIFT-1");
    shift.profile.id = profile.id;
    shift.profile.title = QStringLiteral("Main till");
    shift.profile.currency = kCurrency;
    const auto shifts = co_await manager.databaseController().getPOSShiftRepository();
    co_await shifts->createShift(QStringLiteral("cashier"), shift);

    const auto items = co_await manager.databaseController().getPOSItemRepository();
    QElapsedTimer filling;
    filling.start();
    // Saved in pages of 1000, so one page of items is built at a time: 2500 items make pages of
    // 1000, 1000 and 500.
    for (int first = 0; first < itemCount; first += 1000) {
        QList<POSItem> page;
        for (int number = first; number < std::min(itemCount, first + 1000); ++number)
            page << catalogueItem(number);
        co_await items->saveItems(page);
    }
    out << "Catalogue of " << itemCount << " items stored in " << double(filling.elapsed()) / 1000 << " s" << Qt::endl;

    const auto opened = co_await manager.ensureSessionOpened();
    const POSSessionPtr session = opened.value();
    session->currentTransaction()->setCustomer(std::make_shared<POSCustomer>(QStringLiteral("C-1"), QStringLiteral("Ali"), 0, 0));
    AppModel appModel(std::make_shared<InMemoryCredentialStore>());
    SilentPresenter presenter;
    POSCartController controller(session, appModel, presenter, [] { return true; });

    // A fixed seed gives the same scans on each run with the same catalogue size, so the figures
    // can be compared.
    std::mt19937 random(7);
    std::vector<double> millis;
    for (int run = 0; run < 200; ++run) {
        const QString scanned = barcode(int(random() % unsigned(itemCount)));
        // Covers the look-up and the adding together. The cart is not emptied between runs, so
        // later scans meet the lines of earlier ones.
        QElapsedTimer timer;
        timer.start();
        const auto found = co_await items->tryFindByBarcode(scanned);
        if (!found) {
            out << "missing item for barcode " << scanned << Qt::endl;
            co_return 1;
        }
        auto adding = controller.addOrReplaceItem(SearchItemResult{*found, std::nullopt});
        co_await std::move(adding);
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const Percentiles p = percentiles(millis);
    out << "Add by barcode at " << itemCount << " items (look-up, checks, new line): p50 " << p.p50 << " ms, p95 " << p.p95
        << " ms (target under 5 ms; " << session->currentTransaction()->cart()->lines().size() << " lines)" << Qt::endl;
    co_return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Keeps this category's info messages out of the timed work and the output.
    QLoggingCategory::setFilterRules(QStringLiteral("vendora.info=false"));
    AppLocalizations::instance().loadTranslations();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    QTextStream out(stdout);
    timeRecompute(out);
    QTemporaryDir dir;
    // The catalogue size may be given for a quicker run; the target is for 100,000.
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // Blocks until the coroutine ends, so the path and `out`, both taken by reference, and the
    // temporary folder outlive it.
    return QCoro::waitFor(timeAddByBarcode(dir.path(), items, out));
}
