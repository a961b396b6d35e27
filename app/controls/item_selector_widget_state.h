#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The plain single-choice list of texts behind ItemSelectorWidget: the selected text first, and
// the height of the list (70 for up to two texts, 200 from three on).
class ItemSelectorWidgetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AppItemSelector")
    Q_PROPERTY(QStringList displayItems READ displayItems CONSTANT)
    Q_PROPERTY(QString selectedText READ selectedTextOrEmpty NOTIFY selectedTextChanged)
    Q_PROPERTY(int height READ height CONSTANT)
    Q_PROPERTY(int boxHeight READ boxHeight CONSTANT)

public:
    ItemSelectorWidgetState(QStringList items, int selectedIndex, QObject *parent = nullptr);

    [[nodiscard]] const QStringList &displayItems() const { return m_displayItems; }
    [[nodiscard]] std::optional<QString> selectedText() const { return m_selectedText; }
    [[nodiscard]] QString selectedTextOrEmpty() const { return m_selectedText.value_or(QString()); }
    [[nodiscard]] int height() const { return m_height; }
    [[nodiscard]] int boxHeight() const { return m_height + 90; }

    // A tapped row is marked and the view closes with its text.
    Q_INVOKABLE void choose(const QString &text);
    // Cancel closes with the text selected on opening, or with none.
    Q_INVOKABLE void cancel();
    // The text the view closed with; none while open, when dismissed or cancelled without a selection.
    [[nodiscard]] const std::optional<QString> &result() const { return m_result; }

signals:
    void selectedTextChanged();
    void closeRequested();

private:
    QStringList m_displayItems;
    std::optional<QString> m_selectedText;
    std::optional<QString> m_openedWith;
    std::optional<QString> m_result;
    int m_height;
};
