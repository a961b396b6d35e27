/*
 * Drives the customer form over m_state, which holds the entered values, while error texts are
 * kept here in lists indexed by row. Edits go straight into the state; sending, removing, saving
 * and address editing are coroutines started through run(), which counts them in m_running.
 * showCustomerDetails relies on that count: it deletes the form after its surface has closed and
 * the last call has ended. The view learns of changes through rowsChanged and formChanged.
 */
#include "pos_customer_details_controller.h"

#include "configuration/detached_task.h"
#include "controls/app_dialog_service.h"
#include "controls/selector_surface.h"
#include "pos_v3/components/customer_address_editor_controller.h"
#include "pos_v3/components/customer_details_confirmation.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVariantMap>

namespace {

// A missing id or title becomes an empty string, so the selector finds both keys in the map.
QVariantMap lookup(const LocalizedObject &object)
{
    return {{QStringLiteral("id"), object.id.value_or(QString())}, {QStringLiteral("title"), object.title.value_or(QString())}};
}

QVariantList lookups(const QList<LocalizedObject> &objects)
{
    QVariantList result;
    for (const LocalizedObject &object : objects)
        result << lookup(object);
    return result;
}

// No selection gives nullopt rather than an object with empty fields, which keeps "nothing chosen"
// distinct in the state.
std::optional<LocalizedObject> chosen(const POSSelectorController &selector)
{
    if (!selector.hasSelection())
        return std::nullopt;
    const QVariantMap item = selector.selectedItem();
    return LocalizedObject(item.value(QStringLiteral("id")).toString(), item.value(QStringLiteral("title")).toString());
}

// Binds one lookup selector to the state's choice, both ways.
void bindSelector(POSCustomerDetailsController *owner, POSSelectorController *selector, const QList<LocalizedObject> &choices,
                  std::optional<LocalizedObject> &selected)
{
    selector->setItems(lookups(choices));
    if (selected)
        selector->setSelectedItem(lookup(*selected));
    // Connected after the starting choice is set, so that choice does not come back as an edit.
    // The slot holds a reference to the state's field, so the field must live as long as the
    // owner, whose destruction ends the connection.
    QObject::connect(selector, &POSSelectorController::selectedItemChanged, owner, [owner, selector, &selected] {
        selected = chosen(*selector);
        emit owner->formChanged();
    });
}

} // namespace

POSCustomerDetailsController::POSCustomerDetailsController(POSCustomerDetailsState::Options options, AddressLookups addressLookups,
                                                           QObject *parent)
    : QObject(parent), m_state(options), m_addressLookups(std::move(addressLookups))
{
    // The options were copied into m_state, not moved, because their lists are still read here.
    bindSelector(this, m_group, options.customerGroups, m_state.selectedCustomerGroup);
    bindSelector(this, m_type, options.customerTypes, m_state.selectedCustomerType);
    bindSelector(this, m_territory, options.territories, m_state.selectedTerritory);
}

QCoro::Task<> POSCustomerDetailsController::showCustomerDetails(POSCustomerDetailsState::Options options,
                                                               AddressLookups addressLookups, bool landscape)
{
    AppDialogService *dialogs = AppDialogService::current();
    if (!dialogs)
        co_return;
    // The dialog service is the parent, so the form may be destroyed with it during a wait; the
    // guarded pointer is therefore checked again after each one.
    const QPointer<POSCustomerDetailsController> form = new POSCustomerDetailsController(std::move(options), std::move(addressLookups), dialogs);
    form->m_isLandscape = landscape;
    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/POSCustomerDetailsWidget.qml"));
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(form.data())},
                                 {QStringLiteral("closesSurface"), true}};
    co_await showSelectorSurface(*dialogs, source, properties, landscape);
    // The surface can close while a call is still running. Deleting the form now would pull the
    // state from under that call, so the idle signal is awaited first.
    if (form && !form->isIdle())
        co_await qCoro(form.data(), &POSCustomerDetailsController::idle);
    if (form)
        form->deleteLater();
}

void POSCustomerDetailsController::run(QCoro::Task<> task)
{
    // Counted before the start, since a task may finish without suspending and would otherwise
    // lower the count first.
    ++m_running;
    // The lambda captures nothing and takes the form and the task as parameters: parameters are
    // kept in the coroutine's frame, while captures would die with the temporary lambda at the end
    // of this statement.
    startDetached([](QPointer<POSCustomerDetailsController> self, QCoro::Task<> task) -> QCoro::Task<> {
        co_await std::move(task);
        if (self && --self->m_running == 0)
            emit self->idle();
    }(this, std::move(task)), makeLogger(QStringLiteral("POSCustomerDetailsWidget")));
}

