/*
 * Draws a window's menu as a row of titles and opens the pop-up ones as QMenus. refresh() reads
 * the layer's menu into a list of titles with rectangles and Alt shortcuts; painting, hit tests
 * and size hints work from that list, so it must be refreshed when the menu changes. A click or a
 * shortcut leads to choose(), which sends a command or opens a pop-up. While a pop-up is open, an
 * event filter on it lets the mouse and the arrow keys move to other titles. The open pop-up, its
 * index and the lit title are the state these paths share.
 */
#include "menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <cmath>

#include "fonts/view_text.h"
#include "views.h"

namespace plat::qt {

namespace {

constexpr int kBarMargin = 4;     // before the first title
constexpr int kTitlePadding = 7;  // on each side of a title's text
constexpr int kTitleSpace = 4;    // above and below the text, together

// The application font's size in pixels; the face is the platform's sans-serif one.
int AppFontPixels() {
  const QFont font = QApplication::font();
  // A font set in points has a pixel size of -1, and its size is then worked out from the screen:
  // 10 points at 96 dpi are 13.33, rounded to 13 pixels.
  if (font.pixelSize() > 0) return font.pixelSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
}

ViewFont* BarFont() {
  // Opened on first use and kept for the rest of the process, so a later change of the application
  // font does not reach the bar. The pointer may be null, and the callers check for that.
  static const std::shared_ptr<ViewFont> font = OpenViewFont(AppFontPixels());
  return font.get();
}

int TextWidth(const std::u32string& text) {
  int width = 0;
  if (ViewFont* font = BarFont())
    for (const char32_t c : text) width += ViewAdvance(*font, c);
  return width;
}

int BarHeight() {
  const ViewFont* font = BarFont();
  const ViewFontMetrics metrics = font ? ViewMetrics(*font) : ViewFontMetrics{};
  return metrics.ascent + metrics.descent + kTitleSpace;
}

uint32_t Rgb(const QColor& colour) { return colour.rgb() & 0xFFFFFFu; }

bool IsGrey(const view::MenuEntry& entry) { return entry.flags & (MF_GRAYED | MF_DISABLED); }

// "&x" marks x, "&&" is "&"; a key text after a tab is not shown on the bar.
void ReadTitleText(const std::string& utf8, std::u32string* text, int* mnemonic) {
  // The text is split into whole code points, so that the mnemonic's index counts characters even
  // where UTF-16 would need two units.
  const QList<uint> characters =
      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).section('\t', 0, 0).toUcs4();
  for (qsizetype i = 0; i < characters.size(); ++i) {
    char32_t c = characters[i];
    // "&File" gives "File" with mnemonic 0, and "A && B" gives "A & B" with none. A lone "&" at
    // the end is kept as text. The first mark wins, which needs the caller to pass in -1.
    if (c == '&' && i + 1 < characters.size()) {
      c = characters[++i];
      if (c != '&' && *mnemonic < 0) *mnemonic = static_cast<int>(text->size());
    }
    text->push_back(c);
  }
}

QAction* FirstEnabled(const QMenu* menu) {
  for (QAction* action : menu->actions())
    if (action->isEnabled() && !action->isSeparator()) return action;
  return nullptr;
}

}  // namespace

MenuBarView::MenuBarView(HWND window, HMENU menu, QWidget* parent) : QWidget(parent), window_(window), menu_(menu) {
  setMouseTracking(true);
  // paintEvent covers the whole widget, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  refresh();
}

void MenuBarView::refresh() {
  // The shortcuts carry title indexes, so they are thrown away and made again together with the
  // list.
  for (QShortcut* shortcut : shortcuts_) delete shortcut;
  shortcuts_.clear();
  titles_.clear();
  int x = kBarMargin;
  for (const view::MenuEntry& entry : view::MenuEntries(menu_)) {
    Title title{entry, {}, -1, {}};
    ReadTitleText(entry.text, &title.text, &title.mnemonic);
    const int width = TextWidth(title.text) + 2 * kTitlePadding;
    // Titles stand edge to edge. A first text 30 pixels wide gets the rectangle from x 4 with
    // width 44, and the next title starts at 48.
    title.rect = QRect(x, 0, width, BarHeight());
    x += width;
    // The shortcut is built from a single UTF-16 unit, so a mnemonic beyond that range is
    // underlined but gets no Alt key.
    if (title.mnemonic >= 0 && title.text[static_cast<size_t>(title.mnemonic)] < 0x10000) {
      const QChar key = QChar(static_cast<char16_t>(title.text[static_cast<size_t>(title.mnemonic)])).toUpper();
      auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.unicode()))), this);
      // Taken before the title is added, so it equals the position the title is about to get.
      const int index = static_cast<int>(titles_.size());
      connect(shortcut, &QShortcut::activated, this, [this, index] { choose(index, true); });
      shortcuts_.push_back(shortcut);
    }
    titles_.push_back(std::move(title));
  }
  // A shorter menu may have dropped the lit title, and paintEvent uses lit_ as an index.
  if (lit_ >= static_cast<int>(titles_.size())) lit_ = -1;
  updateGeometry();
  update();
}

