/*
 * Moves a state model through three small structs and checks what it logs, holds and signals at
 * each change. The struct names matter, since the model reports its states under them.
 */
#include "state_model.h"
#include "support/log_capture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace LoginStates {
struct Loading
{
};
struct Loaded
{
    QString userName;
};
struct Failed
{
};
} // namespace LoginStates

using LoginStateModel = StateModel<LoginStates::Loading, LoginStates::Loaded, LoginStates::Failed>;

TEST(StateModel, LogsEveryTransitionByTypeNameStartingFromNone)
{
    // The capture has to exist before the model, because construction already logs None ->
    // Loading: one construction and two setState calls give the three lines.
    LogCapture capture;
    LoginStateModel model(makeLogger(QStringLiteral("Login")), LoginStates::Loading{});
    model.setState(LoginStates::Loaded{QStringLiteral("amal")});
    model.setState(LoginStates::Failed{});

    const QStringList lines = capture.lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("[Login] Info: State transition: None -> Loading"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("[Login] Info: State transition: Loading -> Loaded"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("[Login] Info: State transition: Loaded -> Failed"))) << lines[2].toStdString();
}

TEST(StateModel, HoldsTheNewStateAndNotifiesListeners)
{
    LoginStateModel model(makeLogger(QStringLiteral("Login")), LoginStates::Loading{});
    // Attached after construction, so the initial Loading is not counted and the single setState
    // gives 1.
    QSignalSpy changes(&model, &StateModelBase::stateChanged);

    model.setState(LoginStates::Loaded{QStringLiteral("amal")});

    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(model.is<LoginStates::Loaded>());
    EXPECT_EQ(std::get<LoginStates::Loaded>(model.state()).userName, QStringLiteral("amal"));
    EXPECT_EQ(model.stateName(), QStringLiteral("Loaded"));
    // Read through Qt's property system by its text name, which has to agree with the getter.
    EXPECT_EQ(model.property("stateName").toString(), QStringLiteral("Loaded"));
}
