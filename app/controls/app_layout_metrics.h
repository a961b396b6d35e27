#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The window-relative sizes of the kit's surfaces, in one place so they can be checked.
class AppLayoutMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qreal kPopupMinSize = 100;
    static constexpr qreal kToastInsetLandscape = 600;
    static constexpr qreal kToastInsetPortrait = 60;
    static constexpr qreal kToastMinWidth = 300;

    explicit AppLayoutMetrics(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] Q_INVOKABLE static bool isLandscape(qreal windowWidth, qreal windowHeight);
    // AppPopup's content: the wanted width (or its natural one when none, given as <= 0) kept
    // between 100 and the larger of 100 and half the window.
    [[nodiscard]] Q_INVOKABLE static qreal popupContentWidth(qreal wantedWidth, qreal naturalWidth, qreal windowWidth);
    // The start and end inset of a top toast; on a window too narrow for the full inset it shrinks
    // so that the card keeps kToastMinWidth (or the whole window when that is narrower).
    [[nodiscard]] Q_INVOKABLE static qreal toastSideInset(qreal windowWidth, qreal windowHeight);
    // LandscapePopup's box: half the window wide and 3/4 of it high unless sizes are given (> 0).
    // The width of each of `columns` equal columns sharing `available` with `spacing` between
    // them, never above `maximum`.
    [[nodiscard]] Q_INVOKABLE static qreal columnWidth(qreal available, int columns, qreal spacing, qreal maximum);
    // Whether a list dropping down from a field (its top and bottom in window coordinates) opens
    // above it instead: only where it would not fit below and there is more room above.
    [[nodiscard]] Q_INVOKABLE static bool opensAbove(qreal fieldTop, qreal fieldBottom, qreal listHeight, qreal windowHeight);
    [[nodiscard]] Q_INVOKABLE static QSizeF landscapePopupSize(qreal width, qreal height, qreal windowWidth,
                                                               qreal windowHeight);
};
