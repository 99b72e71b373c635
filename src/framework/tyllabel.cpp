/*
 * Gives a QLabel a link look, drawn by style sheets swapped on mouse entry and leave, a click
 * signal, and conversions between its text and dates or numbers through Formats.
 */
#include "framework/tyllabel.h"

#include <QMouseEvent>

#include "data/formats.h"

TylLabel::TylLabel(QWidget* parent) : QLabel(parent) {}

TylLabel::TylLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TylLabel::SetLinkLook(bool on) {
  m_linkLook = on;
  setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (on) {
    ApplyLook(false);
  } else {
    // Turning the look off clears the whole style sheet, including any set outside this class.
    setStyleSheet(QString());
  }
}

void TylLabel::ApplyLook(bool hovered) {
  setStyleSheet(hovered ? QStringLiteral("color: red; text-decoration: underline;")
                        : QStringLiteral("color: blue; text-decoration: none;"));
}

void TylLabel::enterEvent(QEnterEvent* event) {
  if (m_linkLook) ApplyLook(true);
  QLabel::enterEvent(event);
}

void TylLabel::leaveEvent(QEvent* event) {
  if (m_linkLook) ApplyLook(false);
  QLabel::leaveEvent(event);
}

void TylLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

QVariant TylLabel::AsDate() const {
  const QDateTime dt = Formats::ParseDateTime(text());
  if (!dt.isValid()) return {};
  // A time of midnight gives a plain date; e.g. a text that parses to 9:30 on a day stays a
  // QDateTime.
  return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
}

QVariant TylLabel::AsNumber() const {
  bool ok = false;
  // Surrounding spaces are ignored; the conversion uses the C locale, so a decimal comma fails and
  // gives null.
  const double v = text().trimmed().toDouble(&ok);
  return ok ? QVariant(v) : QVariant();
}

void TylLabel::SetAsDate(const QDate& value) {
  setText(Formats::DateText(value));
}

void TylLabel::SetAsDateTime(const QDateTime& value) {
  setText(Formats::DateTimeText(value));
}

void TylLabel::SetAsNumber(const QVariant& value) {
  // Up to 15 significant digits: 0.1 shows as 0.1, and 1/3 as 0.333333333333333.
  setText(value.isNull() || !value.isValid() ? QString() : QString::number(value.toDouble(), 'g', 15));
}
