#pragma once

#include "configuration/unauthorized_handler.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppModel;
class POSCacheClient;
class POSClient;
class POSRecordSender;
class POSSyncTransactionController;
class PolicyPresenter;
class PrintService;

// What the sales and return screens show, ask and reach outside their record; each screen passes
// the app's own. The return screen asks only whether to close a shift that may be closed, downloads
// nothing and leaves the sync alone.
struct POSScreenServices
{
    // Asks a yes-or-no question with its confirming and cancelling button texts; true when confirmed.
    using Confirm = std::function<QCoro::Task<bool>(QString title, QString confirmText, QString cancelText)>;
    // As Confirm, for a question that may become moot: destroying `scope` withdraws it, answering false.
    using ConfirmWhile = std::function<QCoro::Task<bool>(QString title, QString confirmText, QString cancelText, const QObject *scope)>;
    using DownloadDialog = std::function<QCoro::Task<>(QString profileId, std::shared_ptr<const POSClient> client,
                                                       std::shared_ptr<POSCacheClient> cache, UnauthorizedHandler policy)>;
    using DeviceIdSource = std::function<QCoro::Task<QString>()>;

    AppModel *appModel = nullptr;
    PolicyPresenter *presenter = nullptr;
    UnauthorizedHandler policy;
    // Any object with a bool property "isOnline" and its notify signal.
    QObject *onlineSource = nullptr;
    Confirm confirm{};
    ConfirmWhile confirmWhile{};
    DownloadDialog downloadDialog{};
    DeviceIdSource deviceId{};
    std::shared_ptr<PrintService> printService{};
    // The store's one sender of queued sales (POSSessionManager::ensureSync); it outlives the screen.
    POSSyncTransactionController *sync = nullptr;
    // What stores and sends the record and writes the service's answer; it outlives the screen.
    QPointer<POSRecordSender> sender{};
};
