#include "pos_shared/keyboard_wedge_scanner.h"
#include "pos_shared/sunmi_scanner_controller.h"
#include "support/test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>

namespace {

// A window that writes down what reaches it past the scanners: each pressed key's text ("·" for a
// key without one; modifiers left out), "*" for a click, and how many keys were released.
class KeyLog : public QWindow
{
public:
    QString typed;
    int releases = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Shift)
            typed += event->text().isEmpty() ? QStringLiteral("·") : event->text();
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Shift)
            ++releases;
    }
    void mousePressEvent(QMouseEvent *) override { typed += QStringLiteral("*"); }
};

// Keys sent to a window with the time stamps the test sets, as press and release, flagged as Qt's X
// platform flags them: a release is a held key's when the next key event waiting is a press of the
// same key at the same moment, and so is that press, as are further presses of the key until a
// release or another key. Keys go out a call at a time: a release that ends a call was handled
// before the next call's keys came.
class Keyboard
{
public:
    // When each key is released: at the moment it is pressed, or as the next key is pressed, as a
    // scanner that hands on each key's release with the next press does.
    enum class Releases { WithItsPress, WithTheNextPress };

    explicit Keyboard(QWindow &window, Releases releases = Releases::WithItsPress) : m_window(window), m_releases(releases) {}

    // After a pause, each character `gapMs` after the one before; "\r" is Enter, "\n" a line feed,
    // "←" the Left key, and a capital is typed with Shift.
    void type(const QString &text, qint64 gapMs, qint64 pauseMs = 1000)
    {
        QList<qint64> gaps(text.size(), gapMs);
        if (!gaps.isEmpty())
            gaps.front() += pauseMs;
        type(text, gaps);
    }

    // Each character the gap at its place after the key before.
    void type(const QString &text, const QList<qint64> &gapsMs)
    {
        QList<Key> keys;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar character = text.at(at);
            m_now += gapsMs.at(at);
            if (character == u'\r')
                keys.append({Qt::Key_Return, QStringLiteral("\r")});
            else if (character == u'\n')
                keys.append({Qt::Key(u'\n'), QStringLiteral("\n")});
            else if (character == u'←')
                keys.append({Qt::Key_Left, QString()});
            else if (character.isUpper())
                keys.append({Qt::Key(character.unicode()), QString(character), Qt::ShiftModifier});
            else
                keys.append({Qt::Key(character.toUpper().unicode()), QString(character)});
            keys.back().at = m_now;
        }
        QList<Sent> events;
        for (qsizetype at = 0; at < keys.size(); ++at) {
            const Key &key = keys.at(at);
            const bool shifted = key.modifiers & Qt::ShiftModifier;
            if (shifted)
                events.append({QEvent::KeyPress, Qt::Key_Shift, QString(), Qt::ShiftModifier, key.at});
            events.append({QEvent::KeyPress, key.key, key.text, key.modifiers, key.at});
            const bool withNext = m_releases == Releases::WithTheNextPress && at + 1 < keys.size();
            events.append({QEvent::KeyRelease, key.key, key.text, key.modifiers, withNext ? keys.at(at + 1).at : key.at});
            if (shifted)
                events.append({QEvent::KeyRelease, Qt::Key_Shift, QString(), Qt::NoModifier, events.back().at});
        }
        send(events);
    }

    // A key held down: pressed after a pause, repeated `repeats` times, first after `delayMs` and then
    // every `everyMs`, and released `everyMs` after the last repeat.
    void hold(QChar character, qint64 delayMs, int repeats, qint64 everyMs, qint64 pauseMs = 1000)
    {
        const Qt::Key key = Qt::Key(character.toUpper().unicode());
        const QString text(character);
        m_now += pauseMs;
        QList<Sent> events{{QEvent::KeyPress, key, text, Qt::NoModifier, m_now}};
        for (int repeat = 0; repeat < repeats; ++repeat) {
            m_now += repeat == 0 ? delayMs : everyMs;
            events.append({QEvent::KeyRelease, key, text, Qt::NoModifier, m_now});
            events.append({QEvent::KeyPress, key, text, Qt::NoModifier, m_now});
        }
        m_now += everyMs;
        events.append({QEvent::KeyRelease, key, text, Qt::NoModifier, m_now});
        send(events);
    }

