#pragma once

#include <QStringList>

#include "framework/tadlgfrm.h"

class QPlainTextEdit;
class QTabWidget;

// The pick-list editor "选项": one tab under the list's title with one item per line.
class TListItemEditFrm : public TADlgFrm {
  Q_OBJECT

 public:
  explicit TListItemEditFrm(QWidget* parent = nullptr);

  // Runs the editor over items; on OK items become the edited lines (empty lines included) and
  // the answer is true; on Cancel items stay as they were.
  static bool Execute(const QString& title, QStringList& items, QWidget* parent = nullptr);

  void Load(const QString& title, const QStringList& items);
  // The lines of the text box; a final line break adds no empty line.
  QStringList Lines() const;

  QTabWidget* PageControl1;
  QPlainTextEdit* Memo1;
};
