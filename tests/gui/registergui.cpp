#include "registergui.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "data/trecordset.h"
#include "data/tschema.h"
#include "guitools.h"
#include "maint/tdemoestate.h"
#include "office/toperator.h"
#include "office/tpicklistset.h"

void RegisterGuiTest::SetUp() {
  m_messages = std::make_unique<TScriptedResponder>();
  m_layer = std::make_unique<TDataLayer>();
  ASSERT_TRUE(TheDatabase().Connect(
      QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_dir.filePath(QStringLiteral("register.db")))));
  TSchema::Create(TheDatabase());
  CurrentOperator().Load(QStringLiteral("sa"));
  TDatabase& db = TheDatabase();
  db.Execute("insert into community(Id, Name)values(1, '翠湖花园')");
  db.Execute("insert into community(Id, Name)values(2, '金桂苑')");
  db.Execute("insert into houses(Id, Name, CommunityId)values(3, 'B楼', 1)");
  db.Execute("insert into houses(Id, Name, CommunityId)values(4, 'A楼', 1)");
  db.Execute("insert into houses(Id, Name, CommunityId)values(5, '1栋', 2)");
  const char* rooms[] = {"(10, '101', 3, '1单元', 1, 88.5)", "(11, '102', 3, '1单元', 1, 90)",
                         "(12, '201', 3, '1单元', 2, 88.5)", "(20, '101', 4, '1单元', 1, 120)",
                         "(30, '301', 5, '2单元', 3, 66.6)"};
  for (const char* r : rooms)
    db.Execute(QStringLiteral("insert into rooms(Id, Name, HouseId, UnitNo, FloorNo, BuildArea)values") + r);
  db.Execute("insert into sales(Id, RoomId, OwnerName)values(200, 30, '赵六')");
  db.Execute("insert into checkins(Id, RoomId, Name)values(100, 30, '张三')");
  TPickListSet::WriteItems(TPickListSet::Roomtype, {QStringLiteral("三室两厅"), QStringLiteral("两室一厅")});
  m_messages->Clear();
}

void RegisterGuiTest::TearDown() {
  Settle();
  CurrentOperator().Clear();
  m_layer.reset();
  m_messages.reset();
}

int RegisterGuiTest::Count(const QString& table) {
  return Value("select count(0) from " + table).toInt();
}

QVariant RegisterGuiTest::Value(const QString& sql) {
  TRecordSet rs;
  if (rs.Open(sql) < 1) return {};
  return rs.Fields(0).Value();
}

void RegisterGuiTest::Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DemoShotsTest::SetUp() {
  if (qEnvironmentVariableIsEmpty("YLFMS_SHOTS")) GTEST_SKIP() << "YLFMS_SHOTS is not set";
  RegisterGuiTest::SetUp();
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