private:
    struct Key
    {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        quint64 at = 0;
    };

    struct Sent
    {
        QEvent::Type type;
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        quint64 at;
    };

    void send(const QList<Sent> &events)
    {
        for (qsizetype at = 0; at < events.size(); ++at) {
            const Sent &sent = events.at(at);
            if (sent.type == QEvent::KeyPress) {
                if (m_repeating && m_repeatingKey != sent.key)
                    m_repeating = false;
            } else {
                const Sent *next = at + 1 < events.size() ? &events.at(at + 1) : nullptr;
                m_repeating = next && next->type == QEvent::KeyPress && next->key == sent.key && next->at == sent.at;
                m_repeatingKey = sent.key;
            }
            QKeyEvent event(sent.type, sent.key, sent.modifiers, sent.text, m_repeating);
            event.setTimestamp(sent.at);
            QCoreApplication::sendEvent(&m_window, &event);
        }
    }

    QWindow &m_window;
    Releases m_releases;
    quint64 m_now = 1000;
    bool m_repeating = false;
    Qt::Key m_repeatingKey = Qt::Key_unknown;
};

QStringList codesOf(const QSignalSpy &spy)
{
    QStringList codes;
    for (const QList<QVariant> &arguments : spy)
        codes.append(arguments.constFirst().toString());
    return codes;
}

// A window with one focused text field, as the sales screen's search field: what the keys leave in
// it, and how often it was accepted with Enter.
class FieldWindow
{
public:
    FieldWindow()
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nTextInput { focus: true; property int accepts: 0; onAccepted: accepts += 1 }", QUrl());
        m_field.reset(qobject_cast<QQuickItem *>(component.create()));
        m_field->setParentItem(m_window.contentItem());
        m_window.show();
        m_window.requestActivate();
        m_field->forceActiveFocus();
    }

    [[nodiscard]] QQuickWindow &window() { return m_window; }
    [[nodiscard]] QQuickItem &field() { return *m_field; }
    [[nodiscard]] QString text() const { return m_field->property("text").toString(); }
    [[nodiscard]] int accepts() const { return m_field->property("accepts").toInt(); }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_field;
};

} // namespace

