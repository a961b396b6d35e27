/*
 * Runs an HTTP server on loopback that answers from tables of routes, faults and access rules,
 * keyed by method and path. start() sends the requests of five methods to serve(), which records
 * each one and copies its handler and fault out under the mutex, then refuses it or lets the
 * handler answer and bends that answer by the fault. The mutex is released before the handler
 * runs, since server threads read the tables while tests change them and a handler may call back
 * into the service. stop() leaves the tables as they are, so start() can follow it again.
 */
#include "fake_service.h"

#include <httplib.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The method is upper-cased so that "get" and "GET" share an entry; the path stays case-sensitive.
QString routeKey(const QString &method, const QString &path)
{
    return method.toUpper() + QLatin1Char(' ') + path;
}

// The query is joined from parameters httplib has already decoded, so a value holding "&" can be
// told apart only in params or target.
FakeService::Request toRequest(const httplib::Request &raw)
{
    FakeService::Request request;
    request.method = QString::fromStdString(raw.method);
    request.path = QString::fromStdString(raw.path);
    QStringList query;
    for (const auto &[name, value] : raw.params) {
        query << QString::fromStdString(name) + QLatin1Char('=') + QString::fromStdString(value);
        request.params.emplace(QString::fromStdString(name), QString::fromStdString(value));
    }
    request.query = query.join(QLatin1Char('&'));
    request.target = QString::fromStdString(raw.target);
    // Lower-cased here because header() and hasHeader() look names up in lower case.
    for (const auto &[name, value] : raw.headers)
        request.headers.emplace(QString::fromStdString(name).toLower(), QString::fromStdString(value));
    request.body = QByteArray::fromStdString(raw.body);
    return request;
}

const QByteArray kHtmlPage = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>";

// The gateway refuses a missing key and the service a missing token without a word, as the real
// ones do: a status and no body.
FakeService::Response bare(int status)
{
    // The empty content type is never sent: respond() sets content only for a body that has some.
    return {status, {}, {}};
}

FakeService::Response invalidRequest(const QString &message)
{
    const QJsonObject error{{QStringLiteral("code"), QStringLiteral("InvalidRequest")}, {QStringLiteral("message"), message}};
    const QJsonObject envelope{{QStringLiteral("data"), QJsonValue::Null},
                               {QStringLiteral("errorMessage"), message},
                               {QStringLiteral("validationErrors"), QJsonArray{error}}};
    return {400, QJsonDocument(envelope).toJson(QJsonDocument::Compact)};
}

// The scheme is matched case-sensitively and the rest trimmed: "Bearer  abc" gives "abc". Any
// other scheme gives an empty string, which refusal() then looks up like any token.
QString bearerToken(const FakeService::Request &request)
{
    const QString authorization = request.header(QStringLiteral("Authorization"));
    const QString scheme = QStringLiteral("Bearer");
    if (!authorization.startsWith(scheme))
        return {};
    return authorization.mid(scheme.size()).trimmed();
}

void respond(const FakeService::Response &response, httplib::Response &reply)
{
    reply.status = response.status;
    if (!response.body.isEmpty())
        reply.set_content(response.body.toStdString(), response.contentType.toStdString());
}

} // namespace

// Works on a parsed copy, so the original answer stays as it was. Where "data" is missing or not
// an object, the callback starts from an empty one. Status, content type and dropConnection carry
// over.
FakeService::Response FakeService::Response::withData(const std::function<void(QJsonObject &data)> &change) const
{
    QJsonObject envelope = QJsonDocument::fromJson(body).object();
    QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
    change(data);
    envelope.insert(QStringLiteral("data"), data);
    Response changed = *this;
    changed.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return changed;
}

// A missing header and an empty one both come back empty; hasHeader() tells them apart.
QString FakeService::Request::header(const QString &name) const
{
    const auto it = headers.find(name.toLower());
    return it == headers.end() ? QString() : it->second;
}

bool FakeService::Request::hasHeader(const QString &name) const
{
    return headers.contains(name.toLower());
}

// A body that is empty, malformed or neither object nor array gives a JSON null.
QJsonValue FakeService::Request::json() const
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return {};
}

FakeService::FakeService(QString functionsKey)
    : m_functionsKey(std::move(functionsKey)), m_server(std::make_unique<httplib::Server>())
{
    // Exceptions to the token rule that serve() applies to a route without an entry. Requests to
    // these two still need the functions key.
    setAccess(QStringLiteral("POST"), QStringLiteral("/api/identity/login"), Access::Anonymous);
    setAccess(QStringLiteral("GET"), QStringLiteral("/api/identity/oauth/*"), Access::Anonymous);
}

