#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "data/messageservice.h"
#include "data/tdatabase.h"

// Widget tests of the estate register on a fresh local database with scripted messages and the
// super user logged in. The small estate:
//   community 1 "翠湖花园": building 3 "B楼" (rooms 10 "101", 11 "102", 12 "201"),
//                            building 4 "A楼" (room 20 "101")
//   community 2 "金桂苑":   building 5 "1栋" (room 30 "301", owner 200 "赵六", resident 100 "张三")
// and the layouts pick list "三室两厅","两室一厅".
class RegisterGuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TScriptedResponder& Msgs() { return *m_messages; }
  static int Count(const QString& table);
  static QVariant Value(const QString& sql);
  // Lets queued events (timers of the dialog driver, deferred deletes) run.
  static void Settle(int ms = 30);

 private:
  QTemporaryDir m_dir;
  std::unique_ptr<TScriptedResponder> m_messages;
  std::unique_ptr<TDataLayer> m_layer;
};

// Pictures of screens over the demo estate, written to $YLFMS_SHOTS for a person to look at (run
// under a real display server for faithful fonts). Without that folder the tests have nothing
// to do.
class DemoShotsTest : public RegisterGuiTest {
 protected:
  void SetUp() override;
  // Shows the window, lets it lay out and paint, and saves its picture.
  static void Snap(QWidget* w, const QString& name);
};
