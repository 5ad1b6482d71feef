// A top-level window's menu bar: the layer's menu drawn with the platform's own text
// (Qt's font database stays untouched until a pop-up opens), its pop-ups as QMenus.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "plat/user.h"
#include "view/view_api.h"

class QMenu;
class QShortcut;

namespace plat::qt {

class MenuBarView : public QWidget {
 public:
  MenuBarView(HWND window, HMENU menu, QWidget* parent);
  HMENU menu() const { return menu_; }
  // Reads the menu's titles again.
  void refresh();
  // Where the title of that position lies on the bar (empty past the last).
  QRect titleRect(size_t index) const { return index < titles_.size() ? titles_[index].rect : QRect(); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  struct Title {
    view::MenuEntry entry;
    std::u32string text;  // without the "&" marks
    int mnemonic = -1;    // the underlined character
    QRect rect;
  };
  int titleAt(QPoint local) const;
  void light(int index);
  void choose(int index, bool byKey);
  void open(int index, bool byKey);
  int neighbourPopup(int step) const;
  void switchTo(int index);
  void closeOpen();
  bool filterOpenMenu(QEvent* event);

  HWND window_;
  HMENU menu_;
  std::vector<Title> titles_;
  std::vector<QShortcut*> shortcuts_;
  QPointer<QMenu> open_;
  int openIndex_ = -1;
  int lit_ = -1;
};

}  // namespace plat::qt
