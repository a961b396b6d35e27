/*
 * Checks that Either and Option hand out what they hold and throw a logic_error with a fixed
 * message when asked for what they do not.
 */
#include "either.h"
#include "option.h"

#include <QString>

#include <gtest/gtest.h>

namespace {
// Turns the message of a logic_error into a value to compare. Another kind of exception passes
// through and fails the test, and the fallback text shows that nothing was thrown.
template<typename Access>
std::string failureOf(Access access)
{
    try {
        access();
    } catch (const std::logic_error &error) {
        return error.what();
    }
    return "no failure";
}
} // namespace

TEST(Either, GivesEachSideAndRefusesTheOther)
{
    const auto success = Either<QString, int>::right(3);
    const auto failure = Either<QString, int>::left(QStringLiteral("offline"));

    EXPECT_TRUE(success.isRight());
    EXPECT_EQ(success.value(), 3);
    EXPECT_EQ(failure.error(), QStringLiteral("offline"));
    EXPECT_EQ(failureOf([&] { (void)failure.value(); }), "Cannot access value on failure");
    EXPECT_EQ(failureOf([&] { (void)success.error(); }), "Cannot access error on success");
}

TEST(Either, KeepsSidesApartWhenBothHaveOneType)
{
    // With one type on both sides, the held type cannot tell success from failure, so the side
    // itself must be remembered.
    const auto failure = Either<QString, QString>::left(QStringLiteral("no shift"));
    EXPECT_TRUE(failure.isLeft());
    EXPECT_EQ(failureOf([&] { (void)failure.value(); }), "Cannot access value on failure");
}

TEST(Option, ValueInsistsAndNvalueTolerates)
{
    const auto some = Option<int>::some(5);
    const auto none = Option<int>::none();

    EXPECT_EQ(some.value(), 5);
    EXPECT_EQ(some.nvalue(), 5);
    // nvalue() answers with an optional, so absence can be tested without an exception.
    EXPECT_FALSE(none.nvalue().has_value());
    EXPECT_EQ(failureOf([&] { (void)none.value(); }), "Cannot access value on none");
}
