/*
 * Keeps one text table per language and answers from the current language, then from the first
 * listed one, then with the key itself. The current language is not a member: it is read back from
 * QLocale's default, which setCurrentLanguage() sets. Texts asked for in C++ and through qsTr end
 * in the same lookup, the latter by way of the nested translator. loadTranslations() announces
 * nothing, so it belongs before setInitialLocale(), whose signal makes the views read their texts.
 */
#include "app_localizations.h"

#include "app_storage.h"
#include "logger_with_tag.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QQmlEngine>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
const QString kArabic = QStringLiteral("ar");
const QStringList kRtlLanguages = {kArabic};

// The table of one language, or none when the file is missing, not a JSON object, or holds a non-text.
std::optional<QHash<QString, QString>> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Malformed JSON parses to a null document, so this test rejects it too.
    if (!document.isObject())
        return std::nullopt;
    QHash<QString, QString> table;
    const QJsonObject members = document.object();
    for (auto member = members.begin(); member != members.end(); ++member) {
        if (!member->isString())
            return std::nullopt;
        table.insert(member.key(), member->toString());
    }
    return table;
}

// The place-holder is filled by hand, never used as a format: the value may hold '%' itself.
QString filled(QString text, const QString &value)
{
    const qsizetype placeHolder = text.indexOf(QLatin1String("%s"));
    // Only the first place-holder is filled: "%s of %s" with 5 becomes "5 of %s". A text without
    // one comes back unchanged.
    if (placeHolder >= 0)
        text.replace(placeHolder, 2, value);
    return text;
}

// The name the language's plural rules give the form of `count` ("one", "few", ...).
QString countForm(const QString &code, qint64 count)
{
    // ICU calls do nothing when handed a status that already holds a failure, so it must start as
    // U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(code.toLatin1().constData()), status));
    // "other" is the one form that every language's plural rules have.
    if (U_FAILURE(status))
        return QStringLiteral("other");
    // In English 1 gives "one" and 2 gives "other"; in Arabic 2 gives "two", 3 gives "few" and 11
    // gives "many".
    const icu::UnicodeString form = rules->select(static_cast<double>(count));
    // Both types hold UTF-16 units. The length is passed because the ICU buffer need not end in a
    // zero.
    return QString(reinterpret_cast<const QChar *>(form.getBuffer()), form.length());
}
} // namespace

AppLocalizations &AppLocalizations::instance()
{
    static AppLocalizations localizations;
    return localizations;
}

AppLocalizations *AppLocalizations::create(QQmlEngine *engine, QJSEngine *)
{
    // The instance is a function-local static, so the engine's garbage collector must never delete
    // it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    // The engine does not hear the application's language change by itself: without this every
    // qsTr text would keep the old language until the views are made again.
    connect(&instance(), &AppLocalizations::languageChanged, engine, &QQmlEngine::retranslate);
    return &instance();
}

AppLocalizations::AppLocalizations()
{
    // A translator can only be installed into an existing application. If the instance is made
    // earlier, setCurrentLanguage() installs it later.
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(&m_translator);
}

const QList<QPair<QString, QString>> &AppLocalizations::languagesMap()
{
    static const QList<QPair<QString, QString>> map = {
        {QStringLiteral("en"), QStringLiteral("English")},
        {kArabic, QStringLiteral("العربية")},
    };
    return map;
}

QList<QLocale> AppLocalizations::supportedLocales()
{
    QList<QLocale> locales;
    for (const auto &[code, name] : languagesMap())
        locales << QLocale(QLocale::codeToLanguage(code));
    return locales;
}

QStringList AppLocalizations::languages()
{
    QStringList names;
    for (const auto &[code, name] : languagesMap())
        names << name;
    return names;
}

std::optional<QString> AppLocalizations::selectedLanguage()
{
    const QString current = currentLanguageCode();
    for (const auto &[code, name] : languagesMap()) {
        if (code == current)
            return name;
    }
    return std::nullopt;
}

QString AppLocalizations::currentLanguageCode()
{
    // The region is dropped: a default locale of en_GB gives "en".
    return QLocale::languageToCode(QLocale().language());
}

bool AppLocalizations::isSelectedLanguageRTL()
{
    return kRtlLanguages.contains(currentLanguageCode());
}

QString AppLocalizations::text(const QString &key)
{
    return instance().lookUp(key);
}

QString AppLocalizations::text(const QString &key, const QString &value)
{
    return filled(text(key), value);
}

