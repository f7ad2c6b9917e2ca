/*
 * Gives each window a Qt host widget, a paint manager and a message channel. Create builds the
 * widget from the style bits and registers the channel in a UI-thread map so FromHandle can find
 * the owning window. It then opens the channel onto HandleMessage and sends WM_CREATE before
 * sizing and showing. Close requests from the window system, and popup hides, become posted
 * WM_CLOSE messages, whose default handling calls DestroyWindow. DestroyWindow tears down in a
 * fixed order, ends any ShowModal loop, and calls OnFinalMessage last.
 */
#include "uilib/WindowWnd.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"
#include "uilib/UiHostWidget.h"

namespace DuiLib {
namespace {

// The live windows by their channel, for the windows they own (UI thread).
std::unordered_map<const CWindowChannel*, CWindowWnd*>& LiveWindows() {
    // A function-local static map from channel to window, filled by Create and emptied by Forget.
    static std::unordered_map<const CWindowChannel*, CWindowWnd*> windows;
    return windows;
}

}  // namespace

CWindowWnd::CWindowWnd() = default;

CWindowWnd* CWindowWnd::FromHandle(const HWND& wnd) {
    auto it = LiveWindows().find(wnd.get());
    return it != LiveWindows().end() ? it->second : nullptr;
}

void CWindowWnd::Forget() {
    // m_hWnd is empty before Create, so there is nothing to erase then.
    if (m_hWnd) {
        LiveWindows().erase(m_hWnd.get());
    }
}

CWindowWnd::~CWindowWnd() {
    Forget();
    if (m_hWnd) {
        // Shutting the channel keeps messages from reaching this object after it is gone.
        m_hWnd->Shut();
    }
    for (auto& [id, timer] : m_timers) {
        delete timer;
    }
    m_pm.DetachAndDeleteRoot();
    // After DestroyWindow this is null, since the widget was handed to deleteLater there.
    delete m_widget;
}

QWidget* CWindowWnd::GetWidget() const {
    return m_widget;
}

HWND CWindowWnd::Create(const HWND& parent, const std::string& name, uint32_t style,
                        uint32_t exStyle, int x, int y, int cx, int cy) {
    // A second Create returns the existing handle and changes nothing.
    if (m_widget != nullptr) {
        return m_hWnd;
    }
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOOLWINDOW) {
        flags |= Qt::Tool;
    }
    if (exStyle & WS_EX_TOPMOST) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (exStyle & WS_EX_UIPOPUP) {
        // A popup replaces every other flag, so the tool and topmost bits are dropped.
        flags = Qt::Popup | Qt::FramelessWindowHint;
    }
    m_widget = new CUiHostWidget(&m_pm, nullptr, flags);
    m_widget->setWindowTitle(QString::fromStdString(name));
    m_widget->setObjectName(QString::fromStdString(GetWindowClassName()));
    // The object name set to the class name is what CUiTestDriver::FindShownWindow matches.
    m_pm.Init(m_widget, GetWindowClassName());
    m_hWnd = std::make_shared<CWindowChannel>();
    LiveWindows()[m_hWnd.get()] = this;
    m_pm.SetPaintWindow(m_hWnd);
    // Owned, not parented: the owner's widget must not delete this one. The
    // window system keeps an owned window above its owner and on its screen.
    if (CWindowWnd* owner = FromHandle(parent); owner != nullptr && owner->m_widget != nullptr) {
        m_owner = parent;
        // winId() creates the native windows so windowHandle() is not null for setTransientParent.
        m_widget->winId();
        owner->m_widget->winId();
        m_widget->windowHandle()->setTransientParent(owner->m_widget->windowHandle());
        // An owned window (a menu, a dialog) is drawn at its owner's scale.
        m_pm.SetDPI(owner->m_pm.GetDPI());
    }
    m_hWnd->Open([this](UINT msg, WPARAM wParam, LPARAM lParam) {
        return HandleMessage(msg, wParam, lParam);
    });
    m_widget->SetCloseHandler([this] {
        if (!m_destroying) {
            PostMessage(WM_CLOSE, IDCANCEL);
        }
        // Qt's own close is always refused; the request goes through WM_CLOSE so HandleMessage
        // decides. While destroying, nothing is posted.
        return false;
    });
    if (exStyle & WS_EX_UIPOPUP) {
        m_widget->SetHideHandler([this] {
            if (!m_destroying) {
                PostMessage(WM_CLOSE, IDCANCEL);
            }
        });
    }

