// The scroll debounce driven tick by tick: on which tick after the last
// reset it fires, for several delays, resets during the wait, Disable and
// ticks without any reset.
#include "framework/dataui/ibtimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script of steps: 'r' reset, 't' tick, 'd' Disable on, 'e' Disable off.
// The ticks (1-based, counting every 't') on which the event fired.
std::vector<int> firedOn(int delay, const std::string& script)
{
    Tibtimer timer;
    timer.setDelay(delay);
    std::vector<int> fired;
    int tick = 0;
    timer.OnAfterScroll = [&](QObject* sender) {
        EXPECT_EQ(sender, &timer);
        fired.push_back(tick);
    };
    for (char c : script) {
        switch (c) {
        case 'r': timer.reset(); break;
        case 't': ++tick; timer.testing(); break;
        case 'd': timer.setDisable(true); break;
        case 'e': timer.setDisable(false); break;
        }
    }
    return fired;
}

TEST(Tibtimer, StartsWithDelayFiveAndNothingPending)
{
    Tibtimer timer;
    EXPECT_EQ(timer.Delay(), 5);
    EXPECT_FALSE(timer.Disable());
    EXPECT_FALSE(timer.pending());
}

TEST(Tibtimer, FiresOnTickDelayPlusOneAfterTheLastReset)
{
    struct Case {
        const char* name;
        int delay;
        std::string script;
        std::vector<int> fired;
    };
    const Case cases[] = {
        {"delay0", 0, "rttt", {1}},
        {"delay2", 2, "rtttttt", {3}},
        {"delay8", 8, "r" + std::string(12, 't'), {9}},
        {"resetDuringWait", 2, "rttrttt", {5}},
        {"resetAfterFiring", 2, "rtttrttt", {3, 6}},
        {"noReset", 2, std::string(10, 't'), {}},
        {"disabledEndsWaitSilently", 2, "drtttt", {}},
        {"nextResetAfterDisabledWait", 2, "drtttertttt", {6}},
        {"burstOfResets", 8, std::string(50, 'r') + std::string(10, 't'), {9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firedOn(c.delay, c.script), c.fired) << c.name;
}

// The virtual hook: a derived component sees every firing.
class CountingTimer : public Tibtimer {
public:
    int count = 0;

protected:
    void DoAfterScroll() override
    {
        ++count;
        Tibtimer::DoAfterScroll();
    }
};

TEST(Tibtimer, FiresThroughTheVirtualHook)
{
    CountingTimer timer;
    timer.setDelay(0);
    int events = 0;
    timer.OnAfterScroll = [&](QObject*) { ++events; };
    timer.reset();
    timer.testing();
    timer.testing();
    EXPECT_EQ(timer.count, 1);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(timer.pending());
}

} // namespace
