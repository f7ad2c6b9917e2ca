/*
 * Turns the application's key and mouse-button events into hook records for an IInputReceiver.
 * ApplicationInputSource installs itself as an event filter on the QCoreApplication. It converts
 * each window delivery through the Linux key tables or ButtonMessage and withholds every key
 * except the lock keys. A mutex-guarded pair of globals picks the source captures use: an
 * installed one if any, else one application source made on first need. FakeInputSource drives the
 * same key path for tests, recording the keys that would pass instead of passing them on.
 */
#include "platform/InputCapture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <mutex>

#include "platform/LinuxKeyCodes.h"

namespace platform {
namespace {

constexpr uint32_t kVkCapsLock = 0x14;
constexpr uint32_t kVkNumLock = 0x90;
constexpr uint32_t kVkScrollLock = 0x91;
// X11 and Wayland report the kernel's key code plus 8.
constexpr quint32 kNativeKeyOffset = 8;

// xButton is reset first, so it stays 0 except for Back and Forward. Any other button gives 0,
// which OnMouse takes as a reason to skip the event.
uint32_t ButtonMessage(Qt::MouseButton button, bool release, uint16_t& xButton) {
    xButton = 0;
    switch (button) {
        case Qt::LeftButton:
            return release ? kLButtonUpMessage : kLButtonDownMessage;
        case Qt::RightButton:
            return release ? kRButtonUpMessage : kRButtonDownMessage;
        case Qt::MiddleButton:
            return release ? kMButtonUpMessage : kMButtonDownMessage;
        case Qt::BackButton:
            xButton = kXButtonBack;
            return release ? kXButtonUpMessage : kXButtonDownMessage;
        case Qt::ForwardButton:
            xButton = kXButtonForward;
            return release ? kXButtonUpMessage : kXButtonDownMessage;
        default:
            return 0;
    }
}

// Watches the events the application's windows receive. Every event reaches
// a window first and is then handed on to a widget inside it, so only the
// window's delivery is taken: each key and button is seen once, and a key
// withheld there reaches no widget (Tab moves no focus, Enter presses no
// button).
class ApplicationInputSource : public QObject, public InputSource {
public:
    // Stopping here removes the filter before the object goes away.
    ~ApplicationInputSource() override { Stop(); }

    bool Start(IInputReceiver& receiver) override {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            return false;
        }
        // The filter is installed only on the first Start; a Start while running just replaces the
        // receiver.
        if (m_receiver == nullptr) {
            app->installEventFilter(this);
        }
        m_receiver = &receiver;
        return true;
    }
    void Stop() override {
        // The filter is removed only when it was installed and the application still exists; a
        // repeated Stop only clears the receiver again.
        if (m_receiver != nullptr && QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeEventFilter(this);
        }
        m_receiver = nullptr;
    }
    bool IsRunning() const override { return m_receiver != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the event go on; returning true withholds it from every widget.
        if (m_receiver == nullptr || !watched->isWindowType()) {
            return false;
        }
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return OnKey(*static_cast<QKeyEvent*>(event));
            case QEvent::MouseButtonPress:
            // A double click passes release=false, so it reports as another button-down; mouse
            // events are never withheld.
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                OnMouse(*static_cast<QMouseEvent*>(event));
                return false;
            default:
                return false;
        }
    }

private:
    bool OnKey(const QKeyEvent& event) {
        const bool release = event.type() == QEvent::KeyRelease;
        // The native code minus 8 is the Linux key code, e.g. 38 gives 30. A native code below 8,
        // including 0, counts as unknown.
        const quint32 native = event.nativeScanCode();
        KeyHookRecord record;
        const bool known =
            native >= kNativeKeyOffset &&
            KeyRecordOfLinuxKey(static_cast<uint16_t>(native - kNativeKeyOffset), release,
                                static_cast<uint32_t>(event.timestamp()), record);
        if (!known) {
            // A key the tables do not know is withheld all the same.
            return true;
        }
        const bool alt = event.modifiers().testFlag(Qt::AltModifier);
        // With Alt held, the flag is added and the message becomes the sys-key variant, e.g.
        // Alt+F4 pressed gives kSysKeyDownMessage.
        if (alt) {
            record.flags |= kKeyFlagAlt;
        }
        uint32_t message = release ? kKeyUpMessage : kKeyDownMessage;
        if (alt) {
            message = release ? kSysKeyUpMessage : kSysKeyDownMessage;
        }
        IInputReceiver* receiver = m_receiver;
        receiver->OnKeyEvent(message, record);
        // Only Caps Lock, Num Lock and Scroll Lock reach the widgets; the receiver is told of them
        // all the same.
        return !KeyPassesOn(record.vkCode);
    }

