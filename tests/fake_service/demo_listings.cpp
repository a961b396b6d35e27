/*
 * Builds customer and invoice rows from their index and serves them as filtered pages, with a
 * small PDF written by hand for each invoice. A listing request makes its rows afresh, and page
 * then filters, orders and cuts them before success wraps the items. Nothing is stored between
 * requests, so equal requests to the same host get equal answers. The ids in the metadata, the
 * keys read by page and the values put into the rows must agree, since they are tied together only
 * by their text.
 */
#include "demo_listings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace DemoListings {

namespace {

FakeService::Response json(int status, const QJsonObject &body)
{
    return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

FakeService::Response success(const QJsonObject &data)
{
    return json(200, {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), QJsonValue::Null},
                      {QStringLiteral("message"), QStringLiteral("Success")}, {QStringLiteral("validationErrors"), QJsonArray()}});
}

FakeService::Response refusal(int status, const QString &message)
{
    // The message is sent twice, as errorMessage and as the single validation error, so a client
    // may show either.
    return json(status, {{QStringLiteral("data"), QJsonValue::Null}, {QStringLiteral("errorMessage"), message},
                         {QStringLiteral("validationErrors"),
                          QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("Invalid")}, {QStringLiteral("message"), message}}}}});
}

QJsonObject lookup(const QString &id, const QString &title)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

QJsonObject filter(const QString &type, const QString &id, const QString &title)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

QJsonObject property(const QString &id, const QString &title, const QString &value, const QString &displayValue)
{
    // The value is the plain form and displayValue the one to show, such as "112.50" beside
    // "112.50 EGP".
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("value"), value},
            {QStringLiteral("displayValue"), displayValue}};
}

QJsonObject metaData()
{
    // The id of a filter is the query key that page reads, so renaming customer_group, since or
    // has_credit here means renaming it there.
    QJsonObject group = filter(QStringLiteral("DropDown"), QStringLiteral("customer_group"), QStringLiteral("Customer group"));
    // Several groups may be chosen at once; page keeps a row that is in one of them.
    group.insert(QStringLiteral("isMultiple"), true);
    // These ids are compared with the group of each row, which customers and invoices set to the
    // same two words.
    group.insert(QStringLiteral("lookups"), QJsonArray{lookup(QStringLiteral("retail"), QStringLiteral("Retail")),
                                                       lookup(QStringLiteral("wholesale"), QStringLiteral("Wholesale"))});
    QJsonObject since = filter(QStringLiteral("DateTime"), QStringLiteral("since"), QStringLiteral("Since"));
    since.insert(QStringLiteral("dateOnly"), true);
    return {{QStringLiteral("filters"),
             QJsonArray{group, since, filter(QStringLiteral("Equality"), QStringLiteral("pos_profile_id"), QStringLiteral("Profile")),
                        filter(QStringLiteral("Flag"), QStringLiteral("has_credit"), QStringLiteral("With credit"))}},
            {QStringLiteral("sort"),
             QJsonObject{{QStringLiteral("id"), QStringLiteral("sort")},
                         {QStringLiteral("lookups"), QJsonArray{lookup(QStringLiteral("name_asc"), QStringLiteral("A to Z")),
                                                                lookup(QStringLiteral("name_desc"), QStringLiteral("Z to A"))}}}},
            {QStringLiteral("search"), lookup(QStringLiteral("q"), QStringLiteral("Name, number or phone"))},
            {QStringLiteral("qr"), lookup(QStringLiteral("code"), QStringLiteral("Scan"))}};
}

// What a payment entry asks its customer's unpaid invoices by: the till's profile, the customer and
// the entry's mode.
QJsonObject invoicesMetaData()
{
    // Either mode has the same effect in page, which looks only at whether the key was sent.
    QJsonObject mode = filter(QStringLiteral("DropDown"), QStringLiteral("mode"), QStringLiteral("Mode"));
    mode.insert(QStringLiteral("lookups"), QJsonArray{lookup(QStringLiteral("Receive"), QStringLiteral("Receive")),
                                                      lookup(QStringLiteral("Pay"), QStringLiteral("Pay"))});
    return {{QStringLiteral("filters"),
             QJsonArray{filter(QStringLiteral("Equality"), QStringLiteral("pos_profile_id"), QStringLiteral("Profile")),
                        filter(QStringLiteral("Equality"), QStringLiteral("customer_id"), QStringLiteral("Customer")), mode}},
            {QStringLiteral("search"), lookup(QStringLiteral("q"), QStringLiteral("Invoice number"))}};
}

