/*
 * Checks how a file address is turned into a local file name and how the downloaded bytes end up
 * under that name, with a fake HTTP service answering. The naming function is first tried alone on
 * a table of addresses. The fixture then downloads into a subfolder of a temporary folder, so
 * files landing beside that subfolder can be noticed. The last test drives the controller over the
 * same client and follows its state through a success, an HTTP error, a lost connection and a
 * revoked token.
 */
#include "file/stream_file_client.h"
#include "file/stream_file_controller.h"
#include "support/await.h"
#include "support/fake_service_test.h"
#include "unauthorized_exception.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const QString kStreamPath = QStringLiteral("/api/crm/stream-file");

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The expected names fix the order of the steps. The query goes before the last segment is taken,
// or "pic.png?sig=a/b&se=1" would end as "b&se=1". Escapes are decoded before the cut, so
// "..%2f..%2fevil.sh" becomes "../../evil.sh" and then "evil.sh". Backslashes separate segments
// just as slashes do.
TEST(StreamFileClient, FileNamesStayInsideTheirFolder)
{
    struct Case
    {
        const char *fileUrl;
        std::optional<QString> name;
    };
    // No name is given when the decoded last segment is empty, "." or "..", or when it holds a
    // colon, a NUL or a question mark. The escaped forms are listed beside the plain ones because
    // a check made before decoding would miss them.
    const Case cases[] = {
        {"https://files.test/items/pic.png", QStringLiteral("pic.png")},
        {"https://files.test/items/my%20pic.png", QStringLiteral("my pic.png")},
        {"https://files.test/items/pic.png?sig=a/b&se=1", QStringLiteral("pic.png")},
        {"a/../b", QStringLiteral("b")},
        {"/etc/passwd", QStringLiteral("passwd")},
        {"C:\\Windows\\win.ini", QStringLiteral("win.ini")},
        {"https://files.test/x/..%2f..%2fevil.sh", QStringLiteral("evil.sh")},
        {"https://files.test/x/..%5C..%5Cevil.dll", QStringLiteral("evil.dll")},
        {"..", std::nullopt},
        {"%2e%2e", std::nullopt},
        {"https://files.test/x/%2E", std::nullopt},
        {"https://files.test/x/", std::nullopt},
        {"", std::nullopt},
        {"https://files.test/x/c%3Aevil", std::nullopt},
        {"https://files.test/x/a%00.png", std::nullopt},
        {"https://files.test/x/a%3F.png", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileUrl);
        EXPECT_EQ(StreamFileClient::localFileName(QString::fromUtf8(c.fileUrl)), c.name);
    }
}

// The download folder is one level below the temporary root, which leaves the root itself free of
// files unless a name climbs out.
class StreamFileClientTest : public FakeServiceTest
{
protected:
    void SetUp() override
    {
        FakeServiceTest::SetUp();
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("images")));
        directory = root.filePath(QStringLiteral("images"));
    }

    // The token comes from a callback, so no sign-in is needed. It is the same kToken that the
    // controller test revokes at its end.
    StreamFileClient client{makeLogger(QStringLiteral("StreamFileClient")), [] { return std::optional<QString>(kToken); }};
    QTemporaryDir root;
    QString directory;
};

TEST_F(StreamFileClientTest, WritesTheAnswerIntoTheFolderUnderTheAddressName)
{
    // The length is given because these are raw bytes: one for \x89, three for PNG, one space and
    // five for "first" make 10. The first byte is not valid UTF-8 on its own, so a detour through
    // text would change the file.
    service.on(QStringLiteral("GET"), kStreamPath, {200, QByteArray("\x89PNG first", 10), "image/png"});
    const QString fileUrl = QStringLiteral("https://files.test/items/my%20pic.png");

    const auto result = await(client.streamFile(directory, fileUrl));

    ASSERT_TRUE(result.isSuccess);
    EXPECT_EQ(result.data, QDir(directory).filePath(QStringLiteral("my pic.png")));
    EXPECT_EQ(contents(*result.data), QByteArray("\x89PNG first", 10));
    const auto requests = service.requestsTo(QStringLiteral("GET"), kStreamPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + kToken);
    // The query is compared as the service records it, with a space where the address had %20.
    EXPECT_EQ(requests.front().query, QStringLiteral("fileUrl=https://files.test/items/my pic.png"));

    // Another address with the same last segment replaces the file.
    service.on(QStringLiteral("GET"), kStreamPath, {200, "second", "image/png"});
    // The path from the first download is read again below: both addresses end in "my pic.png", so
    // the second answer must replace the contents rather than get a new name.
    await(client.streamFile(directory, QStringLiteral("https://files.test/other/my%20pic.png")));
    EXPECT_EQ(contents(*result.data), QByteArray("second"));
}

