#include "keyboard_wedge_scanner.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

// Held keys sent on to their window pass every scanner: they were judged once already.
bool replaying = false;

// Scanners end a code with Return, or with a line feed, which X reports as a key of its own.
bool isEnter(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.text() == QStringLiteral("\n");
}

// Shift and the like type nothing by themselves: a scanner presses Shift for capital letters.
bool isModifier(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

// A key that a scanner may type inside a code: one printable character, no shortcut modifier.
bool isCodeKey(const QKeyEvent &key)
{
    const QString text = key.text();
    const Qt::KeyboardModifiers shortcuts = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return !key.isAutoRepeat() && shortcuts == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint();
}

// What an editable control holds, as it tells an input method.
struct FieldState
{
    QString text;
    int cursor = 0;
    int anchor = 0;
};

std::optional<FieldState> fieldState(QObject &control)
{
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImSurroundingText | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                 | Qt::ImReadOnly);
    QCoreApplication::sendEvent(&control, &query);
    if (!query.value(Qt::ImEnabled).toBool() || query.value(Qt::ImReadOnly).toBool())
        return std::nullopt;
    return FieldState{query.value(Qt::ImSurroundingText).toString(), query.value(Qt::ImCursorPosition).toInt(),
                      query.value(Qt::ImAnchorPosition).toInt()};
}

} // namespace

KeyboardWedgeScanner::KeyboardWedgeScanner(QObject *parent) : QObject(parent)
{
    m_holdBack.setSingleShot(true);
    m_holdBack.setInterval(kHoldBack);
    // No key followed in time: what was held was typed by a person.
    connect(&m_holdBack, &QTimer::timeout, this, [this] {
        m_burst.clear();
        release();
    });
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
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || replaying || !m_listening)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return takePress(window, *static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return takeRelease(window, *static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::FocusOut:
        // What was typed lands before a click or a change of window acts on it.
        m_burst.clear();
        release();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void KeyboardWedgeScanner::setListening(bool listening)
{
    if (listening == m_listening)
        return;
    m_listening = listening;
    m_burst.clear();
    m_swallowEnterRelease = false;
    release();
}

bool KeyboardWedgeScanner::takePress(QWindow *window, const QKeyEvent &key)
{
    if (isModifier(key))
        return false;
    const quint64 now = key.timestamp();
    const bool inBurst = !m_burst.isEmpty() && now >= m_lastKeyAt && now - m_lastKeyAt <= quint64(kMaxKeyGapMs);
    m_lastKeyAt = now;
    if (isEnter(key) && inBurst && m_burst.size() >= kMinCodeLength) {
        const QString code = std::exchange(m_burst, QString());
        m_holdBack.stop();
        m_held.clear();
        takeBackFirstKey();
        m_swallowEnterRelease = true;
        emit codeRead(code);
        return true;
    }
    if (!isCodeKey(key)) {
        m_burst.clear();
        release();
        return false;
    }
    if (!inBurst) {
        // After a pause a key goes on at once: whether a burst begins shows only with the next one.
        m_burst.clear();
        release();
        rememberField(window);
        m_burst = key.text();
        return false;
    }
    m_burst += key.text();
    hold(window, key);
    return true;
}

bool KeyboardWedgeScanner::takeRelease(QWindow *window, const QKeyEvent &key)
{
    if (isEnter(key) && std::exchange(m_swallowEnterRelease, false))
        return true;
    if (m_held.empty() || isModifier(key))
        return false;
    hold(window, key);
    return true;
}

void KeyboardWedgeScanner::hold(QWindow *window, const QKeyEvent &key)
{
    m_held.push_back({window, std::unique_ptr<QKeyEvent>(key.clone())});
    m_holdBack.start();
}

void KeyboardWedgeScanner::release()
{
    m_holdBack.stop();
    const std::vector<HeldKey> held = std::exchange(m_held, {});
    const QScopedValueRollback passing(replaying, true);
    for (const HeldKey &key : held) {
        if (key.window)
            QCoreApplication::sendEvent(key.window, key.event.get());
    }
}

void KeyboardWedgeScanner::rememberField(QWindow *window)
{
    m_fieldBefore = {};
    QObject *focused = window->focusObject();
    if (!focused)
        return;
    const std::optional<FieldState> state = fieldState(*focused);
    if (state)
        m_fieldBefore = {focused, state->text, state->cursor, state->anchor};
}

void KeyboardWedgeScanner::takeBackFirstKey()
{
    const FieldBefore before = std::exchange(m_fieldBefore, {});
    if (!before.field)
        return;
    const std::optional<FieldState> now = fieldState(*before.field);
    if (!now || (now->text == before.text && now->cursor == before.cursor && now->anchor == before.anchor))
        return;
    // An edit as an input method makes it: the field and whoever follows its edits see the old text again.
    const QList<QInputMethodEvent::Attribute> selection{
        {QInputMethodEvent::Selection, before.anchor, before.cursor - before.anchor, QVariant()}};
    QInputMethodEvent restore(QString(), selection);
    restore.setCommitString(before.text, -now->cursor, int(now->text.size()));
    QCoreApplication::sendEvent(before.field, &restore);
}
