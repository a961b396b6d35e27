#pragma once

#include "pos_v3/controllers/pos_transactions_controller.h"
#include "pos_v3/managers/pos_session.h"
#include "screen_services.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class POSSessionManager;

// The route of a point-of-sale screen made for a session.
using POSScreenBuilder = std::function<QString(const POSSessionPtr &)>;

// How an open shift whose profile's settings are missing from the store gets them: only online,
// and only when the cashier agrees.
struct POSProfileDownload
{
    std::function<bool()> isOnline;
    POSTransactionsController::Confirm confirm;
    POSTransactionsController::DownloadDialog downloadDialog;
};

// The way from the home into the point-of-sale screens.
namespace POSShiftNavigation {

// The routes of the shift-opening and shift-closing screens.
[[nodiscard]] QString openShiftRoute();
[[nodiscard]] QString closeShiftRoute();

// Opens the screen that `screenBuilder` names once the user has an open shift and a session: the
// shift-opening screen first when there is none, stopping quietly when it is left without one.
// Missing profile settings are offered for download first; a session that still cannot be opened
// is shown in the error dialog. Nothing more opens once `context`, the screen that asked, has gone.
QCoro::Task<> navigateWithPosShift(QPointer<QObject> context, ScreenServices services, POSScreenBuilder screenBuilder,
                                   QPointer<POSSessionManager> manager, POSProfileDownload download = {});

// Opens the shift-closing screen and waits until it is left. True when the user had an open shift
// and no longer has one: the screen that asked then closes as well.
QCoro::Task<bool> openCloseShift(QPointer<QObject> context, ScreenServices services, QPointer<POSSessionManager> manager);
// The close-shift button of the point-of-sale home: the shift-closing screen, then, once the shift
// was closed, the screen of `context` goes too.
QCoro::Task<> closeShiftAndLeave(QPointer<QObject> context);
// The close-shift buttons of the screens of a session: the shift-closing screen. Those screens go by
// themselves once their shift is closed, from there or from a close they left on its way.
QCoro::Task<> closeShiftOfSession();

} // namespace POSShiftNavigation
