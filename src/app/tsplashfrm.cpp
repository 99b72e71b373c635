#include "app/tsplashfrm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "framework/tpictures.h"

TSplashFrm::TSplashFrm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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
}

void TSplashFrm::SetStatus(const QString& text) {
  Label1->setText(text.isEmpty() ? Label1->text() + QLatin1Char('.') : text);
  Label1->repaint();
}

QString TSplashFrm::Status() const {
  return Label1->text();
}
