/*
 * Tests the repository's item search against a small seeded catalogue. SetUp saves nine items with
 * their batches and serials through the repository, so each test starts from the same data. Two
 * helpers build the filter lists, one per search mode, and page() runs a search and flattens each
 * result into an "ITEMCODE field=value" string that can be compared as a list. A table of cases
 * covers which items qualify and which field is reported as matched; the single tests after it
 * cover paging, loading, refused input, wildcard characters and case folding.
 */
#include "pos_item_catalogue.h"
#include "pos_store_fixture.h"
#include "support/await.h"

#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QDate>

namespace {

POSBatch batchOf(const QString &itemCode, const QString &batchId, std::optional<QString> expiry)
{
    return POSBatch{batchId, std::nullopt, std::move(expiry), itemCode, 5};
}

// The seven filters of the standard search, all with the same text.
QList<Filter> standard(const QString &text)
{
    QList<Filter> filters;
    for (const char *column : {"id", "title", "batchNumber", "itemGroupId", "serialNumber", "barcode", "description"})
        filters.append(Filter{QString::fromUtf8(column), text});
    return filters;
}

// The advanced search's form: id, title, batch, group, serial, description, ingredient.
QList<Filter> advanced(const QStringList &values)
{
    QList<Filter> filters;
    const QStringList columns{"id", "title", "batchNumber", "itemGroupId", "serialNumber", "description",
                              "drugActiveIngredient"};
    // value(i) gives an empty string past the end of the list, so a case lists values only up to
    // the last one it needs: advanced({"", "ibu"}) filters title by "ibu" and leaves the other six
    // columns empty.
    for (qsizetype i = 0; i < columns.size(); ++i)
        filters.append(Filter{columns.at(i), values.value(i)});
    return filters;
}

// The seeded "Cosmetics" group is absent here, so item OTHER must not turn up in a search
// restricted to these groups.
const QList<LocalizedObject> allGroups{LocalizedObject(QStringLiteral("Drugs"), QStringLiteral("Drugs")),
                                       LocalizedObject(QStringLiteral("Devices"), QStringLiteral("Devices"))};

// One row of the case table, built by position, so the order of the fields matters. use comes
// after expected and has a default, which lets the sale cases stop at expected.
struct SearchCase
{
    const char *name;
    QList<Filter> filters;
    QString mode = POSItemRepository::standardSearch;
    QList<LocalizedObject> groups = allGroups;
    bool hideUnavailable = false;
    // Item codes of the page, each with its matched field as "key=value" or "" for none.
    QStringList expected;
    SerialUse use = SerialUse::Sale;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SearchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SearchCase &searchCase, std::ostream *out)
{
    *out << searchCase.name;
}

// Serves both TEST_P and TEST_F. Only the TEST_P body may call GetParam(), as the plain tests have
// no parameter.
class POSItemSearchTest : public POSStoreTest, public ::testing::WithParamInterface<SearchCase>
{
protected:
    void SetUp() override
    {
        POSStoreTest::SetUp();
        // PARA is the one seeded item with a barcode and an active ingredient, so the barcode and
        // ingredient cases can only find it.
        POSItem paracetamol = catalogueItem("PARA", "Paracetamol 500", "Drugs", 10, {"6221000000011"});
        paracetamol.drugInfo.emplace().activeIngredients = {"paracetamol"};
        // Items are saved before the batches and serials that name them. IBU, with quantity 0, is
        // the item that hideUnavailable removes from the unfiltered list.
        await(repository().saveItems({
            paracetamol,
            catalogueItem("IBU", "Ibuprofen", "Drugs", 0),
            catalogueItem("AMOX", "Amoxicillin", "Drugs", 5),
            catalogueItem("MIX", "Mixed lots", "Drugs", 3),
            catalogueItem("LOT", "Lot tracked", "Drugs", 3),
            catalogueItem("METER", "Glucose meter", "Devices", 2),
            catalogueItem("SOLD", "Sold thermometer", "Devices", 1),
            catalogueItem("ARAB", QString::fromUtf8("دواء"), "Drugs", 1),
            catalogueItem("OTHER", "Other group", "Cosmetics", 1),
        }));
        // An expiry of today still counts as valid, and so does a missing one. AMOX has only
        // yesterday's batch and drops out, while MIX keeps its place through B-MIX-NEW.
        await(repository().saveBatches({
            batchOf("PARA", "B-PARA-1", utcDay(30)),
            batchOf("AMOX", "B-AMOX-OLD", utcDay(-1)),
            batchOf("MIX", "B-MIX-OLD", utcDay(-1)),
            batchOf("MIX", "B-MIX-NEW", utcDay(0)),
            batchOf("LOT", "LOT7", std::nullopt),
        }));
        // METER has one active and one delivered serial, so a sale and a return each match a
        // different one. SOLD has only a delivered serial and appears in returns alone. LOT7-X1
        // contains its batch id, so the text "lot7" fits both a batch and a serial.
        await(repository().saveSerials({
            POSSerial{"SN-AAA-001", "METER", std::nullopt, "Active"},
            POSSerial{"SN-AAA-002", "METER", std::nullopt, "Delivered"},
            POSSerial{"SN-BBB-001", "SOLD", std::nullopt, "Delivered"},
            POSSerial{"LOT7-X1", "LOT", QStringLiteral("LOT7"), "Active"},
        }));
    }

