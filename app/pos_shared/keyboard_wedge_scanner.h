#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QKeyEvent;
class QWindow;

// The desktop's barcode scanner: a device that types each code as a fast burst of keys ending in
// Enter into the focused window. A code is told from typing by its terminator and its pace, read
// from the keys' own time stamps: the keys since the last pause, ending in Enter, three quarters of
// them at least at a scanner's pace, wherever the others fall. A busy machine may hand the keys on
// bunched or late: a late key does not split a code once its burst has begun, a key before the burst
// belongs to it when it came no later than a hiccup, and keys of a burst that went on to the field
// while the app was busy are taken back once the burst ends in a code. A key followed by a gap at a
// person's pace before the burst was a person's, typed just before a scan: it stays, and so does
// every key before it. Typists roll pairs of keys as fast as a scanner: a burst has begun only once
// its keys read as a code's, so a quick pair followed by a person's gap is typing too. The first key
// after a pause goes on at once, so typing echoes without delay; once a burst has begun, keys are
// held back while it still reads as a scanner's. A burst that ends in a code never stays in the
// focused control; anything else reaches it in the order it was typed. A key held down never starts
// or joins a code, while the second of two equal keys that X reports as a held key's repeat, because
// they came bunched, is a key of its code.
class KeyboardWedgeScanner : public QObject
{
    Q_OBJECT

public:
    // A scanner types faster than this between two keys; people do not.
    static constexpr qint64 kMaxKeyGapMs = 30;
    // The longest a scanner's key comes late before its burst; a longer gap is a person's pace.
    static constexpr qint64 kMaxHiccupMs = 80;
    // A longer gap is a pause: the next key begins anew. Up to it a key of a scanner's burst may
    // come late on a busy machine.
    static constexpr qint64 kPauseMs = 300;
    static constexpr qsizetype kMinCodeLength = 3;
    // The shortest delay after which a keyboard repeats a held key: a repeat sooner than that after
    // the key's press is a key of its own.
    static constexpr qint64 kShortestRepeatDelayMs = 250;
    // How long the held keys of a burst wait for a next one before they go on to the window: only
    // keys a person typed within a scanner's gap of each other ever wait.
    static constexpr std::chrono::milliseconds kHoldBack{100};

    explicit KeyboardWedgeScanner(QObject *parent = nullptr);
    ~KeyboardWedgeScanner() override;

    // The scanner reads whenever its trigger is pulled: starting and stopping change nothing and never fail.
    void start() noexcept {}
    void stop() noexcept {}
    // While off, keys pass to the window untouched: the screen that reads codes is not the current page.
    void setListening(bool listening);

signals:
    void codeRead(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldKey
    {
        QPointer<QWindow> window;
        std::unique_ptr<QKeyEvent> event;
    };

    // The text of the focused control before a key went into it.
    struct FieldBefore
    {
        QPointer<QObject> field;
        QString text;
        int cursor = 0;
        int anchor = 0;
    };

    // The code keys since the last pause, and the gap after each (the last key's is known once the
    // next key, or Enter, comes).
    struct Run
    {
        QStringList keys;
        QList<qint64> gaps;
        // Where a burst begins: the first key followed by a key at a scanner's pace; -1 before.
        qsizetype burstStart = -1;
        // The first key a code may start with: the first since the pause, or after the last gap at a
        // person's pace before the burst. The field before each key from it on that went on before the burst.
        qsizetype firstStart = 0;
        QList<FieldBefore> fieldsBefore;
    };

    // True when the key was taken from the window: held back, or the Enter that ended a code.
    bool takePress(QWindow *window, const QKeyEvent &key);
    bool takeRelease(QWindow *window, const QKeyEvent &key);
    void hold(QWindow *window, const QKeyEvent &key);
    // The held keys go on to their window, as typed.
    void release();
    // The run ends unread: what was held goes on.
    void endRun();
    // Whether the run so far still reads as a scanner's burst.
    [[nodiscard]] bool readsAsBurst() const;
    // The code the run makes with the Enter that ends it, from where the code starts.
    [[nodiscard]] std::optional<std::pair<QString, qsizetype>> codeOfRun() const;
    [[nodiscard]] static FieldBefore fieldOf(QWindow *window);
    // Puts the field back as it was before the code's first key.
    static void takeBack(const FieldBefore &before);

    std::vector<HeldKey> m_held;
    Run m_run;
    QTimer m_holdBack;
    quint64 m_lastKeyAt = 0;
    int m_lastKey = 0;
    // Whether the last key pressed is held down, repeating.
    bool m_lastKeyHeld = false;
    bool m_swallowEnterRelease = false;
    bool m_listening = true;
};
