/*
 * Subscribes to the login manager's PrepareForSleep signal on the D-Bus system bus and passes its
 * flag on to the handler held by a QObject receiver.
 */
#include "platform/PowerEvents.h"

#include <QDBusConnection>
#include <QObject>

#include "platform/Trace.h"

namespace platform {

class PowerEventsReceiver : public QObject {
    Q_OBJECT
public:
    PowerEvents::Handler handler;

public slots:
    // The string-based SLOT connection needs a real slot, which is why the moc output is included
    // at the end.
    void OnPrepareForSleep(bool suspending) {
        if (handler) {
            handler(suspending);
        }
    }
};

PowerEvents::PowerEvents() : m_receiver(std::make_unique<PowerEventsReceiver>()) {}

PowerEvents::~PowerEvents() = default;

QObject* PowerEvents::Receiver() {
    return m_receiver.get();
}

bool PowerEvents::Start(Handler handler) {
    // The handler is stored before connecting, so it is set even when Start returns false.
    m_receiver->handler = std::move(handler);
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        Trace("电源事件：无法连接系统总线");
        return false;
    }
    bool connected = bus.connect("org.freedesktop.login1", "/org/freedesktop/login1",
                                 "org.freedesktop.login1.Manager", "PrepareForSleep",
                                 m_receiver.get(), SLOT(OnPrepareForSleep(bool)));
    if (!connected) {
        Trace("电源事件：无法订阅 PrepareForSleep");
    }
    return connected;
}

}  // namespace platform

#include "PowerEvents.moc"
