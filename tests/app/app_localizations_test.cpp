/*
 * Exercises AppLocalizations: lookup and its fallbacks, count forms, the starting language, layout
 * direction and the tables shipped in the app's resources. The tests share one process-wide
 * instance, into which they load fixture tables, a broken set or the shipped ones. Because that
 * state outlives a test, the fixture puts the shipped tables and English back after each one. Some
 * tests also read the shipped JSON directly, since a lookup that falls back would hide a gap in
 * it.
 */
#include "app_localizations.h"
#include "app_storage.h"
#include "support/clean_preferences.h"
#include "in_memory_credential_store.h"
#include "support/log_capture.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>

namespace {

const QString kFixture = QStringLiteral(VENDORA_TEST_DATA "/locale_fixture");

class AppLocalizationsTest : public CleanPreferences
{
protected:
    void TearDown() override
    {
        // Called without a path, this loads the shipped tables again, so fixture texts do not
        // reach the next test. The tests that never call loadTranslations() depend on it.
        AppLocalizations::instance().loadTranslations();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    // A reference to the shared instance, so calls through it and the static calls in the tests
    // act on the same state.
    AppLocalizations &localizations = AppLocalizations::instance();
};

} // namespace

TEST_F(AppLocalizationsTest, LookupFallsBackFromCurrentToEnglishToTheKey)
{
    localizations.loadTranslations(kFixture);
    localizations.setCurrentLanguage(QStringLiteral("ar"));

    EXPECT_EQ(AppLocalizations::text(QStringLiteral("greeting")), QStringLiteral("مرحبا"));
    // The fixture's Arabic table has no "farewell", so the English text answers. A key that
    // neither table has comes back as itself.
    EXPECT_EQ(AppLocalizations::text(QStringLiteral("farewell")), QStringLiteral("Goodbye"));
    EXPECT_EQ(AppLocalizations::text(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
    EXPECT_EQ(QCoreApplication::translate("Main", "greeting"), QStringLiteral("مرحبا")) << "qsTr in views takes the same path";
}

// Each language says a count in its own forms; a text only English has is said in English's.
TEST_F(AppLocalizationsTest, ACountTakesTheFormItsLanguageGivesIt)
{
    localizations.loadTranslations(kFixture);
    struct Case
    {
        const char *language;
        qint64 count;
        QString key;
        QString text;
    };
    // The Arabic counts sit on the edges of the plural forms: 0, 1 and 2 have their own, 3 to 10
    // take few, 11 to 99 many, and 100 the general form. Larger counts go by their last two
    // digits, so 103 reads like 3, but 102 takes the general form because the dual belongs to 2
    // alone. English 21 shows that only 1 itself is singular. "crates" exists in English only, so
    // under Arabic 1 still gives "1 crate". An unknown key comes back bare, without its count.
    const Case cases[] = {
        {"en", 1, QStringLiteral("boxes"), QStringLiteral("1 box")},
        {"en", 0, QStringLiteral("boxes"), QStringLiteral("0 boxes")},
        {"en", 2, QStringLiteral("boxes"), QStringLiteral("2 boxes")},
        {"en", 21, QStringLiteral("boxes"), QStringLiteral("21 boxes")},
        {"ar", 0, QStringLiteral("boxes"), QStringLiteral("لا صناديق")},
        {"ar", 1, QStringLiteral("boxes"), QStringLiteral("صندوق واحد")},
        {"ar", 2, QStringLiteral("boxes"), QStringLiteral("صندوقان")},
        {"ar", 3, QStringLiteral("boxes"), QStringLiteral("3 صناديق")},
        {"ar", 10, QStringLiteral("boxes"), QStringLiteral("10 صناديق")},
        {"ar", 11, QStringLiteral("boxes"), QStringLiteral("11 صندوقًا")},
        {"ar", 99, QStringLiteral("boxes"), QStringLiteral("99 صندوقًا")},
        {"ar", 100, QStringLiteral("boxes"), QStringLiteral("100 صندوق")},
        {"ar", 102, QStringLiteral("boxes"), QStringLiteral("102 صندوق")},
        {"ar", 103, QStringLiteral("boxes"), QStringLiteral("103 صناديق")},
        {"ar", 1, QStringLiteral("crates"), QStringLiteral("1 crate")},
        {"ar", 5, QStringLiteral("crates"), QStringLiteral("5 crates")},
        {"en", 3, QStringLiteral("no_such_key"), QStringLiteral("no_such_key")},
    };
    for (const Case &c : cases) {
        localizations.setCurrentLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(AppLocalizations::countText(c.key, c.count), c.text) << c.language << " " << c.count << " " << c.key.toStdString();
    }
}

// A text said of a count has every form its language gives counts, so a translator who left one
// out hears of it here rather than from a cashier.
TEST_F(AppLocalizationsTest, ShippedCountTextsHaveEveryFormOfTheirLanguage)
{
    // The names are the key endings, so the English "one" form of a text is stored under its stem
    // followed by "_one".
    const QList<QPair<QString, QStringList>> forms{
        {QStringLiteral("en"), {QStringLiteral("one"), QStringLiteral("other")}},
        {QStringLiteral("ar"), {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("few"), QStringLiteral("many"),
                                QStringLiteral("other")}},
    };
    for (const auto &[language, names] : forms) {
        QFile table(QStringLiteral(":/Vendora/assets/locale/localization_%1.json").arg(language));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << language.toStdString();
        const QJsonObject texts = QJsonDocument::fromJson(table.readAll()).object();
        const QString other = QStringLiteral("_other");
        for (const QString &key : texts.keys()) {
            // The "_other" key is what marks a text as one said of a count; keys without that
            // ending are passed over here and only looked up as siblings.
            if (!key.endsWith(other))
                continue;
            // Keeps the underscore: "boxes_other" becomes "boxes_", and adding "few" gives the
            // "boxes_few" that Arabic must have.
            const QString stem = key.chopped(other.size()) + u'_';
            for (const QString &name : names)
                EXPECT_TRUE(texts.contains(stem + name)) << language.toStdString() << ": no " << (stem + name).toStdString();
        }
    }
}

TEST_F(AppLocalizationsTest, ArabicValueWhateverTheCurrentLanguage)
{
    localizations.loadTranslations(kFixture);
    localizations.setCurrentLanguage(QStringLiteral("en"));

    EXPECT_EQ(AppLocalizations::valueOfLang(QStringLiteral("greeting")), QStringLiteral("مرحبا"));
    // Unlike text(), valueOfLang() does not fall back to English: a key without an Arabic text
    // gives an empty optional. The test of the shipped tables below relies on this.
    EXPECT_FALSE(AppLocalizations::valueOfLang(QStringLiteral("farewell")).has_value());
}

TEST_F(AppLocalizationsTest, UnreadableTableIsLoggedAndFallsBackToEnglish)
{
    // Has to exist before loadTranslations(), because the error is logged during the load.
    LogCapture capture;
    localizations.loadTranslations(QStringLiteral(VENDORA_TEST_DATA "/locale_broken"));
    localizations.setCurrentLanguage(QStringLiteral("ar"));

    EXPECT_TRUE(capture.contains(QStringLiteral("Error: Unable to load localization_ar.json")));
    // Only the Arabic table of this set is broken. The English one loads, which is why Arabic can
    // still be chosen and "greeting" then reads "Hello".
    EXPECT_FALSE(capture.contains(QStringLiteral("localization_en.json")));
    EXPECT_EQ(AppLocalizations::text(QStringLiteral("greeting")), QStringLiteral("Hello"));
    EXPECT_FALSE(AppLocalizations::valueOfLang(QStringLiteral("greeting")).has_value());
}

TEST_F(AppLocalizationsTest, ArabicIsLaidOutRightToLeft)
{
    localizations.setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_TRUE(AppLocalizations::isSelectedLanguageRTL());
    // Choosing a language also sets the layout direction of the whole application, so the test
    // switches back to see that the direction returns as well.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(AppLocalizations::selectedLanguage(), QStringLiteral("العربية"));

    localizations.setCurrentLanguage(QStringLiteral("en"));
    EXPECT_FALSE(AppLocalizations::isSelectedLanguageRTL());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(AppLocalizations::selectedLanguage(), QStringLiteral("English"));
}

TEST_F(AppLocalizationsTest, LanguagesInOfferedOrder)
{
    EXPECT_EQ(AppLocalizations::languages(), (QStringList{QStringLiteral("English"), QStringLiteral("العربية")}));
    EXPECT_EQ(AppLocalizations::supportedLocales(), (QList<QLocale>{QLocale(QLocale::English), QLocale(QLocale::Arabic)}));
}

// A stored code wins only if the app offers that language. "de" is not offered, so the device
// decides as if nothing were stored: Arabic for Egypt, English for the United States. A French
// device with nothing stored ends at English. Only the device's language counts, as Saudi Arabia
// and Egypt both lead to "ar".
TEST_F(AppLocalizationsTest, StartingLanguageIsStoredThenDeviceThenEnglish)
{
    const struct
    {
        const char *stored;
        QLocale device;
        const char *expected;
    } cases[] = {
        {nullptr, QLocale(QLocale::French, QLocale::France), "en"},
        {nullptr, QLocale(QLocale::Arabic, QLocale::SaudiArabia), "ar"},
        {"ar", QLocale(QLocale::English, QLocale::UnitedStates), "ar"},
        {"de", QLocale(QLocale::English, QLocale::UnitedStates), "en"},
        {"de", QLocale(QLocale::Arabic, QLocale::Egypt), "ar"},
    };
    AppStorage storage(std::make_shared<InMemoryCredentialStore>());
    for (const auto &testCase : cases) {
        // Runs the inherited set-up again for each case, so that a code stored by one case is not
        // what the next one finds.
        SetUp();
        if (testCase.stored)
            storage.setSelectedLanguageCode(QString::fromLatin1(testCase.stored));
        localizations.setInitialLocale(storage, testCase.device);
        EXPECT_EQ(AppLocalizations::currentLanguageCode().toStdString(), testCase.expected)
            << "stored " << (testCase.stored ? testCase.stored : "nothing") << ", device "
            << testCase.device.name().toStdString();
    }
}

TEST_F(AppLocalizationsTest, ShippedTablesLoadAndEveryEnglishKeyHasAnArabicText)
{
    LogCapture capture;
    localizations.loadTranslations();
    EXPECT_FALSE(capture.contains(QStringLiteral("Unable to load")));

    QFile english(QStringLiteral(":/Vendora/assets/locale/localization_en.json"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    const QStringList keys = QJsonDocument::fromJson(english.readAll()).object().keys();
    // With no keys the loop below would check nothing and still pass.
    ASSERT_FALSE(keys.isEmpty());
    for (const QString &key : keys)
        EXPECT_TRUE(AppLocalizations::valueOfLang(key).has_value()) << "no Arabic text for " << key.toStdString();
}

// A key written twice keeps only one of its texts without a word; merged tables are prone to it.
TEST(AppLocalizationTables, HoldEachKeyOnce)
{
    // Works on the raw text because a parsed JSON object holds one value per key and can no longer
    // show a repeat. The multiline option lets ^ match at each line start. Exactly four spaces
    // before the quote pick the top level, so a key indented deeper does not match. The group
    // steps over escaped characters, so an escaped quote inside a key does not end it early.
    static const QRegularExpression topLevelKey(QStringLiteral(R"re(^    "((?:[^"\\]|\\.)*)"\s*:)re"),
                                                QRegularExpression::MultilineOption);
    for (const char *language : {"en", "ar"}) {
        QFile table(QStringLiteral(":/Vendora/assets/locale/localization_%1.json").arg(QLatin1String(language)));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << language;
        QSet<QString> seen;
        for (const QRegularExpressionMatch &match : topLevelKey.globalMatch(QString::fromUtf8(table.readAll()))) {
            EXPECT_FALSE(seen.contains(match.captured(1))) << language << ": " << match.captured(1).toStdString();
            seen.insert(match.captured(1));
        }
        // Fails when the pattern matched nothing, for instance after a change of indentation,
        // instead of passing without having compared a key.
        EXPECT_FALSE(seen.isEmpty()) << language;
    }
}

// Qt's own texts (standard buttons, the print dialog, the text fields' menu) switch with the app,
// while the app's own texts keep coming from its tables.
TEST_F(AppLocalizationsTest, QtsOwnTextsFollowTheLanguage)
{
    // The contexts and sources are Qt's own. Under English each source is expected back unchanged,
    // while "login" is a key of the app's tables and has to give a text in both languages.
    const struct
    {
        const char *context;
        const char *source;
        QString arabic;
    } cases[] = {
        {"QPlatformTheme", "OK", QStringLiteral("حسنًا")},
        {"QPlatformTheme", "Cancel", QStringLiteral("ألغِ")},
        {"QPlatformTheme", "Save", QStringLiteral("احفظ")},
        {"QPrintDialog", "Print", QStringLiteral("اطبع")},
        {"QLineEdit", "&Copy", QStringLiteral("ا&نسخ")},
    };
    localizations.loadTranslations();
    localizations.setCurrentLanguage(QStringLiteral("ar"));
    for (const auto &qtText : cases)
        EXPECT_EQ(QCoreApplication::translate(qtText.context, qtText.source), qtText.arabic) << qtText.source;
    EXPECT_EQ(QCoreApplication::translate("LoginScreen", "login"), QStringLiteral("تسجيل الدخول"));

    localizations.setCurrentLanguage(QStringLiteral("en"));
    for (const auto &qtText : cases)
        EXPECT_EQ(QCoreApplication::translate(qtText.context, qtText.source), QString::fromUtf8(qtText.source)) << qtText.source;
    EXPECT_EQ(QCoreApplication::translate("LoginScreen", "login"), QStringLiteral("Login"));
}

TEST_F(AppLocalizationsTest, ViewsFollowTheTextDirection)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vendora\n"
                      "Item { LayoutMirroring.enabled: AppLocalizations.isSelectedLanguageRTL\n"
                      "       property bool mirrored: LayoutMirroring.enabled }",
                      QUrl());
    // Created once and kept through both switches, so the values below change only if the binding
    // to isSelectedLanguageRTL is told of the new language. Declared after the engine, the view is
    // also destroyed before it.
    const std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();

    localizations.setCurrentLanguage(QStringLiteral("ar"));
    EXPECT_TRUE(view->property("mirrored").toBool());
    localizations.setCurrentLanguage(QStringLiteral("en"));
    EXPECT_FALSE(view->property("mirrored").toBool());
}
