/*
 * Gives each test an AppModel that is already signed in to a fake point-of-sale service. SetUp
 * starts the base fixture, clears the preferences, installs the routes and then logs in. A test
 * with its own catalogue calls serveCatalogue after that, since it edits the master-data answer
 * the service gives by then and replaces the item and price answers.
 */
#pragma once

#include "app_model.h"
#include "draft_invoice_desk.h"
#include "in_memory_credential_store.h"
#include "pos_routes.h"
#include "pos_v3/models/pos_item.h"
#include "pos_v3/models/pos_profile_data.h"
#include "support/await.h"
#include "support/clean_preferences.h"
#include "support/fake_service_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The fake service answering every point-of-sale endpoint, with a signed-in user.
class POSServiceTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        clearPreferences();
        QString error;
        // A failed install ends SetUp here, so no login is tried, and gtest skips the test body.
        ASSERT_TRUE(PosRoutes::install(service, &error)) << error.toStdString();
        AppModel::LoginDetails details;
        details.token = kToken;
        await(model.logIn(details));
    }

    // For a till whose store the test filled itself: the service sells the same items at the
    // profile's taxes and discount caps, so the drafts it works out agree with the store.
    void serveCatalogue(const POSProfileData &profile, const QList<POSItem> &items)
    {
        const QString masterData = QStringLiteral("/api/pos/masterdata");
        FakeService::Request asked;
        asked.method = QStringLiteral("GET");
        asked.path = masterData;
        // Starts from the answer the route gives now and replaces just the taxes and the two
        // discount caps, so the other master-data fields stay as they were. The route must already
        // have an answer, as value() is taken unchecked.
        QJsonObject body = QJsonDocument::fromJson(service.answer(asked).value().body).object();
        QJsonObject data = body.value(QStringLiteral("data")).toObject();
        QJsonArray taxes;
        for (const SalesTax &tax : profile.salesTaxes)
            taxes.append(QJsonObject{{"id", tax.id.value_or(QString())}, {"title", tax.title.value_or(QString())},
                                     {"rate", tax.rate}, {"isIncluded", tax.isIncluded}});
        data.insert(QStringLiteral("taxes"), taxes);
        data.insert(QStringLiteral("maxGrandTotalDiscountPercentage"), profile.maxGrandTotalDiscountPercentage);
        data.insert(QStringLiteral("maxGrandTotalDiscountAmount"), profile.maxGrandTotalDiscountAmount);
        body.insert(QStringLiteral("data"), data);
        service.onJson(QStringLiteral("GET"), masterData, body);

        QJsonArray rows;
        for (const POSItem &item : items)
            rows.append(servedItem(item));
        // The whole list goes out in one answer, however long, with numLeft 0 to say nothing
        // remains to fetch.
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/items"),
                       QJsonObject{{"data", QJsonObject{{"items", rows}, {"numLeft", 0}}}});
        // Serves no separate prices, so an item's price comes from the priceListRate in its own
        // row.
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/masterdata/item-prices"),
                       QJsonObject{{"data", QJsonObject{{"itemPrices", QJsonArray()}, {"numLeft", 0}}}});
    }

    // gtest builds a new fixture for each test, so neither the model nor its stored credentials
    // carry over to the next one.
    AppModel model{std::make_shared<InMemoryCredentialStore>()};

private:
    // Writes a stored item as a row of the items route. Missing optional values become an empty
    // string or 0, so an item without maxAllowedQtyPerTransaction is served with 0 and the key is
    // still there.
    static QJsonObject servedItem(const POSItem &item)
    {
        QJsonArray taxes;
        for (const ItemTax &tax : item.taxes)
            taxes.append(QJsonObject{{"id", tax.id}, {"rate", tax.rate}});
        QJsonArray uoms;
        // The unit's name goes out under "id": a uom "Box" with factor 12 becomes {"id": "Box",
        // "conversionFactor": 12}.
        for (const ItemUnitOfMeasurement &unit : item.uoms)
            uoms.append(QJsonObject{{"id", unit.uom}, {"conversionFactor", unit.conversionFactor}});
        return {{"id", item.id.value_or(QString())},
                {"title", item.title.value_or(QString())},
                {"quantity", item.quantity},
                {"priceListRate", item.priceListRate},
                {"maxAllowedDiscountPercent", item.maxAllowedDiscountPercent},
                {"itemGroup", QJsonObject{{"id", item.itemGroup.id.value_or(QString())}, {"title", item.itemGroup.title.value_or(QString())}}},
                {"barcodes", QJsonArray::fromStringList(item.barcodes)},
                {"taxes", taxes},
                {"uom", item.defaultUOM},
                {"hasBatchNumber", item.isBatchRequired},
                {"hasSerialNumber", item.isSerialRequired},
                {"maxAllowedQtyPerTransaction", item.maxAllowedQtyPerTransaction.value_or(0)},
                {"uoms", uoms},
                {"description", item.description}};
    }
};
