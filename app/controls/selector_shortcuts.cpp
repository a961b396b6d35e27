/*
 * Maps key events to focus moves for a list and carries them out. One part is pure arithmetic on
 * key codes and modifiers; the other drives the list view through Qt's meta-object calls. A caller
 * passes the result of rowStep on to focusRow, which returns false when there is nowhere to go.
 */
#include "controls/selector_shortcuts.h"

#include <QMetaEnum>
#include <QQuickItem>

namespace {

// The list view's way of bringing a row whole into sight; its type is private to Qt.
int containMode(const QQuickItem &list)
{
    const QMetaObject *type = list.metaObject();
    return type->enumerator(type->indexOfEnumerator("PositionMode")).keyToValue("Contain");
}

} // namespace

SelectorShortcuts::Target SelectorShortcuts::targetOf(int key, int modifiers, bool isAutoRepeat)
{
    if (isAutoRepeat || !(modifiers & Qt::AltModifier) || key != Qt::Key_S)
        return Target::None;
    return (modifiers & Qt::ShiftModifier) ? Target::FirstRow : Target::SearchBox;
}

int SelectorShortcuts::rowStep(int key, int modifiers)
{
    // The keypad flag is let through because arrow keys can carry it; with Ctrl, Alt or Meta the
    // key is left alone.
    if (modifiers & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return 0;
    switch (key) {
    case Qt::Key_Down:
        return 1;
    case Qt::Key_Tab:
        return (modifiers & Qt::ShiftModifier) ? -1 : 1;
    case Qt::Key_Up:
    // Qt usually reports Shift+Tab as Key_Backtab, so both forms step back.
    case Qt::Key_Backtab:
        return -1;
    default:
        return 0;
    }
}

bool SelectorShortcuts::focusRow(QQuickItem *list, int from, int step)
{
    // From -1 a step of 1 gives row 0; from the last of 5 rows, 4 + 1 = 5 is refused.
    const int target = from + step;
    if (!list || step == 0 || target < 0 || target >= list->property("count").toInt())
        return false;
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, target), Q_ARG(int, containMode(*list)));
    // Delegates are created during layout, so without this itemAtIndex could still answer null for
    // a row just scrolled into view.
    QMetaObject::invokeMethod(list, "forceLayout");
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, target));
    if (!row)
        return false;
    auto *tile = row->property("tile").value<QQuickItem *>();
    (tile ? tile : row)->forceActiveFocus(Qt::TabFocusReason);
    return true;
}
