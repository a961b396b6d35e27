#pragma once

#include "delete_account/delete_account_controller.h"
#include "logger_with_tag.h"
#include "screen_services.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppModel;

// The side menu of a signed-in user: the profile lines, the code generator group, the main group
// with the account-deletion entry that follows the deletion flow, and what a tap on an item does.
class SideMenuController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fullName READ fullName NOTIFY changed)
    Q_PROPERTY(QString companyLine READ companyLine NOTIFY changed)
    Q_PROPERTY(QUrl companyLogoUrl READ companyLogoUrl NOTIFY changed)
    Q_PROPERTY(QString profileImageUrl READ profileImageUrl NOTIFY changed)
    // Each item: title, icon, route (or the deletion entry's identifier) and hint.
    Q_PROPERTY(QVariantList generatorItems READ generatorItems NOTIFY changed)
    Q_PROPERTY(QVariantList mainItems READ mainItems NOTIFY changed)
    Q_PROPERTY(DeleteAccountController *deleteAccount READ deleteAccount CONSTANT)

public:
    static inline const QString kDeleteAccount = QStringLiteral("/deleteAccount");
    static inline const QString kCancelDeleteAccount = QStringLiteral("/cancelDeleteAccount");

    // Asks a yes-or-no question with its confirming and cancelling button texts; true when confirmed.
    using Confirm = std::function<QCoro::Task<bool>(QString question, QString confirmText, QString cancelText)>;

    // The menu makes it with the services and dialogs of the run.
    explicit SideMenuController(QObject *parent = nullptr);
    SideMenuController(ScreenServices services, std::shared_ptr<DeleteAccountDialogs> dialogs,
                       DeleteAccountController::Clock now = QDateTime::currentDateTimeUtc, Confirm confirm = {},
                       QObject *parent = nullptr);

    [[nodiscard]] QString fullName() const;
    [[nodiscard]] QString companyLine() const;
    [[nodiscard]] QUrl companyLogoUrl() const;
    [[nodiscard]] QString profileImageUrl() const;
    [[nodiscard]] QVariantList generatorItems() const;
    [[nodiscard]] QVariantList mainItems() const;
    [[nodiscard]] DeleteAccountController *deleteAccount() const { return m_deleteAccount; }

    // A tap on the item of that route: the deletion dialogs, the sign-out in place of every page, or the route opened on top.
    Q_INVOKABLE void activate(const QString &route);

signals:
    void changed();

private:
    // The deletion entry as the flow's state shows it; none when the menu offers none.
    [[nodiscard]] std::optional<QVariantMap> deletionItem() const;
    // Sales still queued at the till are sent only while someone is signed in: the cashier is told first.
    QCoro::Task<> signOut();

    ScreenServices m_services;
    AppModel &m_appModel;
    LoggerWithTag m_logger = makeLogger(QStringLiteral("SideMenuDrawer"));
    DeleteAccountController *m_deleteAccount;
    Confirm m_confirm;
};
