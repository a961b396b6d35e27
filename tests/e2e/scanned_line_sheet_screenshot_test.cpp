#include "feature_till_session.h"
#include "support/text_fit.h"

namespace {

const QString kBatchedItem = QStringLiteral("6221000000017");

QRectF sceneRect(const QQuickItem &item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// A portrait till scans an item kept by batch: its line opens in a sheet that scrolls each field
// the cashier moves to above the save button, and a tap on the batch field shows the batches whole
// inside the window.
class ScannedLineSheetScreenshot : public FeatureTillSession
{
protected:
    void snap(const QString &step) { snapAs(QStringLiteral("scanned_line_sheet"), step); }

    [[nodiscard]] static QQuickItem *flickableOf(QQuickItem *field)
    {
        for (QQuickItem *view = field->parentItem(); view; view = view->parentItem()) {
            if (view->inherits("QQuickFlickable"))
                return view;
        }
        return nullptr;
    }

    // Whether the field shows whole inside the sheet's scrolling area, above the save button.
    [[nodiscard]] bool shown(const QString &name) const
    {
        QQuickItem *field = find(name);
        QQuickItem *view = field ? flickableOf(field) : nullptr;
        QQuickItem *save = find(QStringLiteral("saveEditor"));
        if (!view || !save)
            return false;
        const QRectF box = sceneRect(*field);
        return sceneRect(*view).contains(box) && box.bottom() <= sceneRect(*save).top();
    }
};

TEST_P(ScannedLineSheetScreenshot, EachFieldShowsAboveSaveAndTheBatchesOpenInsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(openFeatureScreen(QStringLiteral("scanned_line_sheet")));

    scan(kBatchedItem);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QQuickItem *batch = find(QStringLiteral("batchField"));
        return batch && batch->isVisible();
    }, TestTime::limit(15000)));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    snap(QStringLiteral("1_opened"));

    // Each field the cashier moves to (one that takes no input is scrolled to) shows whole above save.
    for (const char *name : {"serialField", "batchField", "expiryField"}) {
        QQuickItem *field = find(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        if (field->isEnabled())
            field->forceActiveFocus(Qt::TabFocusReason);
        else
            reveal(field);
        ASSERT_TRUE(WindowSettling::settle(*m_window));
        ASSERT_TRUE(drawn());
        EXPECT_TRUE(shown(QString::fromLatin1(name))) << name;
    }

    // A tap shows the batches, without the Down key a touch till lacks.
    click(QStringLiteral("batchField"));
    const QPointer<QQuickItem> batch = find(QStringLiteral("batchField"));
    ASSERT_NE(batch, nullptr);
    const QPointer<QObject> offers = batch->findChild<QObject *>(QStringLiteral("offers"));
    ASSERT_NE(offers, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return offers && offers->property("opened").toBool(); }, TestTime::limit(15000)));
    ASSERT_TRUE(WindowSettling::settle(*m_window));
    ASSERT_NE(offers, nullptr);
    const QPointer<QQuickItem> list = offers->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(list, nullptr);
    // The list takes its place once its entries are in.
    const QRectF window(0, 0, m_window->width(), m_window->height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return list && batch && window.contains(sceneRect(*list)) && !sceneRect(*list).intersects(sceneRect(*batch)); },
                                TestTime::limit(5000)));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->property("count").toInt(), 0);
    snap(QStringLiteral("2_batches"));
    ASSERT_NE(list, nullptr);
    // Each batch shows its expiry and stock whole, over two lines where the window is narrow.
    EXPECT_TRUE(TextFit::truncated(list).isEmpty()) << TextFit::truncated(list).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(TextFit::brokenWords(list).isEmpty()) << TextFit::brokenWords(list).join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tills, ScannedLineSheetScreenshot,
                         ::testing::Values(FeatureTill{"sales", {QSize(800, 1280), "en"}}, FeatureTill{"sales", {QSize(800, 1280), "ar"}},
                                           FeatureTill{"sales", {QSize(360, 640), "en"}}, FeatureTill{"sales", {QSize(360, 640), "ar"}},
                                           FeatureTill{"return_item", {QSize(800, 1280), "en"}},
                                           FeatureTill{"return_item", {QSize(360, 640), "ar"}}));

} // namespace