QSize MenuBarView::sizeHint() const {
  // QRect::right() is the last column inside the rectangle, hence the 1: a last title from 4 with
  // width 44 has right 47 and needs a bar of 48.
  const int width = titles_.empty() ? 0 : titles_.back().rect.right() + 1;
  return QSize(width, BarHeight());
}

// Width 0 lets the window become narrower than its titles, which are then cut off at the edge.
QSize MenuBarView::minimumSizeHint() const { return QSize(0, BarHeight()); }

void MenuBarView::paintEvent(QPaintEvent*) {
  // The bar is put together in a 32-bit image because DrawViewCharacter writes straight into pixel
  // memory; the finished image is drawn in one go.
  QImage image(size(), QImage::Format_RGB32);
  const QPalette& colours = palette();
  const QColor window = colours.color(QPalette::Window);
  // The title under the mouse is lit only while this window has the keyboard.
  const int shownLit = lit_ >= 0 && !IsGrey(titles_[static_cast<size_t>(lit_)].entry) && (open_ || isActiveWindow())
                           ? lit_
                           : -1;
  {
    // The painter lives in its own block, so that it has finished with the image before the text
    // is written into its bits.
    QPainter painter(&image);
    painter.fillRect(image.rect(), window);
    painter.fillRect(0, height() - 1, width(), 1, window.darker(112));
    if (shownLit >= 0) {
      const QColor highlight = colours.color(QPalette::Highlight);
      painter.setPen(highlight.darker(125));
      painter.setBrush(highlight);
      // The outline falls one pixel outside the given size, so the rectangle is shrunk by one to
      // stay within the title.
      painter.drawRect(titles_[static_cast<size_t>(shownLit)].rect.adjusted(0, 0, -1, -1));
    }
  }
  ViewFont* font = BarFont();
  if (font) {
    const ViewFontMetrics metrics = ViewMetrics(*font);
    const ViewPixels pixels{reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
                            static_cast<int>(image.bytesPerLine() / 4)};
    // Centres the text line in the bar. Ascent 12 and descent 3 make a bar of 19, and the baseline
    // falls at (19 - 15) / 2 + 12 = 14.
    const int baseline = (BarHeight() - metrics.ascent - metrics.descent) / 2 + metrics.ascent;
    for (size_t i = 0; i < titles_.size(); ++i) {
      const Title& title = titles_[i];
      const QColor text = IsGrey(title.entry)            ? colours.color(QPalette::Disabled, QPalette::WindowText)
                          : static_cast<int>(i) == shownLit ? colours.color(QPalette::HighlightedText)
                                                            : colours.color(QPalette::WindowText);
      int x = title.rect.left() + kTitlePadding;
      for (size_t c = 0; c < title.text.size(); ++c) {
        const int advance = DrawViewCharacter(*font, title.text[c], x, baseline, Rgb(text), pixels);
        if (static_cast<int>(c) == title.mnemonic) {
          const int y = baseline + metrics.underline;
          // The underline is written by hand, so it is clipped to the image on the left, right and
          // bottom.
          for (int u = std::max(0, x); y < image.height() && u < std::min(x + advance, image.width()); ++u)
            pixels.pixels[y * pixels.stride + u] = Rgb(text) | 0xFF000000u;
        }
        x += advance;
      }
    }
  }
  QPainter(this).drawImage(0, 0, image);
}

int MenuBarView::titleAt(QPoint local) const {
  if (!rect().contains(local)) return -1;
  for (size_t i = 0; i < titles_.size(); ++i)
    if (titles_[i].rect.contains(local)) return static_cast<int>(i);
  return -1;
}

void MenuBarView::light(int index) {
  if (index == lit_) return;
  lit_ = index;
  update();
}

void MenuBarView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int index = titleAt(event->position().toPoint()); index >= 0) choose(index, false);
}

void MenuBarView::mouseMoveEvent(QMouseEvent* event) {
  // While a pop-up is open its title stays lit, wherever the pointer goes.
  if (!open_) light(titleAt(event->position().toPoint()));
}

void MenuBarView::leaveEvent(QEvent*) {
  if (!open_) light(-1);
}

