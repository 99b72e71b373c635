#pragma once

#include <QWidget>

class QLabel;

// The splash window of the start-up: a picture across the top ("splash" in the home folder or the
// built-in one) and one status line.
class TSplashFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TSplashFrm(QWidget* parent = nullptr);

  // With a text, shows it; with none, adds "." to the text shown. Repaints at once.
  void SetStatus(const QString& text = QString());
  QString Status() const;

 private:
  QLabel* Label1 = nullptr;
};
