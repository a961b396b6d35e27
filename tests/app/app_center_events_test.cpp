/*
 * Checks the text logged for a tracked event. LogCapture collects what each call logs, and the
 * tests compare the whole list of lines, so an extra line fails them too.
 */
#include "app_center_events.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(AppCenterEvents, ReportsWholeMillisecondsTruncated)
{
    const struct
    {
        // Given in microseconds so that the cut shows: 1999us must read 1 ms, where rounding would
        // give 2.
        std::chrono::microseconds duration;
        const char *line;
    } cases[] = {
        {1999us, "EventTracker: Sales, Elapsed: 1 ms"},
        {999us, "EventTracker: Sales, Elapsed: 0 ms"},
        {2'500'000us, "EventTracker: Sales, Elapsed: 2500 ms"},
    };
    for (const auto &testCase : cases) {
        // A new capture for each case keeps earlier lines out of the comparison.
        LogCapture capture;
        AppCenterEvents::trackEvent(QStringLiteral("Sales"), testCase.duration);
        EXPECT_EQ(capture.lines(), QStringList{QString::fromLatin1(testCase.line)});
    }
}

TEST(AppCenterEvents, LoginAndOAuthRequestReportUnderTheirNames)
{
    LogCapture capture;
    AppCenterEvents::trackLogin(12ms);
    AppCenterEvents::trackOAuthRequest(3ms);
    EXPECT_EQ(capture.lines(), (QStringList{QStringLiteral("EventTracker: Login, Elapsed: 12 ms"),
                                            QStringLiteral("EventTracker: OAuth request, Elapsed: 3 ms")}));
}