    // Each call destroys the previous repository and builds a new one in the member. The member
    // keeps it alive while its coroutine runs, so a task has to be awaited to its end before the
    // next call.
    POSItemRepository &repository() { return m_repository.emplace(m_database); }

    QStringList page(int pageSize, const QList<Filter> &filters, bool hideUnavailable, int offset,
                     const QList<LocalizedObject> &groups, const QString &mode, SerialUse use = SerialUse::Sale)
    {
        QStringList found;
        for (const SearchItemResult &result :
             await(repository().searchItems(pageSize, filters, hideUnavailable, offset, groups, mode, use))) {
            QString matched;
            if (result.matchedFields) {
                EXPECT_EQ(result.matchedFields->size(), 1);
                matched = result.matchedFields->firstKey() + QLatin1Char('=') + result.matchedFields->first();
            }
            // The space is added even when nothing matched, which is why expected entries such as
            // "PARA " end in one.
            found << *result.item.id + QLatin1Char(' ') + matched;
        }
        return found;
    }

    std::optional<POSItemRepository> m_repository;
};

QStringList codes(std::initializer_list<const char *> entries)
{
    QStringList list;
    for (const char *entry : entries)
        list << QString::fromUtf8(entry);
    return list;
}

} // namespace

TEST_P(POSItemSearchTest, FindsThePageOfQualifyingItems)
{
    const SearchCase &c = GetParam();
    // A page of 20 is larger than the nine seeded items, so the whole result is compared, its
    // order included.
    EXPECT_EQ(page(20, c.filters, c.hideUnavailable, 0, c.groups, c.mode, c.use), c.expected);
}

