/*
 * Checks that two events are equal when their field values are, and that the bus still hands over
 * each fired event, even one equal to the event before it.
 */
#include "event_bus.h"
#include "pos_v3/controllers/pos_events.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(POSEvents, EqualWhenTheirFieldsAre)
{
    EXPECT_EQ(POSShiftStateChangedEvent{true}, POSShiftStateChangedEvent{true});
    EXPECT_NE(POSShiftStateChangedEvent{true}, POSShiftStateChangedEvent{false});
    EXPECT_EQ(ValidateTransaction{}, ValidateTransaction{});
}

TEST(POSEvents, EqualEventsAreStillEachDelivered)
{
    EventBus bus;
    int validations = 0;
    QList<bool> shifts;
    bus.listen<ValidateTransaction>([&](const ValidateTransaction &) { ++validations; });
    bus.listen<POSShiftStateChangedEvent>([&](const POSShiftStateChangedEvent &event) { shifts << event.isOpen; });

    bus.fire(ValidateTransaction{});
    bus.fire(ValidateTransaction{});
    bus.fire(POSShiftStateChangedEvent{true});
    // Runs the event loop before the counts are read, so the test also holds for a bus that queues
    // its deliveries.
    QCoreApplication::processEvents();

    EXPECT_EQ(validations, 2);
    EXPECT_EQ(shifts, QList<bool>{true});
}
