// Times what a cashier waits for while typing into the sales screen's search field, with 100,000
// items in the store, each from the key event to the frame that shows it (QQuickWindow's frameSwapped):
// - a typed character's echo in the field, with the desktop scanner listening as on the screen;
//   beside it the toolkit's own floor, a bare text field without the scanner, in the same run;
// - keystroke to grid: from the last key of a search text to the frame whose grid shows what it
//   found; beside it what it must take at least: the field's 500 ms pause, the search itself
//   through the repository, and two frames of the same window.

#include "sales_screen_till.h"

#include "pos_shared/keyboard_wedge_scanner.h"
#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QEventLoop>
#include <QQuickItem>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>

namespace {

constexpr int echoKeys = 40;
constexpr std::chrono::milliseconds personsGap{150};
constexpr int searchRuns = 5;

using namespace SalesScreenTill;

QElapsedTimer sinceStart;

void pause(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// One key as the keyboard sends it, stamped with the time it is sent.
void typeKey(QWindow &window, QChar character)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, int(character.toUpper().unicode()), Qt::NoModifier, QString(character));
        event.setTimestamp(quint64(sinceStart.elapsed()));
        QCoreApplication::sendEvent(&window, &event);
    }
}

// Milliseconds from each key to the frame showing it in the focused field, keys at a person's pace.
std::vector<double> echoes(QQuickWindow &window, const QString &text)
{
    std::vector<double> millis;
    QElapsedTimer timer;
    for (const QChar character : text) {
        pause(personsGap);
        QObject *field = window.activeFocusItem();
        const QString before = field->property("text").toString();
        timer.start();
        typeKey(window, character);
        if (!waitForFrame(window, [&] { return field->property("text").toString() == before + character; }))
            return {};
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return millis;
}

// The window shown and active, with the keyboard in the named field.
bool focusField(QQuickWindow *window, const QString &name)
{
    if (!window)
        return false;
    window->requestActivate();
    for (int wait = 0; wait < 100 && (!window->isExposed() || !window->isActive()); ++wait)
        pause(std::chrono::milliseconds(50));
    auto *field = window->findChild<QQuickItem *>(name);
    if (!field)
        return false;
    field->forceActiveFocus();
    return window->activeFocusItem() == field;
}

QCoro::Task<double> timeSearch(POSSessionManager &sessions, QString text)
{
    QList<Filter> filters;
    for (const char *column : {"id", "title", "batchNumber", "itemGroupId", "serialNumber", "barcode", "description"})
        filters.append(Filter{QString::fromUtf8(column), text});
    const auto items = co_await sessions.databaseController().getPOSItemRepository();
    QElapsedTimer timer;
    timer.start();
    co_await items->searchItems(12, filters, false, 0, profile().itemGroups, POSItemRepository::standardSearch);
    co_return double(timer.nsecsElapsed()) / 1e6;
}

QString firstTitle(POSTransactionsScreenController &screen)
{
    const QVariantList &entries = screen.itemList()->paging()->itemList();
    return entries.isEmpty() ? QString() : entries.constFirst().toMap().value(QStringLiteral("title")).toString();
}

} // namespace

#include "moc_sales_screen_till.cpp"

int main(int argc, char *argv[])
{
    drawOffscreenUnlessTold();
    QGuiApplication app(argc, argv);
    const int itemCount = prepareRun(QCoreApplication::arguments());
    sinceStart.start();
    QTextStream out(stdout);
    const QString typed = QStringLiteral("paracetamol amoxicillin zinc vitamin c ").left(echoKeys);

    std::vector<double> floor;
    {
        QObject none;
        const auto bare = showScene(QStringLiteral("TextField { objectName: \"bareField\"; anchors.centerIn: parent; width: 300 }"), &none);
        QQuickWindow *window = windowOf(*bare);
        if (!focusField(window, QStringLiteral("bareField"))) {
            out << "The bare field could not be shown\n";
            return 1;
        }
        floor = echoes(*window, typed);
    }

    Till till(itemCount);
    if (!till.failure().isEmpty()) {
        out << till.failure() << "\n";
        return 1;
    }
    POSTransactionsScreenController &screen = till.screen();
    // The screen reads the desktop scanner's codes while the cashier types.
    KeyboardWedgeScanner scanner;
    const auto engine = showScene(QStringLiteral("POSItemListWidget { anchors.fill: parent; list: screen.itemList }"), &screen);
    QQuickWindow *window = windowOf(*engine);
    if (!focusField(window, QStringLiteral("itemSearchField"))) {
        out << "The item list could not be shown\n";
        return 1;
    }
    const std::vector<double> echo = echoes(*window, typed);
    if (floor.empty() || echo.empty()) {
        out << "A typed character was not shown within " << timeLimit.count() << " s\n";
        return 2;
    }
    out << "Typed character to its frame in the search field, " << echo.size() << " keys at " << personsGap.count()
        << " ms apart, " << itemCount << " items: " << figures(echo) << "\n";
    out << "  reference, a bare text field without the scanner: " << figures(floor) << Qt::endl;

    std::vector<double> toGrid;
    std::vector<double> queries;
    std::vector<double> frames;
    QElapsedTimer timer;
    for (int run = 0; run < searchRuns; ++run) {
        const int number = 8 + 10 * (1000 + run * 997) % itemCount;
        const QString title = QStringLiteral("%1 %2 mg").arg(words.at(number % words.size())).arg(number);
        const QString text = title.left(title.size() - 3).toLower();
        QObject *field = window->activeFocusItem();
        field->setProperty("text", QString());
        screen.itemList()->clearSearch();
        pause(std::chrono::milliseconds(800));
        for (qsizetype index = 0; index + 1 < text.size(); ++index) {
            typeKey(*window, text.at(index));
            pause(std::chrono::milliseconds(120));
        }
        timer.start();
        typeKey(*window, text.back());
        if (!waitForFrame(*window, [&] { return firstTitle(screen).startsWith(title); })) {
            out << "The grid did not show \"" << title << "\" within " << timeLimit.count() << " s\n";
            return 2;
        }
        toGrid.push_back(double(timer.nsecsElapsed()) / 1e6);
        queries.push_back(QCoro::waitFor(timeSearch(till.sessions(), text)));
        timer.restart();
        waitForFrame(*window, [] { return true; });
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double floorToGrid = 500 + percentile(queries, 0.5) + 2 * percentile(frames, 0.5);
    out << "Last key to the grid's frame, " << searchRuns << " searches at " << itemCount << " items: " << figures(toGrid) << "\n";
    out << "  reference, the field's 500 ms pause + the search itself (" << figures(queries) << ") + two frames ("
        << figures(frames) << "): " << floorToGrid << " ms" << Qt::endl;
    return 0;
}
