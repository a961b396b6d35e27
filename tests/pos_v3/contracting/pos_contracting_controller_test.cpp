/*
 * Tests the contracting form's controller without a window, from loading the contracts to what a
 * save hands over. A test takes a form from the fixture, awaits init() where it needs contracts,
 * sets field texts as the view would, and reads the result from the controller or from `saves`. A
 * text and the value taken from it are separate: a setter changes the text, and the matching
 * on...Changed() call or a save brings it into the chosen contract. Saved contractings reach the
 * sale only through POSContractingScreenState::save().
 */
#include "contracting_fixture.h"

#include "pos_v3/contracting/pos_contracting_screen_state.h"
#include "support/log_capture.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace std::chrono_literals;

namespace {

// Gathers the contract's seven shown texts in a fixed order, so one comparison covers them. The
// expected lists and kNoFigures depend on that order and length.
QStringList contractFigures(const POSContractingController &form)
{
    return {form.isEditable(),
            form.maximumAmountCoverage(),
            form.sharedValuePercentage(),
            form.maximumConsumerSharedValueAmount(),
            form.discount(),
            form.consumerRequiredAmount(),
            form.contractorRequiredAmount()};
}

// Eight texts with the name first; tests use index 0 for the name and QStringList(8, QString())
// for an empty consumer.
QStringList consumerFields(const POSContractingController &form)
{
    return {form.consumerName(), form.idNumber(),    form.cardNumber(), form.policyNumber(),
            form.approvalNumber(), form.nationality(), form.age(),        form.consumerGender()};
}

const QStringList kNoFigures{QString(), QString(), QString(), QString(), QString(), QString(), QString()};

// Only sets texts. The nationality is a lower-case part of "Saudi Arabia" and the gender a label,
// so a save has to turn both into codes.
void fillConsumer(POSContractingController &form)
{
    form.setConsumerName(QStringLiteral("Huda Saleh"));
    form.setIdNumber(QStringLiteral("29001010100011"));
    form.setCardNumber(QStringLiteral("CARD-7"));
    form.setPolicyNumber(QStringLiteral("POL-3"));
    form.setApprovalNumber(QStringLiteral("APP-9"));
    form.setNationality(QStringLiteral("saudi"));
    form.setAge(QStringLiteral("41"));
    form.setConsumerGender(QStringLiteral("Female"));
}

TEST_F(ContractingTest, ANewFormLoadsTheContractsOfTheCustomer)
{
    const LogCapture log;
    const auto controller = form();
    EXPECT_EQ(controller->contractor(), QStringLiteral("Nile Insurance"));
    EXPECT_EQ(controller->contract(), QString());
    EXPECT_EQ(consumerFields(*controller), QStringList(8, QString()));
    EXPECT_EQ(controller->stateName(), QStringLiteral("ContractingInitialState"));

    // The task runs up to its first wait as soon as init() is called, so the loading flag can be
    // checked before the await.
    auto init = controller->init();
    EXPECT_TRUE(controller->isLoading());
    await(std::move(init));

    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(controller->stateName(), QStringLiteral("ContractsLoadedState"));
    QStringList titles;
    for (const QVariant &item : controller->contractItems())
        titles << item.toMap().value(QStringLiteral("title")).toString();
    // The items keep the order in which the service lists the contracts.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Gold Plan"), QStringLiteral("Silver Plan"), QStringLiteral("Gold Plus Plan")}));
    EXPECT_FALSE(controller->hasSelectedContract());
    // The query carries the id of the sale's customer, not the title that the form shows.
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"))[0].params.begin()->second, kContractor);
    EXPECT_TRUE(log.contains(QStringLiteral("State transition: ContractingInitialState -> ContractsLoadedState")));
}

TEST_F(ContractingTest, AChosenContractShowsItsFiguresAndWhetherTheSharesMayChange)
{
    const auto gold = formWith(QStringLiteral("Gold Plan"));
    // Amounts and percentages have two decimals, so 5000 reads "5000.00". The two required amounts
    // are a plain "0" here.
    EXPECT_EQ(contractFigures(*gold), (QStringList{QStringLiteral("Yes"), QStringLiteral("5000.00"), QStringLiteral("20.00"),
                                                   QStringLiteral("150.00"), QStringLiteral("10.00"), QStringLiteral("0"),
                                                   QStringLiteral("0")}));
    EXPECT_TRUE(gold->sharesEditable());

    const auto silver = formWith(QStringLiteral("Silver Plan"));
    EXPECT_EQ(contractFigures(*silver), (QStringList{QStringLiteral("No"), QStringLiteral("2000.50"), QStringLiteral("30.00"),
                                                     QStringLiteral("100.00"), QStringLiteral("5.00"), QStringLiteral("0"),
                                                     QStringLiteral("0")}));
    // Silver is chosen but its flag is false, so a chosen contract alone does not open the share
    // fields.
    EXPECT_TRUE(silver->hasSelectedContract());
    EXPECT_FALSE(silver->sharesEditable());
}

TEST_F(ContractingTest, NoSingleMatchClearsTheContractButKeepsTheText)
{
    const auto controller = formWith(QStringLiteral("Gold Plan"));
    // "Gold" fits both Gold Plan and Gold Plus Plan. With no single match the view has no item to
    // pass, which the empty QVariant stands for.
    controller->setContract(QStringLiteral("Gold"));
    controller->onContractChanged(QVariant());
    EXPECT_FALSE(controller->hasSelectedContract());
    // Only the choice is dropped: the loaded list stays, so another contract can be chosen without
    // a new request.
    EXPECT_EQ(controller->stateName(), QStringLiteral("ContractsLoadedState"));
    EXPECT_EQ(controller->contractItems().size(), 3);
    EXPECT_EQ(contractFigures(*controller), kNoFigures);
    EXPECT_EQ(controller->contract(), QStringLiteral("Gold"));
}

TEST_F(ContractingTest, TheClearLinksEmptyTheContractAndTheConsumer)
{
    const auto controller = formWith(QStringLiteral("Gold Plan"));
    controller->setContract(QStringLiteral("Gold Plan"));
    fillConsumer(*controller);

    controller->clearSelection();
    EXPECT_FALSE(controller->hasSelectedContract());
    EXPECT_EQ(controller->contract(), QString());
    EXPECT_EQ(contractFigures(*controller), kNoFigures);
    EXPECT_EQ(controller->contractItems().size(), 3);
    // The two links are independent: clearing the contract leaves the consumer's fields as they
    // were.
    EXPECT_EQ(consumerFields(*controller)[0], QStringLiteral("Huda Saleh"));

    controller->clearConsumer();
    EXPECT_EQ(consumerFields(*controller), QStringList(8, QString()));
}

// Each share field: what is typed, what the chosen contract then holds, and the message under the field.
TEST_F(ContractingTest, ShareFieldsTakeNumbersAndFlagWhatIsInvalid)
{
    // `stored` is the number in the chosen contract after the edit, and `flagged` tells whether
    // the message shows. The two are separate because an invalid number can still be stored.
    struct Case
    {
        const char *field;
        const char *typed;
        double stored;
        bool flagged;
    };
    // A text that reads as a finite number is stored even when flagged: 150 and -1 replace the 20
    // percent. One that does not, such as "abc", "" or "nan", leaves the old 20. "1e999" is too
    // large for a double, so the coverage stays at 5000.
    const Case cases[] = {
        {"percentage", "25", 25, false},   {"percentage", "150", 150, true}, {"percentage", "-1", -1, true},
        {"percentage", "abc", 20, true},   {"percentage", "", 20, true},     {"percentage", "nan", 20, true},
        {"coverage", "7000.5", 7000.5, false}, {"coverage", "-5", -5, true}, {"coverage", "1e999", 5000, true},
        {"consumerShare", "0", 0, false},  {"consumerShare", "x1", 150, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(std::string(each.field) + " <- " + each.typed);
        // A new form for each case, so that a kept value is Gold's own 20, 5000 or 150 and not one
        // left by the case before.
        const auto controller = formWith(QStringLiteral("Gold Plan"));
        const QString field = QString::fromLatin1(each.field);
        const QString typed = QString::fromLatin1(each.typed);
        QString error;
        double stored = 0;
        if (field == QStringLiteral("percentage")) {
            EXPECT_EQ(controller->sharedValuePercentageError(), QString());
            // Two steps, as in the view: the setter takes the text, then the change call parses it
            // into the contract.
            controller->setSharedValuePercentage(typed);
            controller->onSharedValuePercentageChanged();
            error = controller->sharedValuePercentageError();
            stored = controller->selectedContract()->sharedValuePercentage;
        } else if (field == QStringLiteral("coverage")) {
            controller->setMaximumAmountCoverage(typed);
            controller->onMaximumAmountCoverageChanged();
            error = controller->maximumAmountCoverageError();
            stored = controller->selectedContract()->maxAmountCoverage;
        } else {
            controller->setMaximumConsumerSharedValueAmount(typed);
            controller->onMaximumConsumerSharedValueAmountChanged();
            error = controller->maximumConsumerSharedValueAmountError();
            stored = controller->selectedContract()->maxConsumerSharedValueAmount;
        }
        // Exact comparison works here, since whole numbers of this size and 7000.5 have exact
        // double values.
        EXPECT_EQ(stored, each.stored);
        EXPECT_EQ(error, each.flagged ? QStringLiteral("Invalid number") : QString());
    }
}

TEST_F(ContractingTest, SavingWithoutAContractRemovesTheContracting)
{
    const auto controller = form();
    await(controller->init());
    // The consumer is filled in to show that it does not count: without a contract the save still
    // hands over nothing.
    fillConsumer(*controller);
    controller->onSavePressed();
    // One entry that is empty: the callback did run, and nullopt tells the receiver to remove the
    // contracting.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_FALSE(saves[0]);
}

TEST_F(ContractingTest, ASaveCarriesTheContractCopyAndTheConsumerWithCodes)
{
    const auto controller = formWith(QStringLiteral("Gold Plan"));
    controller->setSharedValuePercentage(QStringLiteral("25"));
    controller->onSharedValuePercentageChanged();
    // Typed and saved without leaving the field.
    controller->setMaximumAmountCoverage(QStringLiteral("6000"));
    fillConsumer(*controller);
    // The save itself has to take in the coverage text, as no change call was made for it.
    // Otherwise 5000 would be saved instead of 6000.
    controller->onSavePressed();

    ASSERT_EQ(saves.size(), 1u);
    ASSERT_TRUE(saves[0]);
    const Contracting &saved = *saves[0];
    EXPECT_EQ(saved.contractor.id, kContractor);
    EXPECT_EQ(saved.contractor.title, QStringLiteral("Nile Insurance"));
    EXPECT_EQ(saved.contract.id, QStringLiteral("CON-GOLD"));
    EXPECT_EQ(saved.contract.sharedValuePercentage, 25);
    EXPECT_EQ(saved.contract.maxAmountCoverage, 6000);
    // A share nobody touched keeps the amount that came from the service.
    EXPECT_EQ(saved.contract.maxConsumerSharedValueAmount, 150);
    EXPECT_EQ(saved.consumer.name, QStringLiteral("Huda Saleh"));
    EXPECT_EQ(saved.consumer.idNumber, QStringLiteral("29001010100011"));
    EXPECT_EQ(saved.consumer.cardNumber, QStringLiteral("CARD-7"));
    EXPECT_EQ(saved.consumer.policyNumber, QStringLiteral("POL-3"));
    EXPECT_EQ(saved.consumer.approvalNumber, QStringLiteral("APP-9"));
    // The text "saudi" is saved as the code SA and the label "Female" as "female", so the saved
    // values do not depend on the form's language.
    EXPECT_EQ(saved.consumer.nationality, QStringLiteral("SA"));
    EXPECT_EQ(saved.consumer.age, QStringLiteral("41"));
    EXPECT_EQ(saved.consumer.gender, QStringLiteral("female"));
}

// What a nationality or gender text resolves to; none shows the field's message.
TEST_F(ContractingTest, NationalityAndGenderAreStoredAsCodes)
{
    struct Case
    {
        const char *language;
        QString typed;
        std::optional<QString> gender;
        std::optional<QString> nationality;
    };
    // Each text goes into both fields, so it also shows what the other one rejects. "male" gives
    // male although "Female" contains the same letters. Case and outer spaces do not matter, as "
    // eg " shows. The letter "a" occurs in Saudi Arabia and Sudan, and in both genders, so it
    // settles on none.
    const Case cases[] = {
        {"en", QStringLiteral("Male"), QStringLiteral("male"), std::nullopt},
        {"en", QStringLiteral("male"), QStringLiteral("male"), std::nullopt},
        {"en", QStringLiteral("fem"), QStringLiteral("female"), std::nullopt},
        {"en", QStringLiteral("Egypt"), std::nullopt, QStringLiteral("EG")},
        {"en", QStringLiteral(" eg "), std::nullopt, QStringLiteral("EG")},
        {"en", QStringLiteral("Saudi"), std::nullopt, QStringLiteral("SA")},
        {"en", QStringLiteral("a"), std::nullopt, std::nullopt},
        {"ar", QStringLiteral("أنثى"), QStringLiteral("female"), std::nullopt},
        {"ar", QStringLiteral("ذكر"), QStringLiteral("male"), std::nullopt},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.typed.toStdString());
        // Set before the form is used, because the gender labels are matched in the current
        // language.
        AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(each.language));
        const auto controller = form();
        // No init() is needed: both fields resolve without the contracts.
        controller->setConsumerGender(each.typed);
        controller->setNationality(each.typed);
        EXPECT_EQ(controller->genderCode(), each.gender);
        EXPECT_EQ(controller->nationalityCode(), each.nationality);
        // The message and the code exclude each other: a typed text gives a code and no message,
        // or a message and no code.
        EXPECT_EQ(controller->genderError().isEmpty(), each.gender.has_value());
        EXPECT_EQ(controller->nationalityError().isEmpty(), each.nationality.has_value());
    }
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    // Blank fields are the exception: they have no message, since nothing wrong was typed.
    const auto blank = form();
    EXPECT_EQ(blank->genderError(), QString());
    EXPECT_EQ(blank->nationalityError(), QString());
}

