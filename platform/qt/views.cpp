// Views of the layer's windows: frames with a menu bar and a surface, surfaces,
// and Qt widgets for the standard controls. Input goes back through view_api.h; the
// controls never change their own state.
#include "views.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "keys.h"
#include "menu_bar.h"
#include "view/backend.h"

namespace plat::qt {

namespace {

using view::ViewKind;

// Dynamic properties on the widgets: the first holds the layer's window id for WindowOfView, the
// second marks a control whose colours have been asked for.
constexpr const char* kWindowProperty = "glyphoraWindow";
constexpr const char* kColouredProperty = "glyphoraColoured";

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Windows statics show "&x" as an underlined x and "&&" as "&".
QString StaticText(const std::string& text, DWORD style) {
  QString out = FromUtf8(text);
  if (style & SS_NOPREFIX) return out;
  QString plain;
  for (qsizetype i = 0; i < out.size(); ++i) {
    // Steps over the mark and copies whatever follows it: "&Name" becomes "Name" and "A && B"
    // becomes "A & B". An "&" at the very end has nothing after it and stays.
    if (out[i] == '&' && i + 1 < out.size()) ++i;
    plain += out[i];
  }
  return plain;
}

void Tag(QWidget* widget, HWND window) { widget->setProperty(kWindowProperty, static_cast<int>(window.id)); }

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  // Any button other than the right one is reported as the left. The second press of a right
  // double click goes out as a plain right press.
  const bool right = button == Qt::RightButton;
  switch (type) {
    case QEvent::MouseButtonPress: return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease: return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick: return right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK;
    default: return WM_MOUSEMOVE;
  }
}

void SendKey(QKeyEvent* event, bool down) {
  const int key = VirtualKeyOf(event->key());
  // A key without a virtual key is dropped. With Alt held the others go out as the WM_SYSKEY
  // messages.
  if (!key) return;
  const bool alt = event->modifiers() & Qt::AltModifier;
  const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  view::KeyInput(message, key);
}

// A window's client area: the pixels of its backing surface, and raw input.
class SurfaceView : public QWidget {
 public:
  SurfaceView(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    setMouseTracking(true);
    // Focus comes by click but not by Qt's Tab order, as the layer moves the focus for the Tab
    // key.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const view::SurfaceImage s = view::SurfacePixels(window_);
    // Without a surface nothing is drawn. The image below borrows the layer's pixels for this
    // paint alone; the stride counts pixels, hence the 4 bytes each.
    if (!s.pixels || s.width <= 0 || s.height <= 0) return;
    const QImage image(reinterpret_cast<const uchar*>(s.pixels), s.width, s.height, s.stride * 4,
                       QImage::Format_RGB32);
    QPainter painter(this);
    // Rectangle by rectangle: under a one-rectangle clip the image is copied straight,
    // where a clip of many would have it blended span by span on Qt's worker threads.
    for (const QRect& rect : event->region()) {
      painter.setClipRect(rect);
      painter.drawImage(rect, image, rect);
    }
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e); }
  void keyPressEvent(QKeyEvent* e) override { SendKey(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { SendKey(e, false); }
  void focusInEvent(QFocusEvent*) override { view::FocusTaken(window_); }

 private:
  void Mouse(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    view::MouseInput(window_, MouseMessage(e->type(), e->button()), POINT{p.x(), p.y()},
                     MouseKeysOf(e->buttons(), e->modifiers()));
  }
  HWND window_;
};

// A top-level window: an optional menu bar above the client surface. The window
// manager's close box and resizing come back to the layer.
class FrameView : public QWidget {
 public:
  // Made without a parent; Created attaches an owned window to its owner afterwards.
  FrameView(HWND window, Qt::WindowFlags flags) : QWidget(nullptr, flags), window_(window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new SurfaceView(window, this);
    layout->addWidget(client_, 1);
  }
  QWidget* client() const { return client_; }
  MenuBarView* bar() const { return bar_; }
  void setBar(MenuBarView* bar) {
    // The frame owns its bar: the old one is deleted here, and null leaves the frame without one.
    // The new bar goes in at position 0, above the client surface.
    if (bar_) delete bar_;
    bar_ = bar;
    if (bar_) static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar_);
  }
  // True while SyncGeometry sets the frame's place, so that the resulting move and resize events
  // are not reported back to the layer as the user's doing.
  bool applying = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps the window open; whether it closes is for the layer to decide.
    event->ignore();
    view::CloseRequested(window_);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (!applying && isVisible()) {
      // The layer counts the client area without the bar: a frame 400 high with a bar of 19 is
      // reported as 381.
      const int barHeight = bar_ ? bar_->sizeHint().height() : 0;
      view::FrameResized(window_, width(), height() - barHeight);
    }
  }
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    // Reports where the client area starts, not the frame: a frame at y 81 with a bar of 19 gives
    // 100.
    if (!applying && isVisible()) view::FrameMoved(window_, x(), y() + (bar_ ? bar_->sizeHint().height() : 0));
  }
  // A frame that stops being the active window has lost any pointer grab with it.
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) view::CaptureLost();
  }

 private:
  HWND window_;
  SurfaceView* client_ = nullptr;
  MenuBarView* bar_ = nullptr;
};

