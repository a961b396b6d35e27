/*
 * Feeds hand-made key events to the matcher, first against a single shortcut and then against
 * tables of shortcuts with actions. A shortcut fires on a real key release, and a table runs the
 * first entry that matches and reports whether there was one.
 */
#include "controls/keyboard_shortcut.h"

#include <gtest/gtest.h>

namespace {

QKeyEvent keyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    return QKeyEvent(type, key, modifiers, QString(), autoRepeat);
}

// Asks for Control alone. Extra Shift or Alt spoils the match, but Meta is not compared, so
// Control with Meta still matches.
constexpr KeyboardShortcut controlC{Qt::Key_C, false, false, true};

} // namespace

TEST(KeyboardShortcut, MatchesOnlyTheReleaseWithExactModifiers)
{
    struct Case
    {
        const char *name;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool matches;
    };
    const Case cases[] = {
        {"release with Control", QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, false, true},
        {"release with Control and Meta", QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier | Qt::MetaModifier, false, true},
        {"press", QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, false, false},
        {"repeated release", QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, true, false},
        {"repeated press", QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, true, false},
        {"extra Shift", QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {"extra Alt", QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, false, false},
        {"Control missing", QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, false, false},
        {"other key", QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, false, false},
    };
    for (const Case &c : cases) {
        const QKeyEvent event = keyEvent(c.type, c.key, c.modifiers, c.autoRepeat);
        EXPECT_EQ(match(event, controlC), c.matches) << c.name;
    }
}

TEST(KeyboardShortcut, FirstMatchingEntryRunsAlone)
{
    // Records which actions ran and in what order. Entry 0 has another key, and entry 2 matches as
    // well but must stay silent, so only 1 may appear.
    std::vector<int> ran;
    const ShortcutTable table = {
        {{Qt::Key_F2}, [&] { ran.push_back(0); }},
        {controlC, [&] { ran.push_back(1); }},
        {controlC, [&] { ran.push_back(2); }},
    };

    EXPECT_TRUE(matchShortcuts(table, keyEvent(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier)));
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST(KeyboardShortcut, UnmatchedEventIsLeftForOtherHandlers)
{
    bool ran = false;
    const ShortcutTable table = {{controlC, [&] { ran = true; }}};

    // The right key at the wrong moment, then an unbound key at the right one; false tells the
    // caller that the event is still unhandled.
    EXPECT_FALSE(matchShortcuts(table, keyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier)));
    EXPECT_FALSE(matchShortcuts(table, keyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier)));
    EXPECT_FALSE(ran);
}
