#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class POSCart;

// The rows of POSPricingTableWidget: the cart's totals in order, each amount with two decimals and
// the currency, and whether the landscape table is collapsed to its grand total.
class POSPricingTable : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(POSCart *cart READ cart WRITE setCart NOTIFY cartChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY rowsChanged)
    Q_PROPERTY(bool landscape READ landscape WRITE setLandscape NOTIFY rowsChanged)
    Q_PROPERTY(bool isExpandable READ isExpandable WRITE setExpandable NOTIFY expandedChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY expandedChanged)
    Q_PROPERTY(bool isShown READ isShown NOTIFY rowsChanged)
    Q_PROPERTY(QString grandTotalText READ grandTotalText NOTIFY rowsChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1, ValueTextRole, PercentTextRole, IsBoldRole, IsPercentRowRole };

    explicit POSPricingTable(QObject *parent = nullptr);

    struct Row
    {
        QString titleKey;
        double value = 0;
        bool isBold = true;
        // Only the discount row: its percent, drawn with a leading "-" on the amount.
        std::optional<double> percent;
    };
    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] POSCart *cart() const { return m_cart; }
    [[nodiscard]] const QString &currency() const { return m_currency; }
    [[nodiscard]] bool landscape() const { return m_landscape; }
    [[nodiscard]] bool isExpandable() const { return m_isExpandable; }
    [[nodiscard]] bool isExpanded() const { return m_isExpanded; }
    // Landscape, expandable and collapsed: only the grand total shows.
    [[nodiscard]] bool collapsed() const { return m_landscape && m_isExpandable && !m_isExpanded; }
    [[nodiscard]] bool isShown() const;
    [[nodiscard]] QString grandTotalText() const;

    void setCart(POSCart *cart);
    void setCurrency(const QString &currency);
    void setLandscape(bool landscape);
    void setExpandable(bool expandable);
    void setExpanded(bool expanded);
    void setOutstanding(std::optional<double> outstanding);
    // QML's form: an outstanding amount of returns.
    Q_INVOKABLE void showOutstanding(double outstanding) { setOutstanding(outstanding); }

    // A tap on the table expands it when it can be collapsed.
    Q_INVOKABLE void tapped();

signals:
    void cartChanged();
    void rowsChanged();
    void expandedChanged();

private:
    void rebuild();
    [[nodiscard]] QString money(double value) const;

    QPointer<POSCart> m_cart;
    QString m_currency;
    std::optional<double> m_outstanding;
    bool m_landscape = true;
    bool m_isExpandable = false;
    bool m_isExpanded = true;
    QList<Row> m_rows;
};