    HandleMessage(WM_CREATE, 0, 0);
    // A WM_CREATE handler may destroy the window, which leaves m_widget null and returns an empty
    // handle.
    if (m_widget == nullptr) {
        return {};
    }
    UiSize size = m_pm.GetInitSize();
    // If either dimension is zero or negative, both come from the layout's initial size.
    if (cx <= 0 || cy <= 0) {
        cx = size.cx;
        cy = size.cy;
    }
    SetWindowPos(x, y, cx, cy);
    if (style & WS_VISIBLE) {
        ShowWindow(true);
    }
    return m_hWnd;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (m_widget == nullptr) {
        return;
    }
    if (!show) {
        m_widget->hide();
        return;
    }
    // A minimized window is restored rather than merely shown.
    if (m_widget->isMinimized()) {
        m_widget->showNormal();
    } else {
        m_widget->show();
    }
    if (takeFocus) {
        m_widget->raise();
        m_widget->activateWindow();
    }
}

bool CWindowWnd::IsWindowVisible() const {
    return m_widget != nullptr && m_widget->isVisible();
}

bool CWindowWnd::IsMinimized() const {
    return m_widget != nullptr && m_widget->isMinimized();
}

UINT CWindowWnd::ShowModal() {
    if (m_widget == nullptr) {
        return IDCANCEL;
    }
    UINT result = IDCANCEL;
    bool running = true;
    m_modalResult = &result;
    m_modalRunning = &running;
    m_widget->setWindowModality(Qt::ApplicationModal);
    ShowWindow(true);
    // Any Quit during the loop changes the counter and ends it; DestroyWindow ends it by clearing
    // running through the stored pointer.
    const unsigned quitRequests = uilib::CUiApplication::QuitRequests();
    QEventLoop loop;
    while (running && uilib::CUiApplication::QuitRequests() == quitRequests) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (running) {
        // A quit request (a termination signal, the program's exit) closes the
        // window as its close button would, and for good if it refuses.
        HandleMessage(WM_CLOSE, IDCANCEL, 0);
        // An overridden HandleMessage may refuse WM_CLOSE; the window is then destroyed anyway
        // with IDCANCEL.
        if (running) {
            m_closeCode = IDCANCEL;
            DestroyWindow();
        }
    }
    // The window may have deleted itself; only locals are used from here.
    return result;
}

void CWindowWnd::Close(UINT ret) {
    if (m_widget == nullptr || m_destroying) {
        return;
    }
    // WM_CLOSE carries ret as wParam, which the default HandleMessage stores as the close code.
    PostMessage(WM_CLOSE, ret);
}

void CWindowWnd::CenterWindow() {
    if (m_widget == nullptr) {
        return;
    }
    CWindowWnd* owner = FromHandle(m_owner);
    QWidget* ownerWidget = owner != nullptr ? owner->m_widget : nullptr;
    QScreen* screen = ownerWidget != nullptr ? ownerWidget->screen() : m_widget->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const bool overOwner =
        ownerWidget != nullptr && ownerWidget->isVisible() && !ownerWidget->isMinimized();
    const QRect centre = overOwner ? ownerWidget->geometry() : area;
    const QSize size = m_widget->size();
    // For a 400x300 window centred on a 1920x1080 area at 0,0, x is 760 and y is 390.
    int x = centre.left() + (centre.width() - size.width()) / 2;
    int y = centre.top() + (centre.height() - size.height()) / 2;
    // Over an owner near the edge of its screen the window stays on it.
    x = std::max(area.left(), std::min(x, area.left() + area.width() - size.width()));
    y = std::max(area.top(), std::min(y, area.top() + area.height() - size.height()));
    m_widget->move(x, y);
}

void CWindowWnd::SetWindowPos(int x, int y, int cx, int cy) {
    if (m_widget == nullptr) {
        return;
    }
    // A window placed at its layout's own size still hears "windowsize".
    if (!m_pm.SetClientSize(cx, cy) && m_pm.GetRoot() != nullptr) {
        m_pm.SendNotify(m_pm.GetRoot(), "windowsize");
    }
    // Arguments are logical; the geometry is set in scaled values.
    m_widget->setGeometry(m_pm.ScaleValue(x), m_pm.ScaleValue(y), m_pm.ScaleValue(cx),
                          m_pm.ScaleValue(cy));
}

