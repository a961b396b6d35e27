/*
 * Runs the contact form: it holds the chosen type, title and details, and keeps the send button
 * enabled only while all three are filled. Each setter that alters a value emits changed, which
 * re-evaluates the button. Pressing it runs send(), which submits through the error policy and
 * shows the service's reason on a refusal; on the button's success signal the user is thanked and
 * the form closed.
 */
#include "contact_us/contact_us_controller.h"

#include "app_localizations.h"
#include "app_model.h"
#include "app_router.h"
#include "configuration/policy_presenter.h"

#include <QPointer>

#include <stdexcept>

ContactUsController::ContactUsController(QObject *parent)
    : ContactUsController(ScreenServices::current(), [] { AppRouter::instance().goBack(); }, parent)
{
}

// m_policy and m_client are built from m_services and m_logger, so those two must stay declared
// before them in the class: members are initialised in declaration order.
ContactUsController::ContactUsController(ScreenServices services, std::function<void()> close, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_policy(m_services.errorPolicy()), m_close(std::move(close)),
      m_client(m_logger, *m_services.appModel),
      m_sendButton(new AppRoundedLoadingButtonController([this] { return send(); }, this))
{
    // An empty form cannot be sent, and no changed signal has come yet to say so.
    m_sendButton->setEnabled(false);
    connect(this, &ContactUsController::changed, this, [this] { m_sendButton->setEnabled(isEnabled()); });
    connect(m_sendButton, &AppRoundedLoadingButtonController::disabledTapped, this, [this] {
        m_services.presenter->showToast(AppLocalizations::text(QStringLiteral("enter_required_fields")));
    });
    connect(m_sendButton, &AppRoundedLoadingButtonController::succeeded, this, [this] {
        m_services.presenter->showToast(AppLocalizations::text(QStringLiteral("thank_you_for_message")));
        m_close();
    });
}

const QList<LocalizedObject> &ContactUsController::requestTypes()
{
    static const QList<LocalizedObject> types = {
        LocalizedObject(QStringLiteral("inquiry"), QStringLiteral("Inquiry")),
        LocalizedObject(QStringLiteral("suggestion"), QStringLiteral("Suggestion")),
        LocalizedObject(QStringLiteral("complaint"), QStringLiteral("Complaint")),
    };
    return types;
}

QStringList ContactUsController::requestTypeTitles()
{
    QStringList titles;
    // Titles keep the order of requestTypes(), so a position in this list is a valid index for
    // setRequestType: 1 is the suggestion in both.
    for (const LocalizedObject &type : requestTypes())
        titles << AppLocalizations::text(type.id.value_or(QString()));
    return titles;
}

void ContactUsController::setRequestType(int index)
{
    // A negative index is ignored too, so a type once chosen can be replaced but not cleared.
    if (index < 0 || index >= requestTypes().size() || index == m_requestType)
        return;
    m_requestType = index;
    emit changed();
}

void ContactUsController::setTitle(const QString &title)
{
    // Compared after trimming, so a space typed at the end emits nothing, and a title of spaces
    // alone counts as empty in isEnabled().
    if (title.trimmed() == m_title)
        return;
    m_title = title.trimmed();
    emit changed();
}

void ContactUsController::setDetails(const QString &details)
{
    if (details.trimmed() == m_details)
        return;
    m_details = details.trimmed();
    emit changed();
}

bool ContactUsController::isEnabled() const
{
    // A negative m_requestType means that no type has been chosen.
    return m_requestType >= 0 && !m_title.isEmpty() && !m_details.isEmpty();
}

QCoro::Task<ApiResult<QJsonValue>> ContactUsController::submitMessage()
{
    const QString email = m_services.appModel->email();
    const QString typeId = m_requestType < 0 ? QString() : requestTypes().at(m_requestType).id.value_or(QString());
    // The lambda captures nothing and takes its values as parameters: the closure dies at the end
    // of this statement while its coroutine may still be suspended, and only parameters are kept
    // in the frame. The exception thrown inside ends up in the task, so callApi meets it as a
    // failed call and the policy handles it.
    auto sent = [](ContactUsClient client, QString details, QString email, QString title, QString typeId) -> QCoro::Task<ApiResult<QJsonValue>> {
        // Without an e-mail address the service could not answer the user: nothing is sent.
        if (email.isEmpty())
            throw std::logic_error("The signed-in user has no e-mail address to send a contact message from");
        co_return co_await client.submitContactMessage(details, email, title, typeId);
    }(m_client, m_details, email, m_title, typeId);
    co_return co_await m_policy.callApi(std::move(sent));
}

QCoro::Task<bool> ContactUsController::send()
{
    // The screen or the presenter may go while the reply is awaited, so both are guarded and no
    // member is read after the co_await.
    const QPointer<ContactUsController> self(this);
    const QPointer<PolicyPresenter> presenter = m_services.presenter;
    // A failure the policy has already handled comes back without an error message, so no toast is
    // added to what the policy did.
    const ApiResult<QJsonValue> result = co_await submitMessage();
    // A refusal tells the user the service's reason; the form keeps its values.
    if (self && presenter && !result.isSuccess && result.error && result.error->message && !result.error->message->isEmpty())
        presenter->showToast(*result.error->message);
    co_return result.isSuccess;
}
