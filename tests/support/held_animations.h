#pragma once

#include <QAnimationDriver>

// Stops the clock of every animation of this thread for as long as it lives: a page that starts to
// slide in stays where it starts, so a test can act in the middle of the slide however fast or slow
// the machine. The animations go on from there once it is gone. It holds what the offscreen
// platform animates; a render loop with a thread of its own (on a display) drives them by its own
// clock, so a test checks that the slide is still under way.
class HeldAnimations : public QAnimationDriver
{
public:
    HeldAnimations() { install(); }
    ~HeldAnimations() override { uninstall(); }
    HeldAnimations(const HeldAnimations &) = delete;
    HeldAnimations &operator=(const HeldAnimations &) = delete;

    // Nothing advances it, so no animation takes a step.
    [[nodiscard]] qint64 elapsed() const override { return 0; }
};
