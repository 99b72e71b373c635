#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers modal dialogs as they appear: each step waits for a modal window of its class and then
// acts on it (typing, clicking). Steps run in order, one per appearance check, so a dialog that
// stays open after a step can be answered again by the next one.
class TDialogDriver {
 public:
  TDialogDriver() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
  }
  template <class T>
  TDialogDriver& Then(std::function<void(T*)> act) {
    m_steps.append([act](QWidget* w) {
      auto* t = qobject_cast<T*>(w);
      if (!t) return false;
      act(t);
      return true;
    });
    return *this;
  }
  bool Done() const { return m_steps.isEmpty(); }
  int Remaining() const { return m_steps.size(); }

 private:
  void Poll() {
    if (m_steps.isEmpty()) return;
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    if (m_steps.first()(w)) m_steps.removeFirst();
  }
  QTimer m_timer;
  QList<std::function<bool(QWidget*)>> m_steps;
};

// Saves a picture of the widget into $YLFMS_SHOTS when that is set, for looking at the screens.
inline void Shot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("YLFMS_SHOTS");
  if (dir.isEmpty() || !w) return;
  QDir().mkpath(dir);
  w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Types a full file name into a file dialog and presses OK: the typed name is taken as it is,
// without waiting for the dialog to read the folder.
inline void ChooseFile(QFileDialog* d, const QString& file) {
  auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(file);
  static_cast<QDialog*>(d)->accept();
  EXPECT_FALSE(d->isVisible());
}
