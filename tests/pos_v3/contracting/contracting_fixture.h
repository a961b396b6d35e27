/*
 * Sets up what the contracting tests share: a sale with its master data state, a recording error
 * policy, and forms built on them. SetUp() makes the state first, then the sale on it, then the
 * sale's customer, from whom form() takes the contractor. Saves of a form land in `saves` and do
 * not touch the sale; a test that wants them there passes them on itself. The free functions at
 * the end build one kind of service fault each.
 */
#pragma once

#include "app_localizations.h"
#include "configuration/unauthorized_handler.h"
#include "pos_v3/contracting/pos_contracting_controller.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "support/fake_policy_presenter.h"
#include "support/pos_service_test.h"

// A sale for a customer of a contracting company, and the contracting form's controller over the
// fake service's contracts of that company.
class ContractingTest : public POSServiceTest
{
protected:
    static inline const QString kContractor = QStringLiteral("INS-1");

    void SetUp() override
    {
        POSServiceTest::SetUp();
        AppLocalizations::instance().loadTranslations();
        // The localization object is shared by the whole process and some tests switch it to
        // Arabic, so each test sets English again before it compares texts.
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        auto profile = std::make_shared<POSProfileData>();
        profile->id = QStringLiteral("MAIN-TILL");
        profile->currency = LocalizedObject(QStringLiteral("EGP"), QStringLiteral("EGP"));
        state = std::make_shared<POSMasterDataLoadedState>(
            profile, std::make_shared<POSPaymentLines>(QList<LocalizedObject>{LocalizedObject(QStringLiteral("Cash"), QStringLiteral("Cash"))}));
        // The sale and the tests hold the same state object, so what a save writes to `state` is
        // what the sale works with.
        sale = std::make_shared<POSCustomerTransaction>(state);
        sale->setCustomer(contractingCustomer(kContractor, QStringLiteral("Nile Insurance")));
    }

    static POSCustomerPtr contractingCustomer(const QString &id, const QString &title)
    {
        auto customer = std::make_shared<POSCustomer>(id, title, 0, 0);
        customer->customerGroup = LocalizedObject(QStringLiteral("Contracting company"), QStringLiteral("Contracting company"));
        return customer;
    }

    static QList<Country> countries()
    {
        return {Country(QStringLiteral("Egypt"), QStringLiteral("Egypt"), QStringLiteral("EG")),
                Country(QStringLiteral("Saudi Arabia"), QStringLiteral("Saudi Arabia"), QStringLiteral("SA")),
                Country(QStringLiteral("Sudan"), QStringLiteral("Sudan"), QStringLiteral("SD"))};
    }

    UnauthorizedHandler policy()
    {
        // The callback for an unauthorized answer does nothing; co_return makes the lambda a
        // coroutine, as its Task return type needs.
        return UnauthorizedHandler(presenter, []() -> QCoro::Task<> { co_return; });
    }

    // A form whose save is recorded in `saves`, for the sale's customer or `contractor`.
    std::unique_ptr<POSContractingController> form(std::optional<Contracting> contracting = std::nullopt,
                                                   std::optional<LocalizedObject> contractor = std::nullopt)
    {
        // Captures the fixture, so a form must not outlive its test. A save without a contract
        // adds an empty entry, which differs from no entry at all.
        auto onSave = [this](std::optional<Contracting> saved) { saves.push_back(std::move(saved)); };
        // The argument of value_or() is evaluated even when `contractor` is given, so the sale
        // must have a customer in both cases.
        return std::make_unique<POSContractingController>(model, contractor.value_or(*sale->customer()),
                                                          makeLogger(QStringLiteral("POSContractingScreen")), onSave,
                                                          std::move(contracting), policy(), countries());
    }

    // A form with the contracts loaded and the contract of that title chosen.
    std::unique_ptr<POSContractingController> formWith(const QString &contractTitle)
    {
        auto controller = form();
        // The items exist only once the load has finished, so this has to come before the loop.
        await(controller->init());
        for (const QVariant &item : controller->contractItems()) {
            // Whole titles are compared, so "Gold Plan" does not pick "Gold Plus Plan". An unknown
            // title chooses nothing and reports nothing here.
            if (item.toMap().value(QStringLiteral("title")).toString() == contractTitle)
                controller->onContractChanged(item);
        }
        return controller;
    }

    FakePolicyPresenter presenter;
    std::shared_ptr<POSMasterDataLoadedState> state;
    POSCustomerTransactionPtr sale;
    std::vector<std::optional<Contracting>> saves;
};

inline FakeService::Fault withStatus(int status)
{
    FakeService::Fault fault;
    fault.status = status;
    return fault;
}

inline FakeService::Fault nonJson()
{
    FakeService::Fault fault;
    fault.nonJsonBody = true;
    return fault;
}

inline FakeService::Fault dropped()
{
    FakeService::Fault fault;
    fault.dropConnection = true;
    return fault;
}
