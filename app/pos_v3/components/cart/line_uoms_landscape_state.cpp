/*
 * Holds the typed counts of a cart line's units, checks them and adds them up to one quantity.
 * Units, texts and touched flags are parallel lists, so an index means the same unit in all three.
 * Typing goes through setText(), which has the validity read again; onSave() offers the total to
 * the accept callback, and only a yes emits saved(), on which show() closes the pop-up.
 */
#include "line_uoms_landscape_state.h"

#include "configuration/policy_presenter.h"
#include "controls/app_dialog_service.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"

#include <QRegularExpression>

#include <algorithm>

// m_units reads from m_line, as the parameter is already moved from; m_line must therefore stay
// declared before m_units.
LineUOMsLandscapeState::LineUOMsLandscapeState(CartLinePtr line, PolicyPresenter &presenter, Accept accept, QObject *parent)
    : QObject(parent), m_line(std::move(line)), m_presenter(presenter), m_accept(std::move(accept)), m_units(m_line->uoms)
{
    // Factors 1, 144 and 12 become 144, 12 and 1; units with equal factors keep the item's order.
    std::stable_sort(m_units.begin(), m_units.end(),
                     [](const ItemUnitOfMeasurement &a, const ItemUnitOfMeasurement &b) { return a.conversionFactor > b.conversionFactor; });
    for (const ItemUnitOfMeasurement &unit : std::as_const(m_units)) {
        const auto stored = m_line->lineUOMsWithQty.constFind(unit.uom);
        // A unit without a stored count starts empty, while a stored 0 shows as "0".
        m_texts << (stored == m_line->lineUOMsWithQty.cend() ? QString() : QString::number(*stored));
        m_touched << false;
    }
}

QStringList LineUOMsLandscapeState::unitNames() const
{
    QStringList names;
    for (const ItemUnitOfMeasurement &unit : m_units)
        names << unit.uom;
    return names;
}

QVariantList LineUOMsLandscapeState::invalid() const
{
    QVariantList flags;
    for (qsizetype i = 0; i < m_texts.size(); ++i)
        flags << isInvalid(i);
    return flags;
}

bool LineUOMsLandscapeState::isValid() const
{
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        if (isInvalid(i))
            return false;
    }
    return true;
}

bool LineUOMsLandscapeState::isInvalid(qsizetype index) const
{
    // A field is marked wrong only once something was typed into it.
    return m_touched[index] && !readCount(m_texts[index]);
}

std::optional<int> LineUOMsLandscapeState::readCount(const QString &text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (!wholeNumber.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // " 12 " and "+3" are read as 12 and 3, while "1.5" fails the pattern. A number too large for
    // an int passes the pattern but fails here.
    const int count = trimmed.toInt(&ok);
    if (!ok || count < 0)
        return std::nullopt;
    return count;
}

void LineUOMsLandscapeState::setText(int index, const QString &text)
{
    if (index < 0 || index >= m_texts.size())
        return;
    m_texts[index] = text;
    m_touched[index] = true;
    emit textsChanged();
}

QCoro::Task<bool> LineUOMsLandscapeState::onSave()
{
    // A second save during the wait would offer the total twice.
    if (m_saving || !isValid())
        co_return false;
    Counts counts;
    double total = 0;
    for (qsizetype i = 0; i < m_units.size(); ++i) {
        const int count = readCount(m_texts[i]).value_or(0);
        counts.insert(m_units[i].uom, count);
        // 2 boxes of 12 and 3 single pieces make 2 * 12 + 3 * 1 = 27.
        total += count * m_units[i].conversionFactor;
    }
    total = round2(total);
    // A total of nothing would empty the line; the minus button or the delete icon do that.
    if (total <= 0) {
        m_presenter.showToast(POSTexts::text(QStringLiteral("invalid_amount")));
        co_return false;
    }
    const QPointer<LineUOMsLandscapeState> self(this);
    m_saving = true;
    auto accepting = m_accept(total, counts);
    const bool taken = co_await std::move(accepting);
    // The state may be gone after the wait, so the answer is returned without touching a member.
    if (!self)
        co_return taken;
    // Cleared after a refusal too, so the counts can be corrected and saved again.
    m_saving = false;
    if (taken)
        emit saved();
    co_return taken;
}

QCoro::Task<> LineUOMsLandscapeState::show(QPointer<LineUOMsLandscapeState> state)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs || !state)
        co_return;
    connect(state, &LineUOMsLandscapeState::saved, dialogs, [dialogs] { dialogs->closeTopmost(); });
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    co_await dialogs->showLandscapePopup(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/cart/LineUOMsLandscapeWidget.qml")),
                                         properties, 600, 500);
    // The state's parent may have deleted it while the pop-up was open.
    if (state)
        state->deleteLater();
}
