/*
 * Shows the splash centered on the primary screen and watches every object of the application
 * through an event filter installed for the splash's whole life. Each top-level window or dialog
 * that is shown is kept in m_prompts and hides the splash; the splash shows again once the last of
 * them is hidden. SetStatus repaints at once, so the text appears even when no events are
 * processed between start-up steps.
 */
#include "app/tsplashfrm.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "framework/tpictures.h"

TSplashFrm::TSplashFrm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashFrm"));
  setStyleSheet(QStringLiteral("TSplashFrm { border: 1px solid #6d8fb8; background: #f4f7fb; }"));
  setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 6);
  layout->setSpacing(4);
  auto* picture = new QLabel(this);
  picture->setPixmap(TPictures::Load(QStringLiteral("splash")));
  layout->addWidget(picture);
  Label1 = new QLabel(QStringLiteral("正在创建数据连接..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setContentsMargins(10, 0, 10, 0);
  layout->addWidget(Label1);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
  qApp->installEventFilter(this);
}

TSplashFrm::~TSplashFrm() {
  qApp->removeEventFilter(this);
}

bool TSplashFrm::eventFilter(QObject* watched, QEvent* event) {
  // Its own events and non-widgets are ignored; the filter always returns false, so every event
  // still reaches its target.
  if (watched == this || !watched->isWidgetType()) return false;
  if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
  auto* w = static_cast<QWidget*>(watched);
  // Only windows of their own count; menus, tool tips and combo lists open inside a window that
  // is already in front.
  const Qt::WindowType type = w->windowType();
  if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)) return false;
  if (event->type() == QEvent::Show) {
    // A repeated Show of the same window does not add it twice.
    if (!m_prompts.contains(w)) m_prompts.append(w);
    hide();
  } else {
    m_prompts.removeAll(w);
    // Also drops entries whose window was destroyed (null QPointer) or is no longer visible, so a
    // stale entry cannot keep the splash hidden.
    ForgetClosedPrompts();
    if (m_prompts.isEmpty()) {
      show();
      Label1->repaint();
    }
  }
  return false;
}

void TSplashFrm::ForgetClosedPrompts() {
  m_prompts.removeIf([](const QPointer<QWidget>& p) { return !p || !p->isVisible(); });
}

void TSplashFrm::SetStatus(const QString& text) {
  // An empty text appends one dot: "abc" becomes "abc.".
  Label1->setText(text.isEmpty() ? Label1->text() + QLatin1Char('.') : text);
  Label1->repaint();
}

QString TSplashFrm::Status() const {
  return Label1->text();
}