// The form edits a copy: the sale keeps its contracting until a save, and a save reaches the
// state's chosen contracting and the names of the app bar.
TEST_F(ContractingTest, TheSaleChangesOnlyWhenTheFormSaves)
{
    const auto first = formWith(QStringLiteral("Gold Plan"));
    first->setSharedValuePercentage(QStringLiteral("25"));
    first->onSharedValuePercentageChanged();
    fillConsumer(*first);
    first->onSavePressed();
    // Guards the use of the saved value below. back() needs a non-empty list, which the save just
    // above provides.
    ASSERT_TRUE(saves.back());
    // Must exist before the save, as a spy counts only the signals sent after its creation. One
    // signal covers both names.
    QSignalSpy names(&sale->contracting(), &POSContracting::changed);
    // The fixture's callback only records, so the test itself passes the recorded contracting on
    // to the sale and the state.
    POSContractingScreenState::save(*sale, *state, saves.back());
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(sale->contracting().contractor(), QStringLiteral("Nile Insurance"));
    EXPECT_EQ(sale->contracting().contract(), QStringLiteral("Gold Plan"));

    // Reopened: the saved contracting fills the form, and its own contract comes back with its shares.
    const auto reopened = form(state->values().contractingDetails());
    // These texts come from the saved contracting alone, before any load. The codes SA and
    // "female" are turned back into the title and label that the field shows.
    EXPECT_EQ(reopened->contract(), QStringLiteral("Gold Plan"));
    EXPECT_EQ(reopened->nationality(), QStringLiteral("Saudi Arabia"));
    EXPECT_EQ(reopened->consumerGender(), QStringLiteral("Female"));
    // The saved contract counts as chosen only after the load.
    await(reopened->init());
    ASSERT_TRUE(reopened->hasSelectedContract());
    // The service offers Gold with 20 percent; the saved 25 must win, or reopening a form would
    // undo the cashier's change.
    EXPECT_EQ(reopened->sharedValuePercentage(), QStringLiteral("25.00"));

    // Edited and closed without saving: nothing of the sale changed.
    reopened->setSharedValuePercentage(QStringLiteral("40"));
    // Puts 40 into the form's contract. The state still holding 25 below proves that the form does
    // not share its contract with the sale.
    reopened->onSharedValuePercentageChanged();
    reopened->clearConsumer();
    EXPECT_EQ(state->values().contractingDetails()->contract.sharedValuePercentage, 25);
    EXPECT_EQ(state->values().contractingDetails()->consumer.name, QStringLiteral("Huda Saleh"));

    // Saved without a contract: the sale's contracting and the app bar's names go.
    reopened->clearSelection();
    reopened->onSavePressed();
    // An empty contracting clears the state's details and both names, so nothing of the earlier
    // save is left behind.
    POSContractingScreenState::save(*sale, *state, saves.back());
    EXPECT_FALSE(state->values().contractingDetails());
    EXPECT_EQ(sale->contracting().contractor(), std::nullopt);
    EXPECT_EQ(sale->contracting().contract(), std::nullopt);
}

