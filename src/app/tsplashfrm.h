#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// The splash window of the start-up: a picture across the top ("splash" in the home folder or the
// built-in one) and one status line. It steps back while any other window of the program is shown
// (a message box, the connection dialog, a question), so every prompt of the start-up is in front
// and can be answered; it comes back when the prompts are gone.
class TSplashFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TSplashFrm(QWidget* parent = nullptr);
  ~TSplashFrm() override;

  // With a text, shows it; with none, adds "." to the text shown. Repaints at once.
  void SetStatus(const QString& text = QString());
  QString Status() const;

  // Whether the splash has stepped back for another window.
  bool SteppedBack() const { return !m_prompts.isEmpty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ForgetClosedPrompts();

  QLabel* Label1 = nullptr;
  QList<QPointer<QWidget>> m_prompts;
};
