/*
 * Sets up the register's widget tests: each test gets its own SQLite file in a temporary folder,
 * the full schema, the operator sa, and a small estate of two communities, three buildings and
 * five rooms written through SmallEstate. Settle pumps the event loop for a fixed time and then
 * delivers deferred deletes, so widgets a test let go of are destroyed before TearDown clears the
 * operator and drops the data layer. DemoShotsTest swaps the small estate for the demo estate and
 * runs only when a shots folder is set.
 */
#include "registergui.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "data/trecordset.h"
#include "data/tschema.h"
#include "guitools.h"
#include "maint/tdemoestate.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"
#include "shared/smallestate.h"

void RegisterGuiTest::SetUp() {
  m_messages = std::make_unique<TScriptedResponder>();
  m_layer = std::make_unique<TDataLayer>();
  // When the connection fails, ASSERT_TRUE returns from SetUp only, so derived fixtures must check
  // HasFatalFailure before going on.
  ASSERT_TRUE(TheDatabase().Connect(
      QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_dir.filePath(QStringLiteral("register.db")))));
  TSchema::Create(TheDatabase());
  CurrentOperator().Load(QStringLiteral("sa"));
  using namespace SmallEstate;
  Write({TCommunity{1, QStringLiteral("翠湖花园"), {}}, TCommunity{2, QStringLiteral("金桂苑"), {}}});
  Write({THouse{3, QStringLiteral("B楼"), 1}, THouse{4, QStringLiteral("A楼"), 1},
         THouse{5, QStringLiteral("1栋"), 2}});
  Write({TRoom{10, "101", 3, QStringLiteral("1单元"), 1, 88.5},
         TRoom{11, "102", 3, QStringLiteral("1单元"), 1, 90},
         TRoom{12, "201", 3, QStringLiteral("1单元"), 2, 88.5},
         TRoom{20, "101", 4, QStringLiteral("1单元"), 1, 120},
         TRoom{30, "301", 5, QStringLiteral("2单元"), 3, 66.6}});
  Write(TOwner{200, 30, QStringLiteral("赵六"), {}});
  Write(TResident{100, 30, QStringLiteral("张三"), {}});
  TPickListSet::WriteItems(TPickListSet::Roomtype, {QStringLiteral("三室两厅"), QStringLiteral("两室一厅")});
  // Empties the responder so a test's LastText and Shown see only messages raised by the test
  // itself.
  m_messages->Clear();
}

void RegisterGuiTest::TearDown() {
  // Runs first so pending timers and deferred deletes still find the operator and the data layer
  // in place.
  Settle();
  CurrentOperator().Clear();
  m_layer.reset();
  m_messages.reset();
}

int RegisterGuiTest::Count(const QString& table) {
  return SmallEstate::Count(table);
}

QVariant RegisterGuiTest::Value(const QString& sql) {
  return SmallEstate::Value(sql);
}

void RegisterGuiTest::Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // Objects scheduled with deleteLater are destroyed here, once the timed loop is over.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DemoShotsTest::SetUp() {
  // Skipping before the base SetUp means no database is made at all.
  if (qEnvironmentVariableIsEmpty("YLFMS_SHOTS")) GTEST_SKIP() << "YLFMS_SHOTS is not set";
  RegisterGuiTest::SetUp();
  // Dependent tables are emptied before the ones they refer to, down to community, so the demo
  // fill starts with none of the small estate.
  for (const char* t : {"checkins", "sales", "rooms", "houses", "community"})
    TheDatabase().Execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
  QString message;
  ASSERT_TRUE(TDemoEstate::Fill(message)) << message.toStdString();
}

void DemoShotsTest::Snap(QWidget* w, const QString& name) {
  w->activateWindow();
  Settle(150);
  Shot(w, name);
}
