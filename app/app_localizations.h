#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppStorage;
class QJSEngine;
class QQmlEngine;

// The supported languages, their translation tables and the current language of the app.
// Texts are looked up through Qt's translation system (qsTr in views); a language change makes
// every engine that uses this singleton re-evaluate its bound texts. The current language is also
// QLocale's default, and Qt's own texts follow it where Qt ships a translation.
class AppLocalizations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList languages READ languages CONSTANT)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguageName NOTIFY languageChanged)
    Q_PROPERTY(bool isSelectedLanguageRTL READ isSelectedLanguageRTL NOTIFY languageChanged)

public:
    static AppLocalizations &instance();
    static AppLocalizations *create(QQmlEngine *, QJSEngine *);

    // Language code -> display name, in the order languages are offered; the first is the fallback.
    [[nodiscard]] static const QList<QPair<QString, QString>> &languagesMap();
    [[nodiscard]] static QList<QLocale> supportedLocales();
    [[nodiscard]] static QStringList languages();
    // The display name of the current language; none when it is not a supported one.
    [[nodiscard]] static std::optional<QString> selectedLanguage();
    [[nodiscard]] static QString currentLanguageCode();
    [[nodiscard]] static bool isSelectedLanguageRTL();
    // The text of a key in the current language, else English, else the key itself.
    [[nodiscard]] static QString text(const QString &key);
    // The same with its one printf-style place-holder ("%s") filled with the value.
    [[nodiscard]] static QString text(const QString &key, const QString &value);
    // The text of a key for a count, in the form its language gives that count: the key followed
    // by "_zero", "_one", "_two", "_few", "_many" or "_other", as the language's plural rules name
    // the count's form (English has "_one" and "_other"); "_other" stands in for a form the table
    // lacks. Its "%s" is filled with the count.
    [[nodiscard]] static QString countText(const QString &key, qint64 count);
    // The Arabic text of a key whatever the current language (receipts print Arabic titles).
    [[nodiscard]] static std::optional<QString> valueOfLang(const QString &key);

    // Reads "localization_<code>.json" for every supported language from `folder`; a table that
    // cannot be read is logged and left out, so its texts fall back to English.
    void loadTranslations(const QString &folder = QStringLiteral(":/Vendora/assets/locale"));
    // The starting language: the stored one, else the device's, else the first supported one.
    void setInitialLocale(const AppStorage &storage, const QLocale &device = QLocale::system());
    void setCurrentLanguage(const QString &code);
    void setTable(const QString &code, QHash<QString, QString> table);

signals:
    void languageChanged();

private:
    class Translator : public QTranslator
    {
    public:
        explicit Translator(const AppLocalizations &owner) : m_owner(owner) {}
        [[nodiscard]] bool isEmpty() const override { return false; }
        QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;

    private:
        const AppLocalizations &m_owner;
    };

    AppLocalizations();
    [[nodiscard]] QString lookUp(const QString &key) const;
    [[nodiscard]] std::optional<QString> lookUpIn(const QString &code, const QString &key) const;
    [[nodiscard]] QString selectedLanguageName() const { return selectedLanguage().value_or(QString()); }
    [[nodiscard]] static bool isSupported(const QString &code);

    QHash<QString, QHash<QString, QString>> m_translationsMap;
    Translator m_translator{*this};
    // Qt's own texts (standard buttons, the print dialog, text menus) in the current language.
    QTranslator m_qtTranslator;
};
