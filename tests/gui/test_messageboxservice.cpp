/*
 * Checks that TMessageBoxService shows its text unchanged, including the leading CR/LF and the
 * trailing tab, and maps each pressed Chinese button to its answer. A zero-delay timer finds the
 * modal box that Ask opens and clicks the wanted button, so Ask returns that button's answer.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "framework/tmessageboxservice.h"

namespace {

// The box shows the text as given, with Chinese buttons, and answers the button pressed.
TEST(MessageBoxService, ShowsTextAndAnswersTheButtonPressed) {
  struct TCase {
    IMessageService::TButtons Buttons;
    const char* Press;
    IMessageService::TAnswer Expected;
  };
  const TCase cases[] = {
      {IMessageService::TButtons::OkCancel, "取消", IMessageService::TAnswer::Cancel},
      {IMessageService::TButtons::OkCancel, "确定", IMessageService::TAnswer::Ok},
      {IMessageService::TButtons::YesNo, "否", IMessageService::TAnswer::No},
  };
  TMessageBoxService service;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Press);
    QString seen;
    // The timer fires only once Ask's modal loop runs, so the lambda sees the open box; clicking
    // ends the loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = box->text();
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QString::fromUtf8(c.Press)) b->click();
    });
    EXPECT_EQ(
        service.Ask(QStringLiteral("\r\n确定要删除记录吗?\t"), IMessageService::TIcon::Warning, c.Buttons),
        c.Expected);
    EXPECT_EQ(seen, QStringLiteral("\r\n确定要删除记录吗?\t"));
  }
}

}  // namespace