// One demo row with what the filters look at.
struct Row
{
    // The only member that is sent; the others are there for page to filter by. Both customers and
    // invoices fill a row by position, so a new or moved member has to be followed in both.
    QJsonObject item;
    QString searchable;
    QString group;
    bool hasCredit = false;
    QDateTime created;
    // An invoice's customer and what it still owes.
    QString customerId;
    double outstanding = 0;
};

// Thirteen first names and five last names share no common factor, so the 65 customers go through
// each pairing once before one would repeat.
const QStringList kFirstNames{QStringLiteral("Amal"), QStringLiteral("Basel"), QStringLiteral("Dina"), QStringLiteral("Fadi"),
                              QStringLiteral("Hala"), QStringLiteral("Karim"), QStringLiteral("Lina"), QStringLiteral("Nabil"),
                              QStringLiteral("Rania"), QStringLiteral("Samir"), QStringLiteral("Tamer"), QStringLiteral("Yara"),
                              QStringLiteral("Zaid")};
const QStringList kLastNames{QStringLiteral("Haddad"), QStringLiteral("Khoury"), QStringLiteral("Mansour"),
                             QStringLiteral("Nasser"), QStringLiteral("Saleh")};

QList<Row> customers()
{
    QList<Row> rows;
    // Fixed and in UTC, so that a test of the since filter gives the same rows on whatever day and
    // in whatever time zone it runs.
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    for (int index = 0; index < customerCount; ++index) {
        // Index 14 takes first name 14 % 13 = 1 and last name 14 % 5 = 4, which makes "Basel Saleh
        // 15". Its id is CUST-0015 and its phone +20105550014.
        const QString name = kFirstNames.at(index % kFirstNames.size()) + QLatin1Char(' ') + kLastNames.at(index % kLastNames.size())
            + QStringLiteral(" %1").arg(index + 1);
        const QString phone = QStringLiteral("+2010%1").arg(5550000 + index);
        const QString id = QStringLiteral("CUST-%1").arg(index + 1, 4, 10, QLatin1Char('0'));
        QJsonObject item{{QStringLiteral("id"), id},
                         {QStringLiteral("data"), QJsonArray{property(QStringLiteral("full_name"), QStringLiteral("Name"), name, name),
                                                             property(QStringLiteral("phone"), QStringLiteral("Phone"), phone, phone)}},
                         {QStringLiteral("actions"), QJsonArray()},
                         {QStringLiteral("links"), QJsonArray()}};
        // The name and phone are joined so that one search text can match either. Customers have
        // no customerId and owe 0, so a customer_id or mode parameter on their listing leaves no
        // rows.
        rows.append({item, name + QLatin1Char(' ') + phone, index % 2 ? QStringLiteral("wholesale") : QStringLiteral("retail"),
                     index % 3 == 0, start.addDays(index), {}, 0});
    }
    return rows;
}

// Three invoices to a customer from the second one on, so the first owes nothing.
QString invoiceCustomer(int index)
{
    // Whole-number division groups the indexes: 0 to 2 give CUST-0002 and 44, the last, gives
    // CUST-0016. All of these are among the generated customers.
    return QStringLiteral("CUST-%1").arg(index / 3 + 2, 4, 10, QLatin1Char('0'));
}

