#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

class QKeyEvent;
class QWindow;

// The desktop's barcode scanner: a device that types each code as a fast burst of keys ending in
// Enter into the focused window. Keys typed at a person's pace never make a code; the pace is read
// from the keys' own time stamps, so keys queued while the app was busy do not pass for a burst.
// The first key after a pause goes on at once, so typing echoes without delay. A key that follows
// it within a scanner's gap begins a burst: from there on keys are held back until the burst ends.
// A burst that ends in a code never reaches the focused control (its first key is taken back from
// the field it went into); anything else reaches it in the order it was typed.
class KeyboardWedgeScanner : public QObject
{
    Q_OBJECT

public:
    // A scanner types faster than this between two keys; people do not.
    static constexpr qint64 kMaxKeyGapMs = 30;
    static constexpr qsizetype kMinCodeLength = 3;
    // How long the held keys of a burst wait for a next one before they go on to the window: only
    // keys a person typed within a scanner's gap of each other ever wait, and a busy moment does
    // not split a burst.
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

    // The text of the focused control before a burst's first key went into it.
    struct FieldBefore
    {
        QPointer<QObject> field;
        QString text;
        int cursor = 0;
        int anchor = 0;
    };

    // True when the key was taken from the window: held back, or the Enter that ended a code.
    bool takePress(QWindow *window, const QKeyEvent &key);
    bool takeRelease(QWindow *window, const QKeyEvent &key);
    void hold(QWindow *window, const QKeyEvent &key);
    // The held keys go on to their window, as typed.
    void release();
    void rememberField(QWindow *window);
    // Puts the field back as it was before the burst's first key.
    void takeBackFirstKey();

    std::vector<HeldKey> m_held;
    FieldBefore m_fieldBefore;
    QTimer m_holdBack;
    QString m_burst;
    quint64 m_lastKeyAt = 0;
    bool m_swallowEnterRelease = false;
    bool m_listening = true;
};
