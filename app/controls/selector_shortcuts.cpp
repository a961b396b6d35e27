#include "controls/selector_shortcuts.h"

SelectorShortcuts::Target SelectorShortcuts::targetOf(int key, int modifiers, bool isAutoRepeat)
{
    if (isAutoRepeat || !(modifiers & Qt::AltModifier) || key != Qt::Key_S)
        return Target::None;
    return (modifiers & Qt::ShiftModifier) ? Target::FirstRow : Target::SearchBox;
}
