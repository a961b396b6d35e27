/*
 * Keeps the values of a filter form while its screen is open and hands them to the caller when the
 * user applies them. The constructor makes one id and value pair per filter, and edits from the
 * view overwrite those pairs through store, which raises the revision so that bindings read again.
 * Applying runs the validator if there is one, then the caller's callback, then asks the view to
 * close. The show methods create the state, wait for the popup, page or sheet to end and then
 * delete it.
 */
#include "pos_v3/components/generic_filter_screen_state.h"

#include "app_router.h"
#include "controls/app_dialog_service.h"

#include <QPointer>

#include <utility>

namespace {
constexpr qreal kPopupWidth = 500;

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

GenericFilterScreenState::GenericFilterScreenState(QList<FilterDefinition> filters, OnDone onDone, Validator validator,
                                                   bool inPopup, QObject *parent)
    : QObject(parent), m_filters(std::move(filters)), m_onDone(std::move(onDone)), m_validator(std::move(validator)),
      m_inPopup(inPopup)
{
    for (const FilterDefinition &filter : std::as_const(m_filters))
        m_values.append({filter.id, filter.value});
}

QCoro::Task<> GenericFilterScreenState::show(QList<FilterDefinition> filters, OnDone onDone, Validator validator, bool inPopup)
{
    AppDialogService *dialogs = AppDialogService::current();
    // Without a dialog service the state has no parent, and the deleteLater at the end is what
    // frees it. In that case the form opens as a page even when a popup was asked for.
    const QPointer<GenericFilterScreenState> state =
        new GenericFilterScreenState(std::move(filters), std::move(onDone), std::move(validator), inPopup, dialogs);
    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/GenericFilterScreen.qml"));
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    if (inPopup && dialogs) {
        co_await dialogs->showLandscapePopup(source, properties, kPopupWidth);
    } else {
        // Set before the navigation because the view sees onPage as a constant property and gets
        // no signal for a later change.
        state->m_onPage = true;
        co_await AppRouter::instance().normalNavigate(source, properties);
    }
    if (state)
        state->deleteLater();
}

QCoro::Task<> GenericFilterScreenState::showInSheet(QList<FilterDefinition> filters, OnDone onDone)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    const QPointer<GenericFilterScreenState> state = new GenericFilterScreenState(std::move(filters), std::move(onDone), {}, false, dialogs);
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    auto sheet = dialogs->showBottomSheet(QUrl(QStringLiteral("qrc:/Vendora/pos_v3/components/GenericFilterScreen.qml")), properties, std::nullopt);
    co_await std::move(sheet);
    if (state)
        state->deleteLater();
}

QVariantList GenericFilterScreenState::fields() const
{
    QVariantList list;
    for (const FilterDefinition &filter : m_filters) {
        // Section 1 onwards is what follows the first dot of the type's text: "A.Text" would give
        // "Text", and a text with no dot gives an empty string.
        list.append(QVariantMap{{QStringLiteral("id"), filter.id},
                                {QStringLiteral("title"), filter.title},
                                {QStringLiteral("type"), toString(filter.type).section(QLatin1Char('.'), 1)},
                                {QStringLiteral("value"), filter.value}});
    }
    return list;
}

QVariant GenericFilterScreenState::dateValueOf(const QString &id) const
{
    for (const auto &[key, value] : m_values) {
        if (key == id) {
            const auto date = dateOf(value);
            return date ? QVariant(*date) : QVariant();
        }
    }
    return {};
}

void GenericFilterScreenState::setText(const QString &id, const QString &text)
{
    store(id, text);
    clearValidation();
}

void GenericFilterScreenState::setDate(const QString &id, const QDateTime &date)
{
    // The pattern writes no UTC offset, so the clock time is stored as it stands and dateOf reads
    // it back as local time.
    store(id, date.isValid() ? date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QString());
    clearValidation();
}

void GenericFilterScreenState::clearAll()
{
    for (auto &[id, value] : m_values)
        value.clear();
    ++m_revision;
    emit valuesChanged();
    emit cleared();
}

void GenericFilterScreenState::clearValidation()
{
    // Every edit comes through here, so the early return spares the view a signal when no message
    // is showing.
    if (m_validationMessage.isEmpty())
        return;
    m_validationMessage.clear();
    emit validationMessageChanged();
}

void GenericFilterScreenState::onDone()
{
    if (m_validator) {
        const ValidationResult verdict = m_validator(m_values);
        // A rejected form stays open with its values, and the callback is not called.
        if (!verdict.isValid) {
            m_validationMessage = verdict.message;
            emit validationMessageChanged();
            return;
        }
    }
    // The callback runs before the close request, so the caller has the values by the time the
    // form goes away.
    if (m_onDone)
        m_onDone(m_values);
    emit closeRequested();
}

void GenericFilterScreenState::onKeyPressed(int key)
{
    if (isEnter(key))
        m_enterPressed = true;
}

bool GenericFilterScreenState::onKeyReleased(int key, bool isAutoRepeat)
{
    // The order of the tests matters: exchange uses up the remembered press, so repeats and other
    // keys must be turned away first. With Enter down, Shift released and Enter released, the form
    // is still applied.
    if (isAutoRepeat || !isEnter(key) || !std::exchange(m_enterPressed, false))
        return false;
    onDone();
    return true;
}

std::optional<QDateTime> GenericFilterScreenState::dateOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString iso = text;
    // The length test keeps at(10) in range: "2024-03-01" has ten characters and is left alone,
    // while "2024-03-01 08:30:00" has its blank at index 10 and gets the T that the ISO format
    // expects.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

void GenericFilterScreenState::store(const QString &id, const QString &text)
{
    // Only existing pairs are overwritten, so an unknown id adds nothing and the list handed over
    // keeps the filters' order. The revision and the signal follow even when no id matched.
    for (auto &[key, value] : m_values) {
        if (key == id)
            value = text;
    }
    ++m_revision;
    emit valuesChanged();
}