TEST_F(StreamFileClientTest, EscapingNamesAreReducedOrRefusedWithoutARequest)
{
    // The service would answer any of these requests with success, so a refusal below can only
    // come from the client.
    service.on(QStringLiteral("GET"), kStreamPath, {200, "payload", "image/png"});

    const auto reduced = await(client.streamFile(directory, QStringLiteral("https://files.test/x/..%2f..%2fevil.sh")));
    ASSERT_TRUE(reduced.isSuccess);
    EXPECT_EQ(reduced.data, QDir(directory).filePath(QStringLiteral("evil.sh")));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("evil.sh"))));

    // Forgets the request of the download that succeeded; otherwise the check for no requests
    // after the loop would count it.
    service.clearRequests();
    for (const char *fileUrl : {"..", "%2e%2e", "https://files.test/x/"}) {
        SCOPED_TRACE(fileUrl);
        const auto refused = await(client.streamFile(directory, QString::fromUtf8(fileUrl)));
        EXPECT_FALSE(refused.isSuccess);
    }
    EXPECT_TRUE(service.requests().empty());
    // Counts only files directly in the root, so the images folder itself does not matter.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(StreamFileClientTest, AFailureAnswerGivesItsFirstValidationMessage)
{
    // Both texts are sent, so the result shows which one wins: the validation message comes before
    // the general errorMessage.
    service.onJson(QStringLiteral("GET"), kStreamPath,
                   QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("not found")},
                               {QStringLiteral("validationErrors"),
                                QJsonArray{QJsonObject{{QStringLiteral("code"), QStringLiteral("F1")},
                                                       {QStringLiteral("message"), QStringLiteral("no such file")}}}}},
                   404);

    const auto result = await(client.streamFile(directory, QStringLiteral("https://files.test/a.png")));

    EXPECT_FALSE(result.isSuccess);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(result.error->message, QStringLiteral("no such file"));
    // The body of a failed answer must not be saved as if it were the picture.
    EXPECT_FALSE(QFile::exists(QDir(directory).filePath(QStringLiteral("a.png"))));
}

TEST_F(StreamFileClientTest, ControllerEndsInSuccessOrError)
{
    StreamFileController controller(client);
    EXPECT_EQ(controller.state(), StreamFileController::State::Initial);
    QList<StreamFileController::State> seen;
    // The state is read at the moment of the signal. Initial is missing from the expected list
    // because it was set before this connection was made.
    QObject::connect(&controller, &StreamFileController::stateChanged, [&] { seen << controller.state(); });

    service.on(QStringLiteral("GET"), kStreamPath, {200, "picture", "image/png"});
    await(controller.streamImage(directory, QStringLiteral("https://files.test/a.png")));
    EXPECT_EQ(seen, (QList{StreamFileController::State::Loading, StreamFileController::State::Success}));
    EXPECT_EQ(controller.file(), QDir(directory).filePath(QStringLiteral("a.png")));

    // The same address has just succeeded, so the controller has to leave Success for Error and
    // not keep its earlier outcome.
    service.onJson(QStringLiteral("GET"), kStreamPath, QJsonObject{}, 404);
    await(controller.streamImage(directory, QStringLiteral("https://files.test/a.png")));
    EXPECT_EQ(controller.state(), StreamFileController::State::Error);

    // A call that fails outright still leaves the loading state; a 401 is passed on.
    FakeService::Fault dropped;
    dropped.dropConnection = true;
    service.fault(QStringLiteral("GET"), kStreamPath, dropped);
    await(controller.streamImage(directory, QStringLiteral("https://files.test/a.png")));
    EXPECT_EQ(controller.state(), StreamFileController::State::Error);

    // The fault must go first, or the connection would drop again and the 401 would never be seen.
    service.clearFaults();
    service.revokeToken(kToken);
    EXPECT_THROW(await(controller.streamImage(directory, QStringLiteral("https://files.test/a.png"))), UnauthorizedException);
    // The exception reaches the caller and the state still moves on, so a view bound to it does
    // not stay in Loading.
    EXPECT_EQ(controller.state(), StreamFileController::State::Error);
}
