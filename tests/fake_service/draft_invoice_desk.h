#pragma once

class FakeService;

// The service's side of draft invoices: it prices the cart the client sends from the catalogue it
// serves itself (ServedCatalogue), works out line discounts, taxes, the invoice discount and the
// totals, and refuses a line it cannot sell. A return is answered with negative amounts.
namespace DraftInvoiceDesk {

// Answers POST /api/pos/create-update-validate-draft-invoice from now on.
void install(FakeService &service);

} // namespace DraftInvoiceDesk
