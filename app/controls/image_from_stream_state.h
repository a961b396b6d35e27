#pragma once

#include "file/stream_file_controller.h"
#include "logger_with_tag.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppModel;

// What ImageFromStreamWidget shows: one picture of the service's file store, streamed once into
// the temporary folder with the signed-in user's token when the view is made.
class ImageFromStreamState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString fileUrl READ fileUrl WRITE setFileUrl NOTIFY fileUrlChanged)
    Q_PROPERTY(bool hasFolder READ hasFolder NOTIFY fileUrlChanged)
    Q_PROPERTY(StreamFileController::State state READ state NOTIFY streamChanged)
    Q_PROPERTY(QUrl picture READ picture NOTIFY streamChanged)

public:
    explicit ImageFromStreamState(QObject *parent = nullptr);
    ~ImageFromStreamState() override;

    [[nodiscard]] AppModel *appModel() const { return m_appModel; }
    void setAppModel(AppModel *model);
    [[nodiscard]] const QString &fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QString &fileUrl);
    // An address that names no folder at all shows nothing, though it is still streamed.
    [[nodiscard]] bool hasFolder() const;
    [[nodiscard]] StreamFileController::State state() const;
    // The written file while the state is Success.
    [[nodiscard]] QUrl picture() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void appModelChanged();
    void fileUrlChanged();
    void streamChanged();

private:
    LoggerWithTag m_logger = makeLogger(QStringLiteral("ImageFromStreamWidget"));
    QPointer<AppModel> m_appModel;
    QString m_fileUrl;
    // Shared with the running download, which may outlive a view that scrolled away.
    std::shared_ptr<StreamFileController> m_controller;
};
