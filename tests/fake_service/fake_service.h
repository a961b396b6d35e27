#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Response;
}

// Plays the vendor's REST service on loopback: canned answers per endpoint, every request
// recorded, and faults that can be switched on per endpoint.
class FakeService
{
public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool dropConnection = false;           // handled, then the connection closes mid-answer
    };

    struct Fault
    {
        std::optional<int> status;             // answer with this status instead
        std::chrono::milliseconds delay{0};    // wait before answering
        bool dropConnection = false;           // close the connection mid-answer
        bool nonJsonBody = false;              // answer an HTML page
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

    FakeService();
    ~FakeService();
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    // Starts listening on 127.0.0.1; port 0 picks a free one. Answers the bound port.
    int start(int port = 0);
    void stop();
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString baseUrl() const;

    // A path ending in "*" matches every path with that prefix; exact paths win.
    void on(const QString &method, const QString &path, Response response);
    void onJson(const QString &method, const QString &path, const QJsonValue &body, int status = 200);
    void handle(const QString &method, const QString &path, Handler handler);
    void fault(const QString &method, const QString &path, Fault fault);
    void clearFaults();

    // Loads canned answers from a JSON file: {"GET /path": {"status": 200, "body": ...}, ...}.
    bool loadRoutes(const QString &fileName, QString *error = nullptr);

    [[nodiscard]] std::vector<Request> requests() const;
    [[nodiscard]] std::vector<Request> requestsTo(const QString &method, const QString &path) const;
    void clearRequests();

private:
    template<typename T>
    static const T *match(const std::map<QString, T> &table, const QString &key);

    void serve(const Request &request, httplib::Response &reply);

    mutable std::mutex m_mutex;
    std::map<QString, Handler> m_routes;
    std::map<QString, Fault> m_faults;
    std::vector<Request> m_requests;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
};