// Radio buttons and check boxes that wait for the application to check them.
class ManualRadio : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // A click still emits clicked(), but the mark stays as it is until SyncState sets it from the
  // layer's state.
  void nextCheckState() override {}
};

class ManualCheck : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

void SyncColours(QWidget* widget, HWND window);

// Dialog keys (Enter, Esc, Tab) of every control go to the layer, which runs the
// dialog keyboard; focus taken by a click is the layer's focus too. The colours are
// asked for when the control first shows, as its parent is set up by then.
class ControlKeys : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = static_cast<QWidget*>(object);
    const HWND window = WindowOfView(widget);
    if (event->type() == QEvent::FocusIn) view::FocusTaken(window);
    // The property makes this happen on the first show only.
    if (event->type() == QEvent::Show && !widget->property(kColouredProperty).toBool()) {
      widget->setProperty(kColouredProperty, true);
      SyncColours(widget, window);
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
        // Sent straight to the layer; returning true keeps the key from the Qt control, which
        // would otherwise act on it as well.
        view::KeyInput(WM_KEYDOWN, VirtualKeyOf(key->key()));
        return true;
      case Qt::Key_Backtab:
        // Qt delivers Shift+Tab as a key of its own. The layer gets it as Tab with a Shift press
        // before and a release after, so that it sees Shift held while it handles the Tab.
        view::KeyInput(WM_KEYDOWN, VK_SHIFT);
        view::KeyInput(WM_KEYDOWN, VK_TAB);
        view::KeyInput(WM_KEYUP, VK_SHIFT);
        return true;
      default: return false;
    }
  }
};

ControlKeys* Keys() {
  // One filter serves all the controls. It holds no state of its own, finds the window from the
  // widget each time, and is never deleted.
  static ControlKeys* keys = new ControlKeys();
  return keys;
}

WORD ScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
  }
}

// A scroll bar asks; the thumb goes back to the layer's position at once, except
// while it is dragged (then it follows the mouse and snaps back on release).
QScrollBar* MakeScrollBar(HWND window, bool vertical, QWidget* parent) {
  auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, window](int action) {
    const WORD code = ScrollCode(action);
    // ScrollCode gives SB_ENDSCROLL for actions that are no scrolling, so there is nothing to ask
    // for.
    if (code == SB_ENDSCROLL) return;
    const int model = view::ScrollBarState(window).position;
    // Qt emits this signal after moving the slider but before the value follows. A drag reports
    // the slider's new position; the other actions report the position the layer held before the
    // request.
    view::ScrollRequested(window, code, code == SB_THUMBTRACK ? bar->sliderPosition() : model);
    if (code != SB_THUMBTRACK) {
      bar->setSliderPosition(model);
      view::ScrollRequested(window, SB_ENDSCROLL, model);
    }
  });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, window] {
    // The drop is reported as the final thumb position and then the end of the scroll. After that
    // the bar takes the position the layer holds, whether or not it accepted the drop.
    view::ScrollRequested(window, SB_THUMBPOSITION, bar->sliderPosition());
    view::ScrollRequested(window, SB_ENDSCROLL, bar->sliderPosition());
    bar->setValue(view::ScrollBarState(window).position);
  });
  return bar;
}

