/*
 * Drives the contracting form in a real window over the fake service, by keyboard and for
 * screenshots. open() starts the form and hands back its task, which ends when the form closes. So
 * a test keeps the task, works on the form, closes it by save, Escape or the dialog service, and
 * awaits the task before it reads the state or the sale. The controller is reached through the
 * dialog service and is null while no form is open.
 */
#include "contracting_fixture.h"

#include "controls/app_dialog_service.h"
#include "pos_v3/contracting/pos_contracting_screen_state.h"
#include "support/scene_window.h"
#include "support/test_time.h"

namespace {

// The contracting form as the sales screen opens it: a dialog on a landscape window, a sheet on a
// portrait one, over the fake service's contracts.
class ContractingFormView : public ContractingTest
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }

    void TearDown() override
    {
        // The window goes first, while the sale, state and model behind the form still exist.
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
        ContractingTest::TearDown();
    }

    // Opens the form on a window of that size and waits until its contracts are shown.
    QCoro::Task<> open(QSize size)
    {
        // EXPECT and not ASSERT: ASSERT leaves with a bare return, which does not compile in a
        // function that returns a task.
        EXPECT_NE(m_scene.show(QString(), size), nullptr);
        auto shown = POSContractingScreenState::show(m_dialogs, model, policy(), sale, state, countries(), QSizeF(size));
        // The macro also leaves with a bare return on a timeout, hence the void lambda around it.
        // The wait includes a focused item, because key presses sent before that would reach no
        // field.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(controller() && controller()->isLoaded() && m_scene.window()->activeFocusItem(), TestTime::limit(5000)); }();
        return shown;
    }

    [[nodiscard]] POSContractingController *controller() const { return m_dialogs.findChild<POSContractingController *>(); }

    // Whether the keyboard focus is inside the item of that object name.
    [[nodiscard]] bool focusIsIn(const QString &name) const
    {
        // Climbs from the focused item through its parents, since the focus may sit on an item
        // inside the named field.
        for (QQuickItem *item = m_scene.window()->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == name)
                return true;
        }
        return false;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(m_scene.window(), key, modifiers);
    }

    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

// Keys go to the active window, which the screenshots' shared display cannot promise.
TEST_F(ContractingFormView, TheKeyboardFillsTheFormAndEnterOnSaveStoresIt)
{
    auto shown = open(QSize(1280, 800));
    EXPECT_TRUE(focusIsIn(QStringLiteral("contractField")));

    // Of the three titles only "Gold Plus Plan" contains "plus", in another case, so Return can
    // choose it and move on to the coverage.
    m_scene.type(QStringLiteral("plus"));
    press(Qt::Key_Return);
    ASSERT_TRUE(controller()->hasSelectedContract());
    EXPECT_EQ(controller()->contract(), QStringLiteral("Gold Plus Plan"));
    EXPECT_TRUE(focusIsIn(QStringLiteral("coverageField")));

    // Selects the figure already in the field, so that 7000 replaces it instead of being added to
    // its digits.
    press(Qt::Key_A, Qt::ControlModifier);
    m_scene.type(QStringLiteral("7000"));
    // Leaving the field is what stores the number: the chosen contract holds 7000 before anything
    // is saved.
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(QStringLiteral("percentageField")));
    EXPECT_EQ(controller()->selectedContract()->maxAmountCoverage, 7000);

    // Two Returns lead from the percentage past the consumer's share to the name. Tab needs three
    // steps, as it also stops at clearConsumer.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIsIn(QStringLiteral("nameField")));
    m_scene.type(QStringLiteral("Huda"));
    // The name and the four fields after it each take one Return, and blank ones do not hold it
    // up.
    for (int field = 0; field < 5; ++field)
        press(Qt::Key_Return);
    EXPECT_TRUE(focusIsIn(QStringLiteral("countryField")));
    m_scene.type(QStringLiteral("Egy"));
    press(Qt::Key_Return);
    m_scene.type(QStringLiteral("41"));
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIsIn(QStringLiteral("genderField")));
    m_scene.type(QStringLiteral("Fem"));
    press(Qt::Key_Return);
    // Stops the test if the focus is elsewhere, since the next Return is meant to press the save
    // button.
    ASSERT_TRUE(focusIsIn(QStringLiteral("saveButton")));
    press(Qt::Key_Return);

    // Returns once the form has closed; the saved values are read after that.
    await(std::move(shown));
    const std::optional<Contracting> &saved = state->values().contractingDetails();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->contract.id, QStringLiteral("CON-GOLD-PLUS"));
    EXPECT_EQ(saved->contract.maxAmountCoverage, 7000);
    EXPECT_EQ(saved->consumer.name, QStringLiteral("Huda"));
    // The text "Egy" was completed to Egypt and saved as its code, just as "Fem" ends up as
    // "female".
    EXPECT_EQ(saved->consumer.nationality, QStringLiteral("EG"));
    EXPECT_EQ(saved->consumer.age, QStringLiteral("41"));
    EXPECT_EQ(saved->consumer.gender, QStringLiteral("female"));
    EXPECT_EQ(sale->contracting().contract(), QStringLiteral("Gold Plus Plan"));
    EXPECT_EQ(sale->contracting().contractor(), QStringLiteral("Nile Insurance"));
}

