/*
 * Checks how two small types are read from JSON and written back: LocalizedObject accepts a
 * missing title, while TitledItem throws unless both id and title are texts.
 */
#include "json_fields.h"
#include "localized_object.h"
#include "titled_item.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
QJsonObject json(const char *text)
{
    // Text that does not parse gives an empty object and no error, so a typo in a literal shows up
    // as missing members.
    return QJsonDocument::fromJson(text).object();
}
} // namespace

TEST(LocalizedObject, ReadsOptionalIdAndTitleWithAmountZero)
{
    const LocalizedObject object = LocalizedObject::fromJson(json(R"({"id": "A"})"));
    EXPECT_EQ(object.id, QStringLiteral("A"));
    EXPECT_FALSE(object.title.has_value());
    EXPECT_EQ(object.amount, 0);
    // The absent title is written as an explicit null, and the amount is not written at all.
    EXPECT_EQ(object.toJson(), json(R"({"id": "A", "title": null})"));
}

TEST(LocalizedObject, RejectsMembersThatAreNotTexts)
{
    EXPECT_THROW((void)LocalizedObject::fromJson(json(R"({"id": 7, "title": "Cash"})")), TypeException);
    EXPECT_THROW((void)LocalizedObject::fromJson(json(R"({"id": "A", "title": ["Cash"]})")), TypeException);
}

TEST(TitledItem, RoundTripsAndNeedsBothMembers)
{
    const QJsonObject complete = json(R"({"id": "share", "title": "Share"})");
    EXPECT_EQ(TitledItem::fromJson(complete).toJson(), complete);

    EXPECT_THROW((void)TitledItem::fromJson(json(R"({"id": "share"})")), TypeException);
    EXPECT_THROW((void)TitledItem::fromJson(json(R"({"id": "share", "title": null})")), TypeException);
    EXPECT_THROW((void)TitledItem::fromJson(json(R"({"title": "Share"})")), TypeException);
}