template <class Button>
Button* ReportingClicks(Button* button, HWND window) {
  // The button is also the connection's context, so the connection ends with it.
  QObject::connect(button, &QAbstractButton::clicked, button, [window] { view::ButtonClicked(window); });
  return button;
}

QWidget* MakeControl(HWND window, const view::WindowInfo& info, QWidget* parent) {
  switch (info.kind) {
    case ViewKind::PushButton: return ReportingClicks(new QPushButton(parent), window);
    case ViewKind::RadioButton: {
      auto* button = ReportingClicks(new ManualRadio(parent), window);
      // Qt would otherwise uncheck the other radio buttons under the same parent by itself; here
      // the layer decides which one is checked.
      button->setAutoExclusive(false);
      return button;
    }
    case ViewKind::CheckBox: return ReportingClicks(new ManualCheck(parent), window);
    case ViewKind::GroupBox: {
      auto* group = new QGroupBox(parent);
      // The box is only a frame round other controls, so the mouse passes through it to what lies
      // beneath.
      group->setAttribute(Qt::WA_TransparentForMouseEvents);
      return group;
    }
    case ViewKind::Label: return new QLabel(parent);
    case ViewKind::Edit: {
      auto* edit = new QLineEdit(parent);
      if (info.style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
      edit->setReadOnly(info.style & ES_READONLY);
      // textEdited is emitted for the user's typing but not for setText, so a text set by SyncText
      // does not come back as input.
      QObject::connect(edit, &QLineEdit::textEdited, edit,
                       [window](const QString& text) { view::EditTyped(window, text.toStdString()); });
      return edit;
    }
    case ViewKind::ComboList: {
      auto* combo = new QComboBox(parent);
      // activated is emitted for the user's choice and not for setCurrentIndex, which keeps
      // SyncState and SyncItems from echoing.
      QObject::connect(combo, &QComboBox::activated, combo, [window](int index) { view::ComboChosen(window, index); });
      return combo;
    }
    case ViewKind::ScrollBar: return MakeScrollBar(window, view::ScrollBarState(window).vertical, parent);
    // Every other kind is shown as a plain surface that the layer paints.
    default: return new SurfaceView(window, parent);
  }
}

void SyncGeometry(QWidget* widget, const view::WindowInfo& info) {
  const QRect client(info.client.left, info.client.top, info.client.right - info.client.left,
                     info.client.bottom - info.client.top);
  if (auto* frame = dynamic_cast<FrameView*>(widget)) {
    const int barHeight = frame->bar() ? frame->bar()->sizeHint().height() : 0;
    frame->applying = true;
    // The layer gives the client rectangle, and the frame grows upwards by the bar: a client top
    // of 100 with a bar of 19 puts the frame's top at 81.
    frame->setGeometry(client.adjusted(0, -barHeight, 0, 0));
    frame->applying = false;
    return;
  }
  QRect r = client;
  // The layer's rectangle may be taller than the closed box, so the height is capped at what the
  // widget itself asks for.
  if (info.kind == ViewKind::ComboList) r.setHeight(std::min(r.height(), widget->sizeHint().height()));
  widget->setGeometry(r);
  // Kept at the bottom of the stacking order, so that the box does not cover the controls it
  // surrounds.
  if (info.kind == ViewKind::GroupBox) widget->lower();
}

void SyncText(QWidget* widget, const view::WindowInfo& info) {
  const QString text = FromUtf8(info.text);
  // The first type that matches decides. A line edit is written only when its text differs,
  // because setText would move the cursor while the user is typing.
  if (auto* frame = dynamic_cast<FrameView*>(widget)) frame->setWindowTitle(text);
  else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) button->setText(text);
  else if (auto* group = dynamic_cast<QGroupBox*>(widget)) group->setTitle(text);
  else if (auto* label = dynamic_cast<QLabel*>(widget)) label->setText(StaticText(info.text, info.style));
  else if (auto* edit = dynamic_cast<QLineEdit*>(widget); edit && edit->text() != text) edit->setText(text);
}

