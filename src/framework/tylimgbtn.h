#pragma once

#include <QLabel>
#include <QPixmap>

// A picture button: a normal and a hover picture; with hover on, the mouse over it shows the
// hover picture. Entering and leaving are reported either way.
class TylImgBtn : public QLabel {
  Q_OBJECT

 public:
  explicit TylImgBtn(QWidget* parent = nullptr);

  void SetPictures(const QPixmap& normal, const QPixmap& hover);
  bool HoverEnabled() const { return m_hover; }
  void SetHoverEnabled(bool on) { m_hover = on; }
  void ShowNormal();
  void ShowHover();
  bool ShowsHover() const { return m_showsHover; }
  QString Hint() const { return m_hint; }
  void SetHint(const QString& hint) { m_hint = hint; }

 signals:
  void Entered();
  void Left();
  void Clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap m_normal;
  QPixmap m_hoverPicture;
  bool m_hover = true;
  bool m_showsHover = false;
  QString m_hint;
};
