#include "controls/app_keyboard_navigation.h"

#include "controls/app_dialog_service.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <utility>

namespace {

bool isButton(const QQuickItem *item)
{
    return item && item->inherits("QQuickAbstractButton") && item->isEnabled();
}

// A control the keyboard can reach with Tab, as opposed to a page, a list or a scope.
bool isTabStop(const QQuickItem *item)
{
    return item->activeFocusOnTab() && item->inherits("QQuickControl");
}

// A pop-up's own item takes every key its children leave, so they never reach the window's root.
QQuickItem *enclosingPopupItem(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return item;
    }
    return nullptr;
}

} // namespace

AppKeyboardNavigation::AppKeyboardNavigation(QObject *parent) : QObject(parent) {}

void AppKeyboardNavigation::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        m_window->contentItem()->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (m_window) {
        // The window sees every press first; keys that the focused item and its parents left
        // unhandled end at the window's root item.
        m_window->installEventFilter(this);
        m_window->contentItem()->installEventFilter(this);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &AppKeyboardNavigation::keepFocusAcrossPopups);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &AppKeyboardNavigation::followFocus);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &AppKeyboardNavigation::watchFocusedPopup);
        // The focused control may move (a list scrolls, a page slides in): the mark follows each frame.
        connect(m_window, &QQuickWindow::afterAnimating, this, &AppKeyboardNavigation::followFocus);
    }
    followFocus();
    emit windowChanged();
}

void AppKeyboardNavigation::setNavigator(QQuickItem *navigator)
{
    if (navigator == m_navigator)
        return;
    if (m_navigator)
        disconnect(m_navigator, nullptr, this, nullptr);
    m_navigator = navigator;
    // The navigator's type is private to Qt: its signal is reached by name. It tells of the new
    // top page as that page starts to slide in.
    if (m_navigator)
        connect(m_navigator, SIGNAL(currentItemChanged()), this, SLOT(enableTopPageOnly()));
    enableTopPageOnly();
    emit navigatorChanged();
}

void AppKeyboardNavigation::enableTopPageOnly()
{
    if (!m_navigator)
        return;
    // A page that is not on top keeps which of its controls has the focus, for when it is back.
    const auto *top = m_navigator->property("currentItem").value<QQuickItem *>();
    for (QQuickItem *page : m_navigator->childItems())
        page->setEnabled(page == top);
}

bool AppKeyboardNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        noteInput(event->type());
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_window)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QQuickItem *focused = m_window->activeFocusItem(); isButton(focused)) {
            // Pressed as Space presses it, so checkable buttons flip and the clicked signal follows.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(focused, &press);
            QCoreApplication::sendEvent(focused, &release);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        // A pop-up closes itself on Escape; one inside a dialog must not take the dialog with it.
        if (watched != m_window->contentItem())
            return false;
        if (AppDialogService *dialogs = AppDialogService::current(); dialogs && dialogs->surfaces()->rowCount() > 0)
            dialogs->closeTopmost();
        else
            emit backRequested();
        return true;
    default:
        return false;
    }
}

void AppKeyboardNavigation::watchFocusedPopup()
{
    // Installing again keeps a single filter, so every focus move may ask.
    if (QQuickItem *popupItem = enclosingPopupItem(m_window ? m_window->activeFocusItem() : nullptr))
        popupItem->installEventFilter(this);
}

void AppKeyboardNavigation::keepFocusAcrossPopups()
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    // A pop-up holds the keyboard, or another window does (the system's print dialog) and the
    // focus left every control: the control that had it gets it back, marked as it was, when the
    // pop-up closes or the window has the keyboard again. A dialog owned by this window leaves it
    // "active", so what counts is which window has the keyboard.
    const bool away = m_window && QGuiApplication::focusWindow() != m_window && (!focused || !m_window->contentItem()->isAncestorOf(focused));
    if ((focused && enclosingPopupItem(focused)) || away) {
        m_popupHasFocus = true;
        return;
    }
    const bool back = std::exchange(m_popupHasFocus, false);
    if (back && m_focusBeforePopup && focused != m_focusBeforePopup) {
        // The pop-up closed and left the focus with no control (on a page or the window): back
        // to the control that opened it, unless that one has gone from sight meanwhile.
        const bool lost = !focused || focused->isAncestorOf(m_focusBeforePopup);
        if (lost && m_focusBeforePopup->isVisible() && m_focusBeforePopup->isEnabled()) {
            m_focusBeforePopup->forceActiveFocus(Qt::PopupFocusReason);
            return;
        }
    }
    // The mark stays with the control given the focus back, or passes to the one that took the
    // place of a control gone meanwhile (the print button after the sale's button).
    const bool replaced = back && (!m_focusBeforePopup || !m_focusBeforePopup->isVisible());
    m_returnedFocus = (focused && (focused == m_focusBeforePopup || replaced) && m_markedBeforePopup) ? focused : nullptr;
    m_focusBeforePopup = focused;
    m_markedBeforePopup = false;
}

void AppKeyboardNavigation::noteInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
        m_keyboardInUse = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_keyboardInUse = false;
        break;
    default:
        return;
    }
    followFocus();
}

void AppKeyboardNavigation::followFocus()
{
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    // Text fields show their focus with their underline and caret; a control given its focus
    // back by a closing pop-up keeps the mark it had. While the keyboard is in use, a control
    // that a page, a dialog or a rebuilt list hands the focus to is marked too: the next key
    // starts from it.
    const bool marked = focused
                        && (focused->property("visualFocus").toBool() || focused == m_returnedFocus
                            || (m_keyboardInUse && isTabStop(focused)));
    const bool visible = marked && focused != m_window->contentItem() && !focused->inherits("QQuickTextInput") && focused->isVisible();
    if (focused && focused == m_focusBeforePopup)
        m_markedBeforePopup = visible;
    const QRectF rect = visible ? focused->mapRectToScene(QRectF(0, 0, focused->width(), focused->height())) : QRectF();
    if (visible == m_focusVisible && rect == m_focusRect)
        return;
    m_focusVisible = visible;
    m_focusRect = rect;
    emit focusChanged();
}
