/*
 * Connects the address editor's QML view to CustomerAddressEditorState, which holds the field
 * values and carries out the save. Lookup records go out to the view as {id, title} maps, and a
 * chosen entry comes back as such a map, from which the id, or for the address type the title, is
 * passed to the state. Setters write to the state first and then emit the signals that make the
 * view read again. showAddressWidget creates the controller, waits for the surface to close and
 * for a running save to end, and then deletes it.
 */
#include "pos_v3/components/customer_address_editor_controller.h"

#include "app_localizations.h"
#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "controls/selector_surface.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVariantMap>

namespace {

QVariantMap entryOf(const LocalizedObject &record)
{
    return {{QStringLiteral("id"), record.id.value_or(QString())}, {QStringLiteral("title"), record.title.value_or(QString())}};
}

template<typename T>
QVariantList entries(const QList<T> &records)
{
    QVariantList result;
    for (const T &record : records)
        result << entryOf(record);
    return result;
}

template<typename T>
QString titleOf(const std::optional<T> &record)
{
    return record ? record->title.value_or(QString()) : QString();
}

QString idOf(const QVariant &entry)
{
    // An entry that is no map reads as an empty map and so gives an empty id; unless a record
    // carries that id, the state's lookup then clears the choice.
    return entry.toMap().value(QStringLiteral("id")).toString();
}

} // namespace

// The options are copied into m_options before they are moved into m_state. Members are
// initialised in the order of their declaration, so m_options has to stay declared ahead of
// m_state, and m_state ahead of the marks that read it.
CustomerAddressEditorController::CustomerAddressEditorController(CustomerAddressEditorState::Options options,
                                                                 QList<CustomerAddress> &addressList, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_state(std::move(options), addressList)
    , m_line1Label(AppLocalizations::text(QStringLiteral("address_line"), QStringLiteral("1")))
    , m_line2Label(AppLocalizations::text(QStringLiteral("address_line"), QStringLiteral("2")))
    , m_titleMissing(m_state.addressTitle.isEmpty())
    , m_line1Missing(m_state.addressLine1.isEmpty())
    , m_typeMissing(m_state.addressType.isEmpty())
    , m_countryMissing(!m_state.country())
    , m_cityMissing(!m_state.city())
{
}

QCoro::Task<> CustomerAddressEditorController::showAddressWidget(CustomerAddressEditorState::Options options,
                                                                QList<CustomerAddress> &addressList, bool landscape)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    // The dialog service is the parent and may delete the editor during a wait, so the QPointer is
    // tested after each one. The state keeps a reference to `addressList`, which therefore has to
    // outlive the editor.
    const QPointer<CustomerAddressEditorController> editor = new CustomerAddressEditorController(std::move(options), addressList, dialogs);
    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/CustomerAddressWidget.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(editor.data())}};
    co_await showSelectorSurface(*dialogs, source, properties, landscape);
    if (!editor)
        co_return;
    // A save still waiting for the service finishes before the editor goes.
    if (editor->isBusy())
        co_await qCoro(editor.data(), &CustomerAddressEditorController::busyChanged);
    // deleteLater rather than delete: this coroutine may have been resumed from inside the
    // busyChanged emitted by saveNow, which still has signals to send.
    if (editor)
        editor->deleteLater();
}

QString CustomerAddressEditorController::countryTitle() const
{
    return titleOf(m_state.country());
}

QString CustomerAddressEditorController::cityTitle() const
{
    return titleOf(m_state.city());
}

QString CustomerAddressEditorController::areaTitle() const
{
    return titleOf(m_state.area());
}

QVariantList CustomerAddressEditorController::addressTypes() const
{
    return entries(m_options.addressTypes);
}

QVariantList CustomerAddressEditorController::countries() const
{
    return entries(m_options.countries);
}

QVariantList CustomerAddressEditorController::citiesOffered() const
{
    return entries(m_state.citiesOffered());
}

QVariantList CustomerAddressEditorController::areasOffered() const
{
    return entries(m_state.areasOffered());
}

void CustomerAddressEditorController::setAddressTitle(const QString &text)
{
    m_state.addressTitle = text;
    m_titleMissing = text.isEmpty();
    emit fieldsChanged();
}

void CustomerAddressEditorController::setAddressLine1(const QString &text)
{
    m_state.addressLine1 = text;
    m_line1Missing = text.isEmpty();
    emit fieldsChanged();
}

void CustomerAddressEditorController::setAddressLine2(const QString &text)
{
    m_state.addressLine2 = text;
    m_line2Missing = text.isEmpty();
    emit fieldsChanged();
}

void CustomerAddressEditorController::chooseAddressType(const QVariant &entry)
{
    // The type is kept by its title, unlike the other lookups, which go by id; the state finds the
    // id again when it builds the address.
    m_state.addressType = entry.toMap().value(QStringLiteral("title")).toString();
    emit fieldsChanged();
}

void CustomerAddressEditorController::chooseCountry(const QVariant &entry)
{
    m_state.chooseCountry(idOf(entry));
    emit fieldsChanged();
    // A new country changes both dependent lists: it replaces the cities and empties the areas
    // along with the chosen city.
    emit citiesOfferedChanged();
    emit areasOfferedChanged();
}

void CustomerAddressEditorController::chooseCity(const QVariant &entry)
{
    m_state.chooseCity(idOf(entry));
    emit fieldsChanged();
    emit areasOfferedChanged();
}

void CustomerAddressEditorController::chooseArea(const QVariant &entry)
{
    m_state.chooseArea(idOf(entry));
    emit fieldsChanged();
}

void CustomerAddressEditorController::save()
{
    if (!m_state.isBusy())
        startDetached(saveNow(), makeLogger(QStringLiteral("CustomerAddressWidget")));
}

QCoro::Task<> CustomerAddressEditorController::saveNow()
{
    const QPointer<CustomerAddressEditorController> self(this);
    auto saving = m_state.save();
    // A QCoro task starts running when it is called, so the busy flag is already set here if the
    // save reached the service. A save refused by the checks has ended by now, and both
    // busyChanged signals then report false.
    emit busyChanged();
    const auto outcome = co_await std::move(saving);
    if (!self)
        co_return;
    emit busyChanged();
    emit fieldsChanged();
    if (outcome.message)
        emit toast(*outcome.message);
    // A failed service call brings neither a message nor closes, so the editor stays open with its
    // fields as they were.
    if (outcome.closes)
        emit closed();
}
