#pragma once

#include "configuration/unauthorized_handler.h"
#include "pos_v3/contracting/contracting_client.h"
#include "pos_v3/contracting/pos_contracting_state.h"
#include "pos_v3/models/country.h"
#include "state_model.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppModel;

// The contracting form's state: the contractor's contracts, the chosen contract with its shares,
// the insured consumer's fields, and the save that hands a new Contracting (or none) to the sale.
// Every edit stays in the form until save.
class POSContractingController
    : public StateModel<ContractingInitialState, ContractsLoadedState, ContractingErrorState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The contracting screen makes its controller")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    // {title, index} per contract, for the contract field's suggestions.
    Q_PROPERTY(QVariantList contractItems READ contractItems NOTIFY stateChanged)
    // {title, code}: the countries and the two genders in the current language.
    Q_PROPERTY(QVariantList countryItems READ countryItems CONSTANT)
    Q_PROPERTY(QVariantList genderItems READ genderItems CONSTANT)
    Q_PROPERTY(bool hasSelectedContract READ hasSelectedContract NOTIFY selectionChanged)
    Q_PROPERTY(bool sharesEditable READ sharesEditable NOTIFY selectionChanged)

    Q_PROPERTY(QString contractor READ contractor NOTIFY fieldsChanged)
    Q_PROPERTY(QString contract READ contract WRITE setContract NOTIFY fieldsChanged)
    Q_PROPERTY(QString discount READ discount NOTIFY fieldsChanged)
    Q_PROPERTY(QString isEditable READ isEditable NOTIFY fieldsChanged)
    Q_PROPERTY(QString maximumAmountCoverage READ maximumAmountCoverage WRITE setMaximumAmountCoverage NOTIFY fieldsChanged)
    Q_PROPERTY(QString sharedValuePercentage READ sharedValuePercentage WRITE setSharedValuePercentage NOTIFY fieldsChanged)
    Q_PROPERTY(QString maximumConsumerSharedValueAmount READ maximumConsumerSharedValueAmount
                   WRITE setMaximumConsumerSharedValueAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString consumerRequiredAmount READ consumerRequiredAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString contractorRequiredAmount READ contractorRequiredAmount NOTIFY fieldsChanged)
    Q_PROPERTY(QString consumerName READ consumerName WRITE setConsumerName NOTIFY fieldsChanged)
    Q_PROPERTY(QString idNumber READ idNumber WRITE setIdNumber NOTIFY fieldsChanged)
    Q_PROPERTY(QString cardNumber READ cardNumber WRITE setCardNumber NOTIFY fieldsChanged)
    Q_PROPERTY(QString policyNumber READ policyNumber WRITE setPolicyNumber NOTIFY fieldsChanged)
    Q_PROPERTY(QString approvalNumber READ approvalNumber WRITE setApprovalNumber NOTIFY fieldsChanged)
    Q_PROPERTY(QString nationality READ nationality WRITE setNationality NOTIFY fieldsChanged)
    Q_PROPERTY(QString age READ age WRITE setAge NOTIFY fieldsChanged)
    Q_PROPERTY(QString consumerGender READ consumerGender WRITE setConsumerGender NOTIFY fieldsChanged)

    // "invalid_number" under a share field the user has edited, else empty.
    Q_PROPERTY(QString maximumAmountCoverageError READ maximumAmountCoverageError NOTIFY fieldsChanged)
    Q_PROPERTY(QString sharedValuePercentageError READ sharedValuePercentageError NOTIFY fieldsChanged)
    Q_PROPERTY(QString maximumConsumerSharedValueAmountError READ maximumConsumerSharedValueAmountError NOTIFY fieldsChanged)
    // "select_country" / "select_gender" while the text names no single entry.
    Q_PROPERTY(QString nationalityError READ nationalityError NOTIFY fieldsChanged)
    Q_PROPERTY(QString genderError READ genderError NOTIFY fieldsChanged)

