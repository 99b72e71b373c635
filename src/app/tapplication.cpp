/*
 * Constructing the application sets up the font, style and Qt translations. notify wraps every
 * event delivery in RunCommand. If RunCommand stops an error, handled keeps its false value and
 * the event counts as unhandled.
 */
#include "app/tapplication.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "framework/commandguard.h"
#include "framework/tchinesefont.h"
#include "framework/tylstyle.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetUpLook(*this);
  LoadTranslations(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  RunCommand([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

bool TApplication::LoadTranslations(QApplication& app) {
  // The translator is owned by the application; it is deleted again when the file is not found, so
  // nothing half-loaded is installed.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

void TApplication::SetUpLook(QApplication& app) {
  // Digits, letters and Chinese from one face keep one baseline and one line height.
  app.setFont(ChineseFont(QApplication::font()));
  // The style is only replaced when it is not already a TylStyle, so calling SetUpLook twice
  // leaves the style as it is.
  if (!qobject_cast<TylStyle*>(QApplication::style())) QApplication::setStyle(new TylStyle);
}
