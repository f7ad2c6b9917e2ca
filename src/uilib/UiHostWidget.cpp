/*
 * Hosts a window's control tree in one QWidget. Paint events draw through the paint manager, with
 * the painter scaled by the manager's scale. Mouse, wheel, key, input-method and focus events are
 * converted to logical coordinates and kKey bits and handed to the manager. Enter, leave,
 * activation and screen changes reach the window as messages through its paint window. Close, hide
 * and show go to the optional handlers. Detach clears the manager and handlers, after which
 * event() drops everything but the deferred delete.
 */
#include "uilib/UiHostWidget.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/WindowChannel.h"
#include "uilib/WindowMessages.h"

namespace DuiLib {
namespace {

// What shows where no control paints (the window's own background).
constexpr uint32_t kBackground = 0xFF15171C;

// Only Shift, Control, Alt and the left button are packed; other buttons never appear in the
// state.
uint16_t KeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton) {
    uint16_t state = 0;
    if (modifiers & Qt::ShiftModifier) {
        state |= kKeyShift;
    }
    if (modifiers & Qt::ControlModifier) {
        state |= kKeyControl;
    }
    if (modifiers & Qt::AltModifier) {
        state |= kKeyAlt;
    }
    if (buttons & Qt::LeftButton) {
        state |= kKeyLButton;
    }
    return state;
}

// Enter and Return both become kVkReturn, and Backtab becomes kVkTab; Shift travels in the key
// state.
uint32_t VirtualKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Backspace:
            return kVkBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kVkTab;
        case Qt::Key_Escape:
            return kVkEscape;
        case Qt::Key_Space:
            return kVkSpace;
        case Qt::Key_End:
            return kVkEnd;
        case Qt::Key_Home:
            return kVkHome;
        case Qt::Key_Left:
            return kVkLeft;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return kVkRight;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Delete:
            return kVkDelete;
        default:
            // Other keys keep only their low 16 bits, so 0x41 stays 0x41 and 0x01000030 becomes
            // 0x30.
            return static_cast<uint32_t>(key) & 0xFFFF;
    }
}

}  // namespace

CUiHostWidget::CUiHostWidget(CPaintManagerUI* manager, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_manager(manager) {
    // Move events arrive even with no button held, which the manager needs for hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt does not clear the background first; Paint fills it with kBackground itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CUiHostWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    double scale = m_manager->GetScale();
    QRect area = event->rect();
    painter.scale(scale, scale);
    // The dirty device rect becomes logical, with edges rounded outward. QRect's right is
    // inclusive, hence the +1 before dividing, and the extra +1 covers truncation. At scale 1.5,
    // left 3 and right 10 give left 2 and right 7+1=8.
    UiRect rcPaint{static_cast<int>(area.left() / scale), static_cast<int>(area.top() / scale),
                   static_cast<int>((area.right() + 1) / scale) + 1,
                   static_cast<int>((area.bottom() + 1) / scale) + 1};
    m_manager->Paint(&painter, rcPaint, kBackground);
    if (!m_painted) {
        // The moment the window can first be seen, for start-up measurements.
        m_painted = true;
        platform::TraceF("%s: first paint", m_manager->GetName().c_str());
    }
}

void CUiHostWidget::resizeEvent(QResizeEvent*) {
    double scale = m_manager->GetScale();
    // Adding 0.5 rounds to the nearest value: a width of 301 at scale 1.5 gives 200.67+0.5, so
    // 201.
    m_manager->SetClientSize(static_cast<int>(width() / scale + 0.5),
                             static_cast<int>(height() / scale + 0.5));
}

// Truncates toward zero, so at scale 2 a position of 5.9 becomes 2.
static UiPoint Logical(const QPointF& pos, double scale) {
    return {static_cast<int>(pos.x() / scale), static_cast<int>(pos.y() / scale)};
}

void CUiHostWidget::mousePressEvent(QMouseEvent* event) {
    // A pop-up holds the pointer while it is open: a press anywhere else
    // reaches it here, and closes it (the press does nothing more).
    if (windowType() == Qt::Popup && !rect().contains(event->position().toPoint())) {
        event->accept();
        close();
        return;
    }
    UiPoint pt = Logical(event->position(), m_manager->GetScale());
    uint16_t state = KeyState(event->modifiers(), event->buttons());
    if (event->button() == Qt::RightButton) {
        m_manager->OnRButtonDown(pt, state);
        return;
    }
    // Middle and extra buttons are ignored.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    UiRect caption = m_manager->GetCaptionRect();
    UiSize client = m_manager->GetClientSize();
    // The caption rect's right is an inset from the client's right edge, while its bottom is an
    // absolute y. A caption of 0,0,100,30 in an 800-wide client gives a drag area of 0,0,700,30.
    UiRect area{caption.left, caption.top, client.cx - caption.right, caption.bottom};
    CControlUI* hit = m_manager->FindControl(pt);
    bool interactive =
        hit != nullptr &&
        (hit->GetInterface("Button") != nullptr || hit->GetInterface("Edit") != nullptr ||
         hit->GetInterface("Combo") != nullptr || hit->GetInterface("Slider") != nullptr ||
         hit->GetInterface("ListItem") != nullptr || hit->GetInterface("ScrollBar") != nullptr);
    // This applies only to top-level widgets that have a native window. The press then moves the
    // window and never reaches the manager, so buttons, edits and the other listed kinds inside
    // the caption keep their clicks.
    if (isWindow() && area.Contains(pt) && !interactive && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
        return;
    }
    m_manager->OnButtonDown(pt, state);
}

void CUiHostWidget::mouseReleaseEvent(QMouseEvent* event) {
    UiPoint pt = Logical(event->position(), m_manager->GetScale());
    uint16_t state = KeyState(event->modifiers(), event->buttons());
    if (event->button() == Qt::RightButton) {
        m_manager->OnRButtonUp(pt, state);
    } else if (event->button() == Qt::LeftButton) {
        m_manager->OnButtonUp(pt, state);
    }
}

void CUiHostWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_manager->OnDoubleClick(Logical(event->position(), m_manager->GetScale()),
                                 KeyState(event->modifiers(), event->buttons()));
    }
}

