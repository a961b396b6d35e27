/*
 * Checks the two HTTP clients behind a listing, one for its pages and one for its metadata,
 * against the demo service. The path builder is tested alone, then real requests are made with a
 * signed-in model and the recorded requests are inspected. Canned answers replace the demo's where
 * a failure or malformed data is needed. Three outcomes are kept apart: a failed result that
 * carries a message, an exception for a 401, and an exception for a body that cannot be read.
 */
#include "generic_listing/default_listing_client.h"
#include "generic_listing/default_listing_meta_data_client.h"

#include "app_model.h"
#include "call_failures.h"
#include "demo_listings.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/demo_session.h"
#include "support/fake_service_test.h"
#include "unauthorized_exception.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class ListingClients : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        signInToDemoListings(model, service);
    }

    // Builds the answer's outer object with each of its three keys present. What a test does not
    // give is sent as an explicit null, so the clients must treat null as absent.
    QJsonObject envelope(const QJsonValue &data, const QJsonValue &errorMessage = QJsonValue::Null,
                         const QJsonValue &validationErrors = QJsonValue::Null)
    {
        return {{QStringLiteral("data"), data}, {QStringLiteral("errorMessage"), errorMessage},
                {QStringLiteral("validationErrors"), validationErrors}};
    }

    // Declared before the clients because members are built in this order and both clients are
    // constructed from the model.
    AppModel model{std::make_shared<InMemoryCredentialStore>()};
    DefaultListingClient customers{makeLogger(QStringLiteral("test")), model, QStringLiteral("customers")};
    DefaultListingMetaDataClient customersMetaData{makeLogger(QStringLiteral("test")), model, QStringLiteral("customers")};
};

} // namespace

TEST(ListingPath, EncodesEveryKeyAndTextAndRepeatsKeys)
{
    struct Case
    {
        QString listing;
        int offset;
        ListingParams params;
        QString path;
    };
    // Key a with two values is written twice, "a=1&a=2", while b with no values leaves no trace. A
    // slash in the listing name becomes %2F, so the name stays one path segment. Arabic text is
    // sent as its percent-encoded UTF-8 bytes, and ~-._ stay as they are.
    const Case cases[] = {
        {QStringLiteral("customers"), 0, {}, QStringLiteral("/api/listing/customers?offset=0&count=30")},
        {QStringLiteral("customers"), 30, {{QStringLiteral("a"), {QStringLiteral("1"), QStringLiteral("2")}}, {QStringLiteral("b"), {}}},
         QStringLiteral("/api/listing/customers?offset=30&count=30&a=1&a=2")},
        {QStringLiteral("customers"), 0, {{QStringLiteral("q"), {QStringLiteral("x&y z")}}},
         QStringLiteral("/api/listing/customers?offset=0&count=30&q=x%26y%20z")},
        {QStringLiteral("sales invoices/../x"), 0, {{QStringLiteral("k=v"), {QStringLiteral("سعيد~-._")}}},
         QStringLiteral("/api/listing/sales%20invoices%2F..%2Fx?offset=0&count=30&k%3Dv=%D8%B3%D8%B9%D9%8A%D8%AF~-._")},
    };
    for (const Case &test : cases)
        EXPECT_EQ(DefaultListingClient::listPath(test.listing, 30, test.params, test.offset), test.path) << test.path.toStdString();
    EXPECT_EQ(DefaultListingClient::metaDataPath(QStringLiteral("a/b")), QStringLiteral("/api/listing/a%2Fb/metadata"));
}

TEST_F(ListingClients, PagesReachTheEndWithTheCallersCredentials)
{
    QStringList ids;
    // The 65 customers arrive as 30, 30 and 5, and the short page ends the loop. A total that was
    // a multiple of 30 would take one more, empty page to end it.
    for (int offset = 0;; offset += 30) {
        const auto result = await(customers.getList(30, {}, offset));
        ASSERT_TRUE(result.isSuccess);
        const auto items = result.data->items.value();
        for (const auto &item : items)
            ids << item.id.value();
        if (items.size() < 30)
            break;
    }
    EXPECT_EQ(ids.size(), DemoListings::customerCount);
    EXPECT_EQ(ids.constFirst(), QStringLiteral("CUST-0001"));
    EXPECT_EQ(ids.constLast(), QStringLiteral("CUST-0065"));

    // The last request is looked at, so the headers are shown to be sent with later pages and not
    // just with the first.
    const auto request = service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers")).back();
    EXPECT_EQ(request.header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + DemoIdentity::token);
    EXPECT_EQ(request.header(QStringLiteral("x-functions-key")), kFunctionsKey);
    EXPECT_FALSE(request.header(QStringLiteral("accept-language")).isEmpty());
}

TEST_F(ListingClients, SearchTextArrivesWhole)
{
    // Unescaped, the ampersand would end the value, and the service would see q as "x" followed by
    // another key.
    const auto result = await(customers.getList(30, {{QStringLiteral("q"), {QStringLiteral("x&y z")}}}));
    ASSERT_TRUE(result.isSuccess);
    // Nobody in the demo matches this text; an empty page is still a success with its items
    // present.
    EXPECT_TRUE(result.data->items->isEmpty());
    const auto request = service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/listing/customers")).back();
    EXPECT_EQ(request.params.find(QStringLiteral("q"))->second, QStringLiteral("x&y z"));
}

