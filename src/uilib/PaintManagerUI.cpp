/*
 * Runs one window's control tree on top of Qt. It owns the root control and turns host mouse, key
 * and focus input into control events, tracking the hot, focused and captured controls. Layout and
 * repaint go through one single-shot flush timer, paced to the screen's frame rate. It also runs
 * per-control timers and fans notifications out to registered notifiers. Process-wide state
 * (instance and resource paths, the list of managers) lives in function-local statics, so
 * SetAllDPI reaches every live manager. Invalidation needs Init with a host first, since only that
 * creates the flush timer.
 */
#include "uilib/PaintManagerUI.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "uilib/ContainerUI.h"
#include "uilib/FontTable.h"

namespace DuiLib {
namespace {

// IsValidDPI accepts only these values, and SetDPI rejects any other.
constexpr int kDpiValues[] = {48, 72, 96, 120, 144, 168, 192};
// Once this many rectangles are pending, Invalidate merges them all into one union.
constexpr size_t kMaxDirtyRects = 16;

// Function-local statics are built on first use, so the order in which static objects are
// initialised across files does not matter.
std::string& InstancePath() {
    static std::string path;
    return path;
}

std::string& ResourcePath() {
    static std::string path;
    return path;
}

// Each manager adds itself here in its constructor and removes itself in its destructor, so
// SetAllDPI sees only live managers.
std::vector<CPaintManagerUI*>& AllManagers() {
    static std::vector<CPaintManagerUI*> managers;
    return managers;
}

// Milliseconds from the steady clock, used for event and notification timestamps; changes to the
// wall clock do not move it.
uint64_t Now() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

int FrameIntervalMs() {
    QScreen* screen = QGuiApplication::primaryScreen();
    double rate = screen != nullptr ? screen->refreshRate() : 60.0;
    // With no primary screen, or a rate outside 20 to 500 Hz, 60 Hz is used. For example, 60 Hz
    // gives 16 ms and 144 Hz gives 6 ms, since the result is truncated.
    if (rate < 20.0 || rate > 500.0) {
        rate = 60.0;
    }
    return static_cast<int>(1000.0 / rate);
}

}  // namespace

struct CPaintManagerUI::Timer {
    QTimer* timer = nullptr;
};

// m_context parents every QTimer this manager creates and is the context of its queued calls, so
// the timers and connections go away when it is destroyed.
CPaintManagerUI::CPaintManagerUI() : m_context(std::make_unique<QObject>()) {
    AllManagers().push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
    // The root control tree belongs to the manager and is deleted with it.
    DetachAndDeleteRoot();
    auto& all = AllManagers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CPaintManagerUI::SetInstancePath(const std::string& path) {
    InstancePath() = path;
}
const std::string& CPaintManagerUI::GetInstancePath() {
    return InstancePath();
}
void CPaintManagerUI::SetResourcePath(const std::string& path) {
    ResourcePath() = path;
    CRenderEngine::FlushImages();
}
const std::string& CPaintManagerUI::GetResourcePath() {
    return ResourcePath();
}

void CPaintManagerUI::MessageLoop() {
    QApplication::exec();
}

bool CPaintManagerUI::IsValidDPI(int dpi) {
    return std::find(std::begin(kDpiValues), std::end(kDpiValues), dpi) != std::end(kDpiValues);
}

void CPaintManagerUI::SetAllDPI(int dpi) {
    bool changed = false;
    for (CPaintManagerUI* manager : AllManagers()) {
        const int old = manager->GetDPI();
        // changed becomes true only when some manager accepted the value and previously had a
        // different DPI. An invalid dpi changes nothing.
        changed = (manager->SetDPI(dpi) && old != dpi) || changed;
    }
    if (changed) {
        // What was drawn at the old scale is not drawn at it again.
        CRenderEngine::FlushScaled();
    }
}

void CPaintManagerUI::AddFont(int id, const std::string& family, int pixelSize, bool bold,
                              bool underline, bool italic, bool isDefault) {
    CFontTable::Instance().AddFont(id, family, pixelSize, bold, underline, italic, isDefault);
    // Texts are kept by font number: those drawn in the font it replaces go.
    CRenderEngine::FlushTexts();
}

void CPaintManagerUI::RemoveAllFonts() {
    CFontTable::Instance().Clear();
    CRenderEngine::FlushTexts();
}

void CPaintManagerUI::Init(QWidget* host, const std::string& name) {
    m_host = host;
    m_name = name;
    // The flush timer is created once, on the first Init that has a host, and a later Init keeps
    // it. Its single-shot timeout runs FlushInvalidation.
    if (m_host != nullptr && m_flushTimer == nullptr) {
        m_flushTimer = new QTimer(m_context.get());
        m_flushTimer->setSingleShot(true);
        QObject::connect(m_flushTimer, &QTimer::timeout, m_context.get(),
                         [this] { FlushInvalidation(); });
    }
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (root == nullptr) {
        return false;
    }
    // Any previous root is deleted first, which also clears focus, hot and capture, since they may
    // point into that tree.
    DetachAndDeleteRoot();
    m_root = root;
    // The manager is set on the whole tree before DoInit runs, and then a full layout and a full
    // repaint are queued.
    m_root->SetManager(this, nullptr, true);
    m_root->DoInit();
    NeedUpdate();
    Invalidate({0, 0, m_clientSize.cx, m_clientSize.cy});
    return true;
}

void CPaintManagerUI::DetachAndDeleteRoot() {
    CControlUI* root = m_root;
    // m_root is cleared before the delete, so anything that looks up the root while the tree is
    // being destroyed finds none.
    m_root = nullptr;
    delete root;
    m_focus = m_hot = m_captured = nullptr;
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_initSize = {cx, cy};
    SetClientSize(cx, cy);
}

bool CPaintManagerUI::SetClientSize(int cx, int cy) {
    // An unchanged size returns false and queues nothing.
    if (m_clientSize.cx == cx && m_clientSize.cy == cy) {
        return false;
    }
    m_clientSize = {cx, cy};
    NeedUpdate();
    Invalidate({0, 0, cx, cy});
    if (m_root != nullptr) {
        // windowsize is sent only when there is a root to send it from.
        SendNotify(m_root, "windowsize");
    }
    return true;
}

bool CPaintManagerUI::SetDPI(int dpi) {
    if (!IsValidDPI(dpi)) {
        return false;
    }
    m_dpi = dpi;
    if (m_host != nullptr) {
        // The host widget is resized to the client size passed through ScaleValue at the new DPI.
        m_host->resize(ScaleValue(m_clientSize.cx), ScaleValue(m_clientSize.cy));
        m_host->update();
    }
    return true;
}

CControlUI* CPaintManagerUI::FindControl(const std::string& name) const {
    // An empty name matches nothing, instead of the first control that has no name.
    if (m_root == nullptr || name.empty()) {
        return nullptr;
    }
    return m_root->FindControl([&name](CControlUI* c) { return c->GetName() == name; }, UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindControl(UiPoint pt) const {
    if (m_root == nullptr) {
        return nullptr;
    }
    // The only candidates are mouse-enabled controls whose rect contains pt.
    return m_root->FindControl(
        [pt](CControlUI* c) { return c->IsMouseEnabled() && c->GetPos().Contains(pt); },
        UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent,
                                                  const std::string& name) const {
    if (parent == nullptr) {
        return nullptr;
    }
    return parent->FindControl([&name](CControlUI* c) { return c->GetName() == name; }, UIFIND_ALL);
}

std::vector<CControlUI*> CPaintManagerUI::FindSubControlsByClass(
    CControlUI* parent, const std::string& className) const {
    std::vector<CControlUI*> found;
    if (parent != nullptr) {
        parent->FindControl(
            [&](CControlUI* c) {
                if (c->GetClass() == className) {
                    found.push_back(c);
                }
                // The predicate always returns false, so the search never stops early and every
                // control of the class is collected.
                return false;
            },
            UIFIND_ALL);
    }
    return found;
}

bool CPaintManagerUI::SetTimer(CControlUI* control, UINT id, UINT ms) {
    if (control == nullptr) {
        return false;
    }
    // Timers are keyed by control and id, so one control can run several independent timers.
    auto key = std::make_pair(control, id);
    auto it = m_timers.find(key);
    // A QTimer is created once per key. Setting the same key again restarts it with the new
    // interval.
    if (it == m_timers.end()) {
        auto timer = std::make_unique<Timer>();
        timer->timer = new QTimer(m_context.get());
        QObject::connect(timer->timer, &QTimer::timeout, m_context.get(),
                         [this, control, id] { FireTimer(control, id); });
        it = m_timers.emplace(key, std::move(timer)).first;
    }
    it->second->timer->start(static_cast<int>(ms));
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, UINT id) {
    auto it = m_timers.find({control, id});
    // Returns false for an unknown timer or one that is already stopped.
    if (it == m_timers.end() || !it->second->timer->isActive()) {
        return false;
    }
    // Stopped, not deleted: controls that kill their timer in its handler and
    // set it again (every few milliseconds) reuse the same one. It goes with
    // its control.
    it->second->timer->stop();
    return true;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == control) {
            it->second->timer->stop();
            // Unlike the per-id overload, this deletes the QTimers. deleteLater defers the
            // deletion to the event loop, so it also works from inside the timer's own timeout.
            it->second->timer->deleteLater();
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

bool CPaintManagerUI::HasTimer(CControlUI* control, UINT id) const {
    auto it = m_timers.find({control, id});
    return it != m_timers.end() && it->second->timer->isActive();
}

int CPaintManagerUI::GetTimerInterval(CControlUI* control, UINT id) const {
    // Returns -1 for a timer that is absent or stopped.
    return HasTimer(control, id) ? m_timers.at({control, id})->timer->interval() : -1;
}

bool CPaintManagerUI::FireTimer(CControlUI* control, UINT id) {
    // The timer must still be registered and running before the control is touched.
    if (!HasTimer(control, id)) {
        return false;
    }
    TEventUI event;
    event.Type = UIEVENT_TIMER;
    event.pSender = control;
    event.wParam = id;
    event.dwTimestamp = Now();
    control->Event(event);
    return true;
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // A notifier is registered at most once, so it gets each message at most once.
    if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) {
        m_notifiers.push_back(notifier);
    }
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier),
                      m_notifiers.end());
}

void CPaintManagerUI::SendNotify(CControlUI* control, const std::string& type, WPARAM wParam,
                                 LPARAM lParam, bool async) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    msg.dwTimestamp = Now();
    // Where the mouse was last seen over the window: asking the system for the
    // cursor on every notification (timers fire hundreds a second) costs more
    // than most handlers.
    msg.ptMouse = m_lastMousePos;
    // An async message is copied and delivered later from the event loop through this same
    // function, which sets the timestamp and mouse position again at delivery.
    if (async) {
        TNotifyUI copy = msg;
        QMetaObject::invokeMethod(
            m_context.get(), [this, copy]() mutable { SendNotify(copy, false); },
            Qt::QueuedConnection);
        return;
    }
    // The loop runs over a copy, so a Notify that adds or removes notifiers does not disturb it.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        notifier->Notify(msg);
    }
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_focus) {
        return;
    }
    CControlUI* old = m_focus;
    // m_focus is set before KILLFOCUS goes out. If the old control's handler moves focus
    // elsewhere, SETFOCUS for control is skipped.
    m_focus = control;
    if (old != nullptr) {
        SendEvent(old, UIEVENT_KILLFOCUS, {}, 0);
    }
    if (control != nullptr && m_focus == control) {
        SendEvent(control, UIEVENT_SETFOCUS, {}, 0);
    }
}

