// The Qt backend's table: views made and synced as the layer changes, Qt's event
// loop as the source of input, QMenu, QFileDialog and the clipboard.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSessionManager>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "plat/gdi.h"
#include "plat/user.h"
#include "qt_backend.h"
#include "view/backend.h"
#include "view/view_api.h"
#include "print_qt.h"
#include "views.h"

namespace plat::qt {

namespace {

// The table that ties the layer's window ids to the widgets showing them. Created adds an entry
// and Destroyed removes it. The map does not own the widgets: those go through deleteLater, their
// Qt parent or StopBackend.
struct State {
  std::unordered_map<uint16_t, QWidget*> views;
  // Made here when the program has none; it lives until the process ends (Qt must not
  // be torn down by static destructors).
  QApplication* ownApplication = nullptr;
  // Set while FocusChanged runs. Giving a widget the focus raises its focus-in event, which
  // reports to the layer through view::FocusTaken, so a nested FocusChanged has to stop here
  // instead of setting the focus again.
  bool focusing = false;
};

State& TheState() {
  static State state;
  return state;
}

// An unknown window gives null, and the callers rely on that, as the layer may name a window that
// has no view.
QWidget* Find(HWND window) {
  const auto it = TheState().views.find(window.id);
  return it == TheState().views.end() ? nullptr : it->second;
}

void Created(HWND window) {
  view::WindowInfo info;
  if (!view::Describe(window, &info)) return;
  QWidget* parent = info.parent ? Find(info.parent) : nullptr;
  QWidget* widget = MakeView(window, info, parent ? ClientOf(parent) : nullptr);
  // An owned top-level window becomes a Qt child of its owner. Its window flags are passed along
  // because setParent without them would turn it into a widget embedded in the owner.
  if (!info.parent && info.owner)
    if (QWidget* owner = Find(info.owner)) widget->setParent(owner, widget->windowFlags());
  // Registered before the first sync, so that a lookup made while syncing already finds the
  // widget. The mask of all ones then brings over every aspect at once.
  TheState().views[window.id] = widget;
  SyncView(widget, window, ~0u);
}

void Destroyed(HWND window) {
  QWidget* widget = Find(window);
  // The entry goes first, so the window has no view from here on. The widget itself waits for
  // deleteLater, as this call may come from inside one of its own event handlers.
  TheState().views.erase(window.id);
  if (!widget) return;
  widget->hide();
  widget->deleteLater();
}

// Nothing but the layer moves the keyboard between top-level windows when no window
// manager runs: the window holding the layer's focus is made the active one once shown.
void ActivateFocusWindow() {
  QWidget* focus = Find(GetFocus());
  if (!focus) return;
  QWidget* top = focus->window();
  if (top->isVisible() && !top->isActiveWindow()) top->activateWindow();
}

void Changed(HWND window, unsigned what) {
  SyncView(Find(window), window, what);
  if (what & view::kVisibility) ActivateFocusWindow();
}

void SurfaceChanged(HWND window, const RECT& rect) {
  if (QWidget* widget = Find(window)) ShowSurfaceChange(widget, rect);
}

void FocusChanged(HWND window) {
  State& state = TheState();
  QWidget* widget = Find(window);
  if (!widget || state.focusing) return;
  state.focusing = true;
  // A frame hands the focus to its client surface, which is the part that takes the keys; a
  // control takes it itself.
  ClientOf(widget)->setFocus(Qt::OtherFocusReason);
  ActivateFocusWindow();
  state.focusing = false;
}

void MenuChanged(HMENU menu) {
  // One menu may sit on several windows, so every top-level view whose window carries it is
  // synced. The loop walks the live map: nothing reached from SyncView may add or remove a view.
  for (const auto& [id, widget] : TheState().views) {
    view::WindowInfo info;
    if (widget->isWindow() && view::Describe(HWND{id}, &info) && info.menu == menu)
      SyncView(widget, HWND{id}, view::kMenuBar);
  }
}

Qt::CursorShape ShapeOf(int systemCursor) {
  switch (systemCursor) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
  }
}

QCursor CursorOf(HCURSOR cursor) {
  if (const int system = view::SystemCursor(cursor)) return QCursor(ShapeOf(system));
  const IconImage* image = GetCursorImage(cursor);
  if (!image || !image->pixels) return QCursor(Qt::ArrowCursor);
  // The QImage borrows the layer's pixels, four bytes to a pixel with no padding between rows;
  // copy() gives it its own before the pixmap is made.
  const QImage pixels(reinterpret_cast<const uchar*>(image->pixels), image->width, image->height, image->width * 4,
                      QImage::Format_ARGB32);
  return QCursor(QPixmap::fromImage(pixels.copy()), image->hotX, image->hotY);
}

void CursorChanged(HCURSOR cursor) {
  // Qt keeps override cursors on a stack. This backend holds at most one by changing the top
  // entry, and a null cursor empties the stack, so the widgets' own cursors show again.
  if (!cursor) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return;
  }
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(CursorOf(cursor));
  else QGuiApplication::setOverrideCursor(CursorOf(cursor));
}

// Confinement is done by clamping reported positions; the pointer is not warped.
void CursorMoved(POINT) {}

bool WaitForInput() {
  // Blocks until something arrives, then handles what is pending. Wake ends the wait through the
  // event dispatcher.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  return true;
}

