/*
 * Tests the logic behind the auto-complete field without any view: filtering the items by the
 * typed text, resolving that text to an entry, and following the highlight. Items are set first,
 * then the text, and then the field is left, submitted or given a choice. The outcome is read from
 * the text and from the last resolved signal, where an invalid value means that no entry was
 * found.
 */
#include "controls/auto_complete_text_form_field_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

QVariant record(const QString &id, const QString &title)
{
    return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
}

// Giza is also part of New Giza, which gives the tests a text that is a full title and still
// matches twice.
const QVariantList kCityRecords = {record(QStringLiteral("1"), QStringLiteral("Giza")), record(QStringLiteral("2"), QStringLiteral("New Giza")),
                              record(QStringLiteral("3"), QStringLiteral("Cairo"))};

// What one resolution reported: an entry's title, "none" for no entry.
QString resolvedTitle(const QSignalSpy &spy)
{
    // No signal at all differs from a signal without an entry, so the two get different texts.
    if (spy.isEmpty())
        return QStringLiteral("(nothing)");
    const QVariant entry = spy.last().at(0).value<QVariant>();
    return entry.isValid() ? AutoCompleteTextFormFieldController::getItemTitle(entry) : QStringLiteral("none");
}

} // namespace

TEST(AutoCompleteTextFormField, SuggestionsHoldTheTextWhateverItsCase)
{
    AutoCompleteTextFormFieldController field;
    field.setItems(kCityRecords);
    EXPECT_EQ(field.options(), (QStringList{QStringLiteral("Giza"), QStringLiteral("New Giza"), QStringLiteral("Cairo")}));
    field.setText(QStringLiteral("GIZ"));
    EXPECT_EQ(field.options(), (QStringList{QStringLiteral("Giza"), QStringLiteral("New Giza")}));
    field.setText(QStringLiteral("giz"));
    EXPECT_EQ(field.options(), (QStringList{QStringLiteral("Giza"), QStringLiteral("New Giza")}));

    // Texts are their own titles; other kinds have an empty one and match only the empty text.
    const QVariantList mixed = {QStringLiteral("Aspirin"), QVariant(42), record(QStringLiteral("x"), QStringLiteral("Paracetamol"))};
    EXPECT_EQ(AutoCompleteTextFormFieldController::getItemTitle(QVariant(42)), QString());
    EXPECT_EQ(AutoCompleteTextFormFieldController::optionsBuilder(mixed, QString()).size(), 3);
    // "a" is found in Aspirin, through its capital A, and in Paracetamol. The number 42 has an
    // empty title and drops out.
    EXPECT_EQ(AutoCompleteTextFormFieldController::optionsBuilder(mixed, QStringLiteral("a")).size(), 2);
}

TEST(AutoCompleteTextFormField, LeavingTheFieldResolvesOnlyASingleMatch)
{
    struct Row
    {
        const char *name;
        QVariantList items;
        QString text;
        QString resolved;
        QString textAfter;
    };
    // An empty text matches every item, so it selects the entry of a one-item list but is
    // ambiguous with three. "Giza" stays ambiguous although it equals a full title, because New
    // Giza holds it too.
    const Row rows[] = {
        {"OneMatchTakesItsTitle", kCityRecords, QStringLiteral("cai"), QStringLiteral("Cairo"), QStringLiteral("Cairo")},
        {"PartOfALongerTitleIsAmbiguous", kCityRecords, QStringLiteral("Giza"), QStringLiteral("none"), QStringLiteral("Giza")},
        {"NoMatchKeepsTheText", kCityRecords, QStringLiteral("Alex"), QStringLiteral("none"), QStringLiteral("Alex")},
        {"EmptyTextWithOneEntrySelectsIt", {record(QStringLiteral("3"), QStringLiteral("Cairo"))}, QString(), QStringLiteral("Cairo"), QStringLiteral("Cairo")},
        {"EmptyTextWithSeveralEntries", kCityRecords, QString(), QStringLiteral("none"), QString()},
    };
    for (const Row &row : rows) {
        AutoCompleteTextFormFieldController field;
        field.setItems(row.items);
        field.setText(row.text);
        // Created after the items and the text are set, so it counts only what the calls below
        // report.
        QSignalSpy resolved(&field, &AutoCompleteTextFormFieldController::resolved);
        // With true the field must stay silent; the call with false is the one that resolves the
        // text.
        field.onEditingFinished(true);
        EXPECT_TRUE(resolved.isEmpty()) << row.name;
        field.onEditingFinished(false);
        EXPECT_EQ(resolvedTitle(resolved), row.resolved) << row.name;
        EXPECT_EQ(field.text(), row.textAfter) << row.name;
    }
}

TEST(AutoCompleteTextFormField, SubmittingTakesTheHighlightedSuggestion)
{
    AutoCompleteTextFormFieldController field;
    field.setItems(kCityRecords);
    QSignalSpy resolved(&field, &AutoCompleteTextFormFieldController::resolved);
    field.setText(QStringLiteral("giza"));
    // "giza" leaves Giza at index 0 and New Giza at index 1. The index counts within the filtered
    // suggestions, not within all items.
    field.setHighlightedIndex(1);
    field.onFieldSubmitted();
    EXPECT_EQ(resolvedTitle(resolved), QStringLiteral("New Giza"));
    EXPECT_EQ(field.text(), QStringLiteral("New Giza"));
    // Typing starts the highlight at the top again.
    EXPECT_EQ(field.highlightedIndex(), 0);

    // Nothing matching: the text stays as typed and no entry is reported.
    field.setText(QStringLiteral("zzz"));
    field.onFieldSubmitted();
    // The spy still holds the earlier New Giza signal, so "none" here proves that a second one was
    // sent.
    EXPECT_EQ(resolvedTitle(resolved), QStringLiteral("none"));
    EXPECT_EQ(field.text(), QStringLiteral("zzz"));

    // A chosen suggestion becomes the text before the field is left.
    field.setText(QStringLiteral("c"));
    // Only Cairo contains "c", so index 0 of the suggestions is Cairo although it is the third
    // item.
    field.choose(0);
    EXPECT_EQ(field.text(), QStringLiteral("Cairo"));
}
