/*
 * Feeds the home screen's point-of-sale entry: its title and features, and whether a shift is
 * open. Title and features are looked up in the registered home on each call, so moduleChanged
 * only tells readers to ask again. The shift state is kept here and arrives two ways, from the
 * session manager's answer after start() and from shift events on the bus, both ending in
 * setShiftOpen.
 */
#include "pos_v3/controllers/pos_home_controller.h"

#include "configuration/detached_task.h"
#include "configuration/service_configuration.h"
#include "home/home_controller_registry.h"
#include "home/module_list_model.h"
#include "logger_with_tag.h"
#include "pos_v3/controllers/pos_events.h"
#include "pos_v3/managers/pos_session_manager.h"
#include "pos_v3/managers/pos_shift_navigation.h"
#include "screen_services.h"

namespace {

const QString kModuleId = QStringLiteral("Vendora");

// Null when no home is registered or none of its modules has this id, so callers check before
// reading.
const ModuleDescription *posModule()
{
    const HomeScreenController *home = HomeControllerRegistry::instance().home();
    if (!home)
        return nullptr;
    for (const ModuleDescription &module : home->modules()->modules()) {
        if (module.id == kModuleId)
            return &module;
    }
    return nullptr;
}

LoggerWithTag homeLogger()
{
    return makeLogger(QStringLiteral("POSHomeController"));
}

} // namespace

POSHomeController::POSHomeController(QObject *parent)
    : POSHomeController(ScreenServices::current().posSessionManager ? ScreenServices::current().posSessionManager() : nullptr, parent)
{
}

POSHomeController::POSHomeController(POSSessionManager *sessionManager, QObject *parent)
    : QObject(parent), m_sessionManager(sessionManager)
{
    m_subscription = ServiceConfiguration::eventBus().listen<POSShiftStateChangedEvent>(
        [guard = QPointer<POSHomeController>(this)](const POSShiftStateChangedEvent &event) {
            if (guard)
                guard->setShiftOpen(event.isOpen);
        });
    connect(&HomeControllerRegistry::instance(), &HomeControllerRegistry::changed, this, &POSHomeController::followHome);
    // A home registered before this connection sends no further signal for it, so it is picked up
    // here.
    followHome();
}

POSHomeController::~POSHomeController()
{
    ServiceConfiguration::eventBus().cancel(m_subscription);
}

QString POSHomeController::title() const
{
    const ModuleDescription *module = posModule();
    return module ? module->title.value_or(QString()) : QString();
}

FeatureListModel *POSHomeController::features() const
{
    const HomeScreenController *home = HomeControllerRegistry::instance().home();
    return home ? home->modules()->featuresOf(kModuleId) : nullptr;
}

QCoro::Task<> POSHomeController::checkOpenShift()
{
    if (!m_sessionManager)
        co_return;
    m_isLoading = true;
    emit stateChanged();
    // The controller can be destroyed during the wait; members are touched afterwards only if the
    // guard still holds.
    const QPointer<POSHomeController> guard(this);
    const bool open = co_await m_sessionManager->hasOpenShift();
    if (!guard)
        co_return;
    // Cleared before setShiftOpen, whose single stateChanged then covers both the loading flag and
    // the shift.
    m_isLoading = false;
    setShiftOpen(open);
}

void POSHomeController::start()
{
    startDetached(checkOpenShift(), homeLogger());
}

void POSHomeController::closeShift()
{
    startDetached(POSShiftNavigation::closeShiftAndLeave(this), homeLogger());
}

void POSHomeController::setShiftOpen(bool open)
{
    m_isShiftOpen = open;
    emit stateChanged();
}

// The home rebuilds its modules when the language or the features change.
void POSHomeController::followHome()
{
    // Without this, a second registry change with the same home would leave two connections and
    // emit moduleChanged twice per rebuild.
    disconnect(m_modulesSubscription);
    if (const HomeScreenController *home = HomeControllerRegistry::instance().home())
        m_modulesSubscription = connect(home->modules(), &ModuleListModel::modulesChanged, this, &POSHomeController::moduleChanged);
    // Sent even with no home, so that readers fall back to an empty title and null features.
    emit moduleChanged();
}
