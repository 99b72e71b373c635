/*
 * Edits a string list as plain text. Load joins the items with line breaks into the memo under a
 * single tab, and Lines splits the text back after OK. Execute runs the dialog modally and writes
 * the items back only when accepted.
 */
#include "forms/tlistitemeditfrm.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TListItemEditFrm::TListItemEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("ListItemEditFrm"));
  setWindowTitle(QStringLiteral("选项"));
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(Body());
  Memo1 = new QPlainTextEdit(PageControl1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setMinimumSize(320, 260);
  // Tab moves focus instead of inserting a tab character into an item.
  Memo1->setTabChangesFocus(true);
  PageControl1->addTab(Memo1, QString());
  layout->addWidget(PageControl1);
  Memo1->setFocus();
}

bool TListItemEditFrm::Execute(const QString& title, QStringList& items, QWidget* parent) {
  TListItemEditFrm frm(parent);
  frm.Load(title, items);
  if (frm.exec() != QDialog::Accepted) return false;
  items = frm.Lines();
  return true;
}

void TListItemEditFrm::Load(const QString& title, const QStringList& items) {
  PageControl1->setTabText(0, title);
  Memo1->setPlainText(items.join(u'\n'));
}

QStringList TListItemEditFrm::Lines() const {
  QString text = Memo1->toPlainText();
  if (text.isEmpty()) return {};
  // For example, "a\nb\n" gives ["a","b"], while "a\n\nb" keeps the empty middle line; an empty
  // box gives no items rather than one empty string.
  if (text.endsWith(u'\n')) text.chop(1);
  return text.split(u'\n');
}