QString AppLocalizations::countText(const QString &key, qint64 count)
{
    // Plain digits without group separators, whatever the language: 1234 stays "1234".
    const QString number = QString::number(count);
    // A language without the text says it in English, in English's form for the count.
    for (const QString &code : {currentLanguageCode(), languagesMap().first().first}) {
        // For the key "items" and 3 in Arabic, the tries are items_few and items_other in the
        // Arabic table, then items_other in the English one.
        for (const QString &form : {countForm(code, count), QStringLiteral("other")}) {
            if (const std::optional<QString> found = instance().lookUpIn(code, key + u'_' + form))
                return filled(*found, number);
        }
    }
    return key;
}

// Unlike text(), this falls back neither to English nor to the key: the caller has to handle a
// missing text.
std::optional<QString> AppLocalizations::valueOfLang(const QString &key)
{
    return instance().lookUpIn(kArabic, key);
}

void AppLocalizations::loadTranslations(const QString &folder)
{
    const LoggerWithTag logger = makeLogger(QStringLiteral("AppLocalizations"));
    // Cleared first, so a language whose file fails to load keeps no texts from an earlier load or
    // from setTable().
    m_translationsMap.clear();
    for (const auto &[code, name] : languagesMap()) {
        const QString fileName = QStringLiteral("localization_%1.json").arg(code);
        if (auto table = readTable(folder + u'/' + fileName))
            m_translationsMap.insert(code, *std::move(table));
        else
            logger.error(QStringLiteral("Unable to load ") + fileName);
    }
}

void AppLocalizations::setInitialLocale(const AppStorage &storage, const QLocale &device)
{
    const std::optional<QString> stored = storage.selectedLanguageCode();
    const QString deviceCode = QLocale::languageToCode(device.language());
    // A stored code that is not on the list is passed over: "fr" stored on an Arabic device starts
    // the app in Arabic.
    if (stored && isSupported(*stored))
        setCurrentLanguage(*stored);
    else if (isSupported(deviceCode))
        setCurrentLanguage(deviceCode);
    else
        setCurrentLanguage(languagesMap().first().first);
}

void AppLocalizations::setCurrentLanguage(const QString &code)
{
    // Must come first: the layout direction, the choice of Qt's translation and the lookups below
    // all read the language back from this default.
    QLocale::setDefault(QLocale(QLocale::codeToLanguage(code)));
    // Without a GUI application the direction and translators are left alone, but the signal still
    // goes out.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        application->setLayoutDirection(isSelectedLanguageRTL() ? Qt::RightToLeft : Qt::LeftToRight);
        // Installing again posts a language change, on which the QML engine re-evaluates qsTr texts.
        QCoreApplication::removeTranslator(&m_qtTranslator);
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::installTranslator(&m_translator);
        // Installed last, Qt's translator is asked first: it knows only Qt's own contexts, while the
        // app's answers every text, with the key itself when its tables lack it.
        if (m_qtTranslator.load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_qtTranslator);
    }
    // Emitted once the translators are in place, because directly connected receivers read their
    // texts again at once.
    emit languageChanged();
}

// Replaces the language's whole table without a signal, so texts already bound stay until the next
// language change.
void AppLocalizations::setTable(const QString &code, QHash<QString, QString> table)
{
    m_translationsMap.insert(code, std::move(table));
}

bool AppLocalizations::isSupported(const QString &code)
{
    return std::any_of(languagesMap().begin(), languagesMap().end(), [&code](const auto &entry) { return entry.first == code; });
}

QString AppLocalizations::lookUp(const QString &key) const
{
    for (const QString &code : {currentLanguageCode(), languagesMap().first().first}) {
        if (std::optional<QString> found = lookUpIn(code, key))
            return *std::move(found);
    }
    return key;
}

// A language without a table and a table without the key give the same empty answer, so callers
// simply try their next source. An empty text in a table counts as found.
std::optional<QString> AppLocalizations::lookUpIn(const QString &code, const QString &key) const
{
    const auto table = m_translationsMap.constFind(code);
    if (table == m_translationsMap.constEnd())
        return std::nullopt;
    const auto text = table->constFind(key);
    if (text == table->constEnd())
        return std::nullopt;
    return *text;
}

// The source text is the key. Context, disambiguation and count are ignored, so one key reads the
// same in every view, and plural forms come only from countText().
QString AppLocalizations::Translator::translate(const char *, const char *sourceText, const char *, int) const
{
    return m_owner.lookUp(QString::fromUtf8(sourceText));
}