public:
    using OnSave = std::function<void(std::optional<Contracting>)>;

    static inline const QString maleCode = QStringLiteral("male");
    static inline const QString femaleCode = QStringLiteral("female");

    // `customer` is the sale's customer, the contractor of a new contracting; `contracting` the
    // sale's current one, edited on a copy.
    POSContractingController(const AppModel &appModel, LocalizedObject customer, LoggerWithTag logger, OnSave onSave,
                             std::optional<Contracting> contracting, UnauthorizedHandler policy, QList<Country> countries,
                             QObject *parent = nullptr);

    // Loads the contracts and, for an edited contracting, selects its contract again.
    QCoro::Task<> init();
    QCoro::Task<> getContracts();

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isLoaded() const { return is<ContractsLoadedState>(); }
    [[nodiscard]] QString errorMessage() const;
    [[nodiscard]] QVariantList contractItems() const;
    [[nodiscard]] QVariantList countryItems() const;
    [[nodiscard]] QVariantList genderItems() const;
    [[nodiscard]] const std::optional<Contract> &selectedContract() const { return m_selectedContract; }
    [[nodiscard]] bool hasSelectedContract() const { return m_selectedContract.has_value(); }
    [[nodiscard]] bool sharesEditable() const { return m_selectedContract && m_selectedContract->isEditable; }

    [[nodiscard]] const QString &contractor() const { return m_contractorText; }
    [[nodiscard]] const QString &contract() const { return m_contractText; }
    [[nodiscard]] const QString &discount() const { return m_discount; }
    [[nodiscard]] const QString &isEditable() const { return m_isEditable; }
    [[nodiscard]] const QString &maximumAmountCoverage() const { return m_maximumAmountCoverage; }
    [[nodiscard]] const QString &sharedValuePercentage() const { return m_sharedValuePercentage; }
    [[nodiscard]] const QString &maximumConsumerSharedValueAmount() const { return m_maximumConsumerSharedValueAmount; }
    [[nodiscard]] const QString &consumerRequiredAmount() const { return m_consumerRequiredAmount; }
    [[nodiscard]] const QString &contractorRequiredAmount() const { return m_contractorRequiredAmount; }
    [[nodiscard]] const QString &consumerName() const { return m_consumerName; }
    [[nodiscard]] const QString &idNumber() const { return m_idNumber; }
    [[nodiscard]] const QString &cardNumber() const { return m_cardNumber; }
    [[nodiscard]] const QString &policyNumber() const { return m_policyNumber; }
    [[nodiscard]] const QString &approvalNumber() const { return m_approvalNumber; }
    [[nodiscard]] const QString &nationality() const { return m_nationality; }
    [[nodiscard]] const QString &age() const { return m_age; }
    [[nodiscard]] const QString &consumerGender() const { return m_consumerGender; }

    [[nodiscard]] QString maximumAmountCoverageError() const;
    [[nodiscard]] QString sharedValuePercentageError() const;
    [[nodiscard]] QString maximumConsumerSharedValueAmountError() const;
    [[nodiscard]] QString nationalityError() const;
    [[nodiscard]] QString genderError() const;
    // The code the nationality or gender text names: an entry whose title or code it is (case
    // aside), else the only entry whose title holds it; none otherwise.
    [[nodiscard]] std::optional<QString> nationalityCode() const;
    [[nodiscard]] std::optional<QString> genderCode() const;

    void setContract(const QString &text);
    // The three share setters are the user's edits: from then on the field is checked.
    void setMaximumAmountCoverage(const QString &text);
    void setSharedValuePercentage(const QString &text);
    void setMaximumConsumerSharedValueAmount(const QString &text);
    void setConsumerName(const QString &text);
    void setIdNumber(const QString &text);
    void setCardNumber(const QString &text);
    void setPolicyNumber(const QString &text);
    void setApprovalNumber(const QString &text);
    void setNationality(const QString &text);
    void setAge(const QString &text);
    void setConsumerGender(const QString &text);

    // The contract field was left: `entry` is one of contractItems, or undefined for none.
    Q_INVOKABLE void onContractChanged(const QVariant &entry);
    void setSelectedContract(const Contract &contract);
    void clearContract();
    void clearContractRelatedFields();
    // The two "clear" links: the contract with its figures, and the eight consumer fields.
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void clearConsumer();
    // A share field was left: a number is written into the chosen contract's copy.
    Q_INVOKABLE void onMaximumAmountCoverageChanged();
    Q_INVOKABLE void onSharedValuePercentageChanged();
    Q_INVOKABLE void onMaximumConsumerSharedValueAmountChanged();
    // Hands the form's contracting to the sale: none without a chosen contract. Does nothing until
    // the contracts are loaded.
    Q_INVOKABLE void onSavePressed();

signals:
    void isLoadingChanged();
    void selectionChanged();
    void fieldsChanged();

private:
    enum Share { Coverage = 1, Percentage = 2, ConsumerShare = 4 };

    void initControllers();
    void setLoading(bool loading);
    void setField(QString &field, const QString &text);
    void setShareField(QString &field, const QString &text, Share share);
    [[nodiscard]] QString shareError(const QString &text, Share share, double maximum) const;
    void writeShare(const QString &text, double Contract::*share);
    [[nodiscard]] QString countryTitle(const QString &code) const;
    [[nodiscard]] QString genderTitle(const QString &code) const;
    [[nodiscard]] ConsumerDetails consumer() const;

    ContractingClient m_client;
    UnauthorizedHandler m_policy;
    OnSave m_onSave;
    std::optional<Contracting> m_contracting;
    std::optional<LocalizedObject> m_contractor;
    LocalizedObject m_customer;
    QList<Country> m_countries;
    std::optional<Contract> m_selectedContract;
    bool m_isLoading = false;
    int m_editedShares = 0;

    QString m_contractorText;
    QString m_contractText;
    QString m_discount;
    QString m_isEditable;
    QString m_maximumAmountCoverage;
    QString m_sharedValuePercentage;
    QString m_maximumConsumerSharedValueAmount;
    QString m_consumerRequiredAmount;
    QString m_contractorRequiredAmount;
    QString m_consumerName;
    QString m_idNumber;
    QString m_cardNumber;
    QString m_policyNumber;
    QString m_approvalNumber;
    QString m_nationality;
    QString m_age;
    QString m_consumerGender;
};
