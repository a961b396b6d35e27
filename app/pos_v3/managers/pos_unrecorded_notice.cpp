/*
 * Tells the cashier that a record was not taken because of the state of its shift. The gate picks
 * the text; a shift that may be closed leads to a question that can open the shift-closing screen,
 * and the other refusals to a lasting notice.
 */
#include "pos_v3/managers/pos_unrecorded_notice.h"

#include "configuration/policy_presenter.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/managers/pos_shift_navigation.h"

namespace POSUnrecordedNotice {

QString text(POSShiftGate gate, const QString &record)
{
    // `record` is a text key; its translation is put into the sentence chosen below.
    const QString named = POSTexts::text(record);
    switch (gate) {
    case POSShiftGate::Open:
        // An open shift refuses nothing: the empty text makes tell() return without showing
        // anything.
        break;
    case POSShiftGate::Closing:
        return POSTexts::text(QStringLiteral("not_recorded_shift_closing"), {named});
    case POSShiftGate::MayBeClosed:
        return POSTexts::text(QStringLiteral("not_recorded_shift_may_be_closed"), {named});
    case POSShiftGate::Closed:
        return POSTexts::text(QStringLiteral("not_recorded_shift_closed"), {named});
    }
    return {};
}

QCoro::Task<> tell(POSShiftGate gate, QString record, QPointer<PolicyPresenter> presenter, Confirm confirm)
{
    const QString said = text(gate, record);
    if (said.isEmpty())
        co_return;
    // Without a `confirm` callback this gate falls through to the plain notice. With one,
    // declining the question ends here and no notice follows.
    if (gate == POSShiftGate::MayBeClosed && confirm) {
        auto question = confirm(said, POSTexts::text(QStringLiteral("close_shift")), POSTexts::text(QStringLiteral("cancel")));
        if (co_await std::move(question)) {
            auto closing = POSShiftNavigation::closeShiftOfSession();
            co_await std::move(closing);
        }
        co_return;
    }
    if (presenter) {
        auto dialog = presenter->showLastingNotice(said);
        co_await std::move(dialog);
    }
}

} // namespace POSUnrecordedNotice