FakeService::~FakeService()
{
    // Destroying a thread that is still joinable ends the program, so the listening thread is
    // joined before the members go.
    stop();
}

int FakeService::start(int port)
{
    // One pattern catches every path, which leaves the routing to serve(). The handlers belong to
    // the server object, so they are registered anew on the one stop() creates.
    const auto dispatch = [this](const httplib::Request &raw, httplib::Response &response) {
        serve(toRequest(raw), response);
    };
    m_server->Get(".*", dispatch);
    m_server->Post(".*", dispatch);
    m_server->Put(".*", dispatch);
    m_server->Delete(".*", dispatch);
    m_server->Patch(".*", dispatch);
    // The library's default, SO_REUSEPORT, lets a second service listen on a port one holds and take
    // part of its connections. SO_REUSEADDR only binds a port again while closed connections to it
    // linger, as after an offline spell.
    m_server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    // Binding comes before the thread starts, so the port is known, or the failure reported,
    // without waiting on the listener. baseUrl() reads the port stored here.
    m_port = port == 0 ? m_server->bind_to_any_port("127.0.0.1") : (m_server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port <= 0)
        return m_port;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Returns only once the server runs, so that a stop() right after start() finds something to
    // stop.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void FakeService::stop()
{
    // Not joinable means never started or already stopped, so a repeated call does nothing. The
    // server must be told to stop before the join, as the thread's function returns only then.
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
        // A fresh server, so that start() listens again on the routes and what they hold: stopped,
        // the service refuses connections as an unreachable one does.
        m_server = std::make_unique<httplib::Server>();
    }
}

QString FakeService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void FakeService::on(const QString &method, const QString &path, Response response)
{
    handle(method, path, [response](const Request &) { return response; });
}

void FakeService::onJson(const QString &method, const QString &path, const QJsonValue &body, int status)
{
    // A value that is neither array nor object, such as a number, is sent as an empty object.
    const QJsonDocument document = body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject());
    on(method, path, Response{status, document.toJson(QJsonDocument::Compact)});
}

// A second handler for the same key replaces the first, also while the service runs; a request
// that has already copied the old one finishes with it.
void FakeService::handle(const QString &method, const QString &path, Handler handler)
{
    const std::lock_guard lock(m_mutex);
    m_routes[routeKey(method, path)] = std::move(handler);
}

// Looks up the key as registered, without the wildcard search of match(). The caller gets a copy,
// so it can register a wrapper under the same key and still call the old handler from it.
FakeService::Handler FakeService::handler(const QString &method, const QString &path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_routes.find(routeKey(method, path));
    return found == m_routes.end() ? Handler() : found->second;
}

void FakeService::fault(const QString &method, const QString &path, Fault fault)
{
    const std::lock_guard lock(m_mutex);
    m_faults[routeKey(method, path)] = fault;
}

void FakeService::clearFaults()
{
    const std::lock_guard lock(m_mutex);
    m_faults.clear();
}

void FakeService::setAccess(const QString &method, const QString &path, Access access)
{
    const std::lock_guard lock(m_mutex);
    m_access[routeKey(method, path)] = access;
}

void FakeService::acceptToken(const QString &token)
{
    const std::lock_guard lock(m_mutex);
    m_tokens.insert(token);
}

// Takes effect from the next request: refusal() looks the token up each time and answers 401 once
// it is gone.
void FakeService::revokeToken(const QString &token)
{
    const std::lock_guard lock(m_mutex);
    m_tokens.erase(token);
}

bool FakeService::loadRoutes(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        if (error)
            *error = parseError.errorString();
        return false;
    }
    const QJsonObject routes = document.object();
    for (auto it = routes.begin(); it != routes.end(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char(' '));
        if (parts.size() != 2) {
            if (error)
                *error = QStringLiteral("Route key must read \"METHOD /path\": ") + it.key();
            return false;
        }
        const QJsonObject entry = it.value().toObject();
        const QJsonValue body = entry.value(QStringLiteral("body"));
        const QByteArray text = (body.isArray() ? QJsonDocument(body.toArray()) : QJsonDocument(body.toObject())).toJson(QJsonDocument::Compact);
        const int status = entry.value(QStringLiteral("status")).toInt(200);
        // The address is filled in per request because the port may be unknown at loading and may
        // differ after a restart. replace() edits in place, so it works on a copy and the captured
        // text keeps its placeholder.
        handle(parts[0], parts[1], [this, text, status](const Request &) {
            return Response{status, QByteArray(text).replace("{service}", baseUrl().toUtf8())};
        });
    }
    return true;
}

