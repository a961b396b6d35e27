/*
 * Checks the exact bytes the JSON writer produces. Decimal numbers keep a visible fraction so that
 * a reader can tell them from integers, and keys come out in the order they were added.
 */
#include "pos_v3/models/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

TEST(JsonWriter, NumbersKeepAFractionAndReadBackTheSame)
{
    // Whole values gain ".0". The others use the shortest digits that give the same double back,
    // so 0.1 stays short while 0.1 + 0.2 needs 17 digits. An exponent needs no added fraction.
    const std::pair<double, const char *> cases[] = {
        {2, "2.0"}, {0, "0.0"}, {-3, "-3.0"}, {12.5, "12.5"}, {0.1, "0.1"}, {1.005, "1.005"},
        {0.1 + 0.2, "0.30000000000000004"}, {1e21, "1e+21"}, {123456789.12, "123456789.12"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(JsonWriter::numberText(value), QByteArray(text)) << value;
    // JSON has no way to write these values, so the writer throws instead of producing invalid
    // text.
    EXPECT_THROW((void)JsonWriter::numberText(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW((void)JsonWriter::numberText(std::numeric_limits<double>::infinity()), std::invalid_argument);
}

TEST(JsonWriter, KeysKeepTheirOrderAndAbsentValuesAreNull)
{
    const JsonWriter nested = JsonWriter().integer(QStringLiteral("b"), 1);
    // z is added before a to show that keys are not sorted, as a QJsonObject would do. Absent
    // optionals are written as null, not left out, and an empty list becomes [].
    const QByteArray json = JsonWriter()
                                .text(QStringLiteral("z"), QStringLiteral("قيمة \"x\"\n"))
                                .text(QStringLiteral("a"), std::optional<QString>())
                                .flag(QStringLiteral("m"), std::optional<bool>())
                                .number(QStringLiteral("n"), 7)
                                .object(QStringLiteral("o"), nested)
                                .list(QStringLiteral("l"), {nested, nested})
                                .texts(QStringLiteral("t"), {})
                                .toJson();
    EXPECT_EQ(json, QStringLiteral(R"({"z":"قيمة \"x\"\n","a":null,"m":null,"n":7.0,"o":{"b":1},"l":[{"b":1},{"b":1}],"t":[]})").toUtf8());
}
