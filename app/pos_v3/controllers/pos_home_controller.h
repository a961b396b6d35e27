#pragma once

#include "event_bus.h"
#include "home/feature_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class POSSessionManager;

// The point-of-sale home: the module's title and features as the home shows them, and whether the
// signed-in user has an open shift, asked once and then followed through the shift screens'
// events, so the close-shift button comes and goes with it.
class POSHomeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool showsCloseShift READ showsCloseShift NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY moduleChanged)
    Q_PROPERTY(FeatureListModel *features READ features NOTIFY moduleChanged)

public:
    // The signed-in user's session manager, as the route's screen is built.
    explicit POSHomeController(QObject *parent = nullptr);
    explicit POSHomeController(POSSessionManager *sessionManager, QObject *parent = nullptr);
    ~POSHomeController() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    // Known only once asked or told: none before.
    [[nodiscard]] std::optional<bool> isShiftOpen() const { return m_isShiftOpen; }
    [[nodiscard]] bool showsCloseShift() const { return m_isShiftOpen.value_or(false); }
    // The home's point-of-sale module; empty while no home is registered.
    [[nodiscard]] QString title() const;
    [[nodiscard]] FeatureListModel *features() const;

    QCoro::Task<> checkOpenShift();
    // The screen's first frame is drawn.
    Q_INVOKABLE void start();
    // The close-shift screen; once the shift is closed there, the point-of-sale home goes too.
    Q_INVOKABLE void closeShift();

signals:
    void stateChanged();
    void moduleChanged();

private:
    void setShiftOpen(bool open);
    void followHome();

    QPointer<POSSessionManager> m_sessionManager;
    bool m_isLoading = false;
    std::optional<bool> m_isShiftOpen;
    EventBus::ListenerId m_subscription = 0;
    QMetaObject::Connection m_modulesSubscription;
};