// What the scanner makes of keys at different paces, and what the focused field is left with.
TEST(KeyboardWedgeScanner, ABurstEndingInEnterIsACodeAndLeavesTheFieldAsItWas)
{
    // Keys `gapMs` apart, after a pause of `pauseMs`.
    struct Typed
    {
        QString text;
        qint64 gapMs;
        qint64 pauseMs = 1000;
    };
    struct Case
    {
        const char *name;
        QList<Typed> keys;
        QStringList codes;
        QString text;
        int accepts = 0;
    };
    const QList<Case> cases{
        {"burst", {{QStringLiteral("6281001234567\r"), 4}}, {QStringLiteral("6281001234567")}, QString()},
        {"ending in a line feed", {{QStringLiteral("6281001234567\n"), 4}}, {QStringLiteral("6281001234567")}, QString()},
        {"capitals typed with Shift", {{QStringLiteral("AB-001\r"), 3}}, {QStringLiteral("AB-001")}, QString()},
        {"two codes in a row", {{QStringLiteral("ABC-001\r"), 3}, {QStringLiteral("ABC-002\r"), 3}},
         {QStringLiteral("ABC-001"), QStringLiteral("ABC-002")}, QString()},
        {"a person's pace", {{QStringLiteral("6281001234567\r"), 180}}, {}, QStringLiteral("6281001234567"), 1},
        {"text typed, then a burst", {{QStringLiteral("pa"), 150}, {QStringLiteral("6281001\r"), 4}},
         {QStringLiteral("6281001")}, QStringLiteral("pa")},
        {"a burst in the middle of the text", {{QStringLiteral("pa←"), 150}, {QStringLiteral("6281001\r"), 4}},
         {QStringLiteral("6281001")}, QStringLiteral("pa")},
        {"too short", {{QStringLiteral("12\r"), 4}}, {}, QStringLiteral("12"), 1},
        {"Enter alone", {{QStringLiteral("\r"), 4}}, {}, QString(), 1},
        // Only what follows the pause counts, and it is too short.
        {"a pause inside", {{QStringLiteral("628100"), 4}, {QStringLiteral("12"), 500}, {QStringLiteral("\r"), 4}}, {},
         QStringLiteral("62810012"), 1},
        {"broken by a key without text", {{QStringLiteral("12←34\r"), 4}}, {}, QStringLiteral("1342"), 1},
        // A busy machine hands some keys of a burst on late: the code stays whole.
        {"keys handed on late",
         {{QStringLiteral("6221000"), 4}, {QStringLiteral("0"), 90, 0}, {QStringLiteral("000"), 4, 0}, {QStringLiteral("3"), 250, 0},
          {QStringLiteral("1\r"), 4, 0}},
         {QStringLiteral("6221000000031")}, QString()},
        {"the key after the first a hiccup late", {{QStringLiteral("6"), 4}, {QStringLiteral("221000000031\r"), 4, 60}},
         {QStringLiteral("6221000000031")}, QString()},
        // A gap at a person's pace is no hiccup: the key before it was typed, as a letter is.
        {"the key after the first at a person's pace", {{QStringLiteral("6"), 4}, {QStringLiteral("221000000031\r"), 4, 120}},
         {QStringLiteral("221000000031")}, QStringLiteral("6")},
        // Too many keys at a person's pace to be a scan's first keys handed on late.
        {"a person's keys right before a burst", {{QStringLiteral("pa"), 150}, {QStringLiteral("6281001\r"), 4, 150}},
         {QStringLiteral("6281001")}, QStringLiteral("pa")},
        {"a person's quick pair, then typing", {{QStringLiteral("zi"), 10}, {QStringLiteral("nc\r"), 150, 0}}, {}, QStringLiteral("zinc"), 1},
    };
    // Equal keys one after the other, as in most codes, come flagged as a held key's when each key's
    // release comes with the next press.
    for (const Keyboard::Releases releases : {Keyboard::Releases::WithItsPress, Keyboard::Releases::WithTheNextPress}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(releases == Keyboard::Releases::WithItsPress ? "released as pressed" : "released with the next press");
            FieldWindow window;
            KeyboardWedgeScanner scanner;
            QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
            Keyboard keyboard(window.window(), releases);
            for (const Typed &typed : c.keys)
                keyboard.type(typed.text, typed.gapMs, typed.pauseMs);
            EXPECT_EQ(codesOf(read), c.codes) << c.name;
            EXPECT_EQ(window.text(), c.text) << c.name;
            EXPECT_EQ(window.accepts(), c.accepts) << c.name;
        }
    }
}