TEST_F(ContractingTest, AReopenedFormWhoseContractsFailDoesNotSelectIt)
{
    Contracting saved{LocalizedObject(kContractor, QStringLiteral("Nile Insurance")), Contract(QStringLiteral("CON-GOLD"), QStringLiteral("Gold Plan")), {}};
    // Set before init(), which makes the request that has to fail.
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"), withStatus(500));
    const auto controller = form(saved);
    await(controller->init());
    EXPECT_EQ(controller->stateName(), QStringLiteral("ContractingErrorState"));
    EXPECT_FALSE(controller->hasSelectedContract());
    // The title comes from the saved contracting, so it stays readable although no contract is
    // chosen.
    EXPECT_EQ(controller->contract(), QStringLiteral("Gold Plan"));
    controller->onSavePressed();
    // In the error state a save hands over nothing, not even an empty entry. An empty one would
    // remove the sale's contracting just because a load failed.
    EXPECT_TRUE(saves.empty());
}

// How a failed load ends: the error state's text, and what the error policy showed first.
TEST_F(ContractingTest, AFailedLoadEndsInTheErrorState)
{
    // `breakService` prepares the failure for one case, and the two flags tell which of the
    // presenter's lists must then hold one entry.
    struct Case
    {
        const char *name;
        std::function<void(FakeService &)> breakService;
        QString message;
        bool errorDialog;
        bool noInternetPopup;
    };
    // A refusal shows the service's own message in the form and opens nothing. The other two end
    // with the general text "Error": a contract without keys brings up the error dialog, and a
    // dropped connection the no-internet popup.
    const Case cases[] = {
        {"refused", [](FakeService &) {}, QStringLiteral("No contracting company has this id."), false, false},
        {"unreadable",
         [](FakeService &s) {
             s.onJson(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"),
                      QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("contracts"), QJsonArray{QJsonObject{}}}}}});
         },
         QStringLiteral("Error"), true, false},
        {"dropped", [](FakeService &s) { s.fault(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts"), dropped()); },
         QStringLiteral("Error"), false, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        // The cases share one fixture, so the presenter's records are emptied for the counts below
        // to belong to this case.
        presenter.errorDialogs.clear();
        presenter.noInternetPopups.clear();
        each.breakService(service);
        // For the refused case this unknown id is the whole cause, as nothing in the service is
        // changed for it.
        const auto controller = form(std::nullopt, LocalizedObject(QStringLiteral("INS-9"), QStringLiteral("Unknown")));
        await(controller->init());
        EXPECT_EQ(controller->stateName(), QStringLiteral("ContractingErrorState"));
        EXPECT_EQ(controller->errorMessage(), each.message);
        EXPECT_FALSE(controller->isLoading());
        EXPECT_EQ(presenter.errorDialogs.size(), each.errorDialog ? 1u : 0u);
        EXPECT_EQ(presenter.noInternetPopups.size(), each.noInternetPopup ? 1u : 0u);
        service.clearFaults();
        // Installs the routes again, because the unreadable case replaced the answer for the
        // contracts and the next case should start from the usual ones.
        ASSERT_TRUE(PosRoutes::install(service));
    }
}

TEST_F(ContractingTest, AContractorWithoutContractsCanOnlyRemoveTheContracting)
{
    const auto controller = form(std::nullopt, LocalizedObject(QStringLiteral("INS-2"), QStringLiteral("Delta Care")));
    await(controller->init());
    // An empty list is a successful load, unlike an unknown contractor, which ends in the error
    // state.
    EXPECT_TRUE(controller->isLoaded());
    EXPECT_TRUE(controller->contractItems().isEmpty());
    controller->onContractChanged(QVariant());
    controller->onSavePressed();
    // Since the load succeeded, the save does run, and its empty entry removes the contracting.
    // After a failed load there would be no entry.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_FALSE(saves[0]);
}

} // namespace
