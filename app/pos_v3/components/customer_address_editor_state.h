#pragma once

#include "localized_object.h"
#include "pos_v3/models/customer_address.h"
#include "pos_v3/models/customer_services.h"
#include "pos_v3/models/pos_customer.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The address editor of the customer form: a new address or a change to one, with the country,
// city and area kept as the chosen records (their ids), the cities following the country and the
// areas following the city.
class CustomerAddressEditorState
{
public:
    struct Options
    {
        QList<LocalizedObject> addressTypes;
        QList<Country> countries;
        QList<POSCity> cities;
        QList<POSArea> areas;
        // The customer whose list the saved address joins.
        POSCustomerPtr customer;
        // None: a new address.
        std::optional<CustomerAddress> address;
        CustomerServices services;
    };
    // Whether the editor closes, and a text for a toast.
    struct SaveOutcome
    {
        bool closes = false;
        std::optional<QString> message;
    };

    CustomerAddressEditorState(Options options, QList<CustomerAddress> &addressList);

    QString addressTitle;
    QString addressLine1;
    QString addressLine2;
    // The type's title, as chosen from the list.
    QString addressType;

    [[nodiscard]] const std::optional<Country> &country() const { return m_country; }
    [[nodiscard]] const std::optional<POSCity> &city() const { return m_city; }
    [[nodiscard]] const std::optional<POSArea> &area() const { return m_area; }
    [[nodiscard]] const QList<POSCity> &citiesOffered() const { return m_citiesOffered; }
    [[nodiscard]] const QList<POSArea> &areasOffered() const { return m_areasOffered; }
    [[nodiscard]] bool isBusy() const { return m_isBusy; }

    // A different country clears the city and the area; a different city clears the area.
    void chooseCountry(const QString &countryId);
    void chooseCity(const QString &cityId);
    void chooseArea(const QString &areaId);

    QCoro::Task<SaveOutcome> save();

private:
    [[nodiscard]] bool isComplete() const;
    [[nodiscard]] CustomerAddress built() const;
    void keep(const CustomerAddress &address);

    Options m_options;
    QList<CustomerAddress> &m_addressList;
    std::optional<Country> m_country;
    std::optional<POSCity> m_city;
    std::optional<POSArea> m_area;
    QList<POSCity> m_citiesOffered;
    QList<POSArea> m_areasOffered;
    bool m_isBusy = false;
};