void CUiHostWidget::mouseMoveEvent(QMouseEvent* event) {
    m_manager->OnMouseMove(Logical(event->position(), m_manager->GetScale()),
                           KeyState(event->modifiers(), event->buttons()));
}

void CUiHostWidget::Detach() {
    m_manager = nullptr;
    m_onClose = nullptr;
    m_onHide = nullptr;
    m_onShow = nullptr;
}

bool CUiHostWidget::event(QEvent* event) {
    // Once detached, events come back unhandled so none reach the null manager. DeferredDelete
    // still passes so deleteLater can delete the widget.
    if (m_manager == nullptr && event->type() != QEvent::DeferredDelete) {
        return false;
    }
    return QWidget::event(event);
}

void CUiHostWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    SendToWindow(WM_MOUSEHOVER, 0);
}

void CUiHostWidget::leaveEvent(QEvent*) {
    // The manager drops its hot control before the window hears the leave.
    m_manager->OnMouseLeaveWindow();
    SendToWindow(WM_MOUSELEAVE, 0);
}

void CUiHostWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        // wParam is 1 when the window became active and 0 when it lost activation.
        SendToWindow(WM_ACTIVATE, isActiveWindow() ? 1 : 0);
    }
}

void CUiHostWidget::SendToWindow(unsigned int msg, uintptr_t wParam) {
    SendMessage(m_manager->GetPaintWindow(), msg, static_cast<WPARAM>(wParam), 0);
}

// A window that moves to another screen hears the new DPI; a screen whose
// resolution changes tells its windows.
void CUiHostWidget::FollowScreenChanges() {
    QWindow* window = windowHandle();
    // Runs once per widget. Before a native window exists it returns without setting the flag, so
    // a later show tries again.
    if (m_followingScreens || window == nullptr) {
        return;
    }
    m_followingScreens = true;
    auto watchScreen = [this](QScreen* screen) {
        if (screen == nullptr) {
            return;
        }
        connect(screen, &QScreen::geometryChanged, this,
                [this] { SendToWindow(WM_DISPLAYCHANGE, 0); });
    };
    watchScreen(window->screen());
    connect(window, &QWindow::screenChanged, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        if (screen != nullptr) {
            // The rounded DPI is packed into both 16-bit halves: 96 gives 96 | 96<<16 =
            // 0x00600060.
            auto dpi = static_cast<uintptr_t>(screen->logicalDotsPerInch() + 0.5);
            SendToWindow(WM_DPICHANGED, dpi | (dpi << 16));
        }
    });
}

void CUiHostWidget::wheelEvent(QWheelEvent* event) {
    // Only the vertical delta is used, so a purely horizontal scroll is dropped. Wheel events
    // carry no button bits.
    int delta = event->angleDelta().y();
    if (delta != 0) {
        m_manager->OnWheel(Logical(event->position(), m_manager->GetScale()), delta,
                           KeyState(event->modifiers()));
    }
}

void CUiHostWidget::keyPressEvent(QKeyEvent* event) {
    uint16_t state = KeyState(event->modifiers());
    bool taken = m_manager->OnKeyDown(VirtualKey(event->key()), state);
    QString text = event->text();
    // Printable text is sent as a char even if key-down already took the key, and it marks the key
    // as taken. Only keys nobody took reach QWidget's default handling.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        m_manager->OnChar(text.toStdString(), state);
        taken = true;
    }
    if (!taken) {
        QWidget::keyPressEvent(event);
    }
}

void CUiHostWidget::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        // Only committed text is forwarded, with no key state; preedit text is not shown.
        m_manager->OnChar(event->commitString().toStdString(), 0);
    }
    event->accept();
}

void CUiHostWidget::focusOutEvent(QFocusEvent* event) {
    m_manager->OnWindowFocusLost();
    QWidget::focusOutEvent(event);
}

void CUiHostWidget::closeEvent(QCloseEvent* event) {
    // With no handler the close is accepted; a handler returning false cancels it.
    if (m_onClose && !m_onClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CUiHostWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_onHide) {
        m_onHide();
    }
}

void CUiHostWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FollowScreenChanges();
    if (m_onShow) {
        m_onShow();
    }
}

bool CUiHostWidget::focusNextPrevChild(bool) {
    // Returning false keeps Tab and Backtab out of Qt's focus chain, so they arrive in
    // keyPressEvent and reach the manager.
    return false;
}

}  // namespace DuiLib
