#pragma once

#include "configuration/unauthorized_handler.h"
#include "pdf/pdf_client.h"
#include "screen_services.h"

#include <QCoroTask>
#include <QObject>
#include <QPdfDocument>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// One document of the service for its screen: fetched into the app's cache folder, shown, and
// printed, shared (its folder opened) or saved as a copy.
class PdfWidgetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool autoPrint MEMBER m_autoPrint NOTIFY urlChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString path READ path NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QObject *document READ document CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY stateChanged)

public:
    enum class State { Initial, Loading, Success, Error };
    Q_ENUM(State)

    // What the controller does with a stored file; tests hand in their own.
    struct Platform
    {
        QString folder;
        std::function<QCoro::Task<bool>(QString path)> printFile;
        std::function<QCoro::Task<std::optional<QString>>(QString path)> saveFile;
        std::function<bool(const QUrl &)> openUrl;
        std::function<qint64()> now;
    };

    // The screens make it with the services of the run.
    explicit PdfWidgetController(QObject *parent = nullptr);
    PdfWidgetController(ScreenServices services, Platform platform, QObject *parent = nullptr);

    [[nodiscard]] const QString &url() const { return m_url; }
    void setUrl(const QString &url);
    void setAutoPrint(bool autoPrint) { m_autoPrint = autoPrint; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] QObject *document() const { return m_document; }
    [[nodiscard]] int pageCount() const { return m_document->pageCount(); }

    // Fetches and stores the document; with autoPrint it is printed once shown.
    QCoro::Task<> getReportPDF();
    Q_INVOKABLE void startGetReportPDF();
    QCoro::Task<> onPrint();
    QCoro::Task<> onShare();
    QCoro::Task<> onDownload();
    // The screen's actions by id: "DownloadPDF", "SharePDF", "PrintPDF"; other ids do nothing.
    Q_INVOKABLE void onAction(const QString &id);
    // Offers the actions' titles in the item selector and runs the first action with the chosen title.
    Q_INVOKABLE void showActions(const QVariantList &actions);

signals:
    void urlChanged();
    void stateChanged();

private:
    void setState(State state, QString path = {}, QString message = {});
    void showToast(const QString &text) const;

    ScreenServices m_services;
    Platform m_platform;
    UnauthorizedHandler m_policy;
    std::shared_ptr<PdfClient> m_client;
    QString m_url;
    bool m_autoPrint = false;
    State m_state = State::Initial;
    QString m_path;
    QString m_message;
    QPdfDocument *m_document;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("PdfWidgetController"));
};