    void OnMouse(const QMouseEvent& event) {
        uint16_t xButton = 0;
        const uint32_t message =
            ButtonMessage(event.button(), event.type() == QEvent::MouseButtonRelease, xButton);
        if (message == 0) {
            return;
        }
        MouseHookRecord record;
        // toPoint rounds the floating global position to whole screen pixels.
        const QPoint global = event.globalPosition().toPoint();
        record.x = global.x();
        record.y = global.y();
        // The X button goes in the high word: Forward gives 2 << 16 = 0x20000, and any other
        // button gives 0.
        record.mouseData = static_cast<uint32_t>(xButton) << 16;
        m_receiver->OnMouseEvent(message, record);
    }

    IInputReceiver* m_receiver = nullptr;
};

}  // namespace

bool KeyPassesOn(uint32_t vkCode) {
    return vkCode == kVkCapsLock || vkCode == kVkNumLock || vkCode == kVkScrollLock;
}

std::unique_ptr<InputSource> MakeApplicationInputSource() {
    return std::make_unique<ApplicationInputSource>();
}

namespace {
// One lock guards both pointers, including the first-use creation in CurrentInputSource.
std::mutex g_sourceLock;
std::shared_ptr<InputSource> g_installed;
std::shared_ptr<InputSource> g_application;
}  // namespace

void InstallInputSource(std::shared_ptr<InputSource> source) {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    // Installing nullptr clears the slot, so CurrentInputSource falls back to the application
    // source.
    g_installed = std::move(source);
}

// Returns shared ownership, so a caller keeps its source alive even if another is installed
// meanwhile. The application source, once made, is kept for the process.
std::shared_ptr<InputSource> CurrentInputSource() {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    if (g_installed) {
        return g_installed;
    }
    if (!g_application) {
        g_application = MakeApplicationInputSource();
    }
    return g_application;
}

bool FakeInputSource::Start(IInputReceiver& receiver) {
    // A refused Start leaves any earlier receiver in place.
    if (m_refuse) {
        return false;
    }
    m_receiver = &receiver;
    return true;
}

bool FakeInputSource::PressKey(uint16_t linuxCode, uint32_t time) {
    return Key(linuxCode, false, time);
}

bool FakeInputSource::ReleaseKey(uint16_t linuxCode, uint32_t time) {
    return Key(linuxCode, true, time);
}

// Unlike the application source, this sets no Alt flag and sends no sys-key messages. An unknown
// code returns false before the receiver is called.
bool FakeInputSource::Key(uint16_t linuxCode, bool release, uint32_t time) {
    KeyHookRecord record;
    if (m_receiver == nullptr || !KeyRecordOfLinuxKey(linuxCode, release, time, record)) {
        return false;
    }
    m_receiver->OnKeyEvent(release ? kKeyUpMessage : kKeyDownMessage, record);
    if (KeyPassesOn(record.vkCode)) {
        m_passedOn.push_back(record.vkCode);
    }
    return true;
}

// The message is passed on as given, without checking that it is a button message.
bool FakeInputSource::MouseButton(uint32_t message, int x, int y, uint16_t xButton) {
    if (m_receiver == nullptr) {
        return false;
    }
    MouseHookRecord record;
    record.x = x;
    record.y = y;
    record.mouseData = static_cast<uint32_t>(xButton) << 16;
    m_receiver->OnMouseEvent(message, record);
    return true;
}

}  // namespace platform
