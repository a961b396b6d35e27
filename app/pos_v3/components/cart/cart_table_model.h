#pragma once

#include "line_uoms_landscape_state.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/models/pos_cart.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class PolicyPresenter;

// The cart table's rows: each line's texts as the table shows them, the portrait table's collapsed
// count, and the taps on a line, its quantity buttons and its delete icon.
class CartTableModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen makes the cart table's rows")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(int displayedCount READ displayedCount NOTIFY expandedChanged)
    Q_PROPERTY(bool canExpand READ canExpand NOTIFY countChanged)
    Q_PROPERTY(bool hasController READ hasController CONSTANT)
    Q_PROPERTY(bool showDiscount MEMBER m_showDiscount CONSTANT)
    // The portrait table's longest price text, lines and add-ons: its column widens to hold it.
    Q_PROPERTY(QString longestRateText READ longestRateText NOTIFY ratesChanged)

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DiscountTextRole,
        QuantityTextRole,
        UomRole,
        ExpiryDateRole,
        UnitPriceTextRole,
        RateTextRole,
        LineTotalTextRole,
        SerialTrackedRole,
        AddonTitlesRole,
        AddonUnitsRole,
        AddonUnitPriceTextsRole,
        AddonRateTextsRole,
        AddonQuantityTextsRole,
    };

    static constexpr int collapsedLineCount = 5;
    using OnlineCheck = std::function<bool()>;

    // Without a cart controller there are no quantity or unit buttons and no offline guard.
    CartTableModel(POSCart *cart, QPointer<POSCartController> cartController, PolicyPresenter &presenter,
                   OnlineCheck isOnline, bool forceOnline, bool showDiscount, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    [[nodiscard]] int displayedCount() const;
    [[nodiscard]] bool canExpand() const { return rowCount() > collapsedLineCount; }
    [[nodiscard]] bool hasController() const { return !m_cartController.isNull(); }
    [[nodiscard]] QString longestRateText() const;

    [[nodiscard]] static QString getDisplayedDiscount(double percent);
    [[nodiscard]] static QString money(double amount, const LocalizedObject &currency);

    Q_INVOKABLE void tap(int row);
    Q_INVOKABLE void increase(int row);
    Q_INVOKABLE void decrease(int row);
    Q_INVOKABLE void remove(int row);
    // The unit button: counts per unit of the line in a pop-up; a total the cart refuses for a
    // batch-tracked item keeps the pop-up open with the old quantity.
    Q_INVOKABLE void openUnitQuantities(int row);
    [[nodiscard]] LineUOMsLandscapeState *unitQuantitiesFor(const CartLinePtr &line);
    Q_INVOKABLE [[nodiscard]] CartLine *lineAt(int row) const;

signals:
    void countChanged();
    void expandedChanged();
    void ratesChanged();
    // The tap guard let a tap on this line through.
    void lineTapped(CartLine *line);
    // A line left a cart that has no cart controller to announce it.
    void lineRemoved();

private:
    QCoro::Task<> changeQuantity(CartLinePtr line, bool up);
    [[nodiscard]] CartLinePtr line(int row) const;

    QPointer<POSCart> m_cart;
    QPointer<POSCartController> m_cartController;
    PolicyPresenter &m_presenter;
    OnlineCheck m_isOnline;
    bool m_forceOnline = false;
    bool m_showDiscount = false;
    bool m_expanded = false;
};
