#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTranslator>

// The supported languages, their translation tables and the current language of the app.
// Texts are looked up through Qt's translation system (qsTr in views), so a language change
// re-evaluates every bound text; the current language is also QLocale's default.
class AppLocalizations : public QObject
{
    Q_OBJECT

public:
    static AppLocalizations &instance();

    [[nodiscard]] static QString currentLanguageCode();
    [[nodiscard]] static bool isSelectedLanguageRTL();
    // The text of a key in the current language, else English, else the key itself.
    [[nodiscard]] static QString text(const QString &key);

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

    QHash<QString, QHash<QString, QString>> m_translationsMap;
    Translator m_translator{*this};
};
