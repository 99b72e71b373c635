#pragma once

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QVariant>

// A label with an optional link look (red and underlined under the mouse, blue otherwise) and
// typed text helpers.
class TylLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TylLabel(QWidget* parent = nullptr);
  explicit TylLabel(const QString& text, QWidget* parent = nullptr);

  bool LinkLook() const { return m_linkLook; }
  void SetLinkLook(bool on);

  void Clear() { clear(); }
  // The text read as a date (short format) or a number; null when it is none.
  QVariant AsDate() const;
  QVariant AsNumber() const;
  // Shows the value in its standard text form; null shows nothing.
  void SetAsDate(const QDate& value);
  void SetAsDateTime(const QDateTime& value);
  void SetAsNumber(const QVariant& value);

 signals:
  void Clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyLook(bool hovered);

  bool m_linkLook = false;
};
