#include "draft_invoice_desk.h"

#include "fake_service.h"
#include "invoice_returns.h"
#include "served_catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace DraftInvoiceDesk {

namespace {

// A discount a cent above the limit is still the limit: rates travel with two decimals.
constexpr double kCent = 0.005;

struct Draft
{
    QJsonArray lines;
    PricedSale priced; // its taxes per tax of the profile, in its order
    double quantity = 0;
};

// What the lines of one request share.
struct Terms
{
    bool submitting = false;
    // A return against an invoice is priced as that invoice sold it, each line from what of it came
    // back before.
    QString returnedInvoiceId;
    QJsonArray invoiceLines;
    // A sale of the sync: priced at the rate and discount it carries, per the item's stock unit.
    bool synced = false;
};

// One sent line, priced; the message of its refusal when the service would not sell it.
class Line
{
public:
    Line(const ServedCatalogue &catalogue, const QJsonObject &sent, const Terms &terms)
        : m_catalogue(catalogue), m_sent(sent), m_code(sent.value(QStringLiteral("id")).toString()), m_terms(terms)
    {
    }

    [[nodiscard]] std::optional<QString> refusal()
    {
        const std::optional<QJsonObject> item = m_catalogue.item(m_code);
        if (!item)
            return QStringLiteral("Item %1 was not found").arg(m_code);
        m_item = *item;
        m_uom = text("uom").isEmpty() || m_terms.synced ? m_item.value(QStringLiteral("uom")).toString() : text("uom");
        const std::optional<double> factor = ServedCatalogue::unitFactor(m_item, m_uom);
        if (!factor)
            return QStringLiteral("Item %1 is not sold by the %2").arg(m_code, m_uom);
        if (quantity() <= 0)
            return QStringLiteral("The quantity of item %1 must be above 0").arg(m_code);
        if (const auto tracking = trackingRefusal())
            return tracking;
        if (!m_terms.returnedInvoiceId.isEmpty())
            return pricedAsSold();
        m_priceListRate = m_terms.synced ? m_sent.value(QStringLiteral("rate")).toDouble()
                                         : m_catalogue.listPrice(m_item, m_uom, *factor, text("batchNumber"));
        m_discount = m_sent.value(QStringLiteral("totalAppliedDiscountValue")).toDouble();
        const double maxPercent = m_item.value(QStringLiteral("maxAllowedDiscountPercent")).toDouble();
        if (maxPercent > 0 && m_discount > maxPercent * m_priceListRate / 100 + kCent)
            return QStringLiteral("The discount on item %1 is above its maximum of %2%").arg(m_code).arg(maxPercent);
        return std::nullopt;
    }

    // Adds the line to the draft, its amounts with `sign`.
    void addTo(Draft &draft, const QJsonArray &profileTaxes, double sign) const
    {
        const double q = quantity();
        // The rate as the client will hold it, so both reckon the same amounts. A synced rate is
        // per stock unit, which need not come to whole cents.
        const double rate = m_terms.synced ? m_priceListRate - m_discount : round2(m_priceListRate - m_discount);
        std::vector<TaxTerms> terms;
        for (const QJsonValue tax : profileTaxes)
            terms.push_back(taxTerms(tax.toObject()));
        const LineAmounts amounts = lineAmounts(rate, terms, m_before, m_before + q);
        for (size_t i = 0; i < amounts.taxes.size(); ++i)
            draft.priced.taxes[i] += sign * amounts.taxes[i];
        const PricedSale::Line priced{m_code, sign * q, sign * rate, sign * amounts.net, sign * amounts.amount};
        draft.priced.netTotal += priced.netAmount;
        draft.priced.lines.push_back(priced);
        draft.quantity += sign * q;

        const double discountPercent = m_priceListRate > 0 ? m_discount / m_priceListRate * 100 : 0;
        QJsonObject line{{QStringLiteral("id"), m_code},
                         {QStringLiteral("quantity"), sign * q},
                         {QStringLiteral("priceListRate"), sign * m_priceListRate},
                         {QStringLiteral("discountPercentage"), round2(discountPercent)},
                         {QStringLiteral("discountAmount"), sign * m_discount},
                         {QStringLiteral("isOffer"), false},
                         {QStringLiteral("maxDiscountPercent"), m_item.value(QStringLiteral("maxAllowedDiscountPercent")).toDouble()},
                         {QStringLiteral("unitOfMeasurement"), m_uom},
                         {QStringLiteral("rate"), sign * rate}};
        for (const char *key : {"serialNumber", "batchNumber"}) {
            if (!text(key).isEmpty())
                line.insert(QLatin1String(key), text(key));
        }
        draft.lines.append(line);
    }

private:
    [[nodiscard]] QString text(const char *key) const { return m_sent.value(QLatin1String(key)).toString(); }
    [[nodiscard]] double quantity() const { return m_sent.value(QStringLiteral("quantity")).toDouble(); }
    // The returned line takes the rates of the invoice's line of the same item and batch, and of
    // the serial it sold when it names one.
    [[nodiscard]] std::optional<QString> pricedAsSold()
    {
        const QString batch = text("batchNumber");
        const QString serial = text("serialNumber");
        std::optional<QJsonObject> matched;
        for (const QJsonValue value : m_terms.invoiceLines) {
            const QJsonObject sold = value.toObject();
            const QString soldSerial = sold.value(QStringLiteral("serialNumber")).toString();
            if (sold.value(QStringLiteral("id")).toString() != m_code
                || (!batch.isEmpty() && sold.value(QStringLiteral("batchNumber")).toString() != batch)
                || (!serial.isEmpty() && !soldSerial.isEmpty() && soldSerial != serial))
                continue;
            // The first line of the item with some of it left, else the first of the item.
            if (!matched || (InvoiceReturns::returnedOf(*matched) >= matched->value(QStringLiteral("quantity")).toDouble()
                             && InvoiceReturns::returnedOf(sold) < sold.value(QStringLiteral("quantity")).toDouble()))
                matched = sold;
        }
        if (!matched)
            return QStringLiteral("Item %1 is not on invoice %2").arg(m_code, m_terms.returnedInvoiceId);
        const double soldQuantity = matched->value(QStringLiteral("quantity")).toDouble();
        if (quantity() > soldQuantity)
            return QStringLiteral("Item %1 was sold %2 times on invoice %3").arg(m_code).arg(soldQuantity).arg(m_terms.returnedInvoiceId);
        m_priceListRate = matched->value(QStringLiteral("priceListRate")).toDouble();
        m_discount = m_priceListRate - matched->value(QStringLiteral("rate")).toDouble();
        m_soldTaxes = matched->value(QStringLiteral("taxes")).toArray();
        m_before = InvoiceReturns::returnedOf(*matched);
        return std::nullopt;
    }

