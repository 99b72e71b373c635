/*
 * Gives every window its shared behaviour. F1 opens help. On the first show the window places
 * itself by its position setting, and m_placed keeps later shows from moving it again. Subclasses
 * choose whether Esc closes. Frameless windows are resized by their edges through EdgesAt, and
 * CursorPlacement holds the cursor-centring arithmetic.
 */
#include "framework/tafrm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "framework/commandguard.h"
#include "framework/mainform.h"
#include "framework/thelpfrm.h"

TaFrm::TaFrm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // A window-wide shortcut fires while this window is active, whichever child widget has focus.
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, Guarded([this] { ShowHelp(); }));
}

QWidget* TaFrm::MainForm() {
  return TheMainForm();
}

void TaFrm::SetMainForm(QWidget* form) {
  SetTheMainForm(form);
}

QString TaFrm::HelpTopic(const QString& topic) const {
  if (!topic.isEmpty()) return topic;
  // The name loses its last three characters. qMax keeps a name shorter than three from passing a
  // negative count, which would make left return the whole name; with qMax, "ab" gives "".
  return objectName().left(qMax<qsizetype>(0, objectName().size() - 3));
}

void TaFrm::ShowHelp(const QString& topic) {
  THelpFrm::ShowTopic(HelpTopic(topic));
}

// Example with a 400x300 window on a 1920x1080 screen. Cursor (100,100): left -100 becomes 20 and
// top -50 becomes 20. Cursor (1900,1000): left 1700 is capped at 1500 and top 850 at 730.
QPoint TaFrm::CursorPlacement(const QPoint& cursor, const QSize& window, const QSize& screen) {
  int left = cursor.x() - window.width() / 2;
  if (left < 0) left = 20;
  if (left > screen.width() - window.width() - 20) left = screen.width() - window.width() - 20;
  int top = cursor.y() - window.height() / 2;
  if (top < 0) top = 20;
  if (top + window.height() > screen.height() - 50) top = screen.height() - window.height() - 50;
  return {left, top};
}

Qt::Edges TaFrm::EdgesAt(const QPoint& p, const QSize& size) {
  const int x = p.x();
  const int y = p.y();
  const int w = size.width();
  const int h = size.height();
  // Corners are tested before single edges, so a press within 10 pixels of two edges resizes
  // diagonally. Single edges take only the outer 5 pixels; for a width of 300, the right edge
  // means x above 295.
  if (x <= 9 && y <= 9) return Qt::TopEdge | Qt::LeftEdge;
  if (x > w - 10 && y < 10) return Qt::TopEdge | Qt::RightEdge;
  if (x > w - 10 && y > h - 10) return Qt::BottomEdge | Qt::RightEdge;
  if (x < 10 && y > h - 10) return Qt::BottomEdge | Qt::LeftEdge;
  if (x <= 4) return Qt::LeftEdge;
  if (y <= 4) return Qt::TopEdge;
  if (x > w - 5) return Qt::RightEdge;
  if (y > h - 5) return Qt::BottomEdge;
  return {};
}

void TaFrm::Place() {
  // Uses the screen under the cursor, falls back to the primary screen, and leaves the window
  // where it is if there is no screen at all.
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  auto centreOn = [&](const QWidget* over) {
    // A null widget centres the window on the whole screen's geometry.
    const QRect r = over ? over->frameGeometry() : area;
    move(r.center() - QPoint(width() / 2, height() / 2));
  };
  switch (m_position) {
    case poCursor:
      // CursorPlacement works in screen-local coordinates. The cursor is shifted by the screen's
      // origin and the result shifted back, so screens that do not start at 0,0 still place
      // correctly.
      move(area.topLeft() + CursorPlacement(QCursor::pos() - area.topLeft(), frameSize(), area.size()));
      break;
    case poScreenCenter:
      centreOn(nullptr);
      break;
    case poMainFormCenter:
      // A hidden or unset main window falls back to the screen centre.
      centreOn(MainForm() && MainForm()->isVisible() ? MainForm() : nullptr);
      break;
    case poOwnerFormCenter:
      // Centres on the owner's top-level window, since the parent may be a child widget inside it.
      centreOn(parentWidget() && parentWidget()->isVisible() ? parentWidget()->window() : nullptr);
      break;
    case poDesigned:
      break;
  }
}

void TaFrm::showEvent(QShowEvent* event) {
  // Without mouse tracking, mouseMoveEvent would only arrive while a button is held, so the edge
  // cursors would never show.
  if (windowFlags() & Qt::FramelessWindowHint) setMouseTracking(true);
  // Maximized or full-screen windows are not placed, but m_placed is still set, so they are never
  // placed later.
  if (!m_placed && !isMaximized() && !isFullScreen()) {
    // A window that chose its size keeps it; others take the size their layout asks for.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    Place();
  }
  m_placed = true;
  QDialog::showEvent(event);
}

void TaFrm::keyPressEvent(QKeyEvent* event) {
  // Ignoring the key keeps QDialog from rejecting on Esc and lets the event travel to the parent.
  if (event->key() == Qt::Key_Escape && !EscapeCloses()) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TaFrm::mousePressEvent(QMouseEvent* event) {
  if ((windowFlags() & Qt::FramelessWindowHint) && event->button() == Qt::LeftButton && windowHandle()) {
    const Qt::Edges edges = EdgesAt(event->position().toPoint(), size());
    if (edges) {
      // The window system takes over the drag. Accepting the event keeps QDialog from also
      // handling the press.
      windowHandle()->startSystemResize(edges);
      event->accept();
      return;
    }
  }
  QDialog::mousePressEvent(event);
}

void TaFrm::mouseMoveEvent(QMouseEvent* event) {
  // Only when no button is held, so the cursor does not change while a resize is being dragged.
  if ((windowFlags() & Qt::FramelessWindowHint) && event->buttons() == Qt::NoButton) {
    const Qt::Edges e = EdgesAt(event->position().toPoint(), size());
    if (e == (Qt::TopEdge | Qt::LeftEdge) || e == (Qt::BottomEdge | Qt::RightEdge))
      setCursor(Qt::SizeFDiagCursor);
    else if (e == (Qt::TopEdge | Qt::RightEdge) || e == (Qt::BottomEdge | Qt::LeftEdge))
      setCursor(Qt::SizeBDiagCursor);
    else if (e == Qt::LeftEdge || e == Qt::RightEdge)
      setCursor(Qt::SizeHorCursor);
    else if (e == Qt::TopEdge || e == Qt::BottomEdge)
      setCursor(Qt::SizeVerCursor);
    else
      unsetCursor();
  }
  QDialog::mouseMoveEvent(event);
}