QList<Row> invoices(const QString &baseUrl)
{
    QList<Row> rows;
    const QDateTime start(QDate(2024, 3, 1), QTime(10, 30), Qt::UTC);
    for (int index = 0; index < invoiceCount; ++index) {
        const QString number = QStringLiteral("INV-%1").arg(index + 1, 4, 10, QLatin1Char('0'));
        const QDateTime date = start.addDays(index);
        // Totals rise in steps of 12.50, so half of one is always a whole number of cents: index 1
        // totals 112.50 and owes 56.25.
        const double total = 100.0 + 12.5 * index;
        // Every fourth invoice from the first is paid in full, which gives the unpaid filter
        // something to drop. For CUST-0002 it drops INV-0001 and keeps INV-0002 and INV-0003.
        const double outstanding = index % 4 == 0 ? 0.0 : total / 2;
        QJsonObject item{
            {QStringLiteral("id"), number},
            {QStringLiteral("data"),
             QJsonArray{property(QStringLiteral("name"), QStringLiteral("Number"), number, number),
                        property(QStringLiteral("date"), QStringLiteral("Date"), date.toString(Qt::ISODate), date.toString(QStringLiteral("dd MMM yyyy"))),
                        property(QStringLiteral("grand_total"), QStringLiteral("Total"), QString::number(total, 'f', 2),
                                 QString::number(total, 'f', 2) + QStringLiteral(" EGP")),
                        property(QStringLiteral("outstanding"), QStringLiteral("Outstanding"), QString::number(outstanding, 'f', 2),
                                 QString::number(outstanding, 'f', 2) + QStringLiteral(" EGP"))}},
            {QStringLiteral("actions"), QJsonArray{lookup(QStringLiteral("return"), QStringLiteral("Return"))}},
            {QStringLiteral("links"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("pdf")},
                                                             {QStringLiteral("title"), QStringLiteral("Invoice")},
                                                             {QStringLiteral("url"), baseUrl + documentsPath + number + QStringLiteral(".pdf")}}}}};
        // For an invoice hasCredit means that something is still owed, so has_credit=true and a
        // mode select the same rows here.
        rows.append({item, number, index % 2 ? QStringLiteral("wholesale") : QStringLiteral("retail"), outstanding > 0, date,
                     invoiceCustomer(index), outstanding});
    }
    return rows;
}

QStringList values(const FakeService::Request &request, const QString &key)
{
    QStringList found;
    // A key may be given more than once, so all its values are collected. An absent key gives an
    // empty list, on which value(0) yields an empty string.
    const auto [first, last] = request.params.equal_range(key);
    for (auto it = first; it != last; ++it)
        found << it->second;
    return found;
}

FakeService::Response page(const FakeService::Request &request, QList<Row> rows)
{
    bool offsetOk = false;
    bool countOk = false;
    // An absent or empty parameter fails toInt just as a word does, so both offset and count are
    // required.
    const int offset = values(request, QStringLiteral("offset")).value(0).toInt(&offsetOk);
    const int count = values(request, QStringLiteral("count")).value(0).toInt(&countOk);
    if (!offsetOk || !countOk || offset < 0 || count < 1)
        return refusal(400, QStringLiteral("offset and count must be whole numbers"));

    // Only customer_group uses all its values; for the other keys the first one counts.
    const QString search = values(request, QStringLiteral("q")).value(0);
    const QStringList groups = values(request, QStringLiteral("customer_group"));
    const QStringList credit = values(request, QStringLiteral("has_credit"));
    const QStringList customer = values(request, QStringLiteral("customer_id"));
    // A payment entry asks by its mode for what is still to pay.
    const bool unpaidOnly = !values(request, QStringLiteral("mode")).isEmpty();
    std::optional<QDateTime> since;
    if (const QStringList texts = values(request, QStringLiteral("since")); !texts.isEmpty()) {
        // A text without a zone or offset is read as local time, while the rows are in UTC. An
        // unreadable one is refused, not ignored, so a badly formed date can't pass for an
        // unfiltered listing.
        since = QDateTime::fromString(texts.constFirst(), Qt::ISODateWithMs);
        if (!since->isValid())
            return refusal(422, QStringLiteral("since must be an ISO-8601 date-time"));
    }
    // A row has to pass every filter that was sent. Any has_credit value other than "true" asks
    // for the rows without credit, a row created exactly at since stays, and less than half a cent
    // outstanding counts as paid.
    rows.removeIf([&](const Row &row) {
        return (!search.isEmpty() && !row.searchable.contains(search, Qt::CaseInsensitive))
            || (!groups.isEmpty() && !groups.contains(row.group))
            || (!credit.isEmpty() && (credit.constFirst() == QLatin1String("true")) != row.hasCredit) || (since && row.created < *since)
            || (!customer.isEmpty() && row.customerId != customer.constFirst()) || (unpaidOnly && std::abs(row.outstanding) < 0.005);
    });
    // Turns round the order in which the rows were built; any other value leaves it. It has to
    // come before the cut below, so that offset 0 starts at the new front.
    if (values(request, QStringLiteral("sort")).value(0) == QLatin1String("name_desc"))
        std::reverse(rows.begin(), rows.end());

    QJsonArray items;
    // The sum is made in qsizetype, as a large count added to the offset could overflow an int. An
    // offset past the end gives an empty page with status 200, which tells a client that there is
    // no more.
    for (qsizetype index = offset; index < rows.size() && index < qsizetype(offset) + count; ++index)
        items.append(rows.at(index).item);
    return success({{QStringLiteral("items"), items}});
}