    [[nodiscard]] std::optional<QString> trackingRefusal() const
    {
        const QString batch = text("batchNumber");
        const QString serial = text("serialNumber");
        if (!batch.isEmpty() && !m_catalogue.hasBatch(m_code, batch))
            return QStringLiteral("Batch %1 is not a batch of item %2").arg(batch, m_code);
        if (!serial.isEmpty() && !m_catalogue.hasSerial(m_code, serial))
            return QStringLiteral("Serial number %1 is not one of item %2").arg(serial, m_code);
        // A draft may wait for its batch or serial; an invoice may not.
        if (m_terms.submitting && batch.isEmpty() && m_item.value(QStringLiteral("hasBatchNumber")).toBool())
            return QStringLiteral("Item %1 needs a batch number").arg(m_code);
        if (m_terms.submitting && serial.isEmpty() && m_item.value(QStringLiteral("hasSerialNumber")).toBool())
            return QStringLiteral("Item %1 needs a serial number").arg(m_code);
        return std::nullopt;
    }

    // The percent of a profile tax on this line and whether the rate includes it. A returned line
    // bears the taxes its invoice charged; a sold one the item's own rate, else the profile's.
    [[nodiscard]] TaxTerms taxTerms(const QJsonObject &tax) const
    {
        const QString id = tax.value(QStringLiteral("id")).toString();
        if (m_soldTaxes) {
            for (const QJsonValue sold : *m_soldTaxes) {
                const QJsonObject charged = sold.toObject();
                if (charged.value(QStringLiteral("id")).toString() == id)
                    return {charged.value(QStringLiteral("taxPercent")).toDouble(), charged.value(QStringLiteral("taxIncluded")).toBool()};
            }
            return {};
        }
        const auto [percent, included] = ServedCatalogue::taxTerms(tax, m_item);
        return {percent, included};
    }

