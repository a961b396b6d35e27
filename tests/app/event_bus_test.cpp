/*
 * Fires events on an EventBus and runs the Qt event loop by hand to see when, and to whom, they
 * are delivered. Delivery waits for the loop, so what happens between fire() and processEvents()
 * decides the outcome.
 */
#include "event_bus.h"

#include "support/log_capture.h"

#include <QCoreApplication>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {
struct Ping
{
    int number = 0;
};
struct Pong
{
};
} // namespace

TEST(EventBus, DeliversAfterTheFiringStepToListenersOfTheType)
{
    EventBus bus;
    QList<int> heard;
    int pongs = 0;
    bus.listen<Ping>([&](const Ping &ping) { heard << ping.number; });
    bus.listen<Pong>([&](const Pong &) { ++pongs; });

    bus.fire(Ping{1});
    bus.fire(Ping{2});
    EXPECT_TRUE(heard.isEmpty()) << "a listener ran inside the code that fired";

    QCoreApplication::processEvents();
    EXPECT_EQ(heard, (QList<int>{1, 2}));
    EXPECT_EQ(pongs, 0);
}

TEST(EventBus, NoReplayToLaterListenersAndNothingForCancelledOnes)
{
    EventBus bus;
    int early = 0;
    int late = 0;
    const auto earlyId = bus.listen<Ping>([&](const Ping &) { ++early; });

    // Fired while the first listener is registered, then it is cancelled and another joins before
    // delivery. Neither may hear the event.
    bus.fire(Ping{});
    bus.cancel(earlyId);
    bus.listen<Ping>([&](const Ping &) { ++late; });
    QCoreApplication::processEvents();

    EXPECT_EQ(early, 0);
    EXPECT_EQ(late, 0);
}

TEST(EventBus, PendingDeliveryOutlivingTheBusIsDropped)
{
    int heard = 0;
    {
        // The bus is destroyed with a delivery still pending; processing events afterwards must
        // not reach the listener.
        EventBus bus;
        bus.listen<Ping>([&](const Ping &) { ++heard; });
        bus.fire(Ping{});
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 0);
}

TEST(EventBus, AThrowingListenerIsLoggedAndTheOthersStillHear)
{
    EventBus bus;
    int heard = 0;
    // Registered ahead of the counting listener, so the exception comes before the other one has
    // had its turn.
    bus.listen<Ping>([](const Ping &) { throw std::runtime_error("listener broke"); });
    bus.listen<Ping>([&](const Ping &) { ++heard; });
    LogCapture log;

    bus.fire(Ping{});
    QCoreApplication::processEvents();

    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("listener broke")));
}