QString escapedPdfText(QString text)
{
    // The backslash goes first, or the ones added before the parentheses would be doubled.
    // Unescaped, a parenthesis in the title could end the PDF string early.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('('), QStringLiteral("\\(")).replace(QLatin1Char(')'), QStringLiteral("\\)"));
}

} // namespace

QByteArray onePagePdf(const QString &title)
{
    // Coordinates are in points from the bottom left. The coloured bar runs from 72 to 72 + 451 =
    // 523, leaving 72 on either side of the 595 wide page, with the title above it and the two
    // lines at 660 and 638 below. Characters outside Latin-1 are lost in the conversion.
    const QByteArray content = QStringLiteral("0.92 0.33 0.2 rg 72 700 451 6 re f 0 0 0 rg BT /F1 32 Tf 72 730 Td (%1) Tj ET "
                                              "BT /F1 14 Tf 72 660 Td (Demo Pharmacy) Tj 0 -22 Td (Thank you for your visit.) Tj ET")
                                   .arg(escapedPdfText(title))
                                   .toLatin1();
    // An object's number is its place in this list plus one, and references such as "5 0 R" rely
    // on that, so a new object belongs at the end. The length is taken from the encoded bytes, as
    // the stream needs.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        // Noted before the object is appended, since the table must point at the first byte of its
        // number. The first offset is 9, the length of the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects.at(index) + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    // The count is one more than the objects because entry 0, the head of the free list, is part
    // of the table.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes, as readers find them by multiplying; the space before
    // the line break is part of that.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

void install(FakeService &service, const QString &token)
{
    service.acceptToken(token);
    service.handle(QStringLiteral("GET"), QStringLiteral("/api/listing/customers/metadata"),
                   [](const FakeService::Request &) { return success(metaData()); });
    service.handle(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices/metadata"),
                   [](const FakeService::Request &) { return success(invoicesMetaData()); });
    service.handle(QStringLiteral("GET"), QStringLiteral("/api/listing/customers"),
                   [](const FakeService::Request &request) { return page(request, customers()); });
    service.handle(QStringLiteral("GET"), QStringLiteral("/api/listing/sales-invoices"), [](const FakeService::Request &request) {
                       // The links are built on the host the client itself used, so they lead back
                       // to this service whatever port it listens on.
                       return page(request, invoices(QStringLiteral("http://") + request.header(QStringLiteral("host"))));
                   });
    service.handle(QStringLiteral("GET"), documentsPath + QLatin1Char('*'), [](const FakeService::Request &request) {
                       const QString number = request.path.mid(documentsPath.size()).chopped(4);
                       // For "INV-0007.pdf" the number is "INV-0007" and its digits read as 7.
                       // Text that is no number reads as 0 and is refused with the numbers outside
                       // 1 to 45.
                       if (!request.path.endsWith(QLatin1String(".pdf")) || !number.startsWith(QLatin1String("INV-"))
                           || number.mid(4).toInt() < 1 || number.mid(4).toInt() > invoiceCount)
                           return refusal(404, QStringLiteral("Document not found"));
                       // The type is spelled out because a lambda can't deduce its return type
                       // from a bare braced list, and it must match that of refusal above.
                       return FakeService::Response{200, onePagePdf(QStringLiteral("Invoice ") + number), "application/pdf"};
                   });
}

} // namespace DemoListings
