#pragma once

#include "controls/keyboard_shortcut.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <optional>

// Hands a screen's shortcut keys to its table, whatever control inside the screen has the focus.
// The press of a shortcut with Alt or Control never reaches that control (a text field would type
// its letter); its action runs when the key comes up, with the modifiers held at the press, so a
// quick Alt+I whose Alt comes up first still counts. A shortcut without those modifiers (Delete)
// runs only when no control took its press: in a text field or a list the key keeps its own use.
class ShortcutKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit ShortcutKeyFilter(const ShortcutTable &table, QObject *parent = nullptr);

    // The screen whose focused controls the shortcuts cover; null covers nothing.
    void setArea(QQuickItem *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();
    bool takePress(const QKeyEvent &press);
    bool takeRelease(const QKeyEvent &release);
    [[nodiscard]] bool focusInArea() const;
    [[nodiscard]] bool hasShortcut(int key, Qt::KeyboardModifiers modifiers) const;

    const ShortcutTable &m_table;
    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
    // The window's root item, held apart: it goes before the window when the window is destroyed.
    QPointer<QQuickItem> m_root;
    // The key whose press was taken for a shortcut, or that no control took, and the modifiers held then.
    std::optional<std::pair<int, Qt::KeyboardModifiers>> m_held;
};
