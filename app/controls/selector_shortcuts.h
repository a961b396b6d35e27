#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// The selectors' keyboard focus moves: Alt+S into the search box, Alt+Shift+S onto the first row.
class SelectorShortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Target { None, SearchBox, FirstRow };
    Q_ENUM(Target)

    explicit SelectorShortcuts(QObject *parent = nullptr) : QObject(parent) {}

    // Where a key event (press or release) sends the focus; None lets it pass on. Repeats of a
    // held key and keys without Alt go nowhere.
    [[nodiscard]] Q_INVOKABLE static Target targetOf(int key, int modifiers, bool isAutoRepeat);
    // How many rows a key press on a row moves the focus: Down and Tab the next, Up and Shift+Tab
    // the one before; 0 for any other key. Tab is taken here because a list view keeps it from
    // reaching its further rows.
    [[nodiscard]] Q_INVOKABLE static int rowStep(int key, int modifiers);
    // Moves the keyboard `step` rows on from row `from` (-1 before the first) of a list view, brought
    // into sight and marked: onto the row's `tile` where it has one, else the row itself. Answers
    // whether there was a row to go to.
    Q_INVOKABLE static bool focusRow(QQuickItem *list, int from, int step);
};
