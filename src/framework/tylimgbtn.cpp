/*
 * Shows a picture in a label that acts as a button. SetPictures sizes it to the normal picture and
 * redraws whichever picture is current. Entering and leaving swap pictures when hover is enabled,
 * and a left release inside it emits Clicked.
 */
#include "framework/tylimgbtn.h"

#include <QMouseEvent>

TylImgBtn::TylImgBtn(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
}

void TylImgBtn::SetPictures(const QPixmap& normal, const QPixmap& hover) {
  m_normal = normal;
  m_hoverPicture = hover;
  setFixedSize(normal.deviceIndependentSize().toSize());
  if (m_showsHover)
    ShowHover();
  else
    ShowNormal();
}

void TylImgBtn::ShowNormal() {
  m_showsHover = false;
  setPixmap(m_normal);
}

void TylImgBtn::ShowHover() {
  m_showsHover = true;
  // Without a hover picture, the normal one stays shown.
  setPixmap(m_hoverPicture.isNull() ? m_normal : m_hoverPicture);
}

void TylImgBtn::enterEvent(QEnterEvent* event) {
  if (m_hover) ShowHover();
  emit Entered();
  QLabel::enterEvent(event);
}

void TylImgBtn::leaveEvent(QEvent* event) {
  if (m_hover) ShowNormal();
  emit Left();
  QLabel::leaveEvent(event);
}

void TylImgBtn::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Pressing inside and then releasing outside the button does not click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}