void POSCustomerDetailsController::remove(bool stored, std::function<QCoro::Task<bool>()> removal, bool closesOnFailure)
{
    // A row that is not stored goes at once, without a question. The removal is handed over as a
    // parameter so that it stays alive in the coroutine's frame until its task ends.
    if (!stored) {
        run([](std::function<QCoro::Task<bool>()> removal) -> QCoro::Task<> {
            auto removing = removal();
            co_await std::move(removing);
        }(std::move(removal)));
        return;
    }
    // The question's action is a call of the form too: the form waits for it before it goes.
    auto tracked = [this, removal = std::move(removal)]() -> QCoro::Task<bool> {
        // The popup counts as 1 and the confirmed removal makes 2. If the popup ends first, the
        // count falls to 1 and idle is held back until the removal is done.
        ++m_running;
        // Lives in the coroutine's frame, so the code after the wait touches neither this nor the
        // lambda's captures.
        const QPointer<POSCustomerDetailsController> self(this);
        auto removing = removal();
        const bool removed = co_await std::move(removing);
        if (self && --self->m_running == 0)
            emit self->idle();
        co_return removed;
    };
    run(CustomerDetailsConfirmation::confirmationPopup(std::move(tracked), closesOnFailure, this));
}

QVariantList POSCustomerDetailsController::phoneRows() const
{
    // A row without an entry in m_phoneErrors gets an empty error, so the error list may be
    // shorter than the rows.
    QVariantList rows;
    const auto &phones = m_state.phoneRows();
    for (int row = 0; row < phones.size(); ++row) {
        const CustomerPhoneNumber &number = phones[row].number;
        rows << QVariantMap{{QStringLiteral("text"), phones[row].text},
                            {QStringLiteral("isoCode"), number.isoCode.value_or(QString())},
                            {QStringLiteral("dialCode"), number.dialCode ? QStringLiteral("+") + *number.dialCode : QString()},
                            {QStringLiteral("isPending"), number.isPending},
                            {QStringLiteral("canRemove"), m_state.canRemovePhone(row)},
                            {QStringLiteral("error"), m_phoneErrors.value(row)}};
    }
    return rows;
}

QVariantList POSCustomerDetailsController::emailRows() const
{
    QVariantList rows;
    const auto &emails = m_state.emailRows();
    for (int row = 0; row < emails.size(); ++row)
        rows << QVariantMap{{QStringLiteral("text"), emails[row].text},
                            {QStringLiteral("isCreated"), emails[row].isCreated()},
                            {QStringLiteral("canRemove"), m_state.canRemoveEmail(row)},
                            {QStringLiteral("error"), m_emailErrors.value(row)}};
    return rows;
}

QStringList POSCustomerDetailsController::addressTitles() const
{
    QStringList titles;
    for (const CustomerAddress &address : m_state.addressList())
        titles << address.addressTitle;
    return titles;
}

void POSCustomerDetailsController::setCustomerName(const QString &name)
{
    // Setting the same name again is ignored, so it neither validates nor signals.
    if (name == m_state.customerName)
        return;
    m_state.customerName = name;
    m_nameError = m_state.validateCustomerName(name).value_or(QString());
    emit formChanged();
}

void POSCustomerDetailsController::setNationalId(const QString &nationalId)
{
    m_state.nationalId = nationalId;
}

void POSCustomerDetailsController::setNotes(const QString &notes)
{
    m_state.notes = notes;
}

void POSCustomerDetailsController::setPhone(int row, const QString &text, const QString &phoneNumber)
{
    // Stored without a check or a signal; phone errors are worked out in showFieldErrors when
    // saving.
    m_state.setPhoneText(row, text, phoneNumber);
}

void POSCustomerDetailsController::addPhone()
{
    m_state.addPhone();
    emit rowsChanged();
}

void POSCustomerDetailsController::removePhone(int row)
{
    remove(m_state.isPhoneStored(row), [this, row] { return removePhoneNow(row); }, false);
}

QCoro::Task<bool> POSCustomerDetailsController::removePhoneNow(int row)
{
    auto removing = m_state.removePhone(row);
    const bool removed = co_await std::move(removing);
    if (removed) {
        // Errors are found by row number, and removing row 1 of three turns row 2 into row 1, so
        // old entries would sit beside the wrong number.
        m_phoneErrors.clear();
        emit rowsChanged();
    }
    co_return removed;
}

void POSCustomerDetailsController::sendPhone(int row)
{
    run(sendPhoneNow(row));
}

QCoro::Task<> POSCustomerDetailsController::sendPhoneNow(int row)
{
    // The rows are announced again just when sending succeeded; sendEmailNow does so in either
    // case and shows the message it gets back.
    auto sending = m_state.sendPhone(row);
    if (co_await std::move(sending))
        emit rowsChanged();
}

