#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The text direction of the selected language, for views that mirror their layout in Arabic.
class AppDirectionality : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isRightToLeft READ isRightToLeft NOTIFY changed)
    Q_PROPERTY(Qt::LayoutDirection textDirectionality READ textDirectionality NOTIFY changed)
    Q_PROPERTY(bool isArabicSelected READ isArabicSelected NOTIFY changed)

public:
    explicit AppDirectionality(QObject *parent = nullptr);

    [[nodiscard]] static bool isRightToLeft();
    [[nodiscard]] static Qt::LayoutDirection textDirectionality();
    // True for Arabic, also when the locale names it by a deprecated code.
    [[nodiscard]] static bool isArabicSelected();

signals:
    void changed();
};