void SyncStyle(QWidget* widget, HWND window, const view::WindowInfo& info) {
  if (auto* button = dynamic_cast<QPushButton*>(widget)) button->setDefault(view::IsDefaultButton(window));
  if (auto* label = dynamic_cast<QLabel*>(widget)) {
    const DWORD kind = info.style & SS_TYPEMASK;
    label->setAlignment(kind == SS_CENTER ? Qt::AlignHCenter | Qt::AlignTop
                        : kind == SS_RIGHT ? Qt::AlignRight | Qt::AlignTop
                                           : Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE);
  }
}

QColor ColourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The parent's WM_CTLCOLOR answer, as the control's palette.
void SyncColours(QWidget* widget, HWND window) {
  view::ControlColours colours;
  // Without an answer the control keeps the palette it has.
  if (!view::AskControlColours(window, &colours)) return;
  QPalette palette = widget->palette();
  // Different widgets read different roles for the same purpose, so each colour goes into three of
  // them. Filling the background is switched on below so that the colour also shows on a control
  // that paints none, such as a label.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
    palette.setColor(role, ColourOf(colours.background));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(role, ColourOf(colours.text));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SyncState(QWidget* widget, HWND window) {
  // A push button is not checkable and is passed over, so the radio buttons and check boxes are
  // what this sets.
  if (auto* button = dynamic_cast<QAbstractButton*>(widget); button && button->isCheckable())
    button->setChecked(view::ButtonCheck(window) == BST_CHECKED);
  if (auto* edit = dynamic_cast<QLineEdit*>(widget)) edit->setMaxLength(view::EditLimit(window));
  if (auto* combo = dynamic_cast<QComboBox*>(widget)) combo->setCurrentIndex(view::ComboCurrent(window));
  // A bar being dragged is left alone, or the thumb would jump away from the mouse; the release
  // handler catches up afterwards.
  if (auto* bar = dynamic_cast<QScrollBar*>(widget); bar && !bar->isSliderDown()) {
    const view::ScrollInfo s = view::ScrollBarState(window);
    // The range is set before the value because Qt clamps a value to the current range. The limits
    // are put in order in case they come reversed.
    bar->setRange(std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
    // A tenth of the range, but at least 1: 0 to 100 gives 10, while 0 to 5 would give 0 and is
    // raised to 1.
    bar->setPageStep(std::max(1, (bar->maximum() - bar->minimum()) / 10));
    bar->setValue(s.position);
  }
}

void SyncItems(QWidget* widget, HWND window) {
  auto* combo = dynamic_cast<QComboBox*>(widget);
  if (!combo) return;
  // Filling an empty combo box makes Qt select its first item, so the layer's selection is set
  // again at the end.
  combo->clear();
  for (const std::string& item : view::ComboItems(window)) combo->addItem(FromUtf8(item));
  combo->setCurrentIndex(view::ComboCurrent(window));
}

void SyncMenuBar(QWidget* widget, const view::WindowInfo& info, HWND window) {
  auto* frame = dynamic_cast<FrameView*>(widget);
  if (!frame) return;
  // No menu removes the bar, the same menu has its titles read again, and a different one gets a
  // new bar.
  if (!info.menu) frame->setBar(nullptr);
  else if (frame->bar() && frame->bar()->menu() == info.menu) frame->bar()->refresh();
  else frame->setBar(new MenuBarView(window, info.menu, frame));
}

}  // namespace

HWND WindowOfView(const QWidget* widget) {
  // A null or untagged widget gives an empty HWND.
  const QVariant id = widget ? widget->property(kWindowProperty) : QVariant();
  return id.isValid() ? HWND{static_cast<uint16_t>(id.toInt())} : HWND{};
}

QMenu* BuildMenu(HMENU menu, QWidget* parent) {
  // With a null parent the caller owns the menu. Sub-menus are children of the menu above them, so
  // they are freed with it.
  auto* qmenu = new QMenu(parent);
  for (const view::MenuEntry& entry : view::MenuEntries(menu)) {
    if (entry.flags & MF_SEPARATOR) {
      qmenu->addSeparator();
      continue;
    }
    const QString text = FromUtf8(entry.text);
    if (entry.popup) {
      QMenu* sub = BuildMenu(entry.popup, qmenu);
      sub->setTitle(text);
      qmenu->addMenu(sub);
      continue;
    }
    QAction* action = qmenu->addAction(text);
    // The command id travels as the action's data, where TrackPopup and the menu bar read it back.
    action->setData(entry.id);
    action->setEnabled(!(entry.flags & (MF_GRAYED | MF_DISABLED)));
    // Only a checked entry is made checkable, so an unchecked one shows no empty box. The mark
    // stays right because the QMenu is built anew for each opening.
    action->setCheckable(entry.flags & MF_CHECKED);
    action->setChecked(entry.flags & MF_CHECKED);
  }
  return qmenu;
}

QWidget* MakeView(HWND window, const view::WindowInfo& info, QWidget* parentClient) {
  QWidget* widget = nullptr;
  if (info.kind == ViewKind::Frame) {
    const bool popupMenu = info.className == "#32768";
    Qt::WindowFlags flags = popupMenu ? Qt::Popup : Qt::Window;
    // WS_CAPTION is made of two bits, so both must be set for the window to have a title bar;
    // testing for non-zero would also accept a mere border.
    if (!popupMenu && (info.style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    auto* frame = new FrameView(window, flags);
    // Both the frame and its client surface carry the id, so WindowOfView works from either.
    Tag(frame->client(), window);
    if (info.modalDialog) frame->setWindowModality(Qt::ApplicationModal);
    widget = frame;
  } else {
    widget = MakeControl(window, info, parentClient);
    // A surface sends its own keys and focus to the layer; the standard controls need the shared
    // filter for that.
    if (!dynamic_cast<SurfaceView*>(widget)) widget->installEventFilter(Keys());
  }
  Tag(widget, window);
  return widget;
}

namespace {

// Qt disables owned windows with their owner; here each keeps its own state, so that a
// modal dialog still takes input while its owner is disabled.
void SyncEnabled(QWidget* widget, bool enabled) {
  widget->setEnabled(enabled);
  // Each owned window gets the layer's own state back, after the call above has passed the owner's
  // on to it.
  for (QWidget* owned : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (owned->isWindow()) owned->setEnabled(IsWindowEnabled(WindowOfView(owned)) != FALSE);
}

}  // namespace

QWidget* ClientOf(QWidget* view) {
  // Child controls, focus and repaints belong to the surface below the menu bar; any other view is
  // its own client.
  if (auto* frame = dynamic_cast<FrameView*>(view)) return frame->client();
  return view;
}

void SyncView(QWidget* widget, HWND window, unsigned what) {
  view::WindowInfo info;
  if (!widget || !view::Describe(window, &info)) return;
  // The order matters. The menu bar comes before the geometry, which adds the bar's height, so a
  // menu change also runs SyncGeometry. Items come before the state, which picks one of them.
  // Visibility comes last, so that a window appears already complete.
  if (what & view::kMenuBar) SyncMenuBar(widget, info, window);
  if (what & view::kText) SyncText(widget, info);
  if (what & view::kStyle) SyncStyle(widget, window, info);
  if (what & view::kItems) SyncItems(widget, window);
  if (what & view::kState) SyncState(widget, window);
  if (what & (view::kGeometry | view::kMenuBar)) SyncGeometry(widget, info);
  if (what & view::kEnabled) SyncEnabled(widget, info.enabled);
  if (what & view::kVisibility) widget->setVisible(info.visible);
}

void ShowSurfaceChange(QWidget* view, const RECT& rect) {
  // The rectangle is in client coordinates. update() only schedules the repaint, so several
  // changes can be merged into one paint.
  ClientOf(view)->update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

}  // namespace plat::qt
