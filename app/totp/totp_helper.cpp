/*
 * Computes and checks six-digit time-based codes. The calls without a time argument read the
 * system clock, and those for codes also fetch the secret pieces, before handing over to the
 * variants that take a time. There the secret becomes Base32 text, the text becomes the HMAC key,
 * and the digest of the interval counter is cut down to six digits.
 */
#include "totp/totp_helper.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QtEndian>

#include <array>

namespace {

constexpr qsizetype kHmacKeyLength = 32;
constexpr quint32 kCodeModulus = 1'000'000;
constexpr int kCodeDigits = 6;

// The secret's characters as bytes (the low 8 bits of each), as RFC 4648 Base32 text with "=" padding.
QByteArray base32Text(const QString &secret)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    QByteArray bytes;
    bytes.reserve(secret.size());
    for (const QChar character : secret)
        bytes.append(static_cast<char>(character.unicode() & 0xFF));
    QByteArray text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        // Old bits may fall off the top, since just the lowest `bits` bits are still to be
        // written.
        buffer = (buffer << 8) | static_cast<quint8>(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(kAlphabet[(buffer >> bits) & 0x1F]);
        }
    }
    // Left-over bits are filled with zeros on the right: the single byte 0x41 gives I, then 001
    // becomes 00100, which is E, and padding makes it IE======.
    if (bits > 0)
        text.append(kAlphabet[(buffer << (5 - bits)) & 0x1F]);
    while (text.size() % 8 != 0)
        text.append('=');
    return text;
}

// The Base32 text itself is the key; a short one is repeated and cut to 32 bytes.
QByteArray hmacKey(const QString &secret)
{
    const QByteArray text = base32Text(secret);
    if (text.size() >= kHmacKeyLength)
        return text;
    QByteArray key;
    // The text is not empty here, because codeAt() refuses an empty key, so the loop ends; 24
    // characters are doubled to 48 and cut to 32.
    while (key.size() < kHmacKeyLength)
        key.append(text);
    return key.left(kHmacKeyLength);
}

} // namespace

std::optional<QString> TOTPHelper::generateCode(const QString &key, int interval)
{
    const auto parts = TOTPSecret::current();
    if (!parts)
        return std::nullopt;
    return codeAt(*parts, key, interval, QDateTime::currentMSecsSinceEpoch());
}

bool TOTPHelper::validateCode(const QString &key, int interval, const QString &typedCode)
{
    const auto parts = TOTPSecret::current();
    return parts && validateCodeAt(*parts, key, interval, typedCode, QDateTime::currentMSecsSinceEpoch());
}

std::chrono::milliseconds TOTPHelper::getElapsedTime(int interval)
{
    return elapsedTimeAt(interval, QDateTime::currentMSecsSinceEpoch());
}

std::optional<QString> TOTPHelper::codeAt(const TOTPSecret::Parts &parts, const QString &key, int interval, qint64 msecsSinceEpoch)
{
    if (key.isEmpty() || interval <= 0 || msecsSinceEpoch < 0)
        return std::nullopt;
    // Whole intervals since the epoch: 59000 ms with interval 30 gives 59 / 30 = 1.
    const quint64 counter = static_cast<quint64>(msecsSinceEpoch / 1000) / static_cast<quint64>(interval);
    std::array<char, 8> message{};
    qToBigEndian(counter, message.data());
    const QByteArray digest = QMessageAuthenticationCode::hash(QByteArray(message.data(), message.size()),
                                                               hmacKey(parts.prefix + parts.separator + key), QCryptographicHash::Sha256);
    // The last byte's low four bits pick an offset of 0 to 15, so the four bytes read end at index
    // 18 at most, inside the 32-byte digest.
    const int offset = static_cast<quint8>(digest.back()) & 0x0F;
    const quint32 number = qFromBigEndian<quint32>(digest.constData() + offset) & 0x7FFFFFFF;
    // Leading zeros are kept: 5000042 leaves 42, shown as 000042.
    return QStringLiteral("%1").arg(number % kCodeModulus, kCodeDigits, 10, QLatin1Char('0'));
}

bool TOTPHelper::validateCodeAt(const TOTPSecret::Parts &parts, const QString &key, int interval, const QString &typedCode,
                                qint64 msecsSinceEpoch)
{
    const auto expected = codeAt(parts, key, interval, msecsSinceEpoch);
    return expected && constantTimeEquals(*expected, typedCode);
}

std::chrono::milliseconds TOTPHelper::elapsedTimeAt(int interval, qint64 msecsSinceEpoch)
{
    if (interval <= 0)
        return std::chrono::milliseconds(0);
    // Widened before multiplying, so a large interval does not overflow int.
    return std::chrono::milliseconds(msecsSinceEpoch % (static_cast<qint64>(interval) * 1000));
}

bool TOTPHelper::constantTimeEquals(const QString &expected, const QString &typed)
{
    if (expected.size() != typed.size())
        return false;
    // A differing bit stays set in here, so the loop runs to the end wherever the difference is.
    char16_t difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= expected.at(i).unicode() ^ typed.at(i).unicode();
    return difference == 0;
}