void CPaintManagerUI::SetNextTabControl(bool forward) {
    if (m_root == nullptr) {
        return;
    }
    std::vector<CControlUI*> order;
    // Candidates are enabled, keyboard-enabled controls that answer the Edit interface, collected
    // in the order FindControl visits them. The predicate returns false to keep the walk going.
    m_root->FindControl(
        [&order](CControlUI* c) {
            if (c->IsKeyboardEnabled() && c->IsEnabled() && c->GetInterface("Edit") != nullptr) {
                order.push_back(c);
            }
            return false;
        },
        UIFIND_VISIBLE | UIFIND_ENABLED);
    if (order.empty()) {
        return;
    }
    auto it = std::find(order.begin(), order.end(), m_focus);
    // With no focused candidate, forward goes to the first and backward to the last. Otherwise the
    // index wraps: with 3 candidates and focus on the last, forward gives 0; with focus on the
    // first, backward gives 2.
    size_t index = 0;
    if (it != order.end()) {
        size_t current = static_cast<size_t>(it - order.begin());
        index =
            forward ? (current + 1) % order.size() : (current + order.size() - 1) % order.size();
    } else if (!forward) {
        index = order.size() - 1;
    }
    SetFocus(order[index]);
}

void CPaintManagerUI::AddOptionGroup(const std::string& group, CControlUI* control) {
    // operator[] creates the group on first use, and a control is listed only once.
    auto& members = m_optionGroups[group];
    if (std::find(members.begin(), members.end(), control) == members.end()) {
        members.push_back(control);
    }
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(const std::string& group) const {
    auto it = m_optionGroups.find(group);
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(const std::string& group, CControlUI* control) {
    auto it = m_optionGroups.find(group);
    if (it != m_optionGroups.end()) {
        auto& members = it->second;
        // A group that becomes empty stays in the map.
        members.erase(std::remove(members.begin(), members.end(), control), members.end());
    }
}

void CPaintManagerUI::AddDefaultAttributeList(const std::string& className,
                                              const std::string& list) {
    // Class names are lower-cased both when stored and when looked up, so matching ignores case.
    m_defaultAttributes[ToLower(className)] = list;
}

const std::string* CPaintManagerUI::GetDefaultAttributeList(const std::string& className) const {
    auto it = m_defaultAttributes.find(ToLower(className));
    return it == m_defaultAttributes.end() ? nullptr : &it->second;
}

const TImageInfo* CPaintManagerUI::GetImage(const std::string& file) const {
    return CRenderEngine::GetImage(file);
}

void CPaintManagerUI::Invalidate(const UiRect& rc) {
    // Nothing is queued without a host or for an empty rect.
    if (m_host == nullptr || rc.IsEmpty()) {
        return;
    }
    if (m_dirty.size() >= kMaxDirtyRects) {
        // For example, with 16 rects queued, a 17th replaces them all with the union of all 17.
        UiRect all = rc;
        for (const UiRect& r : m_dirty) {
            all = all.Union(r);
        }
        m_dirty.assign(1, all);
    } else {
        m_dirty.push_back(rc);
    }
    // A flush that is already pending takes the new rect as well. Otherwise the flush waits out
    // the rest of a frame since the last one: with 16 ms frames, a last flush 10 ms ago gives a
    // wait of 6 ms, and one 20 ms ago gives 0.
    if (!m_flushTimer->isActive()) {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - m_lastFlush)
                           .count();
        int wait = std::max<int>(0, FrameIntervalMs() - static_cast<int>(elapsed));
        m_flushTimer->start(wait);
    }
}

void CPaintManagerUI::NeedUpdate() {
    // Layout is deferred to the next flush or paint. A zero-delay start runs the flush on the next
    // turn of the event loop, unless one is already pending.
    m_layoutNeeded = true;
    if (m_host != nullptr && !m_flushTimer->isActive()) {
        Invalidate({0, 0, 0, 0});
        m_flushTimer->start(0);
    }
}

void CPaintManagerUI::Redraw() {
    NeedUpdate();
    Invalidate({0, 0, m_clientSize.cx, m_clientSize.cy});
}

void CPaintManagerUI::UpdateLayout() {
    if (!m_layoutNeeded || m_root == nullptr) {
        return;
    }
    // The flag is cleared before SetPos, so a NeedUpdate made during layout queues another pass
    // instead of being lost.
    m_layoutNeeded = false;
    m_root->SetPos({0, 0, m_clientSize.cx, m_clientSize.cy}, true);
}

void CPaintManagerUI::FlushInvalidation() {
    UpdateLayout();
    // The next Invalidate measures its frame wait from this time.
    m_lastFlush = std::chrono::steady_clock::now();
    if (m_host == nullptr) {
        m_dirty.clear();
        return;
    }
    double scale = GetScale();
    // Rects are in logical units, and the host is asked to repaint them scaled to device pixels.
    // For example, left 10, top 10, right 20 and bottom 20 at scale 1.5 request x 14, y 14, width
    // 18, height 18.
    for (const UiRect& rc : m_dirty) {
        // One pixel more on each side covers anti-aliased edges.
        m_host->update(static_cast<int>(rc.left * scale) - 1, static_cast<int>(rc.top * scale) - 1,
                       static_cast<int>(rc.Width() * scale) + 3,
                       static_cast<int>(rc.Height() * scale) + 3);
    }
    m_dirty.clear();
}

namespace {

bool Covers(const UiRect& outer, const UiRect& inner) {
    // Edges count as covered, so two equal rects cover each other.
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The controls from root down to the last one, in painting order, that
// paints all of rcPaint opaque (empty when none does). Each step goes to the
// last child holding rcPaint: what the children before it paint lies under
// it.
std::vector<CControlUI*> FindCover(HDC hDC, CControlUI* root, const UiRect& rcPaint) {
    std::vector<CControlUI*> path;
    // This is the length of the path up to the deepest opaque control found so far; the path is
    // cut back to it at the end.
    size_t covering = 0;
    for (CControlUI* control = root;
         control != nullptr && control->IsVisible() && Covers(control->GetPos(), rcPaint);) {
        path.push_back(control);
        if (control->PaintsOpaque(hDC, rcPaint)) {
            covering = path.size();
        }
        auto* box = static_cast<CContainerUI*>(control->GetInterface("Container"));
        control = nullptr;
        // GetInterface("Container") gives null for a control that is not a container, which ends
        // the walk there.
        if (box == nullptr) {
            break;
        }
        // A child that is not floating can be chosen only when rcPaint lies inside the container's
        // inset area. A floating child can be chosen either way.
        const bool inClient = Covers(box->GetPos().Deflate(box->GetInset()), rcPaint);
        for (int i = box->GetCount() - 1; i >= 0; --i) {
            CControlUI* item = box->GetItemAt(i);
            if (item->IsVisible() && Covers(item->GetPos(), rcPaint) &&
                (inClient || item->IsFloat())) {
                control = item;
                break;
            }
        }
    }
    path.resize(covering);
    return path;
}

}  // namespace

void CPaintManagerUI::Paint(HDC hDC, const UiRect& rcPaint, uint32_t background) {
    UpdateLayout();
    ++m_paintCount;
    // Calls queued for after the paint become zero-delay single shots, so they run on the event
    // loop once this paint has returned.
    for (std::function<void()>& call : m_afterPaint) {
        QTimer::singleShot(0, m_context.get(), std::move(call));
    }
    m_afterPaint.clear();
    if (m_root == nullptr) {
        return;
    }
    // m_cover holds a value only during DoPaint, for GetCoverStep. The background fill is skipped
    // when some control paints all of rcPaint opaque.
    m_cover = FindCover(hDC, m_root, rcPaint);
    if (background != 0 && m_cover.empty()) {
        CRenderEngine::DrawColor(hDC, rcPaint, background);
    }
    m_root->DoPaint(hDC, rcPaint);
    m_cover.clear();
}

CControlUI* CPaintManagerUI::GetCoverStep(const CControlUI* container) const {
    // Returns the step below container on the cover path, or null when container is not on the
    // path or is its last step.
    for (size_t i = 0; i + 1 < m_cover.size(); ++i) {
        if (m_cover[i] == container) {
            return m_cover[i + 1];
        }
    }
    return nullptr;
}

bool CPaintManagerUI::RenderToPng(const std::string& path) {
    UpdateLayout();
    // The image is at least one pixel each way, because a QImage of zero size is null and cannot
    // be painted or saved.
    QImage image(std::max(1, ScaleValue(m_clientSize.cx)), std::max(1, ScaleValue(m_clientSize.cy)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Painting happens in logical units scaled up to device pixels, as on screen.
        painter.scale(GetScale(), GetScale());
        Paint(&painter, {0, 0, m_clientSize.cx, m_clientSize.cy});
    }
    // Returns false when Qt fails to write the file.
    return image.save(QString::fromStdString(path), "PNG");
}

void CPaintManagerUI::SendEvent(CControlUI* control, int type, UiPoint pt, uint16_t keyState,
                                WPARAM wParam) {
    // A null target is ignored, so callers can pass m_hot or a FindControl result without checking
    // it.
    if (control == nullptr) {
        return;
    }
    TEventUI event;
    event.Type = type;
    event.pSender = control;
    event.ptMouse = pt;
    event.wKeyState = keyState;
    event.wParam = wParam;
    event.dwTimestamp = Now();
    control->Event(event);
}

void CPaintManagerUI::UpdateHot(UiPoint pt, uint16_t keyState) {
    CControlUI* hit = FindControl(pt);
    if (hit == m_hot) {
        return;
    }
    CControlUI* old = m_hot;
    // m_hot is updated before MOUSELEAVE goes out. If that handler changes the hot control,
    // MOUSEENTER for hit is skipped.
    m_hot = hit;
    SendEvent(old, UIEVENT_MOUSELEAVE, pt, keyState);
    if (m_hot == hit) {
        SendEvent(hit, UIEVENT_MOUSEENTER, pt, keyState);
    }
    if (m_host != nullptr) {
        static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor, Qt::PointingHandCursor,
                                                  Qt::IBeamCursor, Qt::SizeHorCursor,
                                                  Qt::SizeVerCursor};
        int cursor = hit != nullptr ? hit->GetCursor() : kCursorArrow;
        // GetCursor values index kShapes, and any value out of range shows the arrow.
        m_host->setCursor(kShapes[cursor >= 0 && cursor <= kCursorSizeNS ? cursor : 0]);
        std::string tip = hit != nullptr ? hit->GetToolTip() : std::string();
        // When the new hot control has no tip, any tooltip left from the previous one is hidden.
        if (tip.empty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(QCursor::pos(), QString::fromStdString(tip), m_host);
        }
    }
}

void CPaintManagerUI::OnMouseMove(UiPoint pt, uint16_t keyState) {
    m_lastMousePos = pt;
    // While a control holds capture, moves go only to it, and hot tracking pauses.
    if (m_captured != nullptr) {
        SendEvent(m_captured, UIEVENT_MOUSEMOVE, pt, keyState);
        return;
    }
    UpdateHot(pt, keyState);
    SendEvent(m_hot, UIEVENT_MOUSEMOVE, pt, keyState);
}

void CPaintManagerUI::OnButtonDown(UiPoint pt, uint16_t keyState) {
    m_lastMousePos = pt;
    CControlUI* control = FindControl(pt);
    if (control == nullptr) {
        SetFocus(nullptr);
        return;
    }
    // A click on a disabled control clears focus, but the control still captures the mouse and
    // gets BUTTONDOWN.
    SetFocus(control->IsEnabled() ? control : nullptr);
    m_captured = control;
    // kKeyLButton is added because the button is down for this event.
    SendEvent(control, UIEVENT_BUTTONDOWN, pt, keyState | kKeyLButton);
}

void CPaintManagerUI::OnButtonUp(UiPoint pt, uint16_t keyState) {
    m_lastMousePos = pt;
    CControlUI* control = m_captured;
    // Capture ends before BUTTONUP goes out. The hot control is updated afterwards, because it
    // stayed frozen during the capture.
    m_captured = nullptr;
    SendEvent(control, UIEVENT_BUTTONUP, pt, keyState);
    UpdateHot(pt, keyState);
}

void CPaintManagerUI::OnDoubleClick(UiPoint pt, uint16_t keyState) {
    m_lastMousePos = pt;
    CControlUI* control = FindControl(pt);
    if (control == nullptr) {
        return;
    }
    // A double click captures like a press, so the button-up that follows reaches the same
    // control.
    m_captured = control;
    SendEvent(control, UIEVENT_DBLCLICK, pt, keyState | kKeyLButton);
}

void CPaintManagerUI::OnRButtonDown(UiPoint pt, uint16_t keyState) {
    m_lastMousePos = pt;
    CControlUI* control = FindControl(pt);
    SendEvent(control, UIEVENT_RBUTTONDOWN, pt, keyState);
}

void CPaintManagerUI::OnRButtonUp(UiPoint pt, uint16_t keyState) {
    m_lastMousePos = pt;
    CControlUI* control = FindControl(pt);
    SendEvent(control, UIEVENT_RBUTTONUP, pt, keyState);
    // CONTEXTMENU follows RBUTTONUP and goes to the control under the pointer.
    SendEvent(control, UIEVENT_CONTEXTMENU, pt, keyState);
}

void CPaintManagerUI::OnMouseLeaveWindow() {
    // While a control holds capture, the hot control is kept.
    if (m_captured == nullptr && m_hot != nullptr) {
        CControlUI* old = m_hot;
        m_hot = nullptr;
        SendEvent(old, UIEVENT_MOUSELEAVE, {-1, -1}, 0);
    }
}

void CPaintManagerUI::OnWheel(UiPoint pt, int delta, uint16_t keyState) {
    m_lastMousePos = pt;
    CControlUI* control = FindControl(pt);
    // Only the direction is kept: any positive delta becomes kWheelUp, and anything else, zero
    // included, becomes kWheelDown.
    SendEvent(control, UIEVENT_SCROLLWHEEL, pt, keyState, delta > 0 ? kWheelUp : kWheelDown);
}

bool CPaintManagerUI::OnKeyDown(uint32_t key, uint16_t keyState) {
    // Tab is always consumed to move focus, and Shift+Tab moves it backwards.
    if (key == kVkTab) {
        SetNextTabControl((keyState & kKeyShift) == 0);
        return true;
    }
    // With no focused control this returns false, so the host may handle the key itself.
    if (m_focus == nullptr) {
        return false;
    }
    TEventUI event;
    event.Type = UIEVENT_KEYDOWN;
    event.pSender = m_focus;
    event.chKey = key;
    event.wKeyState = keyState;
    event.dwTimestamp = Now();
    m_focus->Event(event);
    return true;
}

void CPaintManagerUI::OnChar(const std::string& text, uint16_t keyState) {
    if (m_focus == nullptr || text.empty()) {
        return;
    }
    TEventUI event;
    event.Type = UIEVENT_CHAR;
    event.pSender = m_focus;
    // chKey holds only the first byte of the text; the whole text goes in event.text, which
    // matters for characters that take more than one byte.
    event.chKey = static_cast<unsigned char>(text[0]);
    event.text = text;
    event.wKeyState = keyState;
    event.dwTimestamp = Now();
    m_focus->Event(event);
}

void CPaintManagerUI::OnWindowFocusLost() {
    // Losing window focus drops the hot control, just as the mouse leaving the window does.
    OnMouseLeaveWindow();
}

void CPaintManagerUI::ReapObjects(CControlUI* control) {
    // Every reference the manager keeps to control is dropped: focus, hot, capture, its timers and
    // its option-group memberships. None of them is used after the control goes.
    if (m_focus == control) {
        m_focus = nullptr;
    }
    if (m_hot == control) {
        m_hot = nullptr;
    }
    if (m_captured == control) {
        m_captured = nullptr;
    }
    KillTimer(control);
    for (auto& [group, members] : m_optionGroups) {
        members.erase(std::remove(members.begin(), members.end(), control), members.end());
    }
}

}  // namespace DuiLib