bool MenuBarView::event(QEvent* event) {
  // The highlight depends on whether the window is active, so a change of activation needs a
  // repaint.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
  return QWidget::event(event);
}

// A pop-up title opens its menu; a command title sends its command unless it is grey.
void MenuBarView::choose(int index, bool byKey) {
  const view::MenuEntry& entry = titles_[static_cast<size_t>(index)].entry;
  if (entry.popup) open(index, byKey);
  else if (!IsGrey(entry)) view::MenuChosen(window_, entry.id);
}

void MenuBarView::open(int index, bool byKey) {
  closeOpen();
  // Copied out, because the next call may refresh titles_ and leave a reference into it dangling.
  // The index and the handle are checked again afterwards.
  const HMENU popup = titles_[static_cast<size_t>(index)].entry.popup;
  view::MenuOpening(window_, popup);  // the owner may change the menus
  if (index >= static_cast<int>(titles_.size()) || titles_[static_cast<size_t>(index)].entry.popup != popup) return;
  QMenu* menu = BuildMenu(popup, this);
  open_ = menu;
  openIndex_ = index;
  light(index);
  connect(menu, &QMenu::triggered, this, [this](QAction* action) { view::MenuChosen(window_, action->data().toUInt()); });
  connect(menu, &QMenu::aboutToHide, this, [this, menu] {
    // When closeOpen() hides the menu, open_ is already null, and the light is left to whoever
    // closed it. When the menu closes by itself, the light goes to the title under the pointer.
    // Deletion is deferred because the menu is still in the middle of hiding.
    if (open_ == menu) {
      open_ = nullptr;
      openIndex_ = -1;
      light(titleAt(mapFromGlobal(QCursor::pos())));
    }
    menu->deleteLater();
  });
  menu->installEventFilter(this);
  // bottomLeft() is the last row inside the title, so one pixel more puts the menu directly below
  // it.
  menu->popup(mapToGlobal(titles_[static_cast<size_t>(index)].rect.bottomLeft() + QPoint(0, 1)));
  if (byKey)
    if (QAction* first = FirstEnabled(menu)) menu->setActiveAction(first);
}

void MenuBarView::closeOpen() {
  QMenu* menu = open_;
  if (!menu) return;
  // Cleared before hide(), so that the aboutToHide handler can tell this from a menu that closed
  // by itself.
  open_ = nullptr;
  openIndex_ = -1;
  // Keeps Qt from replaying the click that closed the menu to the widget below, where it could
  // open a title again.
  menu->setAttribute(Qt::WA_NoMouseReplay);
  menu->hide();
}

// The next pop-up title from the open one in that direction, round the bar.
int MenuBarView::neighbourPopup(int step) const {
  const int count = static_cast<int>(titles_.size());
  for (int i = 1; i < count; ++i) {
    // Adding count makes a negative remainder wrap round: with 4 titles, title 0 open and step -1,
    // the result is (-1 + 4) % 4 = 3. Command titles are skipped, and -1 means there is no other
    // pop-up.
    const int index = ((openIndex_ + step * i) % count + count) % count;
    if (titles_[static_cast<size_t>(index)].entry.popup) return index;
  }
  return -1;
}

void MenuBarView::switchTo(int index) {
  // Closing resets openIndex_, so a caller must have worked out the new index beforehand.
  closeOpen();
  choose(index, true);
}

bool MenuBarView::eventFilter(QObject* object, QEvent* event) {
  return object == open_ && filterOpenMenu(event);
}

// While a pop-up is open the mouse and the arrow keys move along the bar.
bool MenuBarView::filterOpenMenu(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      // The event belongs to the pop-up, so its position is taken on the screen and mapped to the
      // bar.
      const int index = titleAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
      if (index < 0 || index == openIndex_ || !titles_[static_cast<size_t>(index)].entry.popup) return false;
      open(index, false);
      return true;
    }
    case QEvent::MouseButtonPress: {
      const int index = titleAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()));
      if (index < 0) return false;
      // A press on the open title closes it, and on another title it acts on that one. Returning
      // true keeps the press from the QMenu's own handling.
      if (index == openIndex_) closeOpen();
      else switchTo(index);
      return true;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
      const QAction* active = open_->activeAction();
      if (key == Qt::Key_Right && active && active->menu()) return false;  // into the sub-menu
      const int next = neighbourPopup(key == Qt::Key_Right ? 1 : -1);
      if (next >= 0) switchTo(next);
      // The key is used up even when there is no other pop-up to go to.
      return true;
    }
    default: return false;
  }
}

}  // namespace plat::qt
