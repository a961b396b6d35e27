/*
 * Fills the customer summary's contractor and contract texts, leaving them blank for an empty name
 * instead of showing a label around a gap.
 */
#include "pos_v3/components/pos_summary_texts.h"

#include "pos_v3/controllers/pos_texts.h"

QString POSSummaryTexts::contractor(const QString &name)
{
    return name.isEmpty() ? QString() : POSTexts::text(QStringLiteral("selected_contractor"), {name});
}

QString POSSummaryTexts::contract(const QString &name)
{
    return name.isEmpty() ? QString() : POSTexts::text(QStringLiteral("selected_contract"), {name});
}
