#pragma once

#include "configuration/unauthorized_handler.h"
#include "pos_v3/contracting/contracting.h"
#include "pos_v3/controllers/pos_transactions_state.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "pos_v3/models/country.h"

#include <QCoroTask>
#include <QSizeF>

#include <memory>
#include <optional>

class AppDialogService;
class AppModel;

// Opens the contracting form for the sale in progress and keeps its controller while it is open: a
// dialog 70 % of the window wide and 90 % high on a landscape window, a bottom sheet otherwise.
class POSContractingScreenState
{
public:
    // Completes when the form is gone; a save has then reached the sale. A sale without a customer
    // opens nothing.
    static QCoro::Task<> show(AppDialogService &dialogs, const AppModel &appModel, UnauthorizedHandler policy,
                              POSCustomerTransactionPtr sale, std::shared_ptr<POSMasterDataLoadedState> state,
                              QList<Country> countries, QSizeF window);

    // What a save does to the sale: the state's chosen contracting becomes the saved value (none
    // removes it) and the names the app bar shows follow it.
    static void save(POSCustomerTransaction &sale, const POSMasterDataLoadedState &state, const std::optional<Contracting> &saved);
};