// A whole batch id is reported as matched but part of one is not: "b-para-1" gives
// batchNumber=B-PARA-1, while "b-para" still finds PARA without a field. For serials a part is
// enough. Read as LIKE wildcards, "5%0" would fit "Paracetamol 500" and "para_etamol" its first
// word, so both cases expect nothing. In a return LOT drops out because its only serial is active.
// The closing lambda turns case names into test names, so they must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, POSItemSearchTest,
    ::testing::Values(
        // Expired-only and delivered-only items are left out; an item with a valid batch beside an expired one is found once.
        SearchCase{"NoFilters", {}, POSItemRepository::standardSearch, allGroups, false,
                   codes({"ARAB ", "IBU ", "LOT ", "METER ", "MIX ", "PARA "})},
        SearchCase{"HideUnavailable", {}, POSItemRepository::standardSearch, allGroups, true,
                   codes({"ARAB ", "LOT ", "METER ", "MIX ", "PARA "})},
        SearchCase{"OneGroup", {}, POSItemRepository::standardSearch,
                   {LocalizedObject(QStringLiteral("Devices"), QStringLiteral("Devices"))}, false, codes({"METER "})},
        SearchCase{"NoGroups", {}, POSItemRepository::standardSearch, {}, false, {}},
        SearchCase{"StandardAnyColumnAnyCase", standard("para"), POSItemRepository::standardSearch, allGroups, false,
                   codes({"PARA "})},
        SearchCase{"StandardBarcode", standard("6221000000011"), POSItemRepository::standardSearch, allGroups, false,
                   codes({"PARA "})},
        SearchCase{"StandardWholeBatchIsMatched", standard("b-para-1"), POSItemRepository::standardSearch, allGroups,
                   false, codes({"PARA batchNumber=B-PARA-1"})},
        SearchCase{"StandardPartOfBatchIsNotMatched", standard("b-para"), POSItemRepository::standardSearch, allGroups,
                   false, codes({"PARA "})},
        SearchCase{"StandardPartOfActiveSerialIsMatched", standard("aaa-00"), POSItemRepository::standardSearch,
                   allGroups, false, codes({"METER serialNumber=SN-AAA-001"})},
        SearchCase{"BatchWinsOverSerial", standard("lot7"), POSItemRepository::standardSearch, allGroups, false,
                   codes({"LOT batchNumber=LOT7"})},
        SearchCase{"PercentIsTypedText", standard("5%0"), POSItemRepository::standardSearch, allGroups, false, {}},
        SearchCase{"UnderscoreIsTypedText", standard("para_etamol"), POSItemRepository::standardSearch, allGroups,
                   false, {}},
        SearchCase{"ArabicText", standard(QString::fromUtf8("دواء")), POSItemRepository::standardSearch, allGroups,
                   false, codes({"ARAB "})},
        SearchCase{"TwoFiltersMatchNoBatch", {Filter{"id", "lot"}, Filter{"batchNumber", "lot7"}},
                   POSItemRepository::standardSearch, allGroups, false, codes({"LOT "})},
        SearchCase{"AdvancedAllEmptyIsNoFilter", advanced({}), POSItemRepository::advancedSearch, allGroups, false,
                   codes({"ARAB ", "IBU ", "LOT ", "METER ", "MIX ", "PARA "})},
        SearchCase{"AdvancedTitleFindsItemsWithoutSerials", advanced({"", "ibu"}), POSItemRepository::advancedSearch,
                   allGroups, false, codes({"IBU "})},
        SearchCase{"AdvancedIngredient", advanced({"", "", "", "", "", "", "paracet"}),
                   POSItemRepository::advancedSearch, allGroups, false, codes({"PARA "})},
        SearchCase{"AdvancedEveryValueMustHold", advanced({"", "para", "lot7"}), POSItemRepository::advancedSearch,
                   allGroups, false, {}},
        SearchCase{"AdvancedSerialIsMatched", advanced({"", "", "", "devices", "aaa"}),
                   POSItemRepository::advancedSearch, allGroups, false, codes({"METER serialNumber=SN-AAA-001"})},
        // A return takes back what was sold: serials no longer active, or none.
        SearchCase{"ReturnsFindSoldSerials", {}, POSItemRepository::standardSearch, allGroups, false,
                   codes({"ARAB ", "IBU ", "METER ", "MIX ", "PARA ", "SOLD "}), SerialUse::Return},
        SearchCase{"ReturnsMatchASoldSerial", standard("aaa-00"), POSItemRepository::standardSearch, allGroups, false,
                   codes({"METER serialNumber=SN-AAA-002"}), SerialUse::Return}),
    [](const ::testing::TestParamInfo<SearchCase> &info) { return std::string(info.param.name); });

// The offset counts items, not pages: six items qualify, so offsets 0, 4 and 8 with a page size of
// 4 give four, two and none.
TEST_F(POSItemSearchTest, PagesAreConsecutiveSlicesByItemCode)
{
    const QString mode = POSItemRepository::standardSearch;
    EXPECT_EQ(page(4, {}, false, 0, allGroups, mode), codes({"ARAB ", "IBU ", "LOT ", "METER "}));
    EXPECT_EQ(page(4, {}, false, 4, allGroups, mode), codes({"MIX ", "PARA "}));
    EXPECT_TRUE(page(4, {}, false, 8, allGroups, mode).isEmpty());
}

