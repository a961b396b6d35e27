/*
 * Checks ApiCalls against a fake HTTP service: the headers sent, the lines logged, the way
 * statuses and transport faults reach the caller, and the decoding of bodies. A test sets up the
 * answers on service, awaits its calls, and then looks at the recorded requests, the response or
 * the lines held by a LogCapture. The capture has to exist before the calls whose lines it should
 * hold. The current language and the transfer timeout are shared by the whole process, so the
 * tests that change them put the former value back.
 */
#include "api_calls.h"
#include "app_localizations.h"
#include "call_failures.h"
#include "http_transport.h"
#include "support/await.h"
#include "support/fake_service_test.h"
#include "support/log_capture.h"
#include "unauthorized_exception.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

using namespace std::chrono_literals;

namespace {

// Handed to the calls whose log lines are under test; a call given neither a logger nor an
// analytics name is expected to log nothing.
const LoggerWithTag kLogger = makeLogger(QStringLiteral("ApiCallsTest"));

// Matches the text anywhere in a line, so the size of the result tells how many lines hold it,
// whatever stands before it.
QStringList linesContaining(const LogCapture &capture, const QString &text)
{
    return capture.lines().filter(text);
}

} // namespace

// Adds nothing to FakeServiceTest and only gives these tests a suite name of their own.
class ApiCallsTest : public FakeServiceTest
{
};

// A missing token and an empty one are different cases. Without a token the request carries the
// client's name and version in place of Authorization; an empty token still sends Authorization,
// with nothing after "Bearer", and the service refuses it.
TEST_F(ApiCallsTest, SendsTheHeaderSetOfTokenNoTokenAndEmptyToken)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/ping"), QJsonObject{});
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/anonymous-ping"), QJsonObject{});
    // The case without a token needs a path that accepts anonymous requests, since it expects no
    // refusal.
    service.setAccess(QStringLiteral("GET"), QStringLiteral("/api/anonymous-ping"), FakeService::Access::Anonymous);
    struct Case
    {
        const char *name;
        const char *path;
        std::optional<QString> token;
        QString authorization;
        bool refused;
    };
    const Case cases[] = {
        {"with a token", "/api/ping", kToken, QStringLiteral("Bearer ") + kToken, false},
        {"without a token", "/api/anonymous-ping", std::nullopt, {}, false},
        {"with an empty token", "/api/ping", QString(), QStringLiteral("Bearer "), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases use the same path, so the earlier requests must go before the check below can
        // count exactly one.
        service.clearRequests();
        bool refused = false;
        try {
            await(ApiCalls::get(QString::fromLatin1(c.path), c.token));
        } catch (const UnauthorizedException &) {
            // Noted rather than left to end the test, because the refused request's headers are
            // checked as well.
            refused = true;
        }
        EXPECT_EQ(refused, c.refused);

        const auto requests = service.requestsTo(QStringLiteral("GET"), QString::fromLatin1(c.path));
        // Stops the test here when nothing arrived, as front() on an empty list would be
        // undefined.
        ASSERT_EQ(requests.size(), 1u);
        const FakeService::Request &request = requests.front();
        EXPECT_EQ(request.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        EXPECT_EQ(request.header(QStringLiteral("x-functions-key")), kFunctionsKey);
        EXPECT_EQ(request.header(QStringLiteral("Accept-Language")), AppLocalizations::currentLanguageCode());
        // Asks whether a token was given, not whether it has content, so the empty token takes
        // this branch too.
        if (c.token) {
            EXPECT_TRUE(request.hasHeader(QStringLiteral("Authorization")));
            // The fake service's parser trims the blank after "Bearer" from the header's value.
            EXPECT_EQ(request.header(QStringLiteral("Authorization")), c.authorization.trimmed());
            EXPECT_FALSE(request.hasHeader(QStringLiteral("x-client-name")));
            EXPECT_FALSE(request.hasHeader(QStringLiteral("x-client-version")));
        } else {
            EXPECT_FALSE(request.hasHeader(QStringLiteral("Authorization")));
            EXPECT_EQ(request.header(QStringLiteral("x-client-name")), QStringLiteral("Orbisk"));
            EXPECT_EQ(request.header(QStringLiteral("x-client-version")), ServiceConfiguration::clientVersion());
        }
    }
}

TEST_F(ApiCallsTest, AcceptLanguageFollowsTheCurrentLanguage)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/ping"), QJsonObject{});
    // Kept so that the language can be put back right after the call, ahead of the expectation.
    const QString before = AppLocalizations::currentLanguageCode();
    AppLocalizations::instance().setCurrentLanguage(QStringLiteral("ar"));
    await(ApiCalls::get(QStringLiteral("/api/ping"), kToken));
    AppLocalizations::instance().setCurrentLanguage(before);

    EXPECT_EQ(service.requests().front().header(QStringLiteral("Accept-Language")), QStringLiteral("ar"));
}