// The handler is copied under the lock and called after it. A handler that itself calls answer()
// would otherwise lock the same non-recursive mutex twice and hang. Key, token and access rules
// are not checked here.
std::optional<FakeService::Response> FakeService::answer(const Request &request) const
{
    Handler handler;
    {
        const std::lock_guard lock(m_mutex);
        if (const Handler *found = match(m_routes, routeKey(request.method, request.path)))
            handler = *found;
    }
    if (!handler)
        return std::nullopt;
    return handler(request);
}

std::vector<FakeService::Request> FakeService::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

// The path must equal the recorded one; a trailing "*" has no special meaning here. requests()
// hands over a copy, so the loop runs without the mutex.
std::vector<FakeService::Request> FakeService::requestsTo(const QString &method, const QString &path) const
{
    std::vector<Request> matching;
    for (const Request &request : requests()) {
        if (request.method.compare(method, Qt::CaseInsensitive) == 0 && request.path == path)
            matching.push_back(request);
    }
    return matching;
}

void FakeService::clearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

template<typename T>
const T *FakeService::match(const std::map<QString, T> &table, const QString &key)
{
    if (const auto exact = table.find(key); exact != table.end())
        return &exact->second;
    const T *best = nullptr;
    qsizetype bestLength = -1;
    for (const auto &[pattern, value] : table) {
        if (!pattern.endsWith(QLatin1Char('*')))
            continue;
        const QStringView prefix = QStringView(pattern).chopped(1);
        if (key.startsWith(prefix) && prefix.size() > bestLength) {
            best = &value;
            bestLength = prefix.size();
        }
    }
    return best;
}

// Called with the mutex held.
std::optional<FakeService::Response> FakeService::refusal(const Request &request, Access access) const
{
    if (access == Access::Open)
        return std::nullopt;
    // Checked ahead of the access kinds, so a sign-in request without the key also gets 401.
    if (request.header(QStringLiteral("x-functions-key")) != m_functionsKey)
        return bare(401);
    // Only a request with a body needs the type, and a prefix is enough, so "application/json;
    // charset=utf-8" passes.
    if (!request.body.isEmpty() && !request.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("application/json")))
        return bare(415);
    if (access == Access::Anonymous) {
        if (request.header(QStringLiteral("x-client-name")) != QStringLiteral("Orbisk")
            || request.header(QStringLiteral("x-client-version")).isEmpty())
            return invalidRequest(QStringLiteral("The client's name and version are required"));
        return std::nullopt;
    }
    if (!m_tokens.contains(bearerToken(request)))
        return bare(401);
    return std::nullopt;
}

void FakeService::serve(const Request &request, httplib::Response &reply)
{
    Handler handler;
    std::optional<Fault> fault;
    std::optional<Response> refused;
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before any check, so refused, faulted and unknown requests also show up in
        // requests().
        m_requests.push_back(request);
        const QString key = routeKey(request.method, request.path);
        if (const Handler *found = match(m_routes, key))
            handler = *found;
        if (const Fault *found = match(m_faults, key))
            fault = *found;
        const Access *access = match(m_access, key);
        // Like the real service, an unknown address is not found whoever asks.
        if (handler)
            refused = refusal(request, access ? *access : Access::Token);
    }

    // A refused request reaches neither its fault nor its handler, so it changes nothing the
    // handler keeps.
    if (refused) {
        respond(*refused, reply);
        return;
    }

    // Sleeps with the mutex released, so other requests are served in the meantime.
    if (fault && fault->delay.count() > 0)
        std::this_thread::sleep_for(fault->delay);

    // The handler runs even when a fault will replace its answer. With a status of 500 or a
    // dropped connection the work is done and only the client does not learn of it, as when a real
    // answer is lost.
    Response response = handler ? handler(request)
                                : Response{404, R"({"errorMessage":"Not found"})"};
    if (fault && fault->status)
        response.status = *fault->status;
    // The order counts: the status is set first and kept by both replacements, and an empty body
    // wins over the HTML page when both are on. Each replacement also clears a dropConnection the
    // handler asked for, while the fault's own still applies below.
    if (fault && fault->nonJsonBody)
        response = Response{response.status, kHtmlPage, "text/html"};
    if (fault && fault->emptyBody)
        response = bare(response.status);

    if ((fault && fault->dropConnection) || response.dropConnection) {
        reply.status = response.status;
        // Promise a body, then give up writing it: the client sees the connection close early.
        reply.set_content_provider(
            1024, "application/json",
            [](size_t, size_t, httplib::DataSink &) { return false; });
        return;
    }
    respond(response, reply);
}
