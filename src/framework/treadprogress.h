#pragma once

#include <QString>
#include <functional>

class QWidget;
class TBackgroundRead;

// Waits for work on a worker thread under a progress dialog (the title, the text, a status line,
// a "取消" button) while every window keeps painting. The dialog appears after a moment; until
// then only events that are not the user's run, so nothing else starts meanwhile. Returns when
// finished() answers true, or at once when the user cancels (cancel() has then been called).
// Answers true when the work finished without a cancel.
bool WaitForWorker(QWidget* parent, const QString& title, const QString& text,
                   const std::function<bool()>& finished, const std::function<QString()>& status,
                   const std::function<void()>& cancel);

// A read on a worker thread waited for that way. Answers what the read's Adopt answers: the row
// count, or -1 after a failure or a cancel (the set then keeps what it held before).
int RunReadWithProgress(QWidget* parent, TBackgroundRead& read, const QString& text);

class QProgressDialog;

// Long work made of many statements on the screens' own connection (saving a bill of thousands
// of lines), which must stay on this thread: while the object lives, a progress dialog with the
// text appears after a moment and every window keeps painting between the statements. User input
// waits meanwhile, so nothing else starts in the middle of the work. No cancel: the work is one
// transaction that ends by itself.
class TStatementProgress {
 public:
  TStatementProgress(QWidget* parent, const QString& text);
  ~TStatementProgress();
  TStatementProgress(const TStatementProgress&) = delete;
  TStatementProgress& operator=(const TStatementProgress&) = delete;

 private:
  void Beat();

  QWidget* m_parent;
  QString m_text;
  QProgressDialog* m_dialog = nullptr;
  qint64 m_started = 0;
  qint64 m_lastEvents = 0;
};