void CWindowWnd::MoveTo(int x, int y) {
    if (m_widget != nullptr) {
        m_widget->move(x, y);
    }
}

UiRect CWindowWnd::GetWindowRect() const {
    if (m_widget == nullptr) {
        return {};
    }
    QRect g = m_widget->geometry();
    // Right and bottom are exclusive, matching UiRect.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWindowWnd::SetCaption(const std::string& caption) {
    if (m_widget != nullptr) {
        m_widget->setWindowTitle(QString::fromStdString(caption));
    }
}

void CWindowWnd::SetIcon(UINT resource) {
    // The resource is remembered even when there is no widget or no icon file yet.
    m_iconResource = resource;
    std::string file = CResourceManager::GetInstance().GetIconFile(resource);
    if (m_widget != nullptr && !file.empty()) {
        m_widget->setWindowIcon(QIcon(QString::fromStdString(file)));
    }
}

void CWindowWnd::SetTopMost(bool topMost) {
    if (m_widget == nullptr) {
        return;
    }
    // A shown window changes only its window system's flag: the widget's
    // own flags would hide it and show it again, as a window made anew.
    QWindow* window = m_widget->windowHandle();
    if (window != nullptr && m_widget->isVisible()) {
        window->setFlag(Qt::WindowStaysOnTopHint, topMost);
        return;
    }
    m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DuiLib::SendMessage(m_hWnd, msg, wParam, lParam);
}

bool CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return DuiLib::PostMessage(m_hWnd, msg, wParam, lParam);
}

bool CWindowWnd::SetTimer(UINT id, UINT ms) {
    if (m_widget == nullptr) {
        return false;
    }
    // Indexing creates the slot. Using the same id again restarts the existing timer with the new
    // interval instead of adding one.
    QTimer*& timer = m_timers[id];
    if (timer == nullptr) {
        timer = new QTimer();
        // The timer has no parent; KillTimer, DestroyWindow or the destructor delete it.
        QObject::connect(timer, &QTimer::timeout, [this, id] { HandleMessage(WM_TIMER, id, 0); });
    }
    timer->start(static_cast<int>(ms));
    return true;
}

bool CWindowWnd::KillTimer(UINT id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return false;
    }
    it->second->stop();
    // deleteLater is used because KillTimer can run inside this timer's own WM_TIMER handling.
    it->second->deleteLater();
    m_timers.erase(it);
    return true;
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_CLOSE) {
        // The default handling stores wParam as the close code and destroys the window.
        m_closeCode = static_cast<UINT>(wParam);
        DestroyWindow();
    }
    return 0;
}

void CWindowWnd::OnFinalMessage(HWND) {}

void CWindowWnd::DestroyWindow() {
    // A second call, including one reached from WM_DESTROY handling, returns at once.
    if (m_destroying || m_widget == nullptr) {
        return;
    }
    m_destroying = true;
    // The handle is kept for OnFinalMessage after the channel is shut.
    HWND handle = m_hWnd;
    Forget();
    handle->Shut();
    for (auto& [id, timer] : m_timers) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.clear();
    // WM_DESTROY arrives while the control tree still exists, before the root is deleted.
    HandleMessage(WM_DESTROY, 0, 0);
    m_widget->hide();
    m_pm.DetachAndDeleteRoot();
    // Detach comes before deleteLater so events queued until the deletion no longer reach the
    // manager or handlers.
    m_widget->Detach();
    m_widget->deleteLater();
    m_widget = nullptr;
    // The manager is unbound from the widget but keeps its name.
    m_pm.Init(nullptr, m_pm.GetName());
    // Writes the close code into ShowModal's locals and stops its loop; the pointers are cleared
    // so a later ShowModal starts fresh.
    if (m_modalRunning != nullptr) {
        *m_modalResult = m_closeCode;
        *m_modalRunning = false;
        m_modalRunning = nullptr;
        m_modalResult = nullptr;
    }
    // Called last; from here on the object may be gone, as ShowModal allows for.
    OnFinalMessage(handle);
}

}  // namespace DuiLib
