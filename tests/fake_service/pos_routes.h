#pragma once

#include <QString>

class FakeService;

// The point-of-sale endpoints with the answers of pos_routes.json: a small catalogue with prices,
// batches and serials, customers, a profile with two payment methods and two taxes, and the
// contracts of ContractsRoutes; draft invoices are worked out by DraftInvoiceDesk from that catalogue.
// Tests make any of them fail with FakeService::fault.
namespace PosRoutes {

bool install(FakeService &service, QString *error = nullptr);

} // namespace PosRoutes
