/*
 * Checks one-time codes, their validation, the position inside an interval and the reading of the
 * secret's pieces against fixed values. Table rows go through code generation and then validation
 * at the same instant, while separate tests probe step edges, unusable input and string
 * comparison. Time is passed in as milliseconds, so no expected code depends on the clock. The
 * settings test writes a small ini file to a temporary directory and reads it back.
 */
#include "totp/totp_helper.h"

#include "support/test_secret.h"
#include "totp/totp_secret.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextStream>

namespace {

// At 56 characters this passes the 32-byte mark. It must stay defined above kCodes, which copies
// it during initialisation in order of definition.
const QString kLongKey = QStringLiteral("k3y-of-a-supervisor-that-is-longer-than-thirty-two-bytes");

struct CodeCase
{
    const char *name;
    TOTPSecret::Parts parts;
    QString key;
    // In seconds, while msecs is in milliseconds: with 30, the second step begins at msecs 30'000.
    int interval;
    qint64 msecs;
    const char *code;
};

// Expected codes come from tests/totp/reference_codes.py, written from the algorithm's steps alone.
const CodeCase kCodes[] = {
    {"EpochStart", kTestSecretParts, QStringLiteral("ABCDEF"), 30, 0, "982212"},
    {"LastMillisecondOfTheFirstStep", kTestSecretParts, QStringLiteral("ABCDEF"), 30, 29'999, "982212"},
    {"FirstMillisecondOfTheSecondStep", kTestSecretParts, QStringLiteral("ABCDEF"), 30, 30'000, "350758"},
    {"LateTime", kTestSecretParts, QStringLiteral("ABCDEF"), 30, 1'234'567'890'123, "803487"},
    {"LeadingZerosKept", kTestSecretParts, QStringLiteral("ABCDEF"), 30, 4'230'000, "000115"},
    {"StepBeforeTheLeadingZeros", kTestSecretParts, QStringLiteral("ABCDEF"), 30, 4'229'999, "380131"},
    {"KeyLongerThanThirtyTwoBytes", kTestSecretParts, kLongKey, 60, 1'700'000'039'999, "905352"},
    {"KeyLongerThanThirtyTwoBytesNextStep", kTestSecretParts, kLongKey, 60, 1'700'000'040'000, "864901"},
    {"OneCharacterKeyOneSecondInterval", kTestSecretParts, QStringLiteral("Z"), 1, 1, "045138"},
    {"ArabicKeyUsesTheLowBitsOfEachCharacter", kTestSecretParts, QStringLiteral("مفتاح"), 30, 1'700'000'000'000, "880079"},
    {"OtherDeploymentPiecesGiveOtherCodes", {QStringLiteral("Lm0Pq7R"), QStringLiteral("~")}, QStringLiteral("ABCDEF"), 30, 0, "789994"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to share CodeCase's namespace;
// failures then print the row's name instead of its raw bytes.
void PrintTo(const CodeCase &row, std::ostream *out)
{
    *out << row.name;
}

class TOTPCodeTable : public ::testing::TestWithParam<CodeCase>
{
};

} // namespace

TEST_P(TOTPCodeTable, GivesTheReferenceCode)
{
    const CodeCase &row = GetParam();
    EXPECT_EQ(TOTPHelper::codeAt(row.parts, row.key, row.interval, row.msecs), QString::fromLatin1(row.code));
    EXPECT_TRUE(TOTPHelper::validateCodeAt(row.parts, row.key, row.interval, QString::fromLatin1(row.code), row.msecs));
}

// Row names become test names, so each must be unique and hold only ASCII letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Codes, TOTPCodeTable, ::testing::ValuesIn(kCodes),
                         [](const ::testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

TEST(TOTPHelper, OnlyTheCurrentStepsCodeIsAccepted)
{
    const QString key = QStringLiteral("ABCDEF");
    // 350758 is the code of [30 s, 60 s); 982212 the one before.
    EXPECT_TRUE(TOTPHelper::validateCodeAt(kTestSecretParts, key, 30, QStringLiteral("350758"), 59'999));
    // 30'000 / 30'000 is already step 1, so the code of step 0 is refused without any grace
    // period.
    EXPECT_FALSE(TOTPHelper::validateCodeAt(kTestSecretParts, key, 30, QStringLiteral("982212"), 30'000));
    EXPECT_FALSE(TOTPHelper::validateCodeAt(kTestSecretParts, key, 30, QStringLiteral("350758"), 60'000));
    // Wrong lengths, blanks and other characters never pass.
    for (const char *typed : {"35075", "3507580", "", " 350758", "35075８"})
        EXPECT_FALSE(TOTPHelper::validateCodeAt(kTestSecretParts, key, 30, QString::fromUtf8(typed), 45'000)) << typed;
    // The code "000115" needs its zeros.
    EXPECT_FALSE(TOTPHelper::validateCodeAt(kTestSecretParts, key, 30, QStringLiteral("115"), 4'230'000));
}

TEST(TOTPHelper, AFeatureWithoutKeyOrUsableIntervalHasNoCodeAndNeverValidates)
{
    EXPECT_EQ(TOTPHelper::codeAt(kTestSecretParts, QString(), 30, 0), std::nullopt);
    EXPECT_EQ(TOTPHelper::codeAt(kTestSecretParts, QStringLiteral("ABCDEF"), 0, 0), std::nullopt);
    EXPECT_EQ(TOTPHelper::codeAt(kTestSecretParts, QStringLiteral("ABCDEF"), -30, 0), std::nullopt);
    // 982212 is the right code for this key at 0 with a 30-second interval, so the refusal has to
    // come from the interval of 0.
    EXPECT_FALSE(TOTPHelper::validateCodeAt(kTestSecretParts, QStringLiteral("ABCDEF"), 0, QStringLiteral("982212"), 0));
    EXPECT_EQ(TOTPHelper::elapsedTimeAt(0, 12'345), std::chrono::milliseconds(0));
}

TEST(TOTPHelper, ElapsedTimeIsThePositionInsideTheInterval)
{
    EXPECT_EQ(TOTPHelper::elapsedTimeAt(30, 0), std::chrono::milliseconds(0));
    EXPECT_EQ(TOTPHelper::elapsedTimeAt(30, 29'999), std::chrono::milliseconds(29'999));
    EXPECT_EQ(TOTPHelper::elapsedTimeAt(30, 30'000), std::chrono::milliseconds(0));
    // 1'700'000'040'000 is a whole multiple of 60'000, which leaves 1'250.
    EXPECT_EQ(TOTPHelper::elapsedTimeAt(60, 1'700'000'041'250), std::chrono::milliseconds(1'250));
}

TEST(TOTPHelper, ConstantTimeComparisonNeedsEqualLengthAndEveryCharacter)
{
    EXPECT_TRUE(TOTPHelper::constantTimeEquals(QStringLiteral("012345"), QStringLiteral("012345")));
    EXPECT_FALSE(TOTPHelper::constantTimeEquals(QStringLiteral("012345"), QStringLiteral("012346")));
    EXPECT_FALSE(TOTPHelper::constantTimeEquals(QStringLiteral("012345"), QStringLiteral("112345")));
    // The shorter text is a prefix of the longer, so comparing just the shared characters would
    // accept it.
    EXPECT_FALSE(TOTPHelper::constantTimeEquals(QStringLiteral("012345"), QStringLiteral("01234")));
}

TEST(TOTPSecret, ReadsThePairOfTheDeploymentSettingsAndRefusesAnyOtherShape)
{
    const QTemporaryDir dir;
    // Each call truncates and rewrites the same file, so a returned path must be read before the
    // next call. The temporary stream flushes at the end of its statement and the file closes on
    // return, so the reader sees the full text.
    const auto write = [&dir](const QString &section) {
        const QString name = dir.filePath(QStringLiteral("deployment.ini"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream(&file) << "[environments]\ncurrent=local\n" << section;
        return name;
    };

    // This prefix has 8 characters and is refused; the next, one character shorter, is accepted
    // with its comma, semicolon and blank intact.
    const auto parts = TOTPSecret::read(write(QStringLiteral("[oneTimeCodes]\nsecretPrefix=\"Ab,;d 9x\"\nsecretSeparator=\";\"\n")));
    EXPECT_FALSE(parts);
    const auto quoted = TOTPSecret::read(write(QStringLiteral("[oneTimeCodes]\nsecretPrefix=\"Ab,;d 9\"\nsecretSeparator=\";\"\n")));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->prefix, QStringLiteral("Ab,;d 9"));
    EXPECT_EQ(quoted->separator, QStringLiteral(";"));

    struct Refused
    {
        const char *section;
        const char *reason;
    };
    // The last two rows carry a 7-character prefix, so the separator is what gets refused.
    // Searching the message for "Abcdef" also catches "Abcdefg".
    for (const Refused &row : {Refused{"", "secretPrefix"},
                               Refused{"[oneTimeCodes]\nsecretPrefix=Abcdef\nsecretSeparator=~\n", "secretPrefix"},
                               Refused{"[oneTimeCodes]\nsecretPrefix=Abcdefg\n", "secretSeparator"},
                               Refused{"[oneTimeCodes]\nsecretPrefix=Abcdefg\nsecretSeparator=~~\n", "secretSeparator"}}) {
        // Fresh for each row, so a reason left by an earlier row cannot satisfy the check.
        QString problem;
        EXPECT_FALSE(TOTPSecret::read(write(QString::fromLatin1(row.section)), &problem)) << row.section;
        EXPECT_TRUE(problem.contains(QLatin1String(row.reason))) << problem.toStdString();
        // The reason never carries a value of the file.
        EXPECT_FALSE(problem.contains(QLatin1String("Abcdef"))) << problem.toStdString();
    }
    EXPECT_FALSE(TOTPSecret::read(dir.filePath(QStringLiteral("missing.ini"))));
}
