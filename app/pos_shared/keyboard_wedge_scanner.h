#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;

// The desktop's barcode scanner: a device that types each code as a fast burst of keys ending in
// Enter into the focused window. Keys typed at a person's pace never make a code; the pace is read
// from the keys' own time stamps, so keys queued while the app was busy do not pass for a burst.
class KeyboardWedgeScanner : public QObject
{
    Q_OBJECT

public:
    // A scanner types faster than this between two keys; people do not.
    static constexpr qint64 kMaxKeyGapMs = 30;
    static constexpr qsizetype kMinCodeLength = 3;

    explicit KeyboardWedgeScanner(QObject *parent = nullptr);
    ~KeyboardWedgeScanner() override;

    // The scanner reads whenever its trigger is pulled: starting and stopping change nothing and never fail.
    void start() noexcept {}
    void stop() noexcept {}

signals:
    void codeRead(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key ended a burst, which is then taken from the window.
    bool takeKey(const QKeyEvent &key);

    QString m_burst;
    quint64 m_lastKeyAt = 0;
};
