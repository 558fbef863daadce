#pragma once
// Tibtimer: the scroll debounce of a register's lower tabs. The register calls
// reset() on every row change and testing() on every tick of its own 100 ms
// timer; with Delay d, the tick d + 1 after the last reset() ends the wait and
// fires OnAfterScroll (through the virtual DoAfterScroll). A reset() during
// the wait counts again from 0; with Disable set the wait ends without
// firing; ticks with no wait pending do nothing.
#include <QObject>

#include <functional>

class Tibtimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Delay READ Delay WRITE setDelay)
    Q_PROPERTY(bool Disable READ Disable WRITE setDisable)
public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit Tibtimer(QObject* parent = nullptr);

    NotifyEvent OnAfterScroll;

    int Delay() const { return fdelay; }
    void setDelay(int ticks) { fdelay = ticks; }
    bool Disable() const { return fdisable; }
    void setDisable(bool on) { fdisable = on; }
    // A wait is pending.
    bool pending() const { return fp; }

    // Starts a new wait.
    void reset();
    // One tick.
    void testing();

protected:
    virtual void DoAfterScroll();

private:
    int fdelay = 5;
    bool fdisable = false;
    bool fp = false;
    int ti = 0;
};
