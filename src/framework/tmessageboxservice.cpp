/*
 * Shows one modal QMessageBox, translating the service's icon and button choices into Qt's,
 * captioning the standard buttons in Chinese and mapping the pressed button back to the service's
 * answer.
 */
#include "framework/tmessageboxservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "data/productinfo.h"

IMessageService::TAnswer TMessageBoxService::Ask(const QString& text, TIcon icon, TButtons buttons,
                                                 const QString& title) {
  // A box over the start-up's splash is a window of its own: the splash steps back for it.
  QWidget* owner = QApplication::activeWindow();
  if (owner && owner->windowType() == Qt::SplashScreen) owner = nullptr;
  QMessageBox box(owner);
  // An empty title falls back to the product title.
  box.setWindowTitle(title.isEmpty() ? QString::fromUtf16(ProductInfo::Title) : title);
  box.setText(text);
  switch (icon) {
    case TIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case TIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case TIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case TIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (buttons) {
    case TButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case TButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case TButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Ok, "确定"},
                                                                          {QMessageBox::Cancel, "取消"},
                                                                          {QMessageBox::Yes, "是"},
                                                                          {QMessageBox::No, "否"}};
  // box.button answers null for a button the chosen set lacks, so only the buttons actually shown
  // are renamed; for example, OkCancel renames two and skips Yes and No.
  for (const auto& [button, caption] : captions)
    if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(caption));
  switch (box.exec()) {
    case QMessageBox::Ok:
      return TAnswer::Ok;
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    // Every other result, Cancel included, answers Cancel.
    default:
      return TAnswer::Cancel;
  }
}