TEST_F(ContractingFormView, TabReachesEveryFieldAndEscapeClosesWithoutSaving)
{
    auto shown = open(QSize(1280, 800));
    // Typed in full, because "Gold" alone would fit two of the titles.
    m_scene.type(QStringLiteral("Gold Plan"));
    press(Qt::Key_Return);
    EXPECT_TRUE(focusIsIn(QStringLiteral("coverageField")));
    // Qt reports Shift+Tab as Key_Backtab. The step back to the contract field lets the chain
    // below start at the coverage again.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusIsIn(QStringLiteral("contractField")));
    const QStringList chain{QStringLiteral("coverageField"), QStringLiteral("percentageField"), QStringLiteral("consumerShareField"),
                            QStringLiteral("clearConsumer"), QStringLiteral("nameField")};
    for (const QString &name : chain) {
        press(Qt::Key_Tab);
        EXPECT_TRUE(focusIsIn(name)) << name.toStdString();
    }
    // Counted from the name: the country is the fifth stop, the age the sixth and the gender the
    // seventh.
    for (int field = 0; field < 7; ++field)
        press(Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(QStringLiteral("genderField")));
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIsIn(QStringLiteral("saveButton")));

    press(Qt::Key_Escape);
    await(std::move(shown));
    // A contract had been chosen in the form, yet Escape leaves both the state and the sale's
    // names empty.
    EXPECT_FALSE(state->values().contractingDetails());
    EXPECT_EQ(sale->contracting().contract(), std::nullopt);
}

TEST_F(ContractingFormView, ASaleWithoutACustomerOpensNothing)
{
    sale->setCustomer(nullptr);
    // No form opens, so there is nothing to close and the task must end by itself; otherwise this
    // await would not return.
    await(POSContractingScreenState::show(m_dialogs, model, policy(), sale, state, countries(), QSizeF(1280, 800)));
    EXPECT_EQ(controller(), nullptr);
    EXPECT_TRUE(service.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/pos/contracts")).empty());
}

class ContractingFormScreenshot : public ContractingFormView, public ::testing::WithParamInterface<const char *>
{
protected:
    // As a cashier would: the contract is chosen and its field left, then the rest is filled in.
    // Keys may reach another test's window on the shared display: none are sent.
    void fillForm() const
    {
        controller()->setContract(QStringLiteral("Gold Plan"));
        // Taking the focus away counts as leaving the contract field, which turns the text into a
        // chosen contract before the shares are set. It needs a focused item, so open() must have
        // run.
        m_scene.window()->activeFocusItem()->setFocus(false);
        controller()->setSharedValuePercentage(QStringLiteral("150"));
        controller()->setConsumerName(QStringLiteral("Huda Saleh"));
        controller()->setCardNumber(QStringLiteral("CARD-7"));
        controller()->setPolicyNumber(QStringLiteral("POL-3"));
        controller()->setIdNumber(QStringLiteral("29001010100011"));
        controller()->setNationality(QStringLiteral("Egypt"));
        controller()->setAge(QStringLiteral("41"));
        // The gender is set by its label in the current language, whereas the fixture's countries
        // have the same title in both.
        controller()->setConsumerGender(AppLocalizations::text(QStringLiteral("female")));
    }
};

TEST_P(ContractingFormScreenshot, LandscapeDialogAndPortraitSheetScreenshot)
{
    // Set before the form opens, so that it is built in this language. SetUp() has already chosen
    // English by now.
    AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    for (const QSize size : {QSize(1280, 800), QSize(540, 960)}) {
        const bool landscape = size.width() > size.height();
        auto shown = open(size);
        fillForm();
        m_scene.capture(QStringLiteral("contracting_form_") + (landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")));
        m_dialogs.closeTopmost();
        // Each round finishes its form and closes its window before the next size opens, so
        // controller() cannot find the form of the round before.
        await(std::move(shown));
        m_scene.close();
    }
}

TEST_P(ContractingFormScreenshot, ErrorScreenshot)
{
    AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam()));
    // The service knows no contractor INS-9 and refuses the load. The customer must be replaced
    // before show(), which gets the contractor from the sale.
    sale->setCustomer(contractingCustomer(QStringLiteral("INS-9"), QStringLiteral("Unknown Care")));
    ASSERT_NE(m_scene.show(QString(), QSize(1280, 800)), nullptr);
    // Does not use open(), because that waits for loaded contracts and this form ends in the error
    // state.
    auto shown = POSContractingScreenState::show(m_dialogs, model, policy(), sale, state, countries(), QSizeF(1280, 800));
    QTRY_VERIFY_WITH_TIMEOUT(controller() && controller()->stateName() == QStringLiteral("ContractingErrorState"), TestTime::limit(5000));
    m_scene.capture(QStringLiteral("contracting_form_error"));
    m_dialogs.closeTopmost();
    await(std::move(shown));
}

INSTANTIATE_TEST_SUITE_P(Languages, ContractingFormScreenshot, ::testing::Values("en", "ar"));

} // namespace