    const ServedCatalogue &m_catalogue;
    const QJsonObject m_sent;
    const QString m_code;
    const Terms &m_terms;
    QJsonObject m_item;
    QString m_uom;
    double m_priceListRate = 0;
    double m_discount = 0; // per unit; negative when the cashier raised the rate
    std::optional<QJsonArray> m_soldTaxes; // the invoice line's taxes, for a returned line
    double m_before = 0;                   // what of the invoice line came back before, for a returned line
};

struct InvoiceDiscount
{
    double amount = 0;
    double percent = 0;
};

// The percent is taken on the service's own total; the client sends the amount it reckoned from the
// percent beside it, so the amount counts only without a percent. The grand total is rounded to
// cents and the discount is what it takes off, as the till reckons both.
InvoiceDiscount invoiceDiscount(const QJsonObject &sent, double itemsTotal)
{
    const double percent = sent.value(QStringLiteral("grandTotalDiscountPercentage")).toDouble();
    const double value = sent.value(QStringLiteral("grandTotalDiscountValue")).toDouble();
    const bool byPercent = percent > 0 || value <= 0;
    const double entered = byPercent ? (percent / 100) * itemsTotal : value;
    const double amount = round2(itemsTotal - round2(itemsTotal - entered));
    return {amount, byPercent ? percent : (itemsTotal != 0 ? value / itemsTotal * 100 : 0)};
}

// The smaller of the two caps when both are set, as the client reckons it; 0 is no cap.
double discountCap(const QJsonObject &profile, double itemsTotal)
{
    const double byPercent = itemsTotal * profile.value(QStringLiteral("maxGrandTotalDiscountPercentage")).toDouble() / 100;
    const double byAmount = profile.value(QStringLiteral("maxGrandTotalDiscountAmount")).toDouble();
    return round2(byPercent != 0 && byAmount != 0 ? std::min(byPercent, byAmount) : std::max(byPercent, byAmount));
}

// The sale priced line by line and totalled; the refusal's message when the service would not take
// it. A return against an invoice is priced against `returnedInvoice` when given (as the invoice stood
// when the return came), else against the invoice as the service shows it now.
std::variant<Draft, QString> priceSale(const ServedCatalogue &catalogue, const QJsonObject &sent, bool synced,
                                       std::optional<QJsonObject> returnedInvoice = std::nullopt)
{
    if (!sent.value(QStringLiteral("items")).isArray())
        return QStringLiteral("The draft has no items");
    const QJsonObject &profile = catalogue.profile();
    const QJsonArray profileTaxes = profile.value(QStringLiteral("taxes")).toArray();
    const bool submitting = synced || sent.value(QStringLiteral("isSubmit")).toBool();
    const bool isReturn = sent.value(QStringLiteral("isReturn")).toBool();
    const double sign = isReturn ? -1 : 1;
    Terms terms{submitting, isReturn ? sent.value(QStringLiteral("returnedInvoiceId")).toString() : QString(), {}, synced};
    if (!terms.returnedInvoiceId.isEmpty()) {
        if (!returnedInvoice)
            returnedInvoice = catalogue.invoice(terms.returnedInvoiceId);
        if (!returnedInvoice)
            return QStringLiteral("Invoice %1 was not found").arg(terms.returnedInvoiceId);
        terms.invoiceLines = returnedInvoice->value(QStringLiteral("items")).toArray();
    }

    Draft draft;
    draft.priced.taxes.assign(profileTaxes.size(), 0.0);
    for (const QJsonValue value : sent.value(QStringLiteral("items")).toArray()) {
        Line line(catalogue, value.toObject(), terms);
        if (const std::optional<QString> refusal = line.refusal())
            return *refusal;
        line.addTo(draft, profileTaxes, sign);
    }

    PricedSale &priced = draft.priced;
    priced.netTotal = round2(priced.netTotal);
    double allTaxes = 0;
    for (double &tax : priced.taxes) {
        tax = round2(tax);
        allTaxes += tax;
    }
    priced.itemsTotal = round2(priced.netTotal + allTaxes);
    InvoiceDiscount discount = invoiceDiscount(sent, std::abs(priced.itemsTotal));
    if (returnedInvoice) {
        // A return gives back the invoice's discount on what it takes back, not a percent of its own
        // total; whether the discount the client sent is that is the returns' own check.
        discount.amount = InvoiceReturns::asServed(terms.returnedInvoiceId, *returnedInvoice).discountOf(sent);
        discount.percent = std::abs(returnedInvoice->value(QStringLiteral("additionalDiscountPercent")).toDouble());
    } else if (const double cap = discountCap(profile, std::abs(priced.itemsTotal));
               submitting && cap > 0 && discount.amount > cap + kCent && !sent.value(QStringLiteral("bypassGrandTotalDiscountValidations")).toBool()) {
        return QStringLiteral("The invoice discount is above the maximum of %1").arg(cap, 0, 'f', 2);
    }
    priced.discountPercent = sign * discount.percent;
    priced.discountAmount = sign * discount.amount;
    priced.grandTotal = round2(priced.itemsTotal - priced.discountAmount);
    return draft;
}

FakeService::Response answer(const FakeService &service, std::atomic<int> &drafts, const FakeService::Request &request)
{
    const QJsonObject sent = request.json().toObject();
    const ServedCatalogue catalogue(service);
    const std::variant<Draft, QString> result = priceSale(catalogue, sent, false);
    if (const auto *why = std::get_if<QString>(&result))
        return refusal(*why);
    const Draft &draft = std::get<Draft>(result);
    const PricedSale &priced = draft.priced;
    const QJsonObject &profile = catalogue.profile();
    const QJsonArray profileTaxes = profile.value(QStringLiteral("taxes")).toArray();
    QJsonArray taxes;
    for (qsizetype i = 0; i < profileTaxes.size(); ++i)
        taxes.append(QJsonObject{{QStringLiteral("id"), profileTaxes.at(i).toObject().value(QStringLiteral("id"))},
                                 {QStringLiteral("amount"), priced.taxes[size_t(i)]}});

    const QJsonValue given = sent.value(QStringLiteral("invoiceId"));
    const QString invoiceId = given.isString() ? given.toString() : QStringLiteral("DRAFT-%1").arg(++drafts);
    const QJsonObject data{
        {QStringLiteral("invoiceId"), invoiceId},
        {QStringLiteral("maxGrandTotalDiscountAmount"), profile.value(QStringLiteral("maxGrandTotalDiscountAmount")).toDouble()},
        {QStringLiteral("maxGrandTotalDiscountPercent"), profile.value(QStringLiteral("maxGrandTotalDiscountPercentage")).toDouble()},
        {QStringLiteral("netTotal"), priced.netTotal},
        {QStringLiteral("additionalDiscountPercent"), priced.discountPercent},
        {QStringLiteral("discountAmount"), priced.discountAmount},
        {QStringLiteral("additionalDiscountType"), QStringLiteral("Grand Total")},
        {QStringLiteral("totalQuantity"), draft.quantity},
        {QStringLiteral("itemsTotal"), priced.itemsTotal},
        {QStringLiteral("grandTotal"), priced.grandTotal},
        {QStringLiteral("currency"), sent.value(QStringLiteral("currency")).toString()},
        {QStringLiteral("items"), draft.lines},
        {QStringLiteral("taxes"), taxes},
    };
    const QJsonObject body{{QStringLiteral("data"), data},
                           {QStringLiteral("errorMessage"), QJsonValue::Null},
                           {QStringLiteral("message"), QJsonValue::Null},
                           {QStringLiteral("validationErrors"), QJsonArray()}};
    return {200, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

std::variant<PricedSale, QString> pricedOnly(const FakeService &service, const QJsonObject &sale, bool synced,
                                             std::optional<QJsonObject> returnedInvoice)
{
    std::variant<Draft, QString> result = priceSale(ServedCatalogue(service), sale, synced, std::move(returnedInvoice));
    if (auto *refusal = std::get_if<QString>(&result))
        return *refusal;
    return std::get<Draft>(result).priced;
}

} // namespace

FakeService::Response refusal(const QString &message)
{
    const QJsonObject error{{QStringLiteral("code"), QStringLiteral("InvalidRequest")}, {QStringLiteral("message"), message}};
    const QJsonObject body{{QStringLiteral("data"), QJsonValue::Null},
                           {QStringLiteral("errorMessage"), message},
                           {QStringLiteral("message"), QJsonValue::Null},
                           {QStringLiteral("validationErrors"), QJsonArray{error}}};
    return {400, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

double round2(double value)
{
    return std::round(value * 100) / 100;
}

LineAmounts lineAmounts(double rate, const std::vector<TaxTerms> &taxes, double from, double to)
{
    double included = 0;
    for (const TaxTerms &tax : taxes) {
        if (tax.included)
            included += tax.percent;
    }
    // Every tax is taken on the rate without the taxes it includes; each tax of each line in cents,
    // multiplied in the client's order so both come to the same cent.
    const double netRate = rate / (1 + included / 100);
    LineAmounts amounts;
    amounts.net = round2(round2(to * netRate) - round2(from * netRate));
    double allTaxes = 0;
    for (const TaxTerms &tax : taxes) {
        amounts.taxes.push_back(round2(round2(to * (tax.percent / 100) * netRate) - round2(from * (tax.percent / 100) * netRate)));
        allTaxes += amounts.taxes.back();
    }
    amounts.amount = round2(amounts.net + allTaxes);
    return amounts;
}

std::variant<PricedSale, QString> priceDraft(const FakeService &service, const QJsonObject &sent, std::optional<QJsonObject> returnedInvoice)
{
    return pricedOnly(service, sent, false, std::move(returnedInvoice));
}

std::variant<PricedSale, QString> priceSynced(const FakeService &service, const QJsonObject &sale, std::optional<QJsonObject> returnedInvoice)
{
    return pricedOnly(service, sale, true, std::move(returnedInvoice));
}

void install(FakeService &service)
{
    // The service never issues a draft id twice, however often a test installs the desk again.
    static std::atomic<int> drafts = 0;
    service.handle(QStringLiteral("POST"), QStringLiteral("/api/pos/create-update-validate-draft-invoice"),
                   [&service](const FakeService::Request &request) { return answer(service, drafts, request); });
}

} // namespace DraftInvoiceDesk
