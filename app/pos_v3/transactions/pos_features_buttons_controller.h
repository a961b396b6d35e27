#pragma once

#include "controls/app_bar_back_action.h"
#include "pos_v3/managers/pos_session.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppModel;

// The jump buttons of the point-of-sale app bar: which screens the user may open from here, and the
// jump itself once the current screen lets go.
class POSFeaturesButtonsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Each entry: label (translated), routeName.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY buttonsChanged)
    Q_PROPERTY(AppBarBackAction *leaveCheck MEMBER m_leaveCheck NOTIFY settingsChanged)
    Q_PROPERTY(POSSession *session MEMBER m_session NOTIFY settingsChanged)
    // The route that shows the screen holding the bar; empty when it has none.
    Q_PROPERTY(QString currentRouteName MEMBER m_currentRouteName NOTIFY settingsChanged)

public:
    static inline const QString salesRoute = QStringLiteral("/pos/sales");
    static inline const QString returnsRoute = QStringLiteral("/pos/returns");
    static inline const QString searchInvoicesRoute = QStringLiteral("/pos/search-invoices");
    static inline const QString paymentEntryRoute = QStringLiteral("/pos/payment_entry");

    // Closes every page above the point-of-sale home (home when that is not open), then shows a
    // page at once under a route name.
    struct Navigator
    {
        std::function<void()> popToPosHome;
        std::function<void(QUrl source, QVariantMap properties, QString routeName)> instantNavigate;
    };

    // The signed-in user's model, the app's connectivity and its navigator.
    explicit POSFeaturesButtonsController(QObject *parent = nullptr);
    // onlineSource: any object with a bool property "isOnline" and its notify signal.
    POSFeaturesButtonsController(AppModel *appModel, QObject *onlineSource, Navigator navigator, QObject *parent = nullptr);

    // The app's router.
    [[nodiscard]] static Navigator appNavigator();
    // What a screen built in C++ hands over instead of QML's bindings.
    void setScreen(AppBarBackAction *leaveCheck, POSSession *session, QString currentRouteName);

    [[nodiscard]] QVariantList buttons() const;
    // The page a jump opens, and what it is given; a name that is no jump opens the under-construction page.
    [[nodiscard]] static QUrl screenSource(const QString &routeName);
    [[nodiscard]] QVariantMap screenProperties(const QString &routeName) const;

    Q_INVOKABLE void press(const QString &routeName);
    // True when the jump was made.
    QCoro::Task<bool> jump(QString routeName);

signals:
    void buttonsChanged();
    void settingsChanged();

private:
    QPointer<AppModel> m_appModel;
    QPointer<QObject> m_onlineSource;
    Navigator m_navigator;
    QPointer<AppBarBackAction> m_leaveCheck;
    QPointer<POSSession> m_session;
    QString m_currentRouteName;
};
