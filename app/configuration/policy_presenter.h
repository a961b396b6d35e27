#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// What the error policy and the small utilities show or open; the root view provides it over
// the control kit, tests over a fake. What may outlive it (a call answered after its screen has
// gone) holds it guarded, so that it never calls one that has gone.
class PolicyPresenter : public QObject
{
    Q_OBJECT

public:
    ~PolicyPresenter() override = default;

    virtual void showToast(const QString &text) = 0;
    // Returns at once; `closesOnTapOutside` false keeps it until its close button is pressed.
    virtual void showNoInternetPopup(bool closesOnTapOutside) = 0;
    // An empty `details` shows the title alone.
    virtual QCoro::Task<> showErrorDialog(const QString &title, const QString &details) = 0;
    // As the error dialog with its title alone, for what the cashier must read whatever becomes of
    // the screen that said it: it stays when that screen goes.
    virtual QCoro::Task<> showLastingNotice(const QString &text) { return showErrorDialog(text, QString()); }
    // The account-deletion notice: completes when its "ok" was pressed and it has gone.
    virtual QCoro::Task<> showAccountDeletedDialog(const QString &deletionHint, const QString &loggedOutMessage) = 0;
    // The route's page becomes the only page: nothing of the previous session stays underneath.
    virtual void replaceAllRoutes(const QString &routeName) = 0;
};
