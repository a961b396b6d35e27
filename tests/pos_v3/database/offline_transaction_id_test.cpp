/*
 * Checks the offline sale id, built from the device, the UTC time of the sale and a row number,
 * and the stored time text it is made from. The text ends in Z and keeps the milliseconds, while
 * the id drops them.
 */
#include "pos_v3/database/offline_transaction_id.h"
#include "pos_v3/database/pos_timestamp.h"
#include "support/local_zone.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(OfflineTransactionId, NamesDeviceUtcTimeAndRow)
{
    struct Case
    {
        const char *name;
        std::optional<QString> deviceName;
        QString expected;
    };
    const QList<Case> cases = {
        {"device name", QStringLiteral("Till 1"), "POS-Till 1-20240501-102030-17"},
        {"empty name falls back to the device id", QString(), "POS-dev-42-20240501-102030-17"},
        {"absent name falls back to the device id", std::nullopt, "POS-dev-42-20240501-102030-17"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeOfflineTransactionId(c.deviceName, "dev-42", "2024-05-01T10:20:30.123Z", 17), c.expected);
    }
}

TEST(OfflineTransactionId, UsesUtcWhateverTheLocalZone)
{
    // 23:50 UTC on 1 May is already 2 May in Kiritimati (UTC+14), so an id built from local time
    // would carry another date there.
    for (const char *zone : {"Africa/Cairo", "Pacific/Kiritimati", "America/Los_Angeles"}) {
        SCOPED_TRACE(zone);
        const LocalZone local(zone);
        const QDateTime sold(QDate(2024, 5, 1), QTime(23, 50, 0), QTimeZone::utc());
        const QString stored = POSTimestamp::toUtcText(sold.toLocalTime());
        EXPECT_EQ(stored, "2024-05-01T23:50:00.000Z");
        EXPECT_EQ(makeOfflineTransactionId("Till", "d", stored, 3), "POS-Till-20240501-235000-3");
    }
}

TEST(OfflineTransactionId, RejectsATimeThatIsNotIso)
{
    EXPECT_THROW((void)makeOfflineTransactionId("Till", "d", "yesterday", 1), std::invalid_argument);
}

TEST(POSTimestampText, StoredTimeReadsBackAsTheSameInstantInLocalTime)
{
    const QDateTime sold(QDate(2024, 5, 1), QTime(10, 20, 30, 123), QTimeZone::utc());
    const QDateTime read = POSTimestamp::fromText(POSTimestamp::toUtcText(sold));
    // Comparing QDateTime values compares instants whatever their zones, so the local time spec
    // needs a check of its own.
    EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(read, sold);
}