// One scan at 4 ms a key, but for the gaps a busy machine or a person made: the code is read whole
// while three quarters of its gaps are a scanner's, wherever the others fall once its burst has begun;
// a key before the burst is the code's when it came a hiccup late, and a person's when it came at a
// person's pace. Keys at a person's pace throughout are no code.
TEST(KeyboardWedgeScanner, AScanIsReadWholeWhereverItsLateKeysFall)
{
    const QString scan = QStringLiteral("6221000000031\r");
    constexpr qsizetype noCode = -1;
    struct Case
    {
        const char *name;
        // The gaps that differ from 4 ms, each before the key at its place in the scan (13 is the Enter).
        std::map<qsizetype, qint64> gapsMs;
        // Where the code read starts: the keys before it stay in the field.
        qsizetype codeFrom;
    };
    const auto each = [](qsizetype from, qsizetype to, qint64 gapMs) {
        std::map<qsizetype, qint64> gaps;
        for (qsizetype place = from; place <= to; ++place)
            gaps[place] = gapMs;
        return gaps;
    };
    std::map<qsizetype, qint64> lateThenBunched = each(2, 13, 0);
    lateThenBunched[1] = 120;
    std::map<qsizetype, qint64> hiccupThenBunched = each(2, 13, 0);
    hiccupThenBunched[1] = 60;
    std::map<qsizetype, qint64> quickPairs = each(1, 13, 150);
    for (qsizetype place = 1; place <= 13; place += 2)
        quickPairs[place] = 10;
    const QList<Case> cases{
        {"the 2nd and 3rd keys late", {{1, 45}, {2, 45}}, 0},
        {"the first three late", {{1, 45}, {2, 45}, {3, 45}}, 0},
        {"the 2nd key a hiccup late", {{1, 80}}, 0},
        {"the 2nd key long late", {{1, 250}}, 1},
        // Two keys and then a gap at a person's pace are what a typist's quick pair makes: the code
        // is read from the keys after it.
        {"the 3rd key long late", {{2, 250}}, 2},
        {"a hiccup after a key long late", {{1, 150}, {2, 45}}, 1},
        {"two late in the middle", {{6, 45}, {7, 45}}, 0},
        {"the last key and the Enter late", {{12, 45}, {13, 45}}, 0},
        {"three late apart", {{2, 90}, {7, 250}, {13, 60}}, 2},
        {"three late apart once the burst has begun", {{3, 90}, {7, 250}, {13, 60}}, 0},
        {"bunched", each(1, 13, 0), 0},
        {"bunched after a late key", lateThenBunched, 1},
        {"bunched after a hiccup", hiccupThenBunched, 0},
        {"more than a quarter late", {{3, 45}, {6, 45}, {9, 45}, {12, 45}}, noCode},
        {"a person's pace", each(1, 13, 150), noCode},
        {"a person's pace with quick pairs", quickPairs, noCode},
    };
    for (const Case &c : cases) {
        FieldWindow window;
        KeyboardWedgeScanner scanner;
        QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
        QList<qint64> gaps;
        for (qsizetype place = 0; place < scan.size(); ++place) {
            const auto gap = c.gapsMs.find(place);
            gaps.append((place == 0 ? 1000 : 0) + (gap == c.gapsMs.end() ? 4 : gap->second));
        }
        Keyboard(window.window()).type(scan, gaps);
        const QString keys = scan.chopped(1);
        const bool isCode = c.codeFrom != noCode;
        EXPECT_EQ(codesOf(read), isCode ? QStringList{keys.mid(c.codeFrom)} : QStringList()) << c.name;
        EXPECT_EQ(window.text(), isCode ? keys.left(c.codeFrom) : keys) << c.name;
        EXPECT_EQ(window.accepts(), isCode ? 0 : 1) << c.name;
    }
}

