#include "pos_shared/sunmi_scanner_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>

namespace {

// A scanner pad over the wedge scanner, fed keys whose time stamps the test sets.
class ScannerTest : public ::testing::Test
{
protected:
    // Types the text one key every `gapMs`, then Enter.
    void type(const QString &text, qint64 gapMs)
    {
        keys(text, gapMs);
        send(Qt::Key_Return, QStringLiteral("\r"), gapMs);
    }

    void keys(const QString &text, qint64 gapMs)
    {
        for (const QChar character : text)
            send(Qt::Key(character.toUpper().unicode()), QString(character), gapMs);
    }

    void send(Qt::Key key, const QString &text, qint64 gapMs)
    {
        m_now += gapMs;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        press.setTimestamp(m_now);
        QCoreApplication::sendEvent(&m_window, &press);
    }

    [[nodiscard]] QStringList codes() const
    {
        QStringList codes;
        for (const QList<QVariant> &arguments : m_scanned)
            codes.append(arguments.constFirst().toString());
        return codes;
    }

    quint64 m_now = 1000;
    QWindow m_window;
    SunmiScannerController m_controller;
    QSignalSpy m_scanned{&m_controller, &SunmiScannerController::scanned};
};

} // namespace

TEST_F(ScannerTest, BurstOfKeysReachesTheCallbackAsOneCode)
{
    m_controller.startScanning();
    type(QStringLiteral("6281001234567"), 4);
    m_controller.stopScanning();

    EXPECT_EQ(codes(), QStringList{QStringLiteral("6281001234567")});
}

TEST_F(ScannerTest, TwoCodesDuringOnePressArriveInOrder)
{
    m_controller.startScanning();
    EXPECT_TRUE(m_controller.isScanning());
    type(QStringLiteral("ABC-001"), 3);
    type(QStringLiteral("ABC-002"), 3);
    m_controller.stopScanning();

    EXPECT_FALSE(m_controller.isScanning());
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("ABC-001"), QStringLiteral("ABC-002")}));
}

TEST_F(ScannerTest, TypingAtAPersonsPaceMakesNoCode)
{
    type(QStringLiteral("6281001234567"), 180);
    // A pause inside a burst restarts it: only what follows the pause counts, and it is too short.
    keys(QStringLiteral("628100"), 4);
    keys(QStringLiteral("12"), 500);
    send(Qt::Key_Return, QStringLiteral("\r"), 4);
    // Enter alone, and a burst broken by a key without text, make nothing either.
    send(Qt::Key_Return, QStringLiteral("\r"), 4);
    keys(QStringLiteral("12"), 4);
    send(Qt::Key_Shift, QString(), 4);
    keys(QStringLiteral("34"), 4);
    send(Qt::Key_Return, QStringLiteral("\r"), 4);

    EXPECT_TRUE(codes().isEmpty()) << codes().join(u',').toStdString();
}
