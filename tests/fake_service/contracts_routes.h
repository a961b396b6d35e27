#pragma once

class FakeService;

// GET /api/pos/contracts?contractorId=: the contracts of two contracting companies. "INS-1" (Nile
// Insurance, also a customer of the master data) has an editable "Gold Plan", a fixed "Silver Plan"
// and a "Gold Plus Plan"; "INS-2" (Delta Care) has none. A missing contractor id or an unknown contractor is refused with 400 and
// validation errors, as the service does.
namespace ContractsRoutes {

void install(FakeService &service);

} // namespace ContractsRoutes
