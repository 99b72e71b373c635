#include <gtest/gtest.h>
#include <QApplication>

#include "app/registerscreens.h"

// Widget tests run on the offscreen platform unless a display is asked for explicitly.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The lists and pickers open their edit dialogs through the registry the program fills at start.
  RegisterEditDialogs();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
