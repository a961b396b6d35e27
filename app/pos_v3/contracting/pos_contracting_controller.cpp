/*
 * Runs the contracting form from loading to saving. init loads the contracts into the loaded or
 * the error state, and choosing one copies it into m_selectedContract and writes its figures into
 * text fields. Typing changes those texts; leaving a share field parses its text into the copied
 * contract, and saving does so once more before passing a new Contracting to m_onSave. Selecting
 * and saving do nothing outside the loaded state, so the load has to finish first. Lists, error
 * texts and codes are worked out from the current state and fields at each call.
 */
#include "pos_v3/contracting/pos_contracting_controller.h"

#include "app_localizations.h"
#include "pos_v3/models/as_fixed_str.h"

#include <QLocale>
#include <QPointer>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {

// Any finite number is below infinity, so a share checked against this has just the lower bound of
// 0.
constexpr double kNoMaximum = std::numeric_limits<double>::infinity();

struct CodedEntry
{
    QString title;
    QString code;
};

// Exact matches on title or code are tried before partial ones, because one title may contain
// another. With the titles "Male" and "Female", "male" is settled by the first pass although
// "Female" contains it too. "fem" then finds one title and gives its code, while "ma" is in both
// and gives none.
std::optional<QString> resolveCode(const QList<CodedEntry> &entries, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const CodedEntry &entry : entries) {
        if (entry.title.compare(wanted, Qt::CaseInsensitive) == 0 || entry.code.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.code;
    }
    std::optional<QString> only;
    int matches = 0;
    for (const CodedEntry &entry : entries) {
        if (entry.title.contains(wanted, Qt::CaseInsensitive)) {
            only = entry.code;
            ++matches;
        }
    }
    return matches == 1 ? only : std::nullopt;
}

QVariantList itemsOf(const QList<CodedEntry> &entries)
{
    QVariantList items;
    for (const CodedEntry &entry : entries)
        items << QVariantMap{{QStringLiteral("title"), entry.title}, {QStringLiteral("code"), entry.code}};
    return items;
}

// The codes double as translation keys, and the list is built anew at each call.
QList<CodedEntry> genders()
{
    return {{AppLocalizations::text(POSContractingController::maleCode), POSContractingController::maleCode},
            {AppLocalizations::text(POSContractingController::femaleCode), POSContractingController::femaleCode}};
}

// A country without a title gets an empty one, which no typed text matches, so it can still be
// found by its code.
QList<CodedEntry> countriesOf(const QList<Country> &countries)
{
    QList<CodedEntry> entries;
    for (const Country &country : countries)
        entries.append({country.title.value_or(QString()), country.code});
    return entries;
}

QString amountOrZero(const std::optional<double> &amount)
{
    return amount ? asFixed(*amount) : QStringLiteral("0");
}

