#pragma once

#include <QApplication>

// The application object. Every command already runs through the command boundary; this is the
// last net for an error raised by an event handler outside a command: it is shown (EAbort
// silently ignored) instead of ending the program. It also sets up the program's look and makes
// Qt's own texts Chinese.
class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Loads Qt's own Simplified Chinese translations: the standard dialogs (file, colour, print)
  // and buttons, the context menus of the edit fields. Answers whether they were found; without
  // them those texts stay in English.
  static bool LoadTranslations(QApplication& app);
  // The Simplified Chinese face of the CJK font for every window, and the program's style
  // (password fields echo "*").
  static void SetUpLook(QApplication& app);
};
