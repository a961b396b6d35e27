/*
 * Watches one window's key events at two points and turns a press followed by its release into one
 * shortcut action. At the window, presses with Alt or Control are taken early; at the root item,
 * plain presses that came back unused are noted. Both paths meet in m_held, which the matching
 * release empties when it runs the table.
 */
#include "controls/shortcut_key_filter.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace {

constexpr Qt::KeyboardModifiers kChordModifiers = Qt::AltModifier | Qt::ControlModifier;

} // namespace

// The table is held by reference, so it must outlive the filter.
ShortcutKeyFilter::ShortcutKeyFilter(const ShortcutTable &table, QObject *parent) : QObject(parent), m_table(table) {}

void ShortcutKeyFilter::setArea(QQuickItem *area)
{
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    // The area can enter a window later or move to another one, and the filters must follow it.
    if (m_area)
        connect(m_area, &QQuickItem::windowChanged, this, &ShortcutKeyFilter::watchWindow);
    watchWindow();
}

void ShortcutKeyFilter::watchWindow()
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_root)
        m_root->removeEventFilter(this);
    m_window = m_area ? m_area->window() : nullptr;
    m_root = m_window ? m_window->contentItem() : nullptr;
    // A key held in the old window must not fire on a release seen in the new one.
    m_held.reset();
    // The window sees a key before any control inside it; its root item sees only the keys that
    // the focused control and its parents left.
    if (m_window) {
        m_window->installEventFilter(this);
        m_root->installEventFilter(this);
    }
}

bool ShortcutKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (watched == m_window)
        return event->type() == QEvent::KeyPress ? takePress(key) : takeRelease(key);
    // A plain key that came back to the root unused: its release may run its shortcut.
    if (watched == m_root && event->type() == QEvent::KeyPress && !key.isAutoRepeat()
        && !(key.modifiers() & kChordModifiers) && focusInArea() && hasShortcut(key.key(), key.modifiers()))
        m_held = std::pair(key.key(), key.modifiers());
    return false;
}

bool ShortcutKeyFilter::takePress(const QKeyEvent &press)
{
    const bool chord = bool(press.modifiers() & kChordModifiers);
    // A further press of the held key keeps the modifiers first noted. Auto-repeats of a plain key
    // such as Delete are swallowed here too, so they do not reach the focused control.
    if (m_held && m_held->first == press.key())
        return chord || press.isAutoRepeat();
    // Another key cancels the pending one, whose later release then runs nothing.
    m_held.reset();
    if (!chord || press.isAutoRepeat() || !focusInArea() || !hasShortcut(press.key(), press.modifiers()))
        return false;
    m_held = std::pair(press.key(), press.modifiers());
    return true;
}

bool ShortcutKeyFilter::takeRelease(const QKeyEvent &release)
{
    if (!m_held || m_held->first != release.key())
        return false;
    // Some platforms send repeated releases while a key is down; the action waits for the real
    // one.
    if (release.isAutoRepeat())
        return true;
    // The exchange empties m_held before the table runs, so one press cannot run its action twice.
    const QKeyEvent pressed(QEvent::KeyRelease, release.key(), std::exchange(m_held, std::nullopt)->second);
    return matchShortcuts(m_table, pressed);
}

// Needs a non-null m_window, which eventFilter checks first.
bool ShortcutKeyFilter::focusInArea() const
{
    QQuickItem *focused = m_window->activeFocusItem();
    return m_area && focused && (focused == m_area || m_area->isAncestorOf(focused));
}

bool ShortcutKeyFilter::hasShortcut(int key, Qt::KeyboardModifiers modifiers) const
{
    const QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    return std::ranges::any_of(m_table, [&](const auto &entry) { return match(release, entry.first); });
}
