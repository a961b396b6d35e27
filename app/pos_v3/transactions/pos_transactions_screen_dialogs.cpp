/*
 * Opens the pop-ups of the sales screen: the contracting form, the prompt for a held sale, the
 * promo-code popup and the discount editor. The last two open when the sales controller signals
 * for them, while the first two are called directly. Every path takes the current dialog service
 * when it runs and quietly does nothing if there is none. The dialogs run as detached coroutines,
 * so callers return without waiting for the cashier. The controller is held by reference and has
 * to outlive this object.
 */
#include "pos_v3/transactions/pos_transactions_screen_dialogs.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "controls/window_orientation.h"
#include "pos_v3/components/pos_discount_details_state.h"
#include "pos_v3/components/pos_promo_code_details_state.h"
#include "pos_v3/contracting/pos_contracting_screen_state.h"
#include "pos_v3/controllers/pos_transactions_controller.h"

POSTransactionsScreenDialogs::POSTransactionsScreenDialogs(POSTransactionsController &controller, POSSessionPtr session,
                                                           LoggerWithTag logger, QObject *parent)
    : QObject(parent), m_controller(controller), m_session(std::move(session)), m_logger(std::move(logger))
{
    // With this object as the context, Qt drops the connection when it is destroyed, so the lambda
    // cannot run on a dead object.
    connect(&controller, &POSTransactionsController::discountEditorRequested, this,
            [this] { startDetached(showDiscountEditor(), m_logger); });
    connect(&controller, &POSTransactionsController::promoCodeDialogRequested, this,
            [this] { startDetached(showPromoCodeDialog(), m_logger); });
}

void POSTransactionsScreenDialogs::openContracting(QSizeF window)
{
    AppDialogService *dialogs = AppDialogService::current();
    // The form is built from the loaded master data, so a sale whose state does not provide it
    // opens nothing.
    const auto loaded = m_controller.currentTransaction().stateAs<POSMasterDataLoadedState>();
    if (!dialogs || !loaded)
        return;
    startDetached(POSContractingScreenState::show(*dialogs, *m_controller.appModel(), m_controller.policy(), m_session->currentTransaction(),
                                                  loaded, m_controller.customerController().countries(), window),
                  m_logger);
}

void POSTransactionsScreenDialogs::openHeldTransaction(int index)
{
    const QList<POSCustomerTransactionPtr> &held = m_session->savedTransactions();
    AppDialogService *dialogs = AppDialogService::current();
    // With two held sales only 0 and 1 pass; an empty list rejects every index.
    if (index < 0 || index >= held.size() || !dialogs)
        return;
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(&m_controller)},
                                 {QStringLiteral("transactionId"), held[index]->label()}};
    // The service and properties are parameters, not captures: a coroutine's frame keeps its
    // parameters, while the lambda object and its captures are gone after this statement.
    startDetached([](AppDialogService *service, QVariantMap given) -> QCoro::Task<> {
        co_await service->showDialog(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSHoldTransactionOrContinue.qml")), given);
    }(dialogs, properties), m_logger);
}

// The same frame in either orientation.
QCoro::Task<> POSTransactionsScreenDialogs::showPromoCodeDialog()
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const QPointer<POSPromoCodeDetailsState> state = new POSPromoCodeDetailsState(m_controller.currentTransaction(), *m_controller.presenter());
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    auto dialog = dialogs->showLandscapePopup(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/POSPromoCodeDetailsWidget.qml")), properties);
    co_await std::move(dialog);
    if (state)
        state->deleteLater();
}

QCoro::Task<> POSTransactionsScreenDialogs::showDiscountEditor()
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const POSProfileData &profile = m_session->profileData();
    // Gathered anew at each opening, so the editor starts from the cart's total at that moment. A
    // profile without a currency title gives an empty string.
    POSDiscountDetailsState::Limits limits{
        .total = m_controller.posCart().total(),
        .currency = profile.currency.title.value_or(QString()),
        .allowSupervisorBypass = profile.allowSupervisorToBypassInvoiceGrandTotalDiscount,
        .maxDiscount = m_controller.getMaxDiscount(),
    };
    // As a child of this object, the state may be deleted while the editor is still open; the
    // QPointer then turns null and the cleanup below is skipped.
    const QPointer<POSDiscountDetailsState> state = new POSDiscountDetailsState(m_controller.currentTransaction(), limits,
                                                                                *m_controller.appModel(), *m_controller.presenter(), this);
    const QUrl view(QStringLiteral("qrc:/Vendora/pos_v3/components/POSDiscountDetailsWidget.qml"));
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    // Orientation is read once, at opening.
    auto dialog = WindowOrientation::isLandscape() ? dialogs->showLandscapePopup(view, properties)
                                                   : dialogs->showBottomSheet(view, properties, std::nullopt);
    // The state has to stay alive until the editor closes, since the view is bound to it.
    co_await std::move(dialog);
    if (state)
        state->deleteLater();
}
