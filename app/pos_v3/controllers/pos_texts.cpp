/*
 * Fills translated texts with values and writes numbers as plain text.
 */
#include "pos_texts.h"

#include "app_localizations.h"

#include <QLocale>

#include <cmath>

namespace POSTexts {

QString text(const QString &key, const QStringList &values)
{
    QString result = AppLocalizations::text(key);
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype placeHolder = result.indexOf(QLatin1String("%s"), from);
        if (placeHolder < 0)
            break;
        result.replace(placeHolder, 2, value);
        // The search goes on behind the inserted value, so a "%s" within a value is not filled by
        // the next one.
        from = placeHolder + value.size();
    }
    return result;
}

QString plainNumber(double value)
{
    // Whole numbers get one decimal; others keep their shortest exact form, so 0.1 reads "0.1".
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace POSTexts