TEST_F(ListingClients, MetaDataDescribesFiltersSortAndSearch)
{
    const auto result = await(customersMetaData.getMetaData());
    ASSERT_TRUE(result.isSuccess && result.data);
    const auto &filters = result.data->filters.value();
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0].type, QStringLiteral("DropDown"));
    EXPECT_EQ(filters[0].lookups->size(), 2);
    EXPECT_TRUE(filters[1].isEnabled);
    EXPECT_EQ(result.data->search->id, QStringLiteral("q"));
    EXPECT_EQ(result.data->sort->id, QStringLiteral("sort"));
}

TEST_F(ListingClients, FailuresCarryTheFirstValidationMessageElseTheErrorMessage)
{
    const QString path = QStringLiteral("/api/listing/customers");
    const QJsonArray oneError{QJsonObject{{QStringLiteral("code"), QStringLiteral("c")}, {QStringLiteral("message"), QStringLiteral("Bad offset")}}};
    // Both texts are present here, and the validation message wins. The next answer has an empty
    // validation list, so errorMessage is used instead.
    service.onJson(QStringLiteral("GET"), path, envelope(QJsonValue::Null, QStringLiteral("Refused"), oneError), 422);
    EXPECT_EQ(await(customers.getList(30, {})).error->message, QStringLiteral("Bad offset"));
    service.onJson(QStringLiteral("GET"), path, envelope(QJsonValue::Null, QStringLiteral("Refused"), QJsonArray()), 500);
    const auto failed = await(customers.getList(30, {}));
    EXPECT_FALSE(failed.isSuccess);
    EXPECT_EQ(failed.error->message, QStringLiteral("Refused"));

    // Readable JSON without a data key counts as a success with no data, so callers must check
    // data before using it.
    service.onJson(QStringLiteral("GET"), path, QJsonObject{{QStringLiteral("message"), QStringLiteral("ok")}});
    const auto empty = await(customers.getList(30, {}));
    EXPECT_TRUE(empty.isSuccess);
    EXPECT_FALSE(empty.data.has_value());

    // A 401 is thrown and not returned as a failed result, which lets one handler deal with lost
    // sign-ins for every call.
    service.onJson(QStringLiteral("GET"), path, envelope(QJsonValue::Null), 401);
    EXPECT_THROW(await(customers.getList(30, {})), UnauthorizedException);
}

TEST_F(ListingClients, ValuesOfTheWrongTypeFailTheWholeRead)
{
    const QString items = QStringLiteral("/api/listing/customers");
    const QString metaData = QStringLiteral("/api/listing/customers/metadata");
    // The number 1 stands where an action object is expected. The read throws for the whole page
    // instead of leaving out the one bad item.
    service.onJson(QStringLiteral("GET"), items,
                   envelope(QJsonObject{{QStringLiteral("items"), QJsonArray{QJsonObject{{QStringLiteral("actions"), QJsonArray{1}}}}}}));
    EXPECT_THROW(await(customers.getList(30, {})), TypeException);

    // Serves metadata with one filter that is valid by itself and then laid over with the given
    // values, so each case below differs from a good answer only in the fields it names.
    const auto withFilter = [&](const QJsonObject &extra) {
        QJsonObject filter{{QStringLiteral("type"), QStringLiteral("DateTime")}, {QStringLiteral("id"), QStringLiteral("d")},
                           {QStringLiteral("title"), QStringLiteral("D")}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            filter.insert(it.key(), it.value());
        service.onJson(QStringLiteral("GET"), metaData, envelope(QJsonObject{{QStringLiteral("filters"), QJsonArray{filter}}}));
    };
    // A null isEnabled is read as true, so a filter is enabled unless told otherwise. The trailing
    // Z must survive as UTC, or the limit would shift by the local offset.
    withFilter({{QStringLiteral("isEnabled"), QJsonValue::Null}, {QStringLiteral("minDateTime"), QStringLiteral("2024-03-05T14:07:00.000Z")}});
    const auto read = await(customersMetaData.getMetaData());
    EXPECT_TRUE(read.data->filters->at(0).isEnabled);
    EXPECT_EQ(read.data->filters->at(0).minDateTime->timeSpec(), Qt::UTC);

    withFilter({{QStringLiteral("minDateTime"), QStringLiteral("yesterday")}});
    EXPECT_THROW(await(customersMetaData.getMetaData()), TypeException);
    withFilter({{QStringLiteral("initialFlagValue"), QStringLiteral("yes")}});
    EXPECT_THROW(await(customersMetaData.getMetaData()), TypeException);
    // A body that is not JSON at all gives FormatException, whereas JSON holding values of the
    // wrong type gives TypeException.
    service.on(QStringLiteral("GET"), metaData, {200, "<html></html>", "text/html"});
    EXPECT_THROW(await(customersMetaData.getMetaData()), FormatException);
}

TEST_F(ListingClients, ServiceRefusesRequestsWithoutCredentials)
{
    // A second model is needed because the fixture's own is already signed in. This one does hold
    // a token, just not the one the demo service accepts, so the refusal comes from the service.
    AppModel signedOut{std::make_shared<InMemoryCredentialStore>()};
    AppModel::LoginDetails details;
    details.token = QStringLiteral("someone-else");
    await(signedOut.logIn(details));
    const DefaultListingClient client{makeLogger(QStringLiteral("test")), signedOut, QStringLiteral("customers")};
    EXPECT_THROW(await(client.getList(30, {})), UnauthorizedException);
}
