#pragma once

#include "fake_service.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <vector>

class SyncLedger;

// The invoices the service issues for the sales and returns it holds (by the sync or a submitted
// draft, once per local id): the invoice search finds them, newest first, beside the invoices served
// before, and their details give the lines as sold, so a return can be made against a sale of the day.
// The details of every invoice, these and those served before, give with each line what of it is
// left to return after the returns held against it.
class IssuedInvoices
{
public:
    explicit IssuedInvoices(const SyncLedger &sales) : m_sales(sales) {}

    // Answers GET /api/pos/invoices and GET /api/pos/invoice-details/* from now on; the invoices the
    // routes installed before served keep being found.
    void install(FakeService &service);

private:
    struct Invoice
    {
        QString timestamp;
        QJsonObject row;     // as the search lists it
        QJsonObject details; // as its details give it
    };

    FakeService::Response search(const FakeService &service, const FakeService::Request &request, const FakeService::Handler &served);
    FakeService::Response details(const FakeService &service, const FakeService::Request &request, const FakeService::Handler &served);
    // The details as issued or served, before what is left to return is added.
    FakeService::Response asIssued(const FakeService &service, const FakeService::Request &request, const FakeService::Handler &served);
    // The held sales' invoices, and the returns' too when asked, newest first. Each is issued when
    // first asked for and then stays; a return's pricing reads the details of its sale, so the
    // details never issue returns.
    std::vector<Invoice> invoices(const FakeService &service, bool withReturns);
    // The invoice of a held sale without its number; none when the service cannot price it.
    [[nodiscard]] std::optional<Invoice> priced(const FakeService &service, const QJsonObject &sale) const;
    // The invoice a held return was made against as it stood when the return came: less the returns
    // held before it. None for a sale, or a return by items.
    [[nodiscard]] std::optional<QJsonObject> asReturned(const FakeService &service, const QJsonObject &aReturn) const;

    const SyncLedger &m_sales;
    std::mutex m_mutex;
    std::map<QString, Invoice> m_issued; // by local id
};
