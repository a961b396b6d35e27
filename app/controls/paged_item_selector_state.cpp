/*
 * Runs a selector over a caller's paged list, from opening it to the list it answers. Typing
 * restarts a single-shot timer; its timeout, the clear button and new filter values all lead to
 * onFilterUpdate, which passes text and filters to the caller's callback. While the timer runs,
 * taps are refused. A tap stores the result before it asks to close, and showPagedItemSelector
 * reads that result once the surface is done.
 */
#include "controls/paged_item_selector_state.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "controls/app_directionality.h"
#include "controls/selector_surface.h"
#include "pos_v3/components/generic_filter_screen_state.h"
#include "pos_v3/models/pos_customer.h"

// The selection is copied from m_selector, not from the moved-from parameter, which relies on
// m_selector being declared before m_selection.
PagedItemSelectorState::PagedItemSelectorState(PagedItemSelector selector, QObject *parent)
    : QObject(parent), m_selector(std::move(selector)), m_selection(m_selector.selection), m_searchWorker(new QTimer(this))
{
    m_searchWorker->setSingleShot(true);
    m_searchWorker->setInterval(debounce);
    connect(m_searchWorker, &QTimer::timeout, this, &PagedItemSelectorState::onFilterUpdate);
}

QString PagedItemSelectorState::emptyText() const
{
    return AppLocalizations::text(m_selector.emptyTextKey);
}

void PagedItemSelectorState::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    // Starting a running timer restarts it, so the pause counts from the last change. It has to
    // run before the signal below, because rowsAnswerSearch reads whether the timer is active.
    m_searchWorker->start();
    emit rowsAnswerSearchChanged();
}

void PagedItemSelectorState::onFilterUpdate()
{
    if (m_selector.searchCallback)
        m_selector.searchCallback(m_searchText, m_filterValues);
    emit rowsAnswerSearchChanged();
}

void PagedItemSelectorState::clear()
{
    // Stopped first, so that the pending timeout does not report again and the rows count as
    // current when onFilterUpdate signals.
    m_searchWorker->stop();
    m_searchText.clear();
    emit searchTextChanged();
    onFilterUpdate();
}

void PagedItemSelectorState::onTapSingle(const QVariant &entry)
{
    if (!rowsAnswerSearch())
        return;
    m_selection = {entry};
    // A binding on isSelected cannot see the selection change by itself; reading this number as
    // well makes it run again.
    ++m_selectionRevision;
    emit selectionChanged();
    m_result = m_selection;
    emit closeRequested();
}

QList<FilterDefinition> PagedItemSelectorState::filterForm() const
{
    QList<FilterDefinition> form;
    // A filter without a value yet gets an empty text.
    for (const FilterDefinition &filter : m_selector.filters)
        form.append({filter.id, filter.title, m_filterValues.value(filter.id).toString(), FilterType::Text});
    return form;
}

void PagedItemSelectorState::openFilters()
{
    // The form may finish after this selector is gone, so its callback holds only a guarded
    // pointer.
    const QPointer<PagedItemSelectorState> self(this);
    auto onDone = [self](const GenericFilterScreenState::Values &values) {
        if (self)
            self->applyFilterValues(values);
    };
    // The selector's own sheet would cover a page; the form then opens in a sheet above it.
    auto form = m_selector.showInPopup ? GenericFilterScreenState::show(filterForm(), onDone, {}, true)
                                       : GenericFilterScreenState::showInSheet(filterForm(), onDone);
    startDetached(std::move(form), makeLogger(QStringLiteral("PagedItemSelector")));
}

void PagedItemSelectorState::applyFilterValues(const QList<std::pair<QString, QString>> &values)
{
    // Emptied first, so that a field absent from the new values does not keep its old one.
    m_filterValues.clear();
    for (const auto &[id, text] : values)
        m_filterValues.insert(id, text);
    // Reports without the typing pause; a search timer still running is left alone and reports
    // once more at its timeout.
    onFilterUpdate();
}

qreal PagedItemSelectorState::listMinimumHeight(qreal windowHeight) const
{
    return m_selector.showInPopup ? windowHeight / 4 : 0;
}

qreal PagedItemSelectorState::listMaximumHeight(qreal windowHeight) const
{
    // The desktop has no status bar, bottom bar or on-screen keyboard to leave room for.
    return m_selector.showInPopup ? windowHeight * 0.55 : windowHeight - windowHeight / 5;
}

bool PagedItemSelectorState::isSelected(const QVariant &entry) const
{
    return std::any_of(m_selection.cbegin(), m_selection.cend(),
                       [&](const QVariant &selected) { return m_selector.itemEquality(selected, entry); });
}

QVariantMap PagedItemSelectorState::trailingProperties(const QVariant &entry) const
{
    QVariantMap properties = m_selector.trailingProperties;
    // Inserted last, so it replaces a caller's property of the same name.
    properties.insert(QStringLiteral("entry"), entry);
    return properties;
}

QString PagedItemSelectorState::titleOf(const QVariant &entry) const
{
    return m_selector.entryTitle ? m_selector.entryTitle(entry) : entry.toString();
}

QString PagedItemSelectorState::subtitleOf(const QVariant &entry) const
{
    // Unlike entryTitle, entrySubtitle is called without a check, so a caller that sets it must
    // give a callable function.
    return m_selector.entrySubtitle(entry).value_or(QString());
}

bool PagedItemSelectorState::hasSubtitle(const QVariant &entry) const
{
    return m_selector.entrySubtitle(entry).has_value();
}

bool PagedItemSelectorState::subtitleIsLeftToRight(const QVariant &entry) const
{
    // An entry that holds no QObject gives a null pointer, which the cast passes on as null, so
    // the answer is false.
    return AppDirectionality::isRightToLeft() && qobject_cast<const POSCustomer *>(entry.value<QObject *>()) != nullptr;
}

QCoro::Task<QVariantList> showPagedItemSelector(PagedItemSelector selector, bool popup)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return QVariantList{};
    // The dialog service owns the state and may delete it while the surface is awaited, hence the
    // guarded pointer and the check after the wait.
    const QPointer<PagedItemSelectorState> state = new PagedItemSelectorState(std::move(selector), dialogs);
    const QUrl source(QStringLiteral("qrc:/Vendora/controls/PagedItemSelector.qml"));
    const QVariantMap properties{{QStringLiteral("state"), QVariant::fromValue(state.data())}};
    co_await showSelectorSurface(*dialogs, source, properties, popup);
    if (!state)
        co_return QVariantList{};
    const QVariantList result = state->result().value_or(QVariantList{});
    state->deleteLater();
    co_return result;
}
