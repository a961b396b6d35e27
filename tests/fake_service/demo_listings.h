#pragma once

#include "demo_identity.h"
#include "fake_service.h"

// The server-described listings "customers" and "sales-invoices" (metadata, pages by offset and
// count, search, the four filter kinds, sort) and the invoices' PDF documents. The invoices go three
// to a customer from CUST-0002 on; asked by a payment entry's mode, only those still to pay are
// listed. The service accepts the token from then on.
namespace DemoListings {

inline constexpr int customerCount = 65;
inline constexpr int invoiceCount = 45;
inline const QString documentsPath = QStringLiteral("/api/documents/invoices/");

void install(FakeService &service, const QString &token = DemoIdentity::token);

// A one-page PDF showing the title in large letters.
[[nodiscard]] QByteArray onePagePdf(const QString &title);

} // namespace DemoListings
