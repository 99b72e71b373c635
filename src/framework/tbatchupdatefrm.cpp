/*
 * Builds the batch-update dialog from name/label pairs. The combo lists the labels in the same
 * order as m_fields, so FieldName can map the chosen row back to its name by index alone.
 */
#include "framework/tbatchupdatefrm.h"
#include "framework/thelpfrm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBatchUpdateFrm::TBatchUpdateFrm(const QVector<TField>& fields, QWidget* parent)
    : QDialog(parent), m_fields(fields) {
  setWindowTitle(QStringLiteral("批量修改"));
  THelpFrm::AddHelpKey(this, QStringLiteral("BatchUpdate"));
  auto* group = new QGroupBox(QStringLiteral("批量更新"), this);
  m_field = new QComboBox(group);
  for (const TField& f : fields) m_field->addItem(f.Label);
  // No field is chosen at first, so FieldName is empty until the user picks one.
  m_field->setCurrentIndex(-1);
  m_value = new QLineEdit(group);
  auto* form = new QFormLayout(group);
  form->addRow(QStringLiteral("项目"), m_field);
  form->addRow(QStringLiteral("值为"), m_value);

  auto* buttons = new QDialogButtonBox(this);
  m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  m_ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  setFixedSize(320, 160);

  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // OK does nothing while no field is chosen. An empty value is still accepted.
    if (m_field->currentIndex() >= 0) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString TBatchUpdateFrm::FieldName() const {
  const int i = m_field->currentIndex();
  // Index -1, or any index outside m_fields, gives an empty name.
  return i >= 0 && i < m_fields.size() ? m_fields.at(i).Name : QString();
}

QString TBatchUpdateFrm::Value() const {
  return m_value->text();
}