void ProcessInput() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Wake() {
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

UINT TrackPopup(HMENU menu, POINT screen, HWND owner) {
  std::unique_ptr<QMenu> popup(BuildMenu(menu, Find(owner)));
  QObject::connect(popup.get(), &QMenu::aboutToShow, popup.get(), [] {});
  // exec runs its own event loop until the menu closes. The action's data is the command id that
  // BuildMenu stored; 0 means that nothing was chosen. The id is read before the menu is freed
  // with its actions.
  const QAction* chosen = popup->exec(QPoint(screen.x, screen.y));
  return chosen ? chosen->data().toUInt() : 0;
}

QString FilterText(const view::FileFilter& filter) {
  QStringList patterns;
  // Label "Text" with the pattern "*.txt" gives "Text (*.txt *.TXT)". A pattern already in upper
  // case is added once, and duplicates among the given patterns are dropped.
  for (const std::string& p : filter.patterns) {
    const QString pattern = QString::fromStdString(p);
    patterns << pattern;
    if (pattern.toUpper() != pattern) patterns << pattern.toUpper();  // names are case-sensitive here
  }
  patterns.removeDuplicates();
  return QString::fromStdString(filter.label) + " (" + patterns.join(' ') + ")";
}

bool ChooseFile(const view::FileRequest& request, std::string* path) {
  QFileDialog dialog(Find(request.owner), QString::fromStdString(request.title), QString::fromStdString(request.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // the layer asks
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const view::FileFilter& f : request.filters) filters << FilterText(f);
  dialog.setNameFilters(filters);
  // The index counts from 0. One past the end selects nothing here and leaves the dialog's own
  // first choice.
  if (request.filterIndex < static_cast<size_t>(filters.size()))
    dialog.selectNameFilter(filters[static_cast<qsizetype>(request.filterIndex)]);
  if (!request.name.empty()) dialog.selectFile(QString::fromStdString(request.name));
  // On cancel or an empty selection the caller's path is left untouched.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = dialog.selectedFiles().front().toStdString();
  return true;
}

void Beep(UINT) { QApplication::beep(); }

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

void ClipboardChanged() {
  // Bitmap and text are offered together when the layer has both. With neither, the empty data
  // still replaces what the clipboard held.
  auto* data = new QMimeData();
  view::ClipboardImage bitmap;
  std::string text;
  if (view::ClipboardBitmap(&bitmap) && bitmap.width > 0 && bitmap.height > 0) {
    // The copy is needed because the wrapped pixels belong to the local bitmap, while the
    // clipboard keeps the image after this function returns.
    const QImage image = QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                                bitmap.width * 4, QImage::Format_RGB32)
                             .copy();
    data->setImageData(image);
    data->setData("image/png", Encoded(image, "PNG"));
    data->setData("image/bmp", Encoded(image, "BMP"));
  }
  if (view::ClipboardText(&text)) data->setText(QString::fromStdString(text));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

// The entries are matched to the members of view::Backend by position, so their order must follow
// that struct.
const view::Backend kQtBackend = {
    "qt",         Created,     Destroyed, Changed,    SurfaceChanged, FocusChanged, MenuChanged, CursorChanged,
    CursorMoved,  WaitForInput, ProcessInput, Wake,   TrackPopup,     ChooseFile,   Beep,        ClipboardChanged,
};

}  // namespace

bool StartBackend(int& argc, char** argv) {
  const char* choice = std::getenv("GLYPHORA_BACKEND");
  if (choice && std::strcmp(choice, "null") == 0) return false;
  State& state = TheState();
  // A program that already has an application keeps it, and ownApplication then stays null.
  if (!QApplication::instance()) state.ownApplication = new QApplication(argc, argv);
  // Without this Qt would ask its event loop to quit when the last visible window closes; when to
  // end is left to the layer.
  QApplication::setQuitOnLastWindowClosed(false);
  // Adding 0.5 before the cast rounds the resolution to the nearest whole number: 95.6 becomes 96.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    SetScreenProfile(MakeDisplayProfile(screen->geometry().width(), screen->geometry().height(),
                                        static_cast<int>(screen->logicalDotsPerInch() + 0.5), 24));
  view::Install(&kQtBackend);
  InstallQtPrinting();
  // StartBackend may run again after StopBackend. The flag keeps a single connection, as a second
  // would ask the layer twice about the same session end.
  static bool sessionConnected = false;
  if (!sessionConnected) {
    sessionConnected = true;
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
      if (!view::EndSessionRequested()) manager.cancel();
    });
  }
  return true;
}

void StopBackend() {
  // The layer is cut off first, so that changes made during the teardown no longer reach these
  // views.
  view::Install(nullptr);
  RemoveQtPrinting();
  State& state = TheState();
  std::vector<QWidget*> roots;
  // Only widgets without a parent are collected: deleting one deletes its controls and owned
  // windows too, and deleting those again from the map would free them twice.
  for (auto& [id, widget] : state.views)
    if (!widget->parentWidget()) roots.push_back(widget);
  state.views.clear();
  for (QWidget* root : roots) delete root;
  // Widgets that Destroyed left to deleteLater are freed now, as no event loop may run after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* ViewOf(HWND window) { return Find(window); }

}  // namespace plat::qt
