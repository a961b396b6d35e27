#pragma once

class FakeService;

// A catalogue of any size for measuring a large download: after the demo's items, `count` generated
// items shaped like them (a unit or two, a tax, one or two barcodes, drug details on most) with one
// or two prices each, the same in every run, served in pages of 1,000 rows.
namespace GeneratedCatalogue {

inline constexpr int pageSize = 1000;

// Serves the items and item prices of the demo's routes and `count` generated ones from now on.
void install(FakeService &service, int count);

} // namespace GeneratedCatalogue
