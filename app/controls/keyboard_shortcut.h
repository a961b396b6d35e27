#pragma once

#include <QKeyEvent>

#include <functional>
#include <utility>
#include <vector>

// A key with the exact Shift, Alt and Control state it needs.
struct KeyboardShortcut
{
    int key = 0;
    bool shift = false;
    bool alt = false;
    bool control = false;
};

// Shortcuts in the order they were added; the first one that matches wins.
using ShortcutTable = std::vector<std::pair<KeyboardShortcut, std::function<void()>>>;

// True only for the release of the shortcut's key (never a press or an automatic repeat)
// with exactly the shortcut's Shift, Alt and Control state; Meta is not looked at.
[[nodiscard]] bool match(const QKeyEvent &event, const KeyboardShortcut &shortcut);

// Runs the action of the first matching shortcut and answers true (handled); false lets the
// event go on to the next handler.
bool matchShortcuts(const ShortcutTable &table, const QKeyEvent &event);
