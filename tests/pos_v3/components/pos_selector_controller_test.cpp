/*
 * Checks how a selector controller turns the list a selector answers with into its one selected
 * item, and how that item is handed back when the selector opens again. Items are plain maps with
 * an id and a title.
 */
#include "pos_v3/components/pos_selector_controller.h"

#include <gtest/gtest.h>

namespace {

QVariantMap item(const char *id, const char *title)
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)}, {QStringLiteral("title"), QString::fromLatin1(title)}};
}

TEST(POSSelectorController, ChoosingAppliesTheSelectorsAnswer)
{
    struct Case
    {
        const char *name;
        QVariantMap selected;
        // The first entry counts: in the second case Jeddah wins although the current item follows
        // it.
        QVariantList chosen;
        QVariantMap expected;
    } const cases[] = {
        {"first pick", {}, {item("1", "Riyadh")}, item("1", "Riyadh")},
        {"another item replaces", item("1", "Riyadh"), {item("2", "Jeddah"), item("1", "Riyadh")}, item("2", "Jeddah")},
        {"the selected item again clears", item("1", "Riyadh"), {item("1", "Riyadh (old title)")}, {}},
        {"an empty answer changes nothing", item("1", "Riyadh"), {}, item("1", "Riyadh")},
    };
    for (const Case &c : cases) {
        POSSelectorController controller;
        controller.setSelectedItem(c.selected);
        controller.applyChoice(c.chosen);
        EXPECT_EQ(controller.selectedItem(), c.expected) << c.name;
    }
}

TEST(POSSelectorController, SelectorStartsWithTheSelectedItem)
{
    POSSelectorController controller;
    EXPECT_TRUE(controller.initialItems().isEmpty());
    controller.setSelectedItem(item("7", "Retail"));
    EXPECT_EQ(controller.initialItems(), QVariantList{item("7", "Retail")});
    EXPECT_TRUE(controller.hasSelection());
}

} // namespace
