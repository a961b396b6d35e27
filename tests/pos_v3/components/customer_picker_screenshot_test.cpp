/*
 * Shows the customer card, opens its search with a click and checks which customer is chosen or
 * what an empty result says. The picker is fed by a loader that makes customers up page by page,
 * so no server or database is needed. Choosing a row goes through the picker to the sale, which
 * belongs to the fixture and outlasts each picker. The window refers to the picker, so every pass
 * closes it before the picker is destroyed.
 */
#include "controls/app_dialog_service.h"
#include "pos_v3/components/pos_customer_selector_state.h"
#include "pos_v3/managers/pos_customer_transaction.h"
#include "support/fake_policy_presenter.h"
#include "support/scene_window.h"
#include "support/test_time.h"

namespace {

// The index fixes everything, so a row's customer can be foretold. Names repeat after five: index
// 7 gives 7 % 5 = 2, "Dina Mansour", with id C-7 and phone +966505551007. The index must not be
// negative.
POSCustomerPtr namedCustomer(int index)
{
    static const QStringList names{QStringLiteral("Amal Haddad"), QStringLiteral("Basel Khoury"), QStringLiteral("Dina Mansour"),
                                   QStringLiteral("Fadi Nasser"), QStringLiteral("Hala Saleh")};
    auto result = std::make_shared<POSCustomer>(QStringLiteral("C-%1").arg(index), names.at(index % names.size()), 0, 0);
    result->phone = QStringLiteral("+96650555%1").arg(1000 + index);
    return result;
}

// The customer card and its search with results, on a landscape and a portrait till, in English and Arabic.
class CustomerPickerScreenshot : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite() { SceneWindow::loadTranslations(); }
    void SetUp() override { AppLocalizations::instance().setCurrentLanguage(QString::fromLatin1(GetParam())); }
    void TearDown() override
    {
        m_dialogs.surfaces()->closeDialogs();
        m_scene.close();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    // A picker over a store of `customers` customers.
    std::unique_ptr<POSCustomerSelectorState> picker(bool landscape, int customers = 25)
    {
        POSCustomerSelectorState::Options options;
        options.loadCustomerPage = [customers](int offset, QString, CustomerFilters) -> QCoro::Task<QList<POSCustomerPtr>> {
            QList<POSCustomerPtr> page;
            // With 25 customers, offset 0 gives 0 to 19, offset 20 gives 20 to 24 and offset 25 an
            // empty page. The search text and the filters are ignored.
            for (int index = offset; index < std::min(customers, offset + 20); ++index)
                page << namedCustomer(index);
            co_return page;
        };
        options.sale = &m_sale;
        options.isOnline = [] { return true; };
        options.isLandscape = [landscape] { return landscape; };
        return std::make_unique<POSCustomerSelectorState>(options, m_presenter);
    }

    bool showCard(POSCustomerSelectorState &state, QSize size)
    {
        return m_scene.show(QStringLiteral(R"qml(
    required property POSCustomerSelectorState picker
    POSCustomerSelectorWidget { x: 16; y: 16; width: parent.width - 32; state: window.picker }
)qml"),
                            size, {{QStringLiteral("picker"), QVariant::fromValue(&state)}})
            != nullptr;
    }

    // The picker is given a pointer to this sale, so it has to outlive every picker a test makes.
    POSCustomerTransaction m_sale;
    FakePolicyPresenter m_presenter;
    AppDialogService m_dialogs{nullptr};
    SceneWindow m_scene;
};

TEST_P(CustomerPickerScreenshot, SearchWithResultsChoosesTheTappedCustomer)
{
    for (const bool landscape : {true, false}) {
        const auto state = picker(landscape);
        ASSERT_TRUE(showCard(*state, landscape ? QSize(1280, 800) : QSize(540, 960)));
        m_scene.capture(landscape ? QStringLiteral("customer_card_empty_landscape") : QStringLiteral("customer_card_empty_portrait"));
        m_scene.click(m_scene.find(QStringLiteral("customerCard")));
        // The first page arrives after the click, so the list is awaited until it has rows and not
        // merely until it exists.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QQuickItem *list = m_scene.find(QStringLiteral("selectorList"));
            return list && list->property("count").toInt() > 0;
        }, TestTime::limit(5000)));
        m_scene.capture(landscape ? QStringLiteral("customer_picker_landscape") : QStringLiteral("customer_picker_portrait"));
        QQuickItem *list = m_scene.find(QStringLiteral("selectorList"));
        ASSERT_TRUE(list);
        QQuickItem *second = nullptr;
        // Called by name because the list's C++ class is not public in Qt. Index 1 is the second
        // row, and the result stays null if that row has not been created.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1));
        ASSERT_TRUE(second);
        // Clicks the middle of the row's width, 20 pixels below its top, turned into window
        // coordinates.
        QTest::mouseClick(m_scene.window(), Qt::LeftButton, {}, second->mapToScene(QPointF(second->width() / 2, 20)).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return state->hasCustomer(); }, TestTime::limit(5000)));
        // Row 1 holds index 1, the second of the five names.
        EXPECT_EQ(state->customerTitle(), QStringLiteral("Basel Khoury"));
        m_scene.capture(landscape ? QStringLiteral("customer_card_chosen_landscape") : QStringLiteral("customer_card_chosen_portrait"));
        m_scene.close();
        // The sale is shared by both passes. If it kept its customer, the portrait card would not
        // start empty and the wait for a choice would pass at once.
        m_sale.setCustomer(nullptr);
    }
}

// A search that finds no customer says so in the customers' own words.
TEST_P(CustomerPickerScreenshot, ASearchThatFindsNoCustomerSaysSo)
{
    // With no customers the very first page is empty.
    const auto state = picker(true, 0);
    ASSERT_TRUE(showCard(*state, QSize(1280, 800)));
    m_scene.click(m_scene.find(QStringLiteral("customerCard")));
    QQuickItem *empty = nullptr;
    // The text appears only once the empty page has come back, so it is awaited, and the pointer
    // is kept for the check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (empty = m_scene.find(QStringLiteral("selectorEmptyText"))) != nullptr; }, TestTime::limit(5000)));
    // Wrapped in a string_view to compare the characters; comparing the bare pointers would not.
    // The text must match the translation exactly.
    const QString expected = QString::fromUtf8(std::string_view(GetParam()) == "en" ? "No customers" : "لا يوجد عملاء");
    EXPECT_EQ(empty->property("text").toString(), expected);
    m_scene.capture(QStringLiteral("customer_picker_no_customers"));
    m_scene.close();
}

INSTANTIATE_TEST_SUITE_P(Languages, CustomerPickerScreenshot, ::testing::Values("en", "ar"));

} // namespace
