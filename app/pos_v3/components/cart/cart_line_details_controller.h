#pragma once

#include "cart_line_field_offers.h"
#include "cart_line_save_checks.h"
#include "line_uoms_landscape_state.h"
#include "pos_v3/controllers/pos_cart_controller.h"
#include "pos_v3/database/entities/pos_item_unit_of_measurement_entity.h"
#include "pos_v3/managers/pos_session.h"
#include "pos_v3/models/cart_line.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class AppModel;
class PolicyPresenter;

// The working copy behind the cart-line editor: texts of the line's values kept consistent while
// the cashier edits, and a save that writes the line only once every check has passed.
class CartLineDetailsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen makes an editor's controller for its line")
    Q_PROPERTY(CartLine *line READ lineObject CONSTANT)
    Q_PROPERTY(QString quantityText MEMBER m_quantityText NOTIFY textsChanged)
    Q_PROPERTY(QStringList addonQuantityTexts MEMBER m_addonQuantityTexts NOTIFY textsChanged)
    Q_PROPERTY(QString rateText MEMBER m_rateText NOTIFY textsChanged)
    Q_PROPERTY(QString discountValueText MEMBER m_discountValueText NOTIFY textsChanged)
    Q_PROPERTY(QString discountPercentText MEMBER m_discountPercentText NOTIFY textsChanged)
    Q_PROPERTY(QString batchText MEMBER m_batchText NOTIFY textsChanged)
    Q_PROPERTY(QString expiryDateText MEMBER m_expiryDateText NOTIFY textsChanged)
    Q_PROPERTY(QString serialText MEMBER m_serialText NOTIFY textsChanged)
    Q_PROPERTY(QString uomText MEMBER m_uomText NOTIFY textsChanged)
    Q_PROPERTY(double unitRate READ unitRate NOTIFY valuesChanged)
    Q_PROPERTY(double discountValue READ discountValue NOTIFY valuesChanged)
    Q_PROPERTY(double unitFactor READ unitFactor NOTIFY valuesChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY valuesChanged)
    Q_PROPERTY(bool isBatchRequiredAndNotEntered READ isBatchRequiredAndNotEntered NOTIFY textsChanged)
    Q_PROPERTY(bool isSerialRequiredAndNotEntered READ isSerialRequiredAndNotEntered NOTIFY textsChanged)
    // The field's error mark: required and empty, or a typed value that was refused.
    Q_PROPERTY(bool isBatchMarked READ isBatchMarked NOTIFY textsChanged)
    Q_PROPERTY(bool isSerialMarked READ isSerialMarked NOTIFY textsChanged)
    // Why save is off; empty while it is on.
    Q_PROPERTY(QString saveHint READ saveHint NOTIFY saveHintChanged)
    Q_PROPERTY(bool isSales READ isSales CONSTANT)
    Q_PROPERTY(bool choosesBatchAndSerial READ choosesBatchAndSerial CONSTANT)
    Q_PROPERTY(QString itemTitle READ itemTitle CONSTANT)
    Q_PROPERTY(QString itemCode READ itemCode CONSTANT)
    Q_PROPERTY(QString itemGroupTitle READ itemGroupTitle CONSTANT)
    Q_PROPERTY(QString availableQtyText READ availableQtyText CONSTANT)
    Q_PROPERTY(QString currencyTitle READ currencyTitle CONSTANT)
    Q_PROPERTY(QString enteredRateText READ enteredRateText CONSTANT)
    Q_PROPERTY(QStringList addonTitles READ addonTitles CONSTANT)
    // Per add-on, the most that may be returned; 0, no limit, outside returns.
    Q_PROPERTY(QVariantList addonReturnLimits READ addonReturnLimits CONSTANT)
    Q_PROPERTY(bool isSerialTracked READ isSerialTracked CONSTANT)
    Q_PROPERTY(bool isBatchTracked READ isBatchTracked CONSTANT)
    Q_PROPERTY(bool unitChooserEnabled READ unitChooserEnabled CONSTANT)
    Q_PROPERTY(QString defaultUnit READ defaultUnit CONSTANT)
    Q_PROPERTY(QString imageUrl READ imageUrl CONSTANT)
    Q_PROPERTY(bool isPending READ isPending CONSTANT)
    Q_PROPERTY(double maxReturnQuantity READ maxReturnQuantity CONSTANT)
    Q_PROPERTY(QVariantMap suggestions READ suggestions NOTIFY suggestionsChanged)

