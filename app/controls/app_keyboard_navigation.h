#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// What a desktop user expects of the keyboard, for the whole window: Enter activates the focused
// button (Space already does), Escape closes the topmost dialog, pop-up or sheet or else asks to
// go back, the keyboard focus is always shown, and only the navigator's top page takes keys. Only
// keys that no view took are acted on.
class AppKeyboardNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QQuickItem *navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusChanged)
    Q_PROPERTY(QRectF focusRect READ focusRect NOTIFY focusChanged)

public:
    explicit AppKeyboardNavigation(QObject *parent = nullptr);

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    // The page stack: a page under the top one, still on screen while the top one slides in over
    // it or out of the way, stays out of the Tab ring and takes no keys or taps.
    [[nodiscard]] QQuickItem *navigator() const { return m_navigator; }
    void setNavigator(QQuickItem *navigator);
    // Whether the focused control was reached from the keyboard, or given the focus while the
    // keyboard is in use, and must be marked; where it is.
    [[nodiscard]] bool focusVisible() const { return m_focusVisible; }
    [[nodiscard]] QRectF focusRect() const { return m_focusRect; }

signals:
    void windowChanged();
    void navigatorChanged();
    void focusChanged();
    // Escape with nothing open to close: the current page should go back.
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteInput(QEvent::Type type);
    void followFocus();
    void watchFocusedPopup();
    void keepFocusAcrossPopups();
    Q_SLOT void enableTopPageOnly();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_navigator;
    // Whether the last key or pointer press in the window was a key.
    bool m_keyboardInUse = false;
    bool m_focusVisible = false;
    QRectF m_focusRect;
    // The control that had the focus when a pop-up or another window took it, whether it was
    // marked, and whether one of them holds the focus now: closing the pop-up or coming back to
    // this window gives the control its focus and mark back.
    QPointer<QQuickItem> m_focusBeforePopup;
    bool m_markedBeforePopup = false;
    bool m_popupHasFocus = false;
    QPointer<QQuickItem> m_returnedFocus;
};
