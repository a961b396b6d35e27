#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include <cmath>

// How long a test may wait for what it checks. Each limit is written for an idle machine; a loaded
// or small one stretches them all by VENDORA_TEST_TIME_SCALE (CI sets it). A wait ends as soon as
// its condition holds, so a larger scale only slows a test that is failing anyway.
namespace TestTime {

inline double scale()
{
    static const double value = [] {
        bool isNumber = false;
        const double read = qEnvironmentVariable("VENDORA_TEST_TIME_SCALE").toDouble(&isNumber);
        return isNumber && read >= 1 ? read : 1.0;
    }();
    return value;
}

// `milliseconds` on an idle machine, stretched by the scale.
inline int limit(int milliseconds)
{
    return int(std::lround(milliseconds * scale()));
}

// Waits until `condition` holds within the stretched limit; when it does not, the failure says what
// `seen` (a callable answering a QString) finds at that moment.
template<typename Condition, typename Seen>
::testing::AssertionResult waitUntil(Condition condition, int milliseconds, Seen seen)
{
    if (QTest::qWaitFor(condition, limit(milliseconds)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not so within " << limit(milliseconds) << " ms; seen: " << QString(seen()).toStdString();
}

} // namespace TestTime
