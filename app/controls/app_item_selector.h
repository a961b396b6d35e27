#pragma once

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>

// Presents ItemSelectorWidget: a dialog in landscape, a bottom sheet otherwise.
class AppItemSelector
{
public:
    // Index -1 selects nothing; the callback takes the chosen text, or none when the view was
    // dismissed or cancelled without a selection.
    static QCoro::Task<> show(int selectedIndex, std::function<void(std::optional<QString>)> onSelected, QStringList texts);
};
