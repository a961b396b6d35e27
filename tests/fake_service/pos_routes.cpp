#include "pos_routes.h"

#include "contracts_routes.h"
#include "draft_invoice_desk.h"
#include "fake_service.h"

bool PosRoutes::install(FakeService &service, QString *error)
{
    if (!service.loadRoutes(QStringLiteral(VENDORA_POS_ROUTES), error))
        return false;
    ContractsRoutes::install(service);
    DraftInvoiceDesk::install(service);
    return true;
}