TEST_F(POSItemSearchTest, ResultsCarryTheFullyLoadedItem)
{
    const auto results = await(repository().searchItems(20, standard("b-para-1"), false, 0, allGroups,
                                                         POSItemRepository::standardSearch));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.front().item.barcodes, QStringList{"6221000000011"});
    ASSERT_TRUE(results.front().item.drugInfo.has_value());
    EXPECT_EQ(results.front().item.drugInfo->activeIngredients, QStringList{"paracetamol"});
}

TEST_F(POSItemSearchTest, RefusesAColumnOutsideTheViewBeforeAnyStatement)
{
    // A column name cannot be bound as an SQL parameter, so it has to be checked against known
    // names. The test expects the refusal message and all nine items still stored.
    const QList<Filter> hostile{Filter{"title) OR 1=1; DROP TABLE POSItemEntity; --", "x"}};
    const auto error = awaitFailure(
        repository().searchItems(20, hostile, false, 0, allGroups, POSItemRepository::standardSearch));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("cannot filter"), std::string::npos);
    EXPECT_EQ(count("POSItemEntity"), 9);
}

TEST_F(POSItemSearchTest, ValuesAreBoundNotSpliced)
{
    // Pasted into the SQL, the quote would close the literal and OR 1=1 would accept every row; as
    // a bound value it is plain text that no item contains.
    EXPECT_TRUE(page(20, standard("' OR 1=1 --"), false, 0, allGroups, POSItemRepository::standardSearch).isEmpty());
    EXPECT_EQ(count("POSItemEntity"), 9);
}

TEST_F(POSItemSearchTest, RefusesAnUnknownMode)
{
    // The mode is a plain string, so an unsupported one must fail instead of falling back to one
    // of the two known modes.
    EXPECT_TRUE(awaitFailure(repository().searchItems(20, {}, false, 0, allGroups, QStringLiteral("Fuzzy"))).has_value());
}

TEST_F(POSItemSearchTest, PercentAndUnderscoreFindOnlyWhatWasTyped)
{
    // Each pair holds one title with the typed character and one that only a wildcard would reach:
    // "50%" would also fit "Zinc 500 cream", and "vit_c" would also fit "VitXC".
    await(repository().saveItems({catalogueItem("ZINC", "Zinc 50% cream", "Drugs", 1),
                                  catalogueItem("ZINC5", "Zinc 500 cream", "Drugs", 1),
                                  catalogueItem("VITC", "Vit_C", "Drugs", 1), catalogueItem("VITX", "VitXC", "Drugs", 1)}));
    const QString mode = POSItemRepository::standardSearch;
    EXPECT_EQ(page(20, standard("50%"), false, 0, allGroups, mode), codes({"ZINC "}));
    EXPECT_EQ(page(20, advanced({"", "vit_c"}), false, 0, allGroups, POSItemRepository::advancedSearch),
              codes({"VITC "}));
    // The literal is a single backslash, a usual escape character in LIKE patterns. No item
    // contains it, so the search must find nothing and still not fail.
    EXPECT_EQ(page(20, standard("\\"), false, 0, allGroups, mode), QStringList());
}

