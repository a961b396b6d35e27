#include "pos_v3/components/generic_filter_screen_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Values = GenericFilterScreenState::Values;

QList<FilterDefinition> invoiceFilters()
{
    return {{QStringLiteral("number"), QStringLiteral("Number"), QStringLiteral("INV-1"), FilterType::Text},
            {QStringLiteral("from"), QStringLiteral("From"), QStringLiteral("2024-03-01 00:00:00.000"), FilterType::Date}};
}

} // namespace

TEST(GenericFilterScreen, DoneHandsOverEveryValueInOrderAndCloses)
{
    std::optional<Values> handed;
    GenericFilterScreenState empty({}, [&](const Values &values) { handed = values; });
    QSignalSpy emptyClosing(&empty, &GenericFilterScreenState::closeRequested);
    empty.onDone();
    EXPECT_EQ(handed, Values{});
    EXPECT_EQ(emptyClosing.count(), 1);

    GenericFilterScreenState form(invoiceFilters(), [&](const Values &values) { handed = values; });
    EXPECT_EQ(form.dateValueOf(QStringLiteral("from")).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    form.onDone();
    EXPECT_EQ(handed, (Values{{QStringLiteral("number"), QStringLiteral("INV-1")}, {QStringLiteral("from"), QStringLiteral("2024-03-01 00:00:00.000")}}));

    form.setDate(QStringLiteral("from"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    form.setText(QStringLiteral("number"), QStringLiteral("INV-2"));
    form.onDone();
    EXPECT_EQ(handed, (Values{{QStringLiteral("number"), QStringLiteral("INV-2")}, {QStringLiteral("from"), QStringLiteral("2024-03-05T00:00:00.000")}}));

    form.setDate(QStringLiteral("from"), QDateTime());
    form.onDone();
    EXPECT_EQ(handed->at(1).second, QString());

    EXPECT_FALSE(GenericFilterScreenState::dateOf(QStringLiteral("soon")));
    EXPECT_EQ(form.fields().at(1).toMap().value(QStringLiteral("type")), QStringLiteral("Date"));
}

TEST(GenericFilterScreen, RefusedValuesShowTheMessageUntilTheNextChange)
{
    int applied = 0;
    GenericFilterScreenState form(invoiceFilters(), [&](const Values &) { ++applied; }, [](const Values &values) {
        return values.at(0).second.startsWith(QLatin1String("INV")) ? ValidationResult{} : ValidationResult{false, QStringLiteral("Bad number")};
    });
    QSignalSpy closing(&form, &GenericFilterScreenState::closeRequested);
    form.setText(QStringLiteral("number"), QStringLiteral("X"));
    form.onDone();
    EXPECT_EQ(form.validationMessage(), QStringLiteral("Bad number"));
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(closing.count(), 0);

    form.clearAll(); // keeps the message, applies nothing
    EXPECT_EQ(form.validationMessage(), QStringLiteral("Bad number"));
    EXPECT_EQ(form.values(), (Values{{QStringLiteral("number"), QString()}, {QStringLiteral("from"), QString()}}));
    EXPECT_EQ(closing.count(), 0);

    form.setText(QStringLiteral("number"), QStringLiteral("I"));
    EXPECT_TRUE(form.validationMessage().isEmpty());
    form.setText(QStringLiteral("number"), QStringLiteral("INV-9"));
    // The Enter that opened the form is released inside it: that applies nothing.
    EXPECT_FALSE(form.onKeyReleased(Qt::Key_Return, false));
    EXPECT_EQ(applied, 0);
    form.onKeyPressed(Qt::Key_Return);
    EXPECT_FALSE(form.onKeyReleased(Qt::Key_Return, true)); // a held Enter applies once, on release
    EXPECT_FALSE(form.onKeyReleased(Qt::Key_A, false));
    EXPECT_TRUE(form.onKeyReleased(Qt::Key_Return, false));
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(closing.count(), 1);
}
