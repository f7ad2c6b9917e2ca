// Tells the program when the system is about to sleep and when it has woken,
// from the login manager's PrepareForSleep signal on the system bus. Where no
// login manager answers (a bare X server, a container), nothing is reported and
// the program behaves as if the system never slept.
#pragma once

#include <functional>
#include <memory>

class QObject;

namespace platform {

class PowerEventsReceiver;

class PowerEvents {
public:
    // Called on the UI thread: true when the system is going to sleep, false
    // when it has woken up.
    using Handler = std::function<void(bool suspending)>;

    PowerEvents();
    ~PowerEvents();

    // Starts listening; false when the system bus or the login manager cannot
    // be reached.
    bool Start(Handler handler);

    // The object the login manager's signal is connected to, with its slot
    // "OnPrepareForSleep(bool)".
    QObject* Receiver();

private:
    std::unique_ptr<PowerEventsReceiver> m_receiver;
};

}  // namespace platform
