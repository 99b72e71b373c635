#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/messageservice.h"
#include "data/tdatabase.h"
#include "data/tschema.h"
#include "data/tylclientdataset.h"
#include "framework/tshellopen.h"
#include "office/toperator.h"

// Rooms as a register list shows them: a hidden key and note, two-level area captions.
class TGridRooms : public TYlClientDataSet {
 public:
  explicit TGridRooms(bool withRows = true) {
    AddField(TFieldKind::Integer, "Id", false, QString());
    AddFieldDef(TFieldKind::WideText, "RoomNo", 20, true, QStringLiteral("门牌编号"));
    AddFieldDef(TFieldKind::WideText, "UnitNo", 20, true, QStringLiteral("单元"));
    AddFieldDef(TFieldKind::WideText, "HouseName", 50, true, QStringLiteral("楼宇"));
    AddField(TFieldKind::Float, "BuildArea", true, QStringLiteral("面积|建筑面积"));
    AddField(TFieldKind::Float, "UseArea", true, QStringLiteral("面积|使用面积"));
    AddField(TFieldKind::Integer, "FloorNo", true, QStringLiteral("楼层"));
    AddFieldDef(TFieldKind::WideText, "Notes", 50, false, QStringLiteral("备注"));
    CreateDataSet();
    if (!withRows) return;
    const struct {
      int Id;
      const char* Room;
      const char* Unit;
      const char* House;
      double Build, Use;
      int Floor;
      const char* Notes;
    } rows[] = {{1, "101", "2", "1号楼", 88.5, 70, 1, "朝南"},
                {2, "102", "1", "1号楼", 90, 72.5, 1, ""},
                {3, "201", "1", "2号楼", 70.25, 60, 2, "O'Brien的房"},
                {4, "202", "2", "2号楼", 100, 80, 2, "a,b"},
                {5, "301", "1", "东区3号楼", 66, 50, 3, "他说\"好\""}};
    for (const auto& r : rows) {
      Append();
      FieldByName("Id").SetValue(r.Id);
      FieldByName("RoomNo").SetValue(QString::fromUtf8(r.Room));
      FieldByName("UnitNo").SetValue(QString::fromUtf8(r.Unit));
      FieldByName("HouseName").SetValue(QString::fromUtf8(r.House));
      FieldByName("BuildArea").SetValue(r.Build);
      FieldByName("UseArea").SetValue(r.Use);
      FieldByName("FloorNo").SetValue(r.Floor);
      FieldByName("Notes").SetValue(QString::fromUtf8(r.Notes));
      Post();
    }
    First();
  }
  QList<int> Ids() {
    QList<int> out;
    const int keep = RecNo();
    for (int row = 0; row < RecordCount(); ++row) out << Cell(row, 0).toInt();
    SetRecNo(keep);
    return out;
  }
};

// Widget tests with a fresh local database, scripted messages, "sa" logged in and a shell
// opener that only records what it was asked to open.
class TGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_messages = std::make_unique<TScriptedResponder>();
    m_layer = std::make_unique<TDataLayer>();
    ASSERT_TRUE(TheDatabase().Connect(
        QStringLiteral("Provider=SQLite;Data Source=%1;").arg(m_dir.filePath(QStringLiteral("gui.db")))));
    TSchema::Create(TheDatabase());
    CurrentOperator().Clear();
    CurrentOperator().LoginId = QStringLiteral("sa");
    m_previousOpener = SetShellOpener([this](const QString& file) {
      m_opened << file;
      return m_openerAnswer;
    });
  }
  void TearDown() override {
    SetShellOpener(m_previousOpener);
    CurrentOperator().Clear();
    m_layer.reset();
    m_messages.reset();
  }

  TScriptedResponder& Msgs() { return *m_messages; }
  QStringList Texts() const {
    QStringList out;
    for (const auto& s : m_messages->Shown()) out << s.Text;
    return out;
  }
  QString Path(const QString& name) const { return m_dir.filePath(name); }
  void LogInWithout() {
    CurrentOperator().LoginId = QStringLiteral("clerk");
    CurrentOperator().Rights = QStringLiteral(",10002,");
  }

  QTemporaryDir m_dir;
  QStringList m_opened;
  bool m_openerAnswer = true;

 private:
  std::unique_ptr<TScriptedResponder> m_messages;
  std::unique_ptr<TDataLayer> m_layer;
  TShellOpener m_previousOpener;
};

// A double click as the mouse produces it: press, release, double click, release.
inline void MouseDoubleClick(QWidget* widget, const QPoint& at) {
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(widget, &dbl);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// Acts on the next modal dialog of type T once it is shown; the action is to close it. When none
// appears within two seconds, or the action leaves it open, the test fails and the dialog is
// closed, so that a dialog never hangs the run.
template <class T>
void WhenShown(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      act(dialog);
      QTimer::singleShot(2000, dialog, [dialog] {
        if (!dialog->isVisible()) return;
        ADD_FAILURE() << "the dialog was left open";
        if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
      });
      return;
    }
    if (clock->elapsed() > 2000) {
      timer->stop();
      timer->deleteLater();
      delete clock;
      ADD_FAILURE() << "the expected dialog did not appear";
      if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
    }
  });
  timer->start(10);
}
