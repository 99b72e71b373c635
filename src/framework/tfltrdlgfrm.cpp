/*
 * Two-page filter dialog: a list of field labels, then a keyword edit, with Next swapped for OK
 * once the second page shows. The list rows are filled in the order of the same vector kept as
 * m_fieldDefs, so a selected row maps straight back to a field name. A double click and the Next
 * button both go through ShowSecondPage, which will not advance without a selection. OK and Return
 * in the keyword edit accept, and the caller reads FieldName and Text after exec.
 */
#include "framework/tfltrdlgfrm.h"
#include "framework/thelpfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TFltrDlgFrm::TFltrDlgFrm(const QVector<TField>& fields, QWidget* parent)
    : QDialog(parent), m_fieldDefs(fields) {
  setWindowTitle(QStringLiteral("过滤"));
  THelpFrm::AddHelpKey(this, QStringLiteral("Fltr"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  m_pages = new QStackedWidget(this);
  auto* first = new QWidget(m_pages);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->setContentsMargins(0, 0, 0, 0);
  firstLayout->addWidget(new QLabel(QStringLiteral("请选择过滤项目"), first));
  m_fields = new QListWidget(first);
  for (const TField& f : fields) m_fields->addItem(f.Label);
  m_fields->setToolTip(QStringLiteral("双击选择快捷确认"));
  firstLayout->addWidget(m_fields);
  auto* hint = new QLabel(QStringLiteral("双击选择快捷确认"), first);
  hint->setEnabled(false);
  firstLayout->addWidget(hint);

  auto* second = new QWidget(m_pages);
  auto* secondLayout = new QVBoxLayout(second);
  secondLayout->setContentsMargins(0, 0, 0, 0);
  secondLayout->addWidget(new QLabel(QStringLiteral("请输入关键字"), second));
  m_text = new QLineEdit(second);
  secondLayout->addWidget(m_text);
  secondLayout->addStretch();
  m_pages->addWidget(first);
  m_pages->addWidget(second);

  m_next = new QPushButton(QStringLiteral("下一步"), this);
  m_ok = new QPushButton(QStringLiteral("确定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  // Next starts disabled and only the selection handler enables it; as the default button it also
  // takes Return on page one.
  m_next->setEnabled(false);
  m_next->setDefault(true);
  // OK stays hidden until page two, so the buttons cannot accept the dialog before a field is
  // chosen.
  m_ok->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_next);
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  layout->addLayout(buttons);
  setFixedSize(300, 320);

  // A row counts as chosen once it is selected, not merely focused.
  connect(m_fields, &QListWidget::itemSelectionChanged, this,
          [this] { m_next->setEnabled(!m_fields->selectedItems().isEmpty()); });
  connect(m_fields, &QListWidget::itemDoubleClicked, this, &TFltrDlgFrm::ShowSecondPage);
  connect(m_next, &QPushButton::clicked, this, &TFltrDlgFrm::ShowSecondPage);
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
  // Return in the keyword edit accepts straight away, also with an empty keyword.
  connect(m_text, &QLineEdit::returnPressed, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TFltrDlgFrm::ChosenRow() const {
  const QList<QListWidgetItem*> chosen = m_fields->selectedItems();
  // Only the first selected item counts; -1 when nothing is selected.
  return chosen.isEmpty() ? -1 : m_fields->row(chosen.first());
}

void TFltrDlgFrm::ShowSecondPage() {
  // The double-click path has no enabled check of its own, so the selection is checked here.
  if (ChosenRow() < 0) return;
  m_pages->setCurrentIndex(1);
  m_next->hide();
  m_ok->show();
  // With Next hidden, OK becomes the default button so Return on page two accepts.
  m_ok->setDefault(true);
  m_text->setFocus();
}

int TFltrDlgFrm::Page() const {
  return m_pages->currentIndex();
}

QString TFltrDlgFrm::FieldName() const {
  const int row = ChosenRow();
  // Empty when no row is selected; otherwise the row indexes m_fieldDefs directly, because the
  // list was filled from it in order.
  return row >= 0 && row < m_fieldDefs.size() ? m_fieldDefs.at(row).Name : QString();
}

QString TFltrDlgFrm::Text() const {
  return m_text->text();
}
