#pragma once

#include <QDialog>
#include <QVector>

class QComboBox;
class QLineEdit;
class QPushButton;

// The batch update dialog: a field (by its label) and the text to write into it on every
// selected row. "确定" closes only once a field is chosen.
class TBatchUpdateFrm : public QDialog {
  Q_OBJECT

 public:
  struct TField {
    QString Name;
    QString Label;
  };

  explicit TBatchUpdateFrm(const QVector<TField>& fields, QWidget* parent = nullptr);

  QString FieldName() const;
  QString Value() const;

  QComboBox* FieldBox() const { return m_field; }
  QLineEdit* ValueEdit() const { return m_value; }
  QPushButton* OkButton() const { return m_ok; }

 private:
  QVector<TField> m_fields;
  QComboBox* m_field;
  QLineEdit* m_value;
  QPushButton* m_ok;
};
