#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the focused control of a scrolling form in sight: when the keyboard focus moves to a
// control inside the flickable, the flickable scrolls just far enough to show it whole.
class AppFocusScroller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    using QObject::QObject;

    [[nodiscard]] QQuickItem *flickable() const { return m_flickable; }
    void setFlickable(QQuickItem *flickable);

    // The content offset that shows `item` whole in a view of `viewHeight` at `contentY`, given the
    // item's top and bottom in content coordinates; the offset stays when it is shown already.
    [[nodiscard]] static qreal scrolledTo(qreal contentY, qreal viewHeight, qreal itemTop, qreal itemBottom);
    // Scrolls just far enough to show a shown item inside the flickable, or its top when it is taller.
    Q_INVOKABLE void show(QQuickItem *item);

signals:
    void flickableChanged();

private:
    void follow(QQuickWindow *window);

    QPointer<QQuickItem> m_flickable;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_focusConnection;
};
