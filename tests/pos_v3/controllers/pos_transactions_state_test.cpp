/*
 * Checks what the states of a sale hand on to one another: loaded to checkout and back, loaded to
 * a clean copy, loaded to created, and created to submitted. loadedState() builds a state with a
 * Cash and a Card line, fill() gives it values unlike the defaults, and amounts() reads the lines
 * back, so a test can tell what was carried over from what was reset. The copies share one payment
 * lines object, so an amount set through one state shows in the other.
 */
#include "pos_v3/controllers/pos_transactions_state.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<POSMasterDataLoadedState> loadedState()
{
    auto profile = std::make_shared<POSProfileData>();
    profile->id = QStringLiteral("MAIN-TILL");
    auto lines = std::make_shared<POSPaymentLines>(QList<LocalizedObject>{LocalizedObject(QStringLiteral("Cash"), QStringLiteral("Cash")),
                                                                          LocalizedObject(QStringLiteral("Card"), QStringLiteral("Card"))});
    return std::make_shared<POSMasterDataLoadedState>(profile, lines);
}

// Sets values that differ from those of a new state, so a copy that wrongly keeps or drops one
// shows it. The balance figures agree with each other: 1000 - 120 = 880.
void fill(POSMasterDataLoadedState &state)
{
    state.paymentLines()->setAmount(0, 30);
    state.paymentLines()->setAmount(1, 70.5);
    state.values().setSelectedPaymentMethod(1);
    state.values().setCustomerBalance({120, 1000, 880});
    state.values().setContractingDetails(Contracting{LocalizedObject(QStringLiteral("C1"), QStringLiteral("Insurer")), {}, {}});
    state.setLoading(true);
    state.setValidating(true);
    state.setErrorText(QStringLiteral("late"));
}

QList<double> amounts(const POSMasterDataLoadedState &state)
{
    QList<double> result;
    for (const LocalizedObject &line : state.paymentLines()->lines())
        result << line.amount;
    return result;
}

} // namespace

TEST(POSSalesStates, ANewLoadedStateSelectsTheFirstLineWithAZeroBalanceAndNeedsPaymentLines)
{
    const auto state = loadedState();
    EXPECT_FALSE(state->isLoading());
    EXPECT_FALSE(state->isValidating());
    EXPECT_FALSE(state->errorText());
    EXPECT_EQ(state->values().selectedPaymentMethod(), 0);
    EXPECT_EQ(state->values().customerBalance().balance, 0);
    EXPECT_FALSE(state->values().contractingDetails());

    // A state needs at least one payment line; with an empty list the constructor throws.
    EXPECT_THROW(POSMasterDataLoadedState(std::make_shared<POSProfileData>(), std::make_shared<POSPaymentLines>()),
                 std::invalid_argument);
}

TEST(POSSalesStates, ACheckoutCopyAndBackShareTheTypedAmountsButNotTheFlags)
{
    const auto loaded = loadedState();
    const auto checkout = POSTransactionCheckoutState::copy(*loaded);
    fill(*checkout);

    const auto back = POSMasterDataLoadedState::copy(*checkout);
    // The copy is made from a checkout state but must be a plain loaded one; the cast gives null
    // when the object is no checkout state.
    EXPECT_EQ(dynamic_cast<POSTransactionCheckoutState *>(back.get()), nullptr);
    EXPECT_EQ(amounts(*back), (QList<double>{30, 70.5}));
    EXPECT_EQ(back->values().selectedPaymentMethod(), 1);
    EXPECT_EQ(back->values().customerBalance().availableCredit, 880);
    EXPECT_TRUE(back->values().contractingDetails());
    // Compares pointers, not contents: the states hold one lines object, so the 30 and 70.5 typed
    // at checkout show in the first state too.
    EXPECT_EQ(back->paymentLines(), loaded->paymentLines());
    EXPECT_FALSE(back->isLoading());
    EXPECT_FALSE(back->isValidating());
    EXPECT_FALSE(back->errorText());
}

TEST(POSSalesStates, ACleanCopyZeroesEveryAmountAndStartsAfresh)
{
    const auto loaded = loadedState();
    fill(*loaded);

    const auto clean = loaded->cleanCopy();
    EXPECT_EQ(amounts(*clean), (QList<double>{0, 0}));
    // The zeroing happens in the shared lines object, so the amounts of the state copied from
    // become 0 as well.
    EXPECT_EQ(clean->paymentLines(), loaded->paymentLines());
    EXPECT_EQ(&clean->profileData(), &loaded->profileData());
    EXPECT_EQ(clean->values().selectedPaymentMethod(), 0);
    EXPECT_EQ(clean->values().customerBalance().balance, 0);
    EXPECT_EQ(clean->values().customerBalance().creditLimit, 0);
    EXPECT_FALSE(clean->values().contractingDetails());
}

TEST(POSSalesStates, CreatedAndSubmittedStatesKeepTheBalanceAndTheSaleOnly)
{
    const auto loaded = loadedState();
    fill(*loaded);
    POSTransaction sale;
    sale.posTransactionId = QStringLiteral("OFF-1");

    const auto created = POSTransactionCreatedState::fromState(*loaded, sale);
    EXPECT_EQ(created->transaction.posTransactionId, QStringLiteral("OFF-1"));
    EXPECT_EQ(created->values().customerBalance().balance, 120);
    EXPECT_EQ(created->values().selectedPaymentMethod(), 0);
    EXPECT_FALSE(created->values().contractingDetails());
    EXPECT_EQ(dynamic_cast<POSTransactionCheckoutState *>(static_cast<POSMasterDataLoadedState *>(created.get())), nullptr);

    // A balance changed after creation shows that the submitted state takes it from the created
    // one: 200, not the 120 of the loaded state.
    created->values().setCustomerBalance({200, 1000, 800});
    const auto submitted = POSTransactionSubmittedState::fromState(*created);
    EXPECT_EQ(submitted->printCount(), 0);
    EXPECT_NE(dynamic_cast<POSTransactionCreatedState *>(submitted.get()), nullptr);
    EXPECT_EQ(submitted->transaction.posTransactionId, QStringLiteral("OFF-1"));
    EXPECT_EQ(submitted->values().customerBalance().balance, 200);
}

TEST(POSSalesStates, ACreatedStateSelectsTheFirstMethodTheSaleWasPaidBy)
{
    const LocalizedObject cash(QStringLiteral("Cash"), QStringLiteral("Cash"));
    const LocalizedObject card(QStringLiteral("Card"), QStringLiteral("Card"));
    struct Case
    {
        const char *name;
        QList<POSPayment> payments;
        int selected;
    };
    // The expected number is the index of the line for the first payment that has an amount and a
    // method among the lines. In the last case Wallet has 5 but no line, so Card, at index 1, is
    // chosen; when nothing was paid the index is 0.
    const QList<Case> cases{
        {"card only, cash line at 0", {{cash, 0}, {card, 70.5}}, 1},
        {"cash and card", {{cash, 30}, {card, 70.5}}, 0},
        {"nothing paid", {{cash, 0}, {card, 0}}, 0},
        {"a method the lines lack", {{LocalizedObject(QStringLiteral("Wallet"), QStringLiteral("Wallet")), 5}, {card, 10}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto loaded = loadedState();
        POSTransaction sale;
        sale.payments = c.payments;
        const auto created = POSTransactionCreatedState::fromState(*loaded, sale);
        EXPECT_EQ(created->values().selectedPaymentMethod(), c.selected);
        EXPECT_EQ(POSTransactionSubmittedState::fromState(*created)->values().selectedPaymentMethod(), c.selected);
    }
}
