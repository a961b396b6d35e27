#include "keyboard_wedge_scanner.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

KeyboardWedgeScanner::KeyboardWedgeScanner(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardWedgeScanner::~KeyboardWedgeScanner()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool KeyboardWedgeScanner::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window first and its items after; it counts once, at the window.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow *>(watched))
        return takeKey(*static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool KeyboardWedgeScanner::takeKey(const QKeyEvent &key)
{
    const quint64 now = key.timestamp();
    const bool inBurst = !m_burst.isEmpty() && now >= m_lastKeyAt && now - m_lastKeyAt <= quint64(kMaxKeyGapMs);
    m_lastKeyAt = now;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        const QString code = inBurst ? m_burst : QString();
        m_burst.clear();
        if (code.size() < kMinCodeLength)
            return false;
        emit codeRead(code);
        return true;
    }
    const QString text = key.text();
    if (text.isEmpty() || !text.at(0).isPrint()) {
        m_burst.clear();
        return false;
    }
    m_burst = inBurst ? m_burst + text : text;
    return false;
}