// Three verbs each meet a 401, and each must leave one output line and one timing line besides
// throwing. Finding 3 of both shows that the logging is done before the exception leaves the call.
TEST_F(ApiCallsTest, UnauthorizedIsThrownAfterTheOutputLineAndTiming)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/me"), QJsonObject{{QStringLiteral("errorMessage"), QStringLiteral("expired")}}, 401);
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/me"), QJsonObject{}, 401);
    service.onJson(QStringLiteral("DELETE"), QStringLiteral("/api/me"), QJsonObject{}, 401);
    LogCapture capture;

    EXPECT_THROW(await(ApiCalls::get(QStringLiteral("/api/me"), kToken, QStringLiteral("Me"), kLogger)),
                 UnauthorizedException);
    EXPECT_THROW(await(ApiCalls::post(QStringLiteral("/api/me"), QStringLiteral("Me"), std::nullopt, kLogger, kToken)), UnauthorizedException);
    EXPECT_THROW(await(ApiCalls::del(QStringLiteral("/api/me"), QStringLiteral("Me"), kLogger, kToken)), UnauthorizedException);

    EXPECT_EQ(linesContaining(capture, QStringLiteral("OUTPUT 401 : ")).size(), 3);
    EXPECT_TRUE(capture.contains(QStringLiteral("OUTPUT 401 : {\"errorMessage\":\"expired\"}")));
    // The timing lines are found by the analytics name "Me", which all three calls pass. On
    // failure the whole log is printed.
    EXPECT_EQ(linesContaining(capture, QStringLiteral("EventTracker: Me, Elapsed: ")).size(), 3) << capture.lines().join(QLatin1Char('\n')).toStdString();
}

// Unlike 401, the statuses 403 and 500 come back as ordinary responses, so the caller has to look
// at statusCode itself.
TEST_F(ApiCallsTest, OtherFailureStatusesGoBackToTheCaller)
{
    for (const int status : {403, 500}) {
        // The second turn sets the same path again and relies on the newer answer being the one
        // served.
        service.onJson(QStringLiteral("GET"), QStringLiteral("/api/x"), QJsonObject{}, status);
        EXPECT_EQ(await(ApiCalls::get(QStringLiteral("/api/x"), kToken)).statusCode, status);
    }
}

// Fixes the number of lines and their order: request, input body, timing, output. A change to the
// wording or order of the log shows up here first.
TEST_F(ApiCallsTest, LogsRequestAndAnswerLinesInTheirForms)
{
    service.on(QStringLiteral("POST"), QStringLiteral("/api/items"), {200, "{\"data\":1}"});
    LogCapture capture;
    const auto response = await(ApiCalls::post(QStringLiteral("/api/items"), QStringLiteral("AddItem"),
                                               QJsonObject{{QStringLiteral("a"), 1}}, kLogger, kToken));

    EXPECT_EQ(response.statusCode, 200);
    const QStringList lines = capture.lines();
    // Has to be an assertion that stops the test, because the lines are read by index below.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("Info: POST: ") + service.baseUrl() + QStringLiteral("/api/items")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Info: JSON INPUT: {\"a\":1}")));
    // The elapsed time varies, so any digits will do. The anchors at both ends also prove that
    // this line has nothing in front of it, whereas the other three are compared only by their
    // ending.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^EventTracker: AddItem, Elapsed: \\d+ ms$")).match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("Info: OUTPUT 200 : {\"data\":1}")));
}

// With std::nullopt as the body, the request must carry no bytes at all and the log must have no
// input line, not even an empty one.
TEST_F(ApiCallsTest, PostWithoutBodySendsAndLogsNoBody)
{
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/go"), QJsonObject{});
    LogCapture capture;
    await(ApiCalls::post(QStringLiteral("/api/go"), QStringLiteral("Go"), std::nullopt, kLogger, kToken));

    EXPECT_TRUE(service.requests().front().body.isEmpty());
    EXPECT_FALSE(capture.contains(QStringLiteral("JSON INPUT: ")));
}

TEST_F(ApiCallsTest, GetWithoutLoggerOrAnalyticsNameLogsNothing)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/quiet"), QJsonObject{});
    LogCapture capture;
    await(ApiCalls::get(QStringLiteral("/api/quiet"), kToken));
    EXPECT_TRUE(capture.lines().isEmpty()) << capture.lines().join(QLatin1Char('\n')).toStdString();
}

// Tries lengths on both sides of the limit. 1023 characters are logged whole, 1024 are logged
// whole but followed by "...", and of 1500 the first 1024 appear, followed by "...". The dots
// therefore start at the limit itself and not one past it.
TEST_F(ApiCallsTest, LoggedBodiesAreCutAt1024Characters)
{
    for (const int length : {1023, 1024, 1500}) {
        SCOPED_TRACE(length);
        const QByteArray body(length, 'x');
        service.on(QStringLiteral("GET"), QStringLiteral("/api/long"), {200, body, "text/plain"});
        LogCapture capture;
        const auto response = await(ApiCalls::get(QStringLiteral("/api/long"), kToken, std::nullopt, kLogger));

        // The cut concerns the log alone; the caller gets the whole body.
        EXPECT_EQ(response.bodyBytes, body);
        const QString expected = QStringLiteral("OUTPUT 200 : ") + QString(std::min(length, 1024), QLatin1Char('x'))
                                 + (length >= 1024 ? QStringLiteral("...") : QString());
        // The request line and the output line. There is no timing line, because the call passes
        // no analytics name.
        ASSERT_EQ(capture.lines().size(), 2);
        EXPECT_TRUE(capture.lines()[1].endsWith(QStringLiteral("Info: ") + expected));
    }
}