public:
    using SaveCallback = std::function<QCoro::Task<>(CartLinePtr line, std::optional<double> previousQuantity)>;
    using OnlineCheck = std::function<bool()>;
    using GetUOMs = CartLineFieldOffers::GetUOMs;

    struct Setup
    {
        POSSessionPtr session;
        AppModel &appModel;
        PolicyPresenter &presenter;
        QPointer<POSCartController> cartController; // none on the return screens
        SaveCallback saveCallback;
        bool forceOnline = false;
        OnlineCheck isOnline;
        double totalItemQtyWithoutTableItem = 0;
        QString transactionType;
        GetUOMs getUOMs; // none on the return screens
    };

    CartLineDetailsController(Setup setup, CartLinePtr line, QObject *parent = nullptr);

    [[nodiscard]] const CartLinePtr &line() const { return m_line; }
    [[nodiscard]] CartLine *lineObject() const { return m_line.get(); }
    [[nodiscard]] double unitRate() const { return m_unitRate; }
    [[nodiscard]] double discountValue() const { return m_discountValue; }
    [[nodiscard]] double unitFactor() const { return m_unitFactor; }
    [[nodiscard]] bool hasChanges() const { return m_hasChanges; }
    void setHasChanges(bool changed);
    [[nodiscard]] bool isBatchRequiredAndNotEntered() const;
    [[nodiscard]] bool isSerialRequiredAndNotEntered() const;
    [[nodiscard]] bool isBatchMarked() const;
    [[nodiscard]] bool isSerialMarked() const;
    [[nodiscard]] QString saveHint() const;
    [[nodiscard]] bool isSales() const;
    // A sale and a return by items take the batch and serial the cashier picks; a return against an
    // invoice keeps those of the invoice's line.
    [[nodiscard]] bool choosesBatchAndSerial() const { return isSales() || m_setup.cartController; }
    [[nodiscard]] QString itemTitle() const { return m_line->title.value_or(QString()); }
    [[nodiscard]] QString itemCode() const { return m_line->id.value_or(QString()); }
    [[nodiscard]] QString itemGroupTitle() const { return m_line->itemGroup.title.value_or(QString()); }
    [[nodiscard]] QString availableQtyText() const;
    [[nodiscard]] QString currencyTitle() const { return m_line->currency.title.value_or(QString()); }
    [[nodiscard]] QString enteredRateText() const;
    [[nodiscard]] QStringList addonTitles() const;
    [[nodiscard]] QVariantList addonReturnLimits() const;
    [[nodiscard]] bool isSerialTracked() const { return m_line->isSerialRequired; }
    [[nodiscard]] bool isBatchTracked() const { return m_line->isBatchRequired; }
    [[nodiscard]] bool unitChooserEnabled() const { return m_unitChooserEnabled; }
    [[nodiscard]] QString defaultUnit() const { return m_line->defaultUOM; }
    [[nodiscard]] QString imageUrl() const { return m_line->imageUrl.value_or(QString()); }
    [[nodiscard]] bool isPending() const { return m_line->isUnconfirmed; }
    [[nodiscard]] double maxReturnQuantity() const { return m_line->maxReturnQuantity.value_or(0); }
    [[nodiscard]] const QVariantMap &suggestions() const { return m_offers->offers(); }

    // Answers whether the line was written and handed on.
    QCoro::Task<bool> onSave();
    Q_INVOKABLE void onRateChanged();
    Q_INVOKABLE void onDiscountChanged();
    // The discount input's two fields; each answers whether its whole text is to be selected.
    Q_INVOKABLE bool onDiscountAmountTyped();
    Q_INVOKABLE bool onDiscountPercentTyped();
    QCoro::Task<> updateRateController(double factor);
    QCoro::Task<> setBatchController();
    QCoro::Task<> initializeExpiryDateController();
    QCoro::Task<> fetchBatch();

    // Typed or stepped texts; each marks the editor changed.
    Q_INVOKABLE void editQuantity(const QString &text);
    Q_INVOKABLE void editAddonQuantity(int index, const QString &text);
    Q_INVOKABLE void editRate(const QString &text);

    Q_INVOKABLE void save();
    Q_INVOKABLE void chooseUnit(const QString &unit, double factor);
    Q_INVOKABLE void chooseBatch(const QString &batch);
    Q_INVOKABLE void chooseSerial(const QString &serial);
    // Leaves the editor without writing; a line still pending leaves the cart with it.
    Q_INVOKABLE void cancel();
    // The portrait sheet's back action: only a pending line is dropped, any other stays selected.
    void leave();
    // The portrait form: a bottom sheet that closes after a save; leaving it is `leave`.
    QCoro::Task<> showPortraitSheet(bool allowRateEdit);

    // The list fields: "unit", "batch", "serial" and "expiry". Suggestions arrive in `suggestions`
    // under the field's name; a pick marks the editor changed.
    Q_INVOKABLE void suggest(const QString &field, const QString &typed);
    QCoro::Task<QStringList> suggestionsFor(QString field, QString typed);
    Q_INVOKABLE void pick(const QString &field, const QString &value);
    // Enter on an offer: taken only when the offers were made for the text as typed (the cashier
    // may type on faster than they come); answers whether it was taken.
    Q_INVOKABLE bool pickOffered(const QString &field, const QString &typed, int index);
    // Typing alone changes only the field's text.
    Q_INVOKABLE void typeInto(const QString &field, const QString &text);
    // The cashier finished typing a batch or serial (Enter, Tab): a valid one is taken as if picked,
    // any other is refused with a message and keeps its field marked.
    Q_INVOKABLE void confirmTyped(const QString &field);
    // The plus of a quantity found it already at its limit.
    Q_INVOKABLE void tellQuantityLimit(double limit);

    // The counts per unit of the line; a taken total becomes the quantity text, and the counts
    // are written with the line on save.
    Q_INVOKABLE LineUOMsLandscapeState *unitQuantities();
    Q_INVOKABLE void openUnitQuantities();

