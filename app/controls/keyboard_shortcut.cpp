/*
 * Decides whether a key event triggers a shortcut and runs the action of the first table entry
 * that does.
 */
#include "keyboard_shortcut.h"

#include <algorithm>

bool match(const QKeyEvent &event, const KeyboardShortcut &shortcut)
{
    if (event.isAutoRepeat() || event.type() != QEvent::KeyRelease)
        return false;
    if (event.key() != shortcut.key)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Comparing each flag for equality rejects extra modifiers too: a shortcut with only control
    // set does not match Ctrl+Shift.
    return modifiers.testFlag(Qt::ShiftModifier) == shortcut.shift
        && modifiers.testFlag(Qt::AltModifier) == shortcut.alt
        && modifiers.testFlag(Qt::ControlModifier) == shortcut.control;
}

bool matchShortcuts(const ShortcutTable &table, const QKeyEvent &event)
{
    const auto found = std::ranges::find_if(table, [&](const auto &entry) { return match(event, entry.first); });
    if (found == table.end())
        return false;
    found->second();
    return true;
}