// Four values must stay out of the log: the password sent, the bearer token, the token in the
// answer and the key nested under totp. Other fields, such as UserId and interval, have to remain
// readable.
TEST_F(ApiCallsTest, NoSecretReachesAnyLogLine)
{
    // The key sits inside data, an array element and totp, so the masking has to descend through
    // both objects and arrays to reach it.
    const QJsonObject answer{{QStringLiteral("data"),
                              QJsonObject{{QStringLiteral("token"), QStringLiteral("server-token-456")},
                                          {QStringLiteral("features"),
                                           QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("POS")},
                                                                  {QStringLiteral("totp"),
                                                                   QJsonObject{{QStringLiteral("key"), QStringLiteral("TOTPKEY789")},
                                                                               {QStringLiteral("interval"), 30}}}}}}}}};
    service.onJson(QStringLiteral("POST"), QStringLiteral("/api/session"), answer);
    LogCapture capture;
    const QJsonObject body{{QStringLiteral("UserId"), QStringLiteral("cashier")}, {QStringLiteral("Password"), QStringLiteral("hunter2")}};
    const auto response = await(ApiCalls::post(QStringLiteral("/api/session"), QStringLiteral("Session"), body, kLogger, kToken));

    // The service still gets and gives the real values.
    EXPECT_EQ(service.requests().front().json().toObject().value(QStringLiteral("Password")).toString(), QStringLiteral("hunter2"));
    EXPECT_TRUE(response.body.contains(QStringLiteral("server-token-456")));

    const QString log = capture.lines().join(QLatin1Char('\n'));
    for (const QString &secret : {QStringLiteral("hunter2"), kToken, QStringLiteral("server-token-456"), QStringLiteral("TOTPKEY789")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
    // Password stands before UserId although the body was built the other way round, because
    // QJsonObject keeps its keys sorted.
    EXPECT_TRUE(log.contains(QStringLiteral("JSON INPUT: {\"Password\":\"***\",\"UserId\":\"cashier\"}"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"interval\":30"))) << log.toStdString();
}

// The first body names no charset and must be read as UTF-8. The second names ISO-8859-1, where é
// is the single byte 0xE9; read as UTF-8 that byte would be invalid and the text would not match.
TEST_F(ApiCallsTest, DecodesBodiesInTheirCharsetAndUtf8WithoutOne)
{
    const QString arabic = QStringLiteral("صيدلية النور");
    service.on(QStringLiteral("GET"), QStringLiteral("/api/utf8"),
               {200, QStringLiteral("{\"title\":\"%1\"}").arg(arabic).toUtf8(), "application/json"});
    service.on(QStringLiteral("GET"), QStringLiteral("/api/latin1"),
               {200, QStringLiteral("{\"title\":\"café\"}").toLatin1(), "application/json; charset=ISO-8859-1"});

    EXPECT_TRUE(await(ApiCalls::get(QStringLiteral("/api/utf8"), kToken)).body.contains(arabic));
    EXPECT_TRUE(await(ApiCalls::get(QStringLiteral("/api/latin1"), kToken)).body.contains(QStringLiteral("café")));
}

// Goes through three faults: an answer slower than the timeout, a connection dropped by the
// service, and a service that no longer runs. The first must give TimeoutException, the other two
// ConnectionException.
TEST_F(ApiCallsTest, TransportFailuresMapToTheirFailureClasses)
{
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/slow"), QJsonObject{});
    FakeService::Fault slow;
    // Four times the 150 ms timeout set below, so the call gives up well before the answer comes.
    slow.delay = 600ms;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/slow"), slow);
    service.onJson(QStringLiteral("GET"), QStringLiteral("/api/dropped"), QJsonObject{});
    FakeService::Fault dropped;
    dropped.dropConnection = true;
    service.fault(QStringLiteral("GET"), QStringLiteral("/api/dropped"), dropped);

    const auto previous = HttpTransport::transferTimeout();
    HttpTransport::setTransferTimeout(150ms);
    EXPECT_THROW(await(ApiCalls::get(QStringLiteral("/api/slow"), kToken)), TimeoutException);
    // Put back before the next calls, which are meant to fail by their connection and not by a
    // short timeout.
    HttpTransport::setTransferTimeout(previous);

    EXPECT_THROW(await(ApiCalls::get(QStringLiteral("/api/dropped"), kToken)), ConnectionException);

    // With the idle connections closed, the last call has to open a new one, which the stopped
    // service cannot accept.
    HttpTransport::closeIdleConnections();
    service.stop();
    EXPECT_THROW(await(ApiCalls::get(QStringLiteral("/api/dropped"), kToken)), ConnectionException);
}
