/*
 * Picks one of two dialog forms by a flag and awaits it, so the caller resumes when that one
 * completes.
 */
#include "controls/selector_surface.h"

#include "controls/app_dialog_service.h"

QCoro::Task<> showSelectorSurface(AppDialogService &dialogs, QUrl source, QVariantMap properties, bool popup)
{
    if (popup)
        co_await dialogs.showLandscapePopup(source, properties);
    else
        co_await dialogs.showBottomSheetWithoutTitle(source, properties);
}
