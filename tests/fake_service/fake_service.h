#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Response;
}

// Plays the vendor's REST service on loopback: canned answers per endpoint, every request
// recorded, the service's own checks of key, token and client headers, and faults that can be
// switched on per endpoint.
class FakeService
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool dropConnection = false;           // handled, then the connection closes mid-answer

        // This answer with the "data" of its envelope changed by `change`.
        [[nodiscard]] Response withData(const std::function<void(QJsonObject &data)> &change) const;
    };

    struct Fault
    {
        std::optional<int> status;             // answer with this status instead
        std::chrono::milliseconds delay{0};    // wait before answering
        bool dropConnection = false;           // close the connection mid-answer
        bool nonJsonBody = false;              // answer an HTML page
        bool emptyBody = false;                // answer no body at all
    };

    // Who may call an endpoint. Every call but an open one carries the functions key.
    enum class Access {
        Token,     // a bearer token the service issued
        Anonymous, // the sign-in requests: the client's name and version instead of a token
        Open,      // pages of the identity provider, which a browser opens
    };

    struct Request
    {
        QString method;
        QString path;
        QString query;
        QString target; // path and query as sent, still percent-encoded
        std::multimap<QString, QString> params; // decoded query parameters, a key once per value
        std::multimap<QString, QString> headers; // names in lower case
        QByteArray body;

        [[nodiscard]] QString header(const QString &name) const;
        [[nodiscard]] bool hasHeader(const QString &name) const;
        [[nodiscard]] QJsonValue json() const;
    };

    using Handler = std::function<Response(const Request &)>;

    explicit FakeService(QString functionsKey);
    ~FakeService();
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    // Starts listening on 127.0.0.1; port 0 picks a free one. Answers the bound port, or -1.
    int start(int port = 0);
    void stop();
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const;

    // A path ending in "*" matches every path with that prefix; exact paths win.
    void on(const QString &method, const QString &path, Response response);
    void onJson(const QString &method, const QString &path, const QJsonValue &body, int status = 200);
    void handle(const QString &method, const QString &path, Handler handler);
    // The handler of exactly that route, so another can wrap it; none when there is none.
    [[nodiscard]] Handler handler(const QString &method, const QString &path) const;
    void fault(const QString &method, const QString &path, Fault fault);
    void clearFaults();
    // Endpoints need a token unless set otherwise; the sign-in requests are anonymous from the start.
    void setAccess(const QString &method, const QString &path, Access access);

    void acceptToken(const QString &token);
    void revokeToken(const QString &token);

    // Loads canned answers from a JSON file: {"GET /path": {"status": 200, "body": ...}, ...}. A body
    // names the service's own address as "{service}", which it holds only once started.
    bool loadRoutes(const QString &fileName, QString *error = nullptr);

    // What the route would answer now, without recording the request or applying a fault: one
    // endpoint reads the data another one serves. None when no route matches.
    [[nodiscard]] std::optional<Response> answer(const Request &request) const;

    [[nodiscard]] std::vector<Request> requests() const;
    [[nodiscard]] std::vector<Request> requestsTo(const QString &method, const QString &path) const;
    void clearRequests();

private:
    template<typename T>
    static const T *match(const std::map<QString, T> &table, const QString &key);

    [[nodiscard]] std::optional<Response> refusal(const Request &request, Access access) const;
    void serve(const Request &request, httplib::Response &reply);

    const QString m_functionsKey;
    mutable std::mutex m_mutex;
    std::map<QString, Handler> m_routes;
    std::map<QString, Fault> m_faults;
    std::map<QString, Access> m_access;
    std::set<QString> m_tokens;
    std::vector<Request> m_requests;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};