// A field's text read as a finite number.
std::optional<double> readNumber(const QString &text)
{
    // The C locale reads "12.5" as 12.5 whatever language the form is in. Blank text is no number,
    // and the finite check turns away "inf" and "nan", which would otherwise pass as doubles.
    bool isNumber = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A field left empty is saved as no value, not as an empty string.
std::optional<QString> unlessEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Members are initialised in the order of their declaration, so m_contractor copies the customer
// before m_customer moves from it. Swapping those two declarations would leave m_contractor with a
// moved-from value.
POSContractingController::POSContractingController(const AppModel &appModel, LocalizedObject customer, LoggerWithTag logger,
                                                   OnSave onSave, std::optional<Contracting> contracting,
                                                   UnauthorizedHandler policy, QList<Country> countries, QObject *parent)
    : StateModel(logger, ContractingInitialState{}, parent), m_client(logger, appModel), m_policy(std::move(policy)),
      m_onSave(std::move(onSave)), m_contracting(std::move(contracting)), m_contractor(customer),
      m_customer(std::move(customer)), m_countries(std::move(countries))
{
    initControllers();
}

// A new contracting starts with just the customer's title. For an existing one the stored codes
// are turned back into titles for display, while the shares and the discount stay empty until
// setSelectedContract fills them after the load.
void POSContractingController::initControllers()
{
    m_contractorText = (m_contracting ? m_contracting->contractor.title : m_customer.title).value_or(QString());
    if (!m_contracting)
        return;
    const ConsumerDetails &consumer = m_contracting->consumer;
    m_contractText = m_contracting->contract.title.value_or(QString());
    m_consumerName = consumer.name.value_or(QString());
    m_idNumber = consumer.idNumber.value_or(QString());
    m_cardNumber = consumer.cardNumber.value_or(QString());
    m_policyNumber = consumer.policyNumber.value_or(QString());
    m_approvalNumber = consumer.approvalNumber.value_or(QString());
    m_nationality = countryTitle(consumer.nationality.value_or(QString()));
    m_age = consumer.age.value_or(QString());
    m_consumerGender = genderTitle(consumer.gender.value_or(QString()));
}

QCoro::Task<> POSContractingController::init()
{
    setLoading(true);
    if (!m_contracting) {
        co_await getContracts();
        co_return;
    }
    m_contractor = m_contracting->contractor;
    const QPointer<POSContractingController> self(this);
    auto loading = getContracts();
    co_await std::move(loading);
    // The form may have been destroyed during the load, so self is tested before any member is
    // touched. After a failed load there is no loaded state to select in, and the error stays on
    // show.
    if (self && isLoaded())
        setSelectedContract(m_contracting->contract);
}

QCoro::Task<> POSContractingController::getContracts()
{
    setLoading(true);
    const QString contractorId = m_contractor ? m_contractor->id.value_or(QString()) : QString();
    // Tells after the await whether this object still exists; without the check a late reply would
    // write into a destroyed form.
    const QPointer<POSContractingController> self(this);
    auto call = m_policy.timedCall(m_client.getContracts(contractorId));
    const std::optional<ApiResult<ContractsOut>> result = co_await std::move(call);
    if (!self)
        co_return;
    setLoading(false);
    if (result && result->isSuccess && result->data) {
        ContractsLoadedState loaded;
        for (const ContractDetailsOutputModel &contract : result->data->contracts)
            loaded.contracts.append(contract.toDomainModel());
        setState(std::move(loaded));
        co_return;
    }
    // When the policy hands back no result, or the failure has no message, the general "error"
    // text is shown.
    const std::optional<QString> message = result && result->error ? result->error->message : std::nullopt;
    setState(ContractingErrorState{message.value_or(AppLocalizations::text(QStringLiteral("error")))});
}

QString POSContractingController::errorMessage() const
{
    const auto *error = std::get_if<ContractingErrorState>(&state());
    return error ? error->message : QString();
}

// The index is the contract's position in the loaded list. onContractChanged looks the contract up
// by it, so two contracts with the same title stay apart.
QVariantList POSContractingController::contractItems() const
{
    QVariantList items;
    const auto *loaded = std::get_if<ContractsLoadedState>(&state());
    if (!loaded)
        return items;
    for (qsizetype index = 0; index < loaded->contracts.size(); ++index) {
        items << QVariantMap{{QStringLiteral("title"), loaded->contracts.at(index).title.value_or(QString())},
                             {QStringLiteral("index"), index}};
    }
    return items;
}

QVariantList POSContractingController::countryItems() const
{
    return itemsOf(countriesOf(m_countries));
}

QVariantList POSContractingController::genderItems() const
{
    return itemsOf(genders());
}

QString POSContractingController::maximumAmountCoverageError() const
{
    return shareError(m_maximumAmountCoverage, Coverage, kNoMaximum);
}

QString POSContractingController::sharedValuePercentageError() const
{
    return shareError(m_sharedValuePercentage, Percentage, 100);
}

QString POSContractingController::maximumConsumerSharedValueAmountError() const
{
    return shareError(m_maximumConsumerSharedValueAmount, ConsumerShare, kNoMaximum);
}

QString POSContractingController::nationalityError() const
{
    // Blank text is no error, since the nationality may be left out; text that resolves to no code
    // is.
    return m_nationality.trimmed().isEmpty() || nationalityCode() ? QString() : AppLocalizations::text(QStringLiteral("select_country"));
}

QString POSContractingController::genderError() const
{
    return m_consumerGender.trimmed().isEmpty() || genderCode() ? QString() : AppLocalizations::text(QStringLiteral("select_gender"));
}

std::optional<QString> POSContractingController::nationalityCode() const
{
    return resolveCode(countriesOf(m_countries), m_nationality);
}

std::optional<QString> POSContractingController::genderCode() const
{
    return resolveCode(genders(), m_consumerGender);
}

void POSContractingController::setContract(const QString &text)
{
    setField(m_contractText, text);
}

void POSContractingController::setMaximumAmountCoverage(const QString &text)
{
    setShareField(m_maximumAmountCoverage, text, Coverage);
}

void POSContractingController::setSharedValuePercentage(const QString &text)
{
    setShareField(m_sharedValuePercentage, text, Percentage);
}

void POSContractingController::setMaximumConsumerSharedValueAmount(const QString &text)
{
    setShareField(m_maximumConsumerSharedValueAmount, text, ConsumerShare);
}

void POSContractingController::setConsumerName(const QString &text)
{
    setField(m_consumerName, text);
}

void POSContractingController::setIdNumber(const QString &text)
{
    setField(m_idNumber, text);
}

void POSContractingController::setCardNumber(const QString &text)
{
    setField(m_cardNumber, text);
}

void POSContractingController::setPolicyNumber(const QString &text)
{
    setField(m_policyNumber, text);
}

void POSContractingController::setApprovalNumber(const QString &text)
{
    setField(m_approvalNumber, text);
}

void POSContractingController::setNationality(const QString &text)
{
    setField(m_nationality, text);
}

void POSContractingController::setAge(const QString &text)
{
    setField(m_age, text);
}

void POSContractingController::setConsumerGender(const QString &text)
{
    setField(m_consumerGender, text);
}

void POSContractingController::onContractChanged(const QVariant &entry)
{
    const auto *loaded = std::get_if<ContractsLoadedState>(&state());
    if (!loaded)
        return;
    bool isIndex = false;
    // An undefined entry gives an empty map, whose missing index fails the conversion and leads to
    // the clearing below. The range check does the same for an index outside the current list.
    const qsizetype index = entry.toMap().value(QStringLiteral("index")).toLongLong(&isIndex);
    if (isIndex && index >= 0 && index < loaded->contracts.size()) {
        setSelectedContract(loaded->contracts.at(index));
        return;
    }
    // Copied first because loaded points into the state that setState replaces. The typed contract
    // text is left as it is; the selection and its figures go.
    const QList<Contract> contracts = loaded->contracts;
    m_selectedContract.reset();
    setState(ContractsLoadedState{contracts, std::nullopt, std::nullopt});
    emit selectionChanged();
    clearContractRelatedFields();
}

// Fills the share fields directly and not through their setters, which would mark them as edited.
// With the marks reset, a contract's own figures show no error until the user changes them.
void POSContractingController::setSelectedContract(const Contract &contract)
{
    const auto *loaded = std::get_if<ContractsLoadedState>(&state());
    if (!loaded)
        return;
    m_selectedContract = contract;
    m_editedShares = 0;
    m_isEditable = AppLocalizations::text(contract.isEditable ? QStringLiteral("yes") : QStringLiteral("no"));
    m_maximumAmountCoverage = asFixed(contract.maxAmountCoverage);
    m_sharedValuePercentage = asFixed(contract.sharedValuePercentage);
    m_maximumConsumerSharedValueAmount = asFixed(contract.maxConsumerSharedValueAmount);
    m_discount = asFixed(contract.discount);
    m_consumerRequiredAmount = amountOrZero(loaded->consumerRequiredAmount);
    m_contractorRequiredAmount = amountOrZero(loaded->contractorRequiredAmount);
    emit selectionChanged();
    emit fieldsChanged();
}

// Resetting the edit marks matters as much as clearing the texts: an edited field that is empty
// counts as an invalid number.
void POSContractingController::clearContractRelatedFields()
{
    for (QString *field : {&m_discount, &m_isEditable, &m_sharedValuePercentage, &m_maximumConsumerSharedValueAmount,
                           &m_maximumAmountCoverage, &m_consumerRequiredAmount, &m_contractorRequiredAmount})
        field->clear();
    m_editedShares = 0;
    emit fieldsChanged();
}

// Unlike clearSelection, this keeps the loaded state object, with any required amounts in it.
// selectionChanged is sent just when a contract was in fact chosen.
void POSContractingController::clearContract()
{
    if (isLoaded() && m_selectedContract) {
        m_selectedContract.reset();
        emit selectionChanged();
    }
    m_contractText.clear();
    clearContractRelatedFields();
}

void POSContractingController::clearSelection()
{
    clearContract();
    if (const auto *loaded = std::get_if<ContractsLoadedState>(&state())) {
        // The contracts are kept for another choice, so the list needs no second request; the copy
        // is taken before setState replaces the state it comes from.
        const QList<Contract> contracts = loaded->contracts;
        setState(ContractsLoadedState{contracts, std::nullopt, std::nullopt});
    }
}

void POSContractingController::clearConsumer()
{
    for (QString *field : {&m_idNumber, &m_policyNumber, &m_cardNumber, &m_approvalNumber, &m_nationality, &m_age,
                           &m_consumerName, &m_consumerGender})
        field->clear();
    emit fieldsChanged();
}

void POSContractingController::onMaximumAmountCoverageChanged()
{
    writeShare(m_maximumAmountCoverage, &Contract::maxAmountCoverage);
}

void POSContractingController::onSharedValuePercentageChanged()
{
    writeShare(m_sharedValuePercentage, &Contract::sharedValuePercentage);
}

void POSContractingController::onMaximumConsumerSharedValueAmountChanged()
{
    writeShare(m_maximumConsumerSharedValueAmount, &Contract::maxConsumerSharedValueAmount);
}

void POSContractingController::onSavePressed()
{
    if (!isLoaded())
        return;
    // Without a contract the sale gets no contracting at all, so consumer fields typed into the
    // form are not passed on.
    if (!m_selectedContract) {
        m_onSave(std::nullopt);
        return;
    }
    // A share typed and saved without leaving its field counts too.
    onMaximumAmountCoverageChanged();
    onSharedValuePercentageChanged();
    onMaximumConsumerSharedValueAmountChanged();
    // Built after the three writes above, so that the contract copied here has the latest shares.
    // A share whose text is no number keeps the value it had before.
    m_contracting = Contracting{m_contractor.value_or(m_customer), *m_selectedContract, consumer()};
    m_onSave(m_contracting);
}

void POSContractingController::setLoading(bool loading)
{
    // init and getContracts both switch loading on; the second call changes nothing and sends no
    // signal.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void POSContractingController::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit fieldsChanged();
}

void POSContractingController::setShareField(QString &field, const QString &text, Share share)
{
    // Marked before setField, whose signal makes the form read the error texts again; marked
    // afterwards, the first wrong edit would be read as unedited.
    m_editedShares |= share;
    setField(field, text);
}

QString POSContractingController::shareError(const QString &text, Share share, double maximum) const
{
    // Each share has its own bit: edits to the coverage (1) and the consumer share (4) give 5, and
    // 5 & 2 is 0, so the percentage stays unchecked. Once edited, a percentage of "100" passes,
    // while "150", "-1" and an empty text give the error.
    if (!(m_editedShares & share))
        return {};
    const std::optional<double> number = readNumber(text);
    const bool isValid = number && *number >= 0 && *number <= maximum;
    return isValid ? QString() : AppLocalizations::text(QStringLiteral("invalid_number"));
}

// The member pointer picks which of the contract's doubles is written, so one method serves the
// three share fields. With "12.5" and maxAmountCoverage, the chosen copy's coverage becomes 12.5;
// the loaded list keeps the service's figure, and choosing the contract again brings it back.
void POSContractingController::writeShare(const QString &text, double Contract::*share)
{
    const std::optional<double> number = readNumber(text);
    if (number && m_selectedContract)
        (*m_selectedContract).*share = *number;
}

// A code that is not among the countries, or whose country has no title, is shown as the code
// itself.
QString POSContractingController::countryTitle(const QString &code) const
{
    for (const Country &country : m_countries) {
        if (country.code == code)
            return country.title.value_or(code);
    }
    return code;
}

QString POSContractingController::genderTitle(const QString &code) const
{
    return code == maleCode || code == femaleCode ? AppLocalizations::text(code) : code;
}

ConsumerDetails POSContractingController::consumer() const
{
    // Filled by position, so the order must follow ConsumerDetails, whose fields share one type.
    // Nationality and gender are saved as codes, and text that names no single entry is saved as
    // no value.
    return {unlessEmpty(m_consumerName), unlessEmpty(m_idNumber),   unlessEmpty(m_cardNumber),
            unlessEmpty(m_policyNumber), unlessEmpty(m_approvalNumber), nationalityCode(),
            unlessEmpty(m_age),          genderCode()};
}
