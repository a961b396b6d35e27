#pragma once

#include <QCoroTask>
#include <QUrl>
#include <QVariantMap>

class AppDialogService;

// How the selectors present a view: a dialog of the point-of-sale frame (3/4 of the window high
// by default) or a bottom sheet with its drag handle; completes when it is closed.
QCoro::Task<> showSelectorSurface(AppDialogService &dialogs, QUrl source, QVariantMap properties, bool popup);
