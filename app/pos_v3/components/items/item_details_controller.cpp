/*
 * Turns one item and the sale around it into the texts a QML page shows, and runs the steps that
 * add it to the cart. The row getters compute their texts from m_setup on each call and cache
 * nothing; the setup is taken once at construction. Both ways out meet in cancel(): adding waits
 * for the cart first and then cancels, which resets selection and replacement and emits closed().
 * showSheet() turns that signal into closing the sheet, while the pharmacy popup receives this
 * same object as its data.
 */
#include "item_details_controller.h"

#include "controls/app_dialog_service.h"
#include "item_description_html.h"
#include "pos_v3/controllers/pos_texts.h"
#include "pos_v3/models/as_fixed_str.h"
#include "pos_v3/models/pos_transaction_type.h"

namespace {

// `key` is a text key translated here, while `value` goes out as it is. Callers with a label that
// is already translated must build the map themselves, as pharmacyRows() does.
QVariantMap row(const QString &key, const QString &value)
{
    return {{QStringLiteral("title"), POSTexts::text(key)}, {QStringLiteral("value"), value}};
}

QString yesOrNo(bool flag)
{
    return POSTexts::text(flag ? QStringLiteral("yes") : QStringLiteral("no"));
}

} // namespace

ItemDetailsController::ItemDetailsController(Setup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup)) {}

// Empty both for an item without drug info and for drug info without an Arabic name.
QString ItemDetailsController::arabicName() const
{
    const auto &info = m_setup.item.drugInfo;
    return info ? info->arabicName.value_or(QString()) : QString();
}

bool ItemDetailsController::isSales() const
{
    return POSTransactionType::isSales(m_setup.transactionType);
}

// A currency without a title leaves the amount followed by a single space.
QString ItemDetailsController::priceText() const
{
    return asFixed(m_setup.item.priceListRate) + QLatin1Char(' ') + m_setup.currency.title.value_or(QString());
}

QString ItemDetailsController::stockText() const
{
    return POSTexts::text(QStringLiteral("in_stock"), {POSTexts::plainNumber(m_setup.item.quantity)});
}

QString ItemDetailsController::maxDiscountText() const
{
    return asFixed(m_setup.item.maxAllowedDiscountPercent) + QStringLiteral(" %");
}

QVariantList ItemDetailsController::portraitRows() const
{
    const POSItem &item = m_setup.item;
    return {row(QStringLiteral("item_name"), title()), row(QStringLiteral("item_code"), item.id.value_or(QString())),
            row(QStringLiteral("item_group"), item.itemGroup.title.value_or(QString())), row(QStringLiteral("rate"), priceText()),
            row(QStringLiteral("discount"), maxDiscountText())};
}

// Outside a sale the list is empty, not a list of blank rows. In a sale the serial number and
// batch rows are there with an empty value, so the five rows keep their places.
QVariantList ItemDetailsController::portraitSalesRows() const
{
    if (!isSales())
        return {};
    return {row(QStringLiteral("available_qty"), stockText()), row(QStringLiteral("serial_number"), QString()),
            row(QStringLiteral("warehouse"), m_setup.warehouse), row(QStringLiteral("batch_id"), QString()),
            row(QStringLiteral("uom"), m_setup.item.defaultUOM)};
}

// The order of the calls is the order on screen. Price to maximum discount come for each item,
// with the quantity blank outside a sale; a drug box that is left out moves the later ones up by
// one place.
QVariantList ItemDetailsController::landscapeBoxes() const
{
    const POSItem &item = m_setup.item;
    QVariantList boxes{row(QStringLiteral("price"), priceText()),
                       row(QStringLiteral("item_group"), item.itemGroup.title.value_or(QString())),
                       row(QStringLiteral("warehouse"), m_setup.warehouse),
                       row(QStringLiteral("available_qty"), isSales() ? stockText() : QString()),
                       row(QStringLiteral("default_uom"), item.defaultUOM),
                       row(QStringLiteral("max_discount"), maxDiscountText())};
    // Drug boxes only with a value; "max_allowed" always, empty without a maximum.
    const auto drug = [&](const QString &key, const std::optional<QString> ItemDrugInfo::*field) {
        // The order of the tests matters: the drug info must exist before its member is read, and
        // the member must hold a value before isEmpty() may be asked.
        if (item.drugInfo && (*item.drugInfo).*field && !((*item.drugInfo).*field)->isEmpty())
            boxes << row(key, *((*item.drugInfo).*field));
    };
    drug(QStringLiteral("contracting_classification"), &ItemDrugInfo::contractingClassification);
    drug(QStringLiteral("contracting_block_classification"), &ItemDrugInfo::contractingBlockClassification);
    boxes << row(QStringLiteral("max_allowed"),
                 item.maxAllowedQtyPerTransaction ? POSTexts::plainNumber(*item.maxAllowedQtyPerTransaction) : QString());
    drug(QStringLiteral("manufacturing_type"), &ItemDrugInfo::manufacturingType);
    drug(QStringLiteral("shape_type"), &ItemDrugInfo::shapeType);
    drug(QStringLiteral("generic_name"), &ItemDrugInfo::genericName);
    return boxes;
}

