/*
 * Shows six item pictures in one window against a fake service, saves a screenshot, and then reads
 * the recorded requests to see which boxes asked for their file. The handler, the token and the
 * loaded app state come before the scene, because the boxes may send requests as soon as they
 * exist. The scene gives each box its address and online flag, and the address decides how the
 * service answers.
 */
#include "app_state.h"
#include "app_storage.h"
#include "in_memory_credential_store.h"
#include "support/await.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"
#include "support/screenshots.h"
#include "support/test_time.h"

#include <QBuffer>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <thread>

namespace {

// Pictures are requested through this one path; the file's own address travels in the fileUrl
// query.
const QString kStreamPath = QStringLiteral("/api/crm/stream-file");

// One box per case: no address, offline, streamed, refused by the service, still loading, and an
// address that names no folder.
const char *itemImageScene = R"(
import QtQuick
import QtQuick.Controls
import Vendora

Window {
    width: 6 * 190 + 10
    height: 230
    visible: true
    color: "white"

    Row {
        x: 10; y: 10
        spacing: 20
        Repeater {
            model: [
                { label: "no address", url: "", online: true },
                { label: "offline", url: "https://files.test/items/offline.png", online: false },
                { label: "streamed", url: "https://files.test/items/vendora-stream-shot.png", online: true },
                { label: "not found", url: "https://files.test/items/missing.png", online: true },
                { label: "loading", url: "https://files.test/items/slow.png", online: true },
                { label: "no folder", url: "vendora-no-folder.png", online: true }
            ]
            delegate: Column {
                required property var modelData
                spacing: 6
                Rectangle {
                    width: 170; height: 170
                    border.color: "#9E9E9E"
                    ItemImageWidget {
                        anchors.fill: parent
                        anchors.margins: 1
                        imageUrl: modelData.url
                        online: modelData.online
                    }
                }
                Label { text: modelData.label; color: "#22242A" }
            }
        }
    }
}
)";

QByteArray pictureBytes()
{
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(QColor(QStringLiteral("#F9AD42")));
    QPainter painter(&image);
    painter.setBrush(QColor(QStringLiteral("#EB5333")));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(30, 30, 100, 100));
    // Finishes painting, so the image is complete and no longer in use when it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ItemImageWidgetScreenshot : public FakeServiceTest
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once, before the first test, so views and language are settled before a window is
        // made.
        Screenshots::prepareViews();
        AppLocalizations::instance().setCurrentLanguage(QStringLiteral("en"));
    }

    [[nodiscard]] int requestsFor(const QString &fileUrl) const
    {
        const auto all = service.requestsTo(QStringLiteral("GET"), kStreamPath);
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const FakeService::Request &request) {
            return request.query == QStringLiteral("fileUrl=") + fileUrl;
        }));
    }

    LogCapture m_log;
};

} // namespace

TEST_F(ItemImageWidgetScreenshot, StreamsOnlyOnlineItemsWithAnAddress)
{
    const QByteArray picture = pictureBytes();
    // The picture is captured by value, so the handler keeps its own data whenever the service
    // calls it.
    service.handle(QStringLiteral("GET"), kStreamPath, [picture](const FakeService::Request &request) -> FakeService::Response {
        if (request.query.endsWith(QStringLiteral("missing.png")))
            return {404, R"({"data":null,"errorMessage":"File not found","validationErrors":[]})"};
        // The answer is held back longer than the 400 ms pause before the screenshot, so that this
        // box can be caught while loading.
        if (request.query.endsWith(QStringLiteral("slow.png")))
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // Reached by the streamed file, the address without a folder and, after its delay, the
        // slow one.
        return {200, picture, "image/png"};
    });
    // One store is shared: the token written through AppStorage is the one AppState finds when it
    // loads.
    auto credentials = std::make_shared<InMemoryCredentialStore>();
    await(AppStorage(credentials).setToken(QStringLiteral("eyJ.item-pictures")));
    AppState state(credentials, [](QString) -> QCoro::Task<> { co_return; });
    await(state.appModel()->load());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(itemImageScene, QUrl(QStringLiteral("qrc:/item_image/Scene.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty()) << m_log.lines().join(QLatin1Char('\n')).toStdString();
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, TestTime::limit(5000)));

    // Waits for the two boxes whose final look depends on an answer, the error and the streamed
    // picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsFor(QStringLiteral("https://files.test/items/missing.png")) == 1
                                             && requestsFor(QStringLiteral("https://files.test/items/vendora-stream-shot.png")) == 1; }, TestTime::limit(5000)));
    // A recorded request says nothing about what is on screen, so this leaves time for the answers
    // to arrive and be drawn.
    QTest::qWait(400);
    EXPECT_TRUE(Screenshots::save(*window, QStringLiteral("item_image_widget")));

    EXPECT_EQ(requestsFor(QStringLiteral("https://files.test/items/offline.png")), 0);
    EXPECT_EQ(requestsFor(QStringLiteral("vendora-no-folder.png")), 1);
    // Of six boxes, the one without an address and the offline one ask for nothing, which leaves
    // four requests.
    EXPECT_EQ(service.requestsTo(QStringLiteral("GET"), kStreamPath).size(), 4u);
    for (const auto &request : service.requestsTo(QStringLiteral("GET"), kStreamPath))
        EXPECT_EQ(request.header(QStringLiteral("Authorization")), QStringLiteral("Bearer eyJ.item-pictures"));
}