TEST_F(POSItemSearchTest, RefusesNegativePagingAndOverlongTextWithItsOwnMessage)
{
    struct Case
    {
        int pageSize;
        int offset;
        QString text;
        const char *message;
    };
    // Each case breaks one rule and keeps the other values valid, so the message can only come
    // from that rule. 257 is one character over the limit; the check after the loop shows that 256
    // is still accepted.
    const QList<Case> cases{{-1, 0, "para", "page size cannot be negative"},
                            {20, -5, "para", "offset cannot be negative"},
                            {20, 0, QString(257, QLatin1Char('a')), "longer than 256 characters"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const auto error = awaitFailure(repository().searchItems(c.pageSize, standard(c.text), false, c.offset, allGroups,
                                                                 POSItemRepository::standardSearch));
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
    EXPECT_EQ(page(20, standard(QString(256, QLatin1Char('a'))), false, 0, allGroups, POSItemRepository::standardSearch),
              QStringList());
}

// A text typed as the catalogue spells it finds its items in every script, and so does the same text
// in the other case: both sides are folded alike (a final sigma as a sigma, a micro sign as a mu).
TEST_F(POSItemSearchTest, TextsInEveryScriptFindTheirItemsAsWrittenAndInTheOtherCase)
{
    POSItem omega = catalogueItem("OMEGA", "Ω-3 Ιχθυέλαιο 1000 mg", "Drugs", 4);
    POSItem echinacea = catalogueItem("ECHIN", "Tincture", "Drugs", 4);
    echinacea.drugInfo.emplace().activeIngredients = {"Extrait d'Échinacée"};
    POSItem product = catalogueItem("PROD", "Lotion", "Drugs", 4);
    product.description = "Προϊόν για εξωτερική χρήση";
    await(repository().saveItems({omega, echinacea, product, catalogueItem("AERO", "Ærø havtorn creme", "Drugs", 4),
                                  catalogueItem("COD", "Þorskalýsi 250 ml", "Drugs", 4),
                                  catalogueItem("PHARM", "Hand cream", "Φαρμακεία", 4),
                                  catalogueItem("SYRUP", "ΣΙΡΌΠΙ ΓΙΑ ΤΟ ΒΉΧΟΣ", "Drugs", 4),
                                  catalogueItem("MICRO", "Selenium 50 µg", "Drugs", 4)}));
    await(repository().saveSerials({POSSerial{"ΑΣ-10", "SYRUP", std::nullopt, "Active"}}));
    // PHARM belongs to a Greek-named group that allGroups lacks, so the search must be given that
    // group or it could not find the item.
    const QList<LocalizedObject> groups{allGroups.front(), LocalizedObject(QStringLiteral("Φαρμακεία"), QString())};

    struct Case
    {
        const char *text;
        // The advanced form's field, or none for the standard search.
        const char *field;
        QStringList found;
    };
    // "Ω" also finds PROD, whose description has a lower-case ω in "εξωτερική". "ας-1" has a final
    // sigma and still finds the serial ΑΣ-10. The typed texts keep their accents, so these cases
    // say nothing about searching without them.
    const QList<Case> cases{
        {"Ω", nullptr, {"OMEGA ", "PROD "}},
        {"ω-3", nullptr, {"OMEGA "}},
        {"Ærø", nullptr, {"AERO "}},
        {"ÆRØ HAVTORN", nullptr, {"AERO "}},
        {"Þorskalýsi", nullptr, {"COD "}},
        {"þorskalýsi", nullptr, {"COD "}},
        {"Φαρμακεία", nullptr, {"PHARM "}},
        {"ΦΑΡΜΑΚΕΊΑ", "itemGroupId", {"PHARM "}},
        {"Προϊόν", nullptr, {"PROD "}},
        {"προϊόν", "description", {"PROD "}},
        {"Extrait d'Échinacée", "drugActiveIngredient", {"ECHIN "}},
        {"extrait d'échinacée", "drugActiveIngredient", {"ECHIN "}},
        {"σιρόπι για το βήχος", "title", {"SYRUP "}},
        {"ας-1", nullptr, {"SYRUP serialNumber=ΑΣ-10"}},
        {"50 μg", nullptr, {"MICRO "}},
    };
    // The order must be that of the columns in advanced(), because a position found here is the
    // position filled in the form. A field missing from this list would make indexOf give -1.
    const QStringList advancedColumns{"id", "title", "batchNumber", "itemGroupId", "serialNumber", "description",
                                      "drugActiveIngredient"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QStringList form(advancedColumns.size());
        if (c.field)
            form[advancedColumns.indexOf(QString::fromUtf8(c.field))] = text;
        EXPECT_EQ(c.field ? page(20, advanced(form), false, 0, groups, POSItemRepository::advancedSearch)
                          : page(20, standard(text), false, 0, groups, POSItemRepository::standardSearch),
                  c.found);
    }
}
