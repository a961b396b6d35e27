/*
 * Rethrows a stored exception so that the handlers can sort it by type into a FailureClass, with
 * its message and readable type name beside it. The first matching handler wins, so specific types
 * must stand above their base classes.
 */
#include "failure_class.h"

#include "call_failures.h"
#include "unauthorized_exception.h"

#include <cxxabi.h>

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <variant>

namespace {

QString demangled(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle allocates the name with malloc, so it is released with free. If it fails, the
    // raw type name is used.
    const std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

ClassifiedFailure classified(FailureClass kind, const std::exception &error)
{
    // typeid sees the object's real type through the reference: a std::out_of_range caught as
    // std::logic_error is still named std::out_of_range.
    return {kind, QString::fromUtf8(error.what()), demangled(typeid(error))};
}

} // namespace

ClassifiedFailure classifyFailure(std::exception_ptr failure)
{
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const UnauthorizedException &error) {
        return classified(FailureClass::Unauthorized, error);
    } catch (const ConnectionException &error) {
        return classified(FailureClass::Connection, error);
    } catch (const TimeoutException &error) {
        return classified(FailureClass::Timeout, error);
    } catch (const TypeException &error) { // an answer's value of the wrong type, or a required one missing
        return classified(FailureClass::ProgrammingError, error);
    } catch (const ConfigurationException &error) { // the deployment settings name no usable service
        return classified(FailureClass::ProgrammingError, error);
    } catch (const std::logic_error &error) { // out of range, invalid argument, domain, length
        return classified(FailureClass::ProgrammingError, error);
    } catch (const std::bad_optional_access &error) { // a required value was missing
        // This type derives straight from std::exception, so the std::logic_error handler above
        // does not catch it.
        return classified(FailureClass::ProgrammingError, error);
    } catch (const std::bad_variant_access &error) {
        return classified(FailureClass::ProgrammingError, error);
    } catch (const std::bad_cast &error) { // also a bad std::any_cast
        return classified(FailureClass::ProgrammingError, error);
    } catch (const std::exception &error) {
        // FormatException has no handler of its own and ends here as Other.
        return classified(FailureClass::Other, error);
    } catch (...) {
        return {FailureClass::Other, QStringLiteral("unknown failure"), QStringLiteral("unknown")};
    }
}