// Text rows come only with a value, but the refrigerator and fast-moving rows are added each time
// and read "no" for an item without drug info. An item that is no drug therefore gives exactly
// those two rows.
QVariantList ItemDetailsController::pharmacyRows() const
{
    const std::optional<ItemDrugInfo> &info = m_setup.item.drugInfo;
    QVariantList rows;
    // Takes a finished label, not a key, because the country and company labels carry a number:
    // the same key is used with "1" and with "2".
    const auto field = [&](const QString &label, const std::optional<QString> ItemDrugInfo::*member) {
        if (info && (*info).*member && !((*info).*member)->isEmpty())
            rows << QVariantMap{{QStringLiteral("title"), label}, {QStringLiteral("value"), *((*info).*member)}};
    };
    field(POSTexts::text(QStringLiteral("manufacturing_company")), &ItemDrugInfo::manufacturingCompany);
    field(POSTexts::text(QStringLiteral("drug_info_country"), {QStringLiteral("1")}), &ItemDrugInfo::country1);
    field(POSTexts::text(QStringLiteral("drug_company"), {QStringLiteral("1")}), &ItemDrugInfo::company1);
    field(POSTexts::text(QStringLiteral("drug_info_country"), {QStringLiteral("2")}), &ItemDrugInfo::country2);
    field(POSTexts::text(QStringLiteral("drug_company"), {QStringLiteral("2")}), &ItemDrugInfo::company2);
    field(POSTexts::text(QStringLiteral("drug_registration_number")), &ItemDrugInfo::drugRegistrationNumber);
    field(POSTexts::text(QStringLiteral("drug_registration_year")), &ItemDrugInfo::drugRegistrationYear);
    field(POSTexts::text(QStringLiteral("shape_type")), &ItemDrugInfo::shapeType);
    rows << row(QStringLiteral("refrigerator_class"), yesOrNo(info && info->refrigeratorClass));
    rows << row(QStringLiteral("fast_moving_item"), yesOrNo(info && info->fastMovingItem));
    field(POSTexts::text(QStringLiteral("warnings")), &ItemDrugInfo::warnings);
    field(POSTexts::text(QStringLiteral("keywords")), &ItemDrugInfo::keywords);
    return rows;
}

// The description is cleaned again on each read, so the raw HTML of the item doesn't leave through
// this property.
QString ItemDetailsController::descriptionHtml() const
{
    return ItemDescriptionHtml::sanitize(m_setup.item.description);
}

// Also the last step of a successful add. An unset clearSelection must be skipped, since calling
// an empty std::function throws, and the cart may be absent or already destroyed. closed() comes
// last, so its listeners find the selection and the cart's replacement state already reset.
void ItemDetailsController::cancel()
{
    if (m_setup.clearSelection)
        m_setup.clearSelection();
    if (m_setup.cartController) {
        m_setup.cartController->setReplacing(false);
        m_setup.cartController->clearReplacementLine();
    }
    emit closed();
}

void ItemDetailsController::addToCart()
{
    onAddToCart();
}

// The details stay open until the add has finished. If it throws, cancel() is not reached and the
// selection stays as it was. The object can be deleted during the wait, which is why cancel() runs
// only through the guarded pointer.
QCoro::Task<> ItemDetailsController::onAddToCart()
{
    const QPointer<ItemDetailsController> self(this);
    if (m_setup.addToCart) {
        auto adding = m_setup.addToCart();
        co_await std::move(adding);
    }
    if (self)
        cancel();
}

void ItemDetailsController::showPharmacyDetails()
{
    // The lambda captures nothing and takes the pointer as a parameter: a coroutine keeps its
    // parameters, but captures would die with the temporary lambda at the first wait.
    [](QPointer<ItemDetailsController> self) -> QCoro::Task<> {
        AppDialogService *dialogs = AppDialogService::current();
        if (!dialogs || !self)
            co_return;
        const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/PharmacyDetailsWidget.qml"));
        const QVariantMap properties{{QStringLiteral("details"), QVariant::fromValue(self.data())}};
        co_await dialogs->showLandscapePopup(source, properties);
    }(this);
}

QCoro::Task<> ItemDetailsController::showSheet(AppDialogService *dialogs)
{
    if (!dialogs)
        co_return;
    // closeTopmost() closes whatever dialog is on top, so this connection may only live as long as
    // the sheet. Left in place, a later closed() would take down an unrelated dialog.
    const QMetaObject::Connection closing = connect(this, &ItemDetailsController::closed, dialogs, [dialogs] { dialogs->closeTopmost(); });
    const QPointer<ItemDetailsController> self(this);
    const QUrl source(QStringLiteral("qrc:/Vendora/pos_v3/components/items/ItemDetailsWidget.qml"));
    const QVariantMap properties{{QStringLiteral("details"), QVariant::fromValue(this)}};
    co_await dialogs->showBottomSheet(source, properties, std::nullopt);
    // If the details were deleted meanwhile, Qt has already removed the connection with its
    // sender.
    if (self)
        disconnect(closing);
}
