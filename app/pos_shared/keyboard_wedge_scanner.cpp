#include "keyboard_wedge_scanner.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QWindow>

#include <algorithm>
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
    return shortcuts == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint();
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

// Whether gaps read as a scanner's: three quarters of them at least within a scanner's gap, so that
// a key or two of a long code that a busy machine handed on late do not count against it, while a
// short code must be fast throughout.
bool scannerPaced(const QList<qint64> &gaps)
{
    const auto late = std::ranges::count_if(gaps, [](qint64 gap) { return gap > KeyboardWedgeScanner::kMaxKeyGapMs; });
    return 4 * late <= gaps.size();
}

} // namespace

KeyboardWedgeScanner::KeyboardWedgeScanner(QObject *parent) : QObject(parent)
{
    m_holdBack.setSingleShot(true);
    m_holdBack.setInterval(kHoldBack);
    // No key followed in time: what was held goes on, and a late key of the same burst still counts.
    connect(&m_holdBack, &QTimer::timeout, this, &KeyboardWedgeScanner::release);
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
        endRun();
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
    m_swallowEnterRelease = false;
    endRun();
}

bool KeyboardWedgeScanner::takePress(QWindow *window, const QKeyEvent &key)
{
    if (isModifier(key))
        return false;
    const quint64 now = key.timestamp();
    const bool continues = !m_run.keys.isEmpty() && now >= m_lastKeyAt && now - m_lastKeyAt <= quint64(kPauseMs);
    const qint64 gap = qint64(now - m_lastKeyAt);
    // X marks a press as a held key's repeat when the release before it was of the same key at the
    // same moment, as the second of two equal keys handed on bunched is. A keyboard repeats a key
    // only after it was held for its repeat delay, and goes on repeating it until it is released.
    const bool held = key.isAutoRepeat()
                      && (key.key() != m_lastKey || m_lastKeyHeld || now < m_lastKeyAt || gap >= kShortestRepeatDelayMs);
    m_lastKeyAt = now;
    m_lastKey = key.key();
    m_lastKeyHeld = held;
    if (isEnter(key)) {
        if (continues) {
            m_run.gaps.append(gap);
            if (const auto code = codeOfRun()) {
                const Run run = std::exchange(m_run, Run());
                m_holdBack.stop();
                m_held.clear();
                takeBack(run.fieldsBefore.at(code->second - run.firstStart));
                m_swallowEnterRelease = true;
                emit codeRead(code->first);
                return true;
            }
        }
        endRun();
        return false;
    }
    if (held || !isCodeKey(key)) {
        endRun();
        return false;
    }
    if (!continues) {
        // After a pause a key goes on at once: whether a burst begins shows only with the next one.
        endRun();
        m_run.fieldsBefore = {fieldOf(window)};
        m_run.keys.append(key.text());
        return false;
    }
    m_run.gaps.append(gap);
    m_run.keys.append(key.text());
    // A typist rolls a pair of keys as fast as a scanner types: a gap at a person's pace after keys
    // that do not yet read as a scanner's code ends them, and a burst may begin anew after it.
    if (m_run.burstStart >= 0 && gap > kMaxHiccupMs) {
        const qsizetype burstKeys = m_run.keys.size() - 1 - m_run.burstStart;
        if (burstKeys < kMinCodeLength || !scannerPaced(m_run.gaps.mid(m_run.burstStart, burstKeys - 1)))
            m_run.burstStart = -1;
    }
    if (m_run.burstStart < 0 && gap <= kMaxKeyGapMs)
        m_run.burstStart = m_run.keys.size() - 2;
    if (m_run.burstStart >= 0 && readsAsBurst()) {
        hold(window, key);
        return true;
    }
    release();
    // Before a burst, each key that goes on may be where a code starts, unless a person typed it.
    if (m_run.burstStart < 0) {
        if (gap > kMaxHiccupMs) {
            m_run.firstStart = m_run.keys.size() - 1;
            m_run.fieldsBefore.clear();
        }
        m_run.fieldsBefore.append(fieldOf(window));
    }
    return false;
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

bool KeyboardWedgeScanner::readsAsBurst() const
{
    return scannerPaced(m_run.gaps.mid(m_run.burstStart));
}

std::optional<std::pair<QString, qsizetype>> KeyboardWedgeScanner::codeOfRun() const
{
    if (m_run.burstStart < 0)
        return std::nullopt;
    // Keys before the burst may be its first ones handed on late, but never across a gap at a
    // person's pace: however fast the rest of a code, letters typed just before it are not part of
    // it. The code starts with the earliest key from which the keys read as a scanner's, wherever its
    // late keys fell; at the latest it starts with the burst.
    for (qsizetype start = m_run.firstStart; start <= m_run.burstStart; ++start) {
        const QString code = m_run.keys.mid(start).join(QString());
        if (code.size() >= kMinCodeLength && scannerPaced(m_run.gaps.mid(start)))
            return std::pair{code, start};
    }
    return std::nullopt;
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

void KeyboardWedgeScanner::endRun()
{
    m_run = Run();
    release();
}

KeyboardWedgeScanner::FieldBefore KeyboardWedgeScanner::fieldOf(QWindow *window)
{
    QObject *focused = window->focusObject();
    if (!focused)
        return {};
    const std::optional<FieldState> state = fieldState(*focused);
    if (!state)
        return {};
    return {focused, state->text, state->cursor, state->anchor};
}

void KeyboardWedgeScanner::takeBack(const FieldBefore &before)
{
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
