#pragma once

#include "controls/keyboard_shortcut.h"

#include <QHash>
#include <QObject>
#include <QString>

class POSTransactionsController;
class QKeyEvent;

// The sales screen's keyboard shortcuts, each under the name the screens label its control with,
// and the actions of the panel's links and keys that go with them.
class POSSaleShortcuts : public QObject
{
    Q_OBJECT

public:
    explicit POSSaleShortcuts(POSTransactionsController &sales);
    ~POSSaleShortcuts() override;

    bool onPOSKey(const QKeyEvent &event);
    [[nodiscard]] const ShortcutTable &shortcuts() const { return m_shortcuts; }
    [[nodiscard]] QString shortcutText(const QString &name) const;
    void deleteCartLine();
    void closeCurrentScreen();
    void onDiscountTap();
    void onPromoCodeTap();

private:
    POSTransactionsController &m_sales;
    ShortcutTable m_shortcuts;
    QHash<QString, KeyboardShortcut> m_shortcutNames;
};