signals:
    void textsChanged();
    void valuesChanged();
    void warning(const QString &message);
    void expiryNotice(const QString &message);
    void suggestionsChanged();
    void saveHintChanged();
    // The editor has nothing more to do: saved or cancelled.
    void closed();

private:
    QCoro::Task<std::vector<POSBatch>> itemBatches();
    QCoro::Task<> acceptTyped(QString field);
    void refuseTyped(const QString &field, const QString &message);
    void writeLine(std::optional<double> quantity, std::optional<double> rate, const QList<std::optional<double>> &addonQuantities,
                   double discount);
    void close();

    Setup m_setup;
    CartLinePtr m_line;
    QString m_quantityText;
    QStringList m_addonQuantityTexts;
    QString m_rateText;
    QString m_discountValueText;
    QString m_discountPercentText;
    QString m_batchText;
    QString m_expiryDateText;
    QString m_serialText;
    QString m_uomText;
    double m_unitRate = 0;
    double m_discountValue = 0;
    double m_unitFactor = 1;
    bool m_hasChanges = false;
    bool m_saving = false;
    bool m_closed = false;
    bool m_unitChooserEnabled = false;
    CartLineFieldOffers *m_offers = nullptr;
    CartLineSaveChecks *m_checks = nullptr;
    // List fields typed into since their last pick, and those whose typed value was refused.
    QSet<QString> m_typed;
    QSet<QString> m_refused;
    std::optional<LineUOMsLandscapeState::Counts> m_unitCounts;
};