// Letters a person typed just before a scan stay in the field, and the scan is read alone, whatever
// the code's length and however soon the scan follows them: also when the typist rolled a pair of
// keys as fast as a scanner types, at the start or the end of the letters.
TEST(KeyboardWedgeScanner, LettersTypedBeforeAScanAreNeverPartOfItsCode)
{
    struct Letters
    {
        QString text;
        // The gap before each letter after the first.
        QList<qint64> gapsMs;
    };
    const QList<Letters> typings{
        {QStringLiteral("p"), {}},
        {QStringLiteral("pa"), {150}},
        {QStringLiteral("par"), {150, 150}},
        {QStringLiteral("para"), {150, 150, 150}},
        {QStringLiteral("zi"), {10}},
        {QStringLiteral("pa"), {20}},
        {QStringLiteral("para"), {20, 150, 150}},
        {QStringLiteral("para"), {150, 150, 10}},
        {QStringLiteral("zinc"), {10, 150, 15}},
        {QStringLiteral("para"), {20, 40, 150}},
    };
    const QStringList codes{QStringLiteral("6221000000031"), QStringLiteral("62210003"), QStringLiteral("6281001")};
    for (const QString &code : codes) {
        for (const Letters &letters : typings) {
            for (const qint64 scanAfterMs : {100, 150, 300}) {
                FieldWindow window;
                KeyboardWedgeScanner scanner;
                QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
                Keyboard keyboard(window.window());
                keyboard.type(letters.text.left(1), 0);
                for (qsizetype at = 1; at < letters.text.size(); ++at)
                    keyboard.type(letters.text.mid(at, 1), letters.gapsMs.at(at - 1), 0);
                keyboard.type(code + QLatin1Char('\r'), 4, scanAfterMs - 4);
                QStringList gaps;
                for (const qint64 gap : letters.gapsMs)
                    gaps << QString::number(gap);
                const std::string name = (letters.text + QLatin1Char(' ') + gaps.join(QLatin1Char('/')) + QLatin1Char(' ') + code).toStdString()
                                         + " after " + std::to_string(scanAfterMs) + " ms";
                EXPECT_EQ(codesOf(read), QStringList{code}) << name;
                EXPECT_EQ(window.text(), letters.text) << name;
                EXPECT_EQ(window.accepts(), 0) << name;
            }
        }
    }
}

// A key held down repeats after a delay a person can feel, at about a scanner's pace: its repeats are
// typing and never start a code or join one, while keys of a scan after it are read.
TEST(KeyboardWedgeScanner, AKeyHeldDownNeverStartsOrJoinsACode)
{
    struct Case
    {
        const char *name;
        std::function<void(Keyboard &)> keys;
        QStringList codes;
        QString text;
        int accepts = 0;
    };
    const QList<Case> cases{
        {"held, then Enter",
         [](Keyboard &keyboard) {
             keyboard.hold(u'0', 500, 20, 30);
             keyboard.type(QStringLiteral("\r"), 30, 0);
         },
         {}, QString(21, u'0'), 1},
        {"held at a quick rate after the shortest delay",
         [](Keyboard &keyboard) {
             keyboard.hold(u'7', 250, 30, 20);
             keyboard.type(QStringLiteral("\r"), 20, 0);
         },
         {}, QString(31, u'7'), 1},
        {"held at the end of a scan's keys",
         [](Keyboard &keyboard) {
             keyboard.type(QStringLiteral("6221"), 4);
             keyboard.hold(u'0', 300, 8, 30, 4);
             keyboard.type(QStringLiteral("\r"), 30, 0);
         },
         {}, QStringLiteral("6221") + QString(9, u'0'), 1},
        {"held, then a scan",
         [](Keyboard &keyboard) {
             keyboard.hold(u'0', 500, 10, 30);
             keyboard.type(QStringLiteral("6281001234567\r"), 4, 150);
         },
         {QStringLiteral("6281001234567")}, QString(11, u'0')},
    };
    for (const Case &c : cases) {
        FieldWindow window;
        KeyboardWedgeScanner scanner;
        QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
        Keyboard keyboard(window.window());
        c.keys(keyboard);
        EXPECT_EQ(codesOf(read), c.codes) << c.name;
        EXPECT_EQ(window.text(), c.text) << c.name;
        EXPECT_EQ(window.accepts(), c.accepts) << c.name;
    }
}

// Keys of a burst that waited too long for the next one (the app was busy) went on to the field;
// the rest of the burst, handed on bunched, still makes one code and takes them back.
TEST(KeyboardWedgeScanner, ABurstTheBusyAppHandedOnInTwoPartsIsOneCode)
{
    FieldWindow window;
    KeyboardWedgeScanner scanner;
    QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
    Keyboard keyboard(window.window());
    keyboard.type(QStringLiteral("622"), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.text() == QStringLiteral("622"); }, TestTime::limit(10000))) << window.text().toStdString();
    keyboard.type(QStringLiteral("1000000031\r"), 4, 0);
    EXPECT_EQ(codesOf(read), QStringList{QStringLiteral("6221000000031")});
    EXPECT_EQ(window.text(), QString());
    EXPECT_EQ(window.accepts(), 0);
}

