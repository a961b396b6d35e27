#include "controls/selector_shortcuts.h"

SelectorShortcuts::Target SelectorShortcuts::targetOf(int key, int modifiers, bool isAutoRepeat)
{
    if (isAutoRepeat || !(modifiers & Qt::AltModifier) || key != Qt::Key_S)
        return Target::None;
    return (modifiers & Qt::ShiftModifier) ? Target::FirstRow : Target::SearchBox;
}

int SelectorShortcuts::rowStep(int key, int modifiers)
{
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return 0;
    switch (key) {
    case Qt::Key_Down:
        return 1;
    case Qt::Key_Tab:
        return (modifiers & Qt::ShiftModifier) ? -1 : 1;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        return -1;
    default:
        return 0;
    }
}
