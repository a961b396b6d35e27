/*
 * Decides which payment methods can refund a return. Building the lines and checking them share
 * one fallback rule, so lines built here pass the check made with the same methods.
 */
#include "refund_methods.h"

#include <algorithm>
#include <iterator>

namespace {

QList<POSPaymentMethod> allowedMethods(const QList<POSPaymentMethod> &methods)
{
    QList<POSPaymentMethod> allowed;
    std::ranges::copy_if(methods, std::back_inserter(allowed), [](const POSPaymentMethod &method) { return method.allowInReturns; });
    return allowed.isEmpty() ? methods : allowed;
}

} // namespace

QList<LocalizedObject> RefundMethods::paymentLines(const QList<POSPaymentMethod> &methods)
{
    QList<LocalizedObject> lines;
    for (const POSPaymentMethod &method : allowedMethods(methods))
        lines << LocalizedObject(method.id, method.title);
    return lines;
}

std::optional<QString> RefundMethods::notAllowed(const QList<LocalizedObject> &lines, const QList<POSPaymentMethod> &methods)
{
    const QList<POSPaymentMethod> allowed = allowedMethods(methods);
    for (const LocalizedObject &line : lines) {
        const bool isAllowed = std::ranges::any_of(allowed, [&line](const POSPaymentMethod &method) { return method.id == line.id; });
        // A line with amount 0 passes whatever its method. One without title and id yields an
        // empty string, so callers must test for a value, not text.
        if (line.amount != 0 && !isAllowed)
            return line.title.value_or(line.id.value_or(QString()));
    }
    return std::nullopt;
}