// A person's key is in the field as soon as it is handled, whatever follows.
TEST(KeyboardWedgeScanner, AKeyAfterAPauseReachesTheFieldAtOnce)
{
    FieldWindow window;
    KeyboardWedgeScanner scanner;
    Keyboard keyboard(window.window());
    keyboard.type(QStringLiteral("z"), 150);
    EXPECT_EQ(window.text(), QStringLiteral("z"));
    keyboard.type(QStringLiteral("i"), 150);
    EXPECT_EQ(window.text(), QStringLiteral("zi"));
}

// A selected text that the burst's first key replaced comes back, selected as it was.
TEST(KeyboardWedgeScanner, ABurstOverASelectionLeavesTheSelection)
{
    FieldWindow window;
    KeyboardWedgeScanner scanner;
    QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
    window.field().setProperty("text", QStringLiteral("zinc"));
    QMetaObject::invokeMethod(&window.field(), "selectAll");
    Keyboard(window.window()).type(QStringLiteral("6281001\r"), 4);
    EXPECT_EQ(codesOf(read), QStringList{QStringLiteral("6281001")});
    EXPECT_EQ(window.text(), QStringLiteral("zinc"));
    EXPECT_EQ(window.field().property("selectedText").toString(), QStringLiteral("zinc"));
}

TEST(KeyboardWedgeScanner, KeysThatNoBurstFollowsReachTheWindowAfterAMomentOrBeforeAClick)
{
    KeyLog window;
    KeyboardWedgeScanner scanner;
    QSignalSpy read(&scanner, &KeyboardWedgeScanner::codeRead);
    Keyboard keyboard(window);
    keyboard.type(QStringLiteral("abc"), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.typed == QStringLiteral("abc"); }, TestTime::limit(10000))) << window.typed.toStdString();
    EXPECT_EQ(window.releases, 3);

    keyboard.type(QStringLiteral("20"), 150);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &click);
    EXPECT_EQ(window.typed, QStringLiteral("abc20*"));
    EXPECT_TRUE(read.isEmpty());
}

// The scan sheet's scanner works over the sales screen's: each code is read once, and typed keys
// reach the window once.
TEST(KeyboardWedgeScanner, TwoScannersReadACodeOnceAndPassTypedKeysOnce)
{
    FieldWindow window;
    KeyboardWedgeScanner screen;
    KeyboardWedgeScanner sheet;
    QSignalSpy screenRead(&screen, &KeyboardWedgeScanner::codeRead);
    QSignalSpy sheetRead(&sheet, &KeyboardWedgeScanner::codeRead);
    Keyboard keyboard(window.window());
    keyboard.type(QStringLiteral("6281001234567\r"), 4);
    EXPECT_EQ(codesOf(sheetRead) + codesOf(screenRead), QStringList{QStringLiteral("6281001234567")});
    EXPECT_EQ(window.text(), QString());
    keyboard.type(QStringLiteral("abc\r"), 150);
    EXPECT_EQ(window.text(), QStringLiteral("abc"));
    EXPECT_EQ(window.accepts(), 1);
}

TEST(KeyboardWedgeScanner, ThePadHandsOnEveryCodeReadWhileHeld)
{
    KeyLog window;
    SunmiScannerController pad;
    QSignalSpy scanned(&pad, &SunmiScannerController::scanned);
    pad.startScanning();
    EXPECT_TRUE(pad.isScanning());
    Keyboard(window).type(QStringLiteral("ABC-001\rABC-002\r"), 3);
    pad.stopScanning();
    EXPECT_FALSE(pad.isScanning());
    EXPECT_EQ(codesOf(scanned), (QStringList{QStringLiteral("ABC-001"), QStringLiteral("ABC-002")}));
}
