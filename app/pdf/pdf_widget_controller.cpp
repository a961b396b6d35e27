/*
 * Runs a document screen from download to print, folder opening or saved copy. getReportPDF()
 * moves the state from Loading to Success or Error, and the three file actions answer with a toast
 * unless the state is Success. QML starts the coroutines detached, so a screen may close while one
 * is suspended; a QPointer to the controller is checked after such waits before members are
 * touched.
 */
#include "pdf/pdf_widget_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "configuration/detached_task.h"
#include "configuration/policy_presenter.h"
#include "controls/app_item_selector.h"
#include "controls/print_helper.h"
#include "controls/saver_helper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Builds the functions used in a normal run. openUrl is copied from the services and may be empty,
// which onShare() checks.
PdfWidgetController::Platform runPlatform(const ScreenServices &services)
{
    return {QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
            [](QString path) { return PrintHelper::printFile(std::move(path)); },
            [](QString path) -> QCoro::Task<std::optional<QString>> {
                // The saver is a local of the coroutine, so it stays alive until the save has
                // finished.
                const SaverHelper saver(makeLogger(QStringLiteral("FileSaverHelper")));
                co_return co_await saver.saveFile(path);
            },
            services.openUrl, [] { return QDateTime::currentMSecsSinceEpoch(); }};
}

} // namespace

PdfWidgetController::PdfWidgetController(QObject *parent) : PdfWidgetController(ScreenServices::current(), {}, parent) {}

// A platform without printFile counts as not given and is replaced whole by runPlatform(). The
// initializers read m_services, so it must stay declared before m_platform, m_policy and m_client.
PdfWidgetController::PdfWidgetController(ScreenServices services, Platform platform, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_platform(platform.printFile ? std::move(platform) : runPlatform(m_services)), m_policy(m_services.errorPolicy()),
      m_client(std::make_shared<PdfClient>(makeLogger(QStringLiteral("PdfClient")), *m_services.appModel)),
      m_document(new QPdfDocument(this))
{
}

void PdfWidgetController::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    emit urlChanged();
}

QCoro::Task<> PdfWidgetController::getReportPDF()
{
    const QPointer<PdfWidgetController> self(this);
    // Client and policy are copied into the coroutine so that they outlive the controller if it is
    // destroyed during the request.
    const auto client = m_client;
    const UnauthorizedHandler policy = m_policy;
    setState(State::Loading);
    auto call = policy.call(client->getBinaryFile(m_url));
    const auto result = co_await std::move(call);
    if (!self)
        co_return;
    // No result at all carries no message, so the general error text is shown.
    if (!result) {
        setState(State::Error, {}, AppLocalizations::text(QStringLiteral("error")));
        co_return;
    }
    // A success without data is treated as an error too. The service's own message is preferred,
    // with the general text as fallback.
    if (!result->isSuccess || !result->data) {
        const std::optional<QString> text = result->error ? result->error->message : std::nullopt;
        setState(State::Error, {}, text.value_or(AppLocalizations::text(QStringLiteral("error"))));
        co_return;
    }
    QDir().mkpath(m_platform.folder);
    // The time in the name gives a later fetch its own file: now() of 1700000000000 makes
    // pdf-1700000000000.pdf.
    const QString path = QDir(m_platform.folder).filePath(QStringLiteral("pdf-%1.pdf").arg(m_platform.now()));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and moves it into place on commit, so a short write
    // leaves no partial document at the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(*result->data) != result->data->size() || !file.commit()) {
        m_logger.error(QStringLiteral("Cannot store the document in %1: %2").arg(path, file.errorString()));
        setState(State::Error, {}, AppLocalizations::text(QStringLiteral("error")));
        co_return;
    }
    // Load before the state changes: pageCount is announced by stateChanged, and bindings would
    // otherwise read the count from before the load.
    m_document->load(path);
    setState(State::Success, path);
    // Printing comes after the Success state, because onPrint() turns down any other state.
    if (m_autoPrint)
        co_await onPrint();
}

void PdfWidgetController::startGetReportPDF()
{
    startDetached(getReportPDF(), m_logger);
}

QCoro::Task<> PdfWidgetController::onPrint()
{
    if (m_state != State::Success) {
        showToast(AppLocalizations::text(QStringLiteral("file_not_ready")));
        co_return;
    }
    const QPointer<PdfWidgetController> self(this);
    auto printing = m_platform.printFile(m_path);
    const bool printed = co_await std::move(printing);
    // Success stays silent; a toast appears for a failed print if the controller still exists.
    if (self && !printed)
        showToast(AppLocalizations::text(QStringLiteral("print_failed")));
}

QCoro::Task<> PdfWidgetController::onShare()
{
    if (m_state != State::Success) {
        showToast(AppLocalizations::text(QStringLiteral("file_not_ready")));
        co_return;
    }
    // The desktop has no share sheet: the folder that holds the file is opened instead.
    if (m_platform.openUrl)
        m_platform.openUrl(QUrl::fromLocalFile(QFileInfo(m_path).absolutePath()));
}

QCoro::Task<> PdfWidgetController::onDownload()
{
    if (m_state != State::Success) {
        showToast(AppLocalizations::text(QStringLiteral("file_not_ready")));
        co_return;
    }
    const QPointer<PdfWidgetController> self(this);
    auto saving = m_platform.saveFile(m_path);
    const std::optional<QString> saved = co_await std::move(saving);
    if (!self)
        co_return;
    // No value means that no copy was made; otherwise the value is the text shown after the
    // message.
    if (!saved)
        showToast(AppLocalizations::text(QStringLiteral("file_not_saved")));
    else
        showToast(AppLocalizations::text(QStringLiteral("file_saved_to")) + QLatin1Char(' ') + *saved);
}

void PdfWidgetController::onAction(const QString &id)
{
    if (id == QLatin1String("DownloadPDF"))
        startDetached(onDownload(), m_logger);
    else if (id == QLatin1String("SharePDF"))
        startDetached(onShare(), m_logger);
    else if (id == QLatin1String("PrintPDF"))
        startDetached(onPrint(), m_logger);
}

void PdfWidgetController::showActions(const QVariantList &actions)
{
    QStringList titles;
    for (const QVariant &action : actions)
        titles << action.toMap().value(QStringLiteral("title")).toString();
    const QPointer<PdfWidgetController> self(this);
    // The choice arrives later, so the callback owns a copy of the actions and guards the
    // controller. A selection without a title does nothing.
    auto onSelected = [self, actions](std::optional<QString> title) {
        if (!self || !title)
            return;
        // The selector hands back a title, not an id, so the action is looked up again by its
        // title.
        const auto first = std::find_if(actions.begin(), actions.end(),
                                        [&](const QVariant &action) { return action.toMap().value(QStringLiteral("title")).toString() == *title; });
        if (first != actions.end())
            self->onAction(first->toMap().value(QStringLiteral("id")).toString());
    };
    startDetached(AppItemSelector::show(-1, onSelected, titles), m_logger);
}

// Path and message default to empty, so a new state drops those of the last one. The fields are
// set before the signal so that its listeners see them together.
void PdfWidgetController::setState(State state, QString path, QString message)
{
    m_state = state;
    m_path = std::move(path);
    m_message = std::move(message);
    emit stateChanged();
}

// Without a presenter the text is dropped silently.
void PdfWidgetController::showToast(const QString &text) const
{
    if (m_services.presenter)
        m_services.presenter->showToast(text);
}
