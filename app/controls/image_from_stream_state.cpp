/*
 * Starts one detached download when the QML component is complete and passes its state on to the
 * view. The address and the model are taken at that moment; a later change to either is announced
 * but neither restarts the download nor reaches it.
 */
#include "controls/image_from_stream_state.h"

#include "app_model.h"
#include "configuration/detached_task.h"

#include <QStandardPaths>

namespace {

// The parameters are taken by value because they live in the coroutine's frame: the shared pointer
// keeps the controller alive until the download ends, even after the view is gone.
QCoro::Task<> streamInto(std::shared_ptr<StreamFileController> controller, QString directory, QString fileUrl)
{
    co_await controller->streamImage(std::move(directory), std::move(fileUrl));
}

} // namespace

ImageFromStreamState::ImageFromStreamState(QObject *parent) : QObject(parent) {}

ImageFromStreamState::~ImageFromStreamState() = default;

void ImageFromStreamState::setAppModel(AppModel *model)
{
    if (m_appModel == model)
        return;
    m_appModel = model;
    emit appModelChanged();
}

void ImageFromStreamState::setFileUrl(const QString &fileUrl)
{
    if (m_fileUrl == fileUrl)
        return;
    m_fileUrl = fileUrl;
    emit fileUrlChanged();
}

bool ImageFromStreamState::hasFolder() const
{
    // The address is decoded first, so "menu%2Ftea.png" counts as having a folder too.
    return QUrl::fromPercentEncoding(m_fileUrl.toUtf8()).contains(QLatin1Char('/'));
}

StreamFileController::State ImageFromStreamState::state() const
{
    return m_controller ? m_controller->state() : StreamFileController::State::Initial;
}

QUrl ImageFromStreamState::picture() const
{
    if (!m_controller || m_controller->state() != StreamFileController::State::Success)
        return {};
    return QUrl::fromLocalFile(m_controller->file());
}

void ImageFromStreamState::componentComplete()
{
    const QPointer<AppModel> model = m_appModel;
    // The token is read when the client asks for it, not now. The weak pointer covers a model
    // destroyed in the meantime, which then counts as having no token.
    StreamFileClient client(m_logger, [model]() -> std::optional<QString> {
        if (!model || model->token().isNull())
            return std::nullopt;
        return model->token();
    });
    m_controller = std::make_shared<StreamFileController>(std::move(client));
    // Connected before the start, so that early state changes reach the view as well.
    connect(m_controller.get(), &StreamFileController::stateChanged, this, &ImageFromStreamState::streamChanged);
    startDetached(streamInto(m_controller, QStandardPaths::writableLocation(QStandardPaths::TempLocation), m_fileUrl),
                  m_logger);
}
