#include "app_localizations.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
const QString kFallbackLanguage = QStringLiteral("en");
const QStringList kRtlLanguages = {QStringLiteral("ar")};
} // namespace

AppLocalizations &AppLocalizations::instance()
{
    static AppLocalizations localizations;
    return localizations;
}

AppLocalizations::AppLocalizations()
{
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(&m_translator);
}

QString AppLocalizations::currentLanguageCode()
{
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

void AppLocalizations::setCurrentLanguage(const QString &code)
{
    QLocale::setDefault(QLocale(code));
    emit languageChanged();
}

void AppLocalizations::setTable(const QString &code, QHash<QString, QString> table)
{
    m_translationsMap.insert(code, std::move(table));
}

QString AppLocalizations::lookUp(const QString &key) const
{
    for (const QString &code : {currentLanguageCode(), kFallbackLanguage}) {
        const auto table = m_translationsMap.constFind(code);
        if (table == m_translationsMap.constEnd())
            continue;
        const auto text = table->constFind(key);
        if (text != table->constEnd())
            return *text;
    }
    return key;
}

QString AppLocalizations::Translator::translate(const char *, const char *sourceText, const char *, int) const
{
    return m_owner.lookUp(QString::fromUtf8(sourceText));
}
