/*
 * Drives the search field and date-time picker controllers directly, without a QML view, and
 * watches their signals through QSignalSpy or a connected lambda. The search tests cover the delay
 * between typing and a report, and what cuts that delay short. The picker test walks one
 * controller through empty, chosen, cleared and disabled states, so its steps depend on their
 * order. takeFirst() removes the report it reads, so later checks count only what came after it.
 */
#include "generic_listing/listing_filter_date_time_picker_controller.h"
#include "generic_listing/listing_search_field_controller.h"

#include "app_localizations.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

TEST(ListingSearchField, TypingIsReportedOnceAfterThePauseEnterAndClearAtOnce)
{
    ListingSearchFieldController field;
    field.setTrim(true);
    QSignalSpy reports(&field, &ListingSearchFieldController::reported);
    // The edits follow each other without the event loop running, so no pause can end between them
    // and the count below must still be zero. The last text is "amal " and trimming is on, which
    // leaves "amal".
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("am"), QStringLiteral("ama"), QStringLiteral("amal"), QStringLiteral("amal ")})
        field.edited(text);
    EXPECT_EQ(field.text(), QStringLiteral("amal"));
    EXPECT_EQ(reports.count(), 0);
    ASSERT_TRUE(reports.wait(TestTime::limit(1500)));
    EXPECT_EQ(reports.takeFirst().at(0).toString(), QStringLiteral("amal"));

    field.edited(QStringLiteral("   "));
    field.submitted();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.takeFirst().at(0).toString(), QString()); // blanks trimmed away
    QTest::qWait(900);
    EXPECT_EQ(reports.count(), 0); // the report made at once stood for the pending one

    QSignalSpy emptied(&field, &ListingSearchFieldController::editorCleared);
    field.edited(QStringLiteral("x"));
    field.cleared();
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.takeFirst().at(0).toString(), QString());
    EXPECT_FALSE(field.hasEditorText());
    EXPECT_EQ(emptied.count(), 1);
}

TEST(ListingSearchField, APendingReportGoesWithTheField)
{
    int reports = 0;
    auto field = std::make_unique<ListingSearchFieldController>();
    QObject::connect(field.get(), &ListingSearchFieldController::reported, [&] { ++reports; });
    field->edited(QStringLiteral("late"));
    EXPECT_TRUE(field->isReportPending());
    // The field goes while its report is still pending. The counter outlives it, so a late report
    // during the wait would be seen.
    field.reset();
    QTest::qWait(900);
    EXPECT_EQ(reports, 0);
}

TEST(ListingFilterDateTimePicker, ShowsTheChoiceAndHandsOverWholeMinutes)
{
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    // The 42.5 seconds are there to be dropped: done() on an untouched picker hands over 14:07:00.
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 42, 500));
    ListingFilterDateTimePickerController field([now] { return now; }, nullptr);
    field.setHint(QStringLiteral("From"));
    field.setDateOnly(true);
    EXPECT_EQ(field.displayText(), QStringLiteral("From"));
    EXPECT_EQ(field.trailing(), ListingFilterDateTimePickerController::Trailing::Calendar);

    QSignalSpy changes(&field, &ListingFilterDateTimePickerController::changed);
    field.done();
    EXPECT_EQ(changes.takeFirst().at(0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(field.displayText(), QStringLiteral("Tue, 05 Mar 2024"));
    EXPECT_EQ(field.trailing(), ListingFilterDateTimePickerController::Trailing::Clear);

    // Settling the wheel reports nothing by itself: the first report after it is the invalid date
    // from clear(). The 15 seconds are dropped here too.
    field.wheelSettled(QDateTime(QDate(2024, 4, 1), QTime(9, 30, 15)));
    field.clear();
    EXPECT_FALSE(changes.takeFirst().at(0).toDateTime().isValid());
    EXPECT_EQ(field.selectedDateTime(), QDateTime(QDate(2024, 4, 1), QTime(9, 30))); // until the owner redraws it

    field.setDateOnly(false);
    EXPECT_EQ(field.displayText(), QStringLiteral("Mon, 01 Apr 2024 @ 09:30 AM"));

    field.setValue(QDateTime());
    field.setEnabled(false);
    EXPECT_FALSE(field.isShown());
    // A value brings a disabled field back into view, but without a trailing button.
    field.setValue(now);
    EXPECT_TRUE(field.isShown());
    EXPECT_EQ(field.trailing(), ListingFilterDateTimePickerController::Trailing::None);
}