void POSCustomerDetailsController::sendEmail(int row)
{
    run(sendEmailNow(row));
}

QCoro::Task<> POSCustomerDetailsController::sendEmailNow(int row)
{
    auto sending = m_state.sendEmail(row);
    if (const auto invalid = co_await std::move(sending))
        emit toast(*invalid);
    emit rowsChanged();
}

void POSCustomerDetailsController::setEmail(int row, const QString &text)
{
    m_state.setEmailText(row, text);
    // Pads the list so that the row has an entry: typing in row 2 while the list is empty adds
    // three empty texts before the third is set.
    while (m_emailErrors.size() <= row)
        m_emailErrors << QString();
    m_emailErrors[row] = m_state.validateEmail(text).value_or(QString());
    emit formChanged();
}

void POSCustomerDetailsController::addEmail()
{
    m_state.addEmail();
    emit rowsChanged();
}

void POSCustomerDetailsController::removeEmail(int row)
{
    remove(m_state.isEmailStored(row), [this, row] { return removeEmailNow(row); }, false);
}

QCoro::Task<bool> POSCustomerDetailsController::removeEmailNow(int row)
{
    auto removing = m_state.removeEmail(row);
    const bool removed = co_await std::move(removing);
    if (removed) {
        // Cleared for the same reason as the phone errors: the rows behind the removed one move
        // up.
        m_emailErrors.clear();
        emit rowsChanged();
    }
    co_return removed;
}

void POSCustomerDetailsController::addAddress()
{
    if (!isAddAddressDisabled())
        run(openAddressEditor(std::nullopt));
}

void POSCustomerDetailsController::editAddress(int row)
{
    // A row outside the list is ignored; otherwise the editor receives its own copy of the
    // address.
    if (row >= 0 && row < m_state.addressList().size())
        run(openAddressEditor(m_state.addressList().at(row)));
}

QCoro::Task<> POSCustomerDetailsController::openAddressEditor(std::optional<CustomerAddress> address)
{
    CustomerAddressEditorState::Options options{m_addressLookups.addressTypes, m_addressLookups.countries, m_addressLookups.cities,
                                                m_addressLookups.areas, m_state.customer(), std::move(address),
                                                m_state.services()};
    auto editing = CustomerAddressEditorController::showAddressWidget(std::move(options), m_state.addressList(), m_isLandscape);
    co_await std::move(editing);
    // Announced however the editor was left, since its result is not reported here.
    emit rowsChanged();
}

void POSCustomerDetailsController::removeAddress(int row)
{
    // An address is treated as stored whatever its row, so its removal goes through the question.
    remove(true, [this, row] { return removeAddressNow(row); }, true);
}

QCoro::Task<bool> POSCustomerDetailsController::removeAddressNow(int row)
{
    auto removing = m_state.removeAddress(row);
    const bool removed = co_await std::move(removing);
    if (removed)
        emit rowsChanged();
    co_return removed;
}

// Rebuilds the errors from the current values. Valid rows add an empty text too, which keeps list
// positions equal to row numbers: a good first and a bad second phone give an empty entry and then
// the error.
void POSCustomerDetailsController::showFieldErrors()
{
    m_nameError = m_state.validateCustomerName(m_state.customerName).value_or(QString());
    m_phoneErrors.clear();
    const auto &phones = m_state.phoneRows();
    for (int row = 0; row < phones.size(); ++row)
        m_phoneErrors << m_state.validateMobileNumber(phones[row].text, row == 0, phones[row].number.isoCode.value_or(QString())).value_or(QString());
    m_emailErrors.clear();
    for (const auto &email : m_state.emailRows())
        m_emailErrors << m_state.validateEmail(email.text).value_or(QString());
}

void POSCustomerDetailsController::save()
{
    // Does nothing while the state is loading, so a second press does not start another save over
    // a running one.
    if (m_state.isValidCustomer() && !m_state.isLoading())
        run(saveNow());
}

QCoro::Task<> POSCustomerDetailsController::saveNow()
{
    showFieldErrors();
    emit rowsChanged();
    emit formChanged();
    auto saving = m_state.save();
    // QCoro tasks start at once, so save() has already run up to its first suspension, and this
    // signal lets the view read the state as it is during the wait. The signals after the wait
    // show the final one.
    emit formChanged();
    const auto outcome = co_await std::move(saving);
    emit formChanged();
    emit rowsChanged();
    // The message and the closing are independent, so an outcome may bring both; the toast is
    // emitted first, while the form is still open.
    if (outcome.message)
        emit toast(*outcome.message);
    if (outcome.closes)
        emit closed();
}
