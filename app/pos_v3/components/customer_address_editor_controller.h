#pragma once

#include "pos_v3/components/customer_address_editor_state.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The address editor's values for its view: the seven fields with their missing-value marks, the
// choices each lookup field offers, and the save that closes the editor or answers a toast.
class CustomerAddressEditorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The customer form opens the address editor")
    Q_PROPERTY(QString addressTitle READ addressTitle WRITE setAddressTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString addressLine1 READ addressLine1 WRITE setAddressLine1 NOTIFY fieldsChanged)
    Q_PROPERTY(QString addressLine2 READ addressLine2 WRITE setAddressLine2 NOTIFY fieldsChanged)
    Q_PROPERTY(QString addressType READ addressType NOTIFY fieldsChanged)
    Q_PROPERTY(QString countryTitle READ countryTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString cityTitle READ cityTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString areaTitle READ areaTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString line1Label READ line1Label CONSTANT)
    Q_PROPERTY(QString line2Label READ line2Label CONSTANT)
    Q_PROPERTY(bool titleMissing READ titleMissing NOTIFY fieldsChanged)
    Q_PROPERTY(bool line1Missing READ line1Missing NOTIFY fieldsChanged)
    Q_PROPERTY(bool line2Missing READ line2Missing NOTIFY fieldsChanged)
    Q_PROPERTY(bool typeMissing READ typeMissing CONSTANT)
    Q_PROPERTY(bool countryMissing READ countryMissing CONSTANT)
    Q_PROPERTY(bool cityMissing READ cityMissing CONSTANT)
    Q_PROPERTY(bool areaMissing READ areaMissing CONSTANT)
    Q_PROPERTY(QVariantList addressTypes READ addressTypes CONSTANT)
    Q_PROPERTY(QVariantList countries READ countries CONSTANT)
    Q_PROPERTY(QVariantList citiesOffered READ citiesOffered NOTIFY citiesOfferedChanged)
    Q_PROPERTY(QVariantList areasOffered READ areasOffered NOTIFY areasOfferedChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY busyChanged)

public:
    CustomerAddressEditorController(CustomerAddressEditorState::Options options, QList<CustomerAddress> &addressList,
                                    QObject *parent = nullptr);

    // Shows the editor as the customer form is shown (a dialog in landscape, else a bottom sheet)
    // and completes when it is closed; a saved address has joined `addressList` by then.
    static QCoro::Task<> showAddressWidget(CustomerAddressEditorState::Options options, QList<CustomerAddress> &addressList,
                                           bool landscape);

    [[nodiscard]] QString addressTitle() const { return m_state.addressTitle; }
    [[nodiscard]] QString addressLine1() const { return m_state.addressLine1; }
    [[nodiscard]] QString addressLine2() const { return m_state.addressLine2; }
    [[nodiscard]] QString addressType() const { return m_state.addressType; }
    [[nodiscard]] QString countryTitle() const;
    [[nodiscard]] QString cityTitle() const;
    [[nodiscard]] QString areaTitle() const;
    [[nodiscard]] const QString &line1Label() const { return m_line1Label; }
    [[nodiscard]] const QString &line2Label() const { return m_line2Label; }
    [[nodiscard]] bool titleMissing() const { return m_titleMissing; }
    [[nodiscard]] bool line1Missing() const { return m_line1Missing; }
    [[nodiscard]] bool line2Missing() const { return m_line2Missing; }
    // The lookup fields keep the mark they started with.
    [[nodiscard]] bool typeMissing() const { return m_typeMissing; }
    [[nodiscard]] bool countryMissing() const { return m_countryMissing; }
    [[nodiscard]] bool cityMissing() const { return m_cityMissing; }
    [[nodiscard]] bool areaMissing() const { return false; }
    [[nodiscard]] QVariantList addressTypes() const;
    [[nodiscard]] QVariantList countries() const;
    [[nodiscard]] QVariantList citiesOffered() const;
    [[nodiscard]] QVariantList areasOffered() const;
    [[nodiscard]] bool isBusy() const { return m_state.isBusy(); }

    // A text field's mark follows its text from the first change on, the optional line too.
    void setAddressTitle(const QString &text);
    void setAddressLine1(const QString &text);
    void setAddressLine2(const QString &text);
    // Each takes the entry its field resolved to ({id, title}), or nothing when the text matched none.
    Q_INVOKABLE void chooseAddressType(const QVariant &entry);
    Q_INVOKABLE void chooseCountry(const QVariant &entry);
    Q_INVOKABLE void chooseCity(const QVariant &entry);
    Q_INVOKABLE void chooseArea(const QVariant &entry);
    // Does nothing while a save is running.
    Q_INVOKABLE void save();
    QCoro::Task<> saveNow();

signals:
    void fieldsChanged();
    void citiesOfferedChanged();
    void areasOfferedChanged();
    void busyChanged();
    void toast(const QString &message);
    // The address was saved: the editor closes.
    void closed();

private:
    CustomerAddressEditorState::Options m_options;
    CustomerAddressEditorState m_state;
    QString m_line1Label;
    QString m_line2Label;
    // Required fields start marked when empty; the text fields then follow their text.
    bool m_titleMissing;
    bool m_line1Missing;
    bool m_line2Missing = false;
    bool m_typeMissing;
    bool m_countryMissing;
    bool m_cityMissing;
};
