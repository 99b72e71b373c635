#pragma once

#include <QDialog>
#include <QVector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The filter dialog: page one picks a text field by its label, page two takes the text to look
// for. The grid then shows the rows whose field contains the text.
class TFltrDlgFrm : public QDialog {
  Q_OBJECT

 public:
  struct TField {
    QString Name;
    QString Label;
  };

  explicit TFltrDlgFrm(const QVector<TField>& fields, QWidget* parent = nullptr);

  QString FieldName() const;
  QString Text() const;

  QListWidget* FieldList() const { return m_fields; }
  QLineEdit* TextEdit() const { return m_text; }
  QPushButton* NextButton() const { return m_next; }
  QPushButton* OkButton() const { return m_ok; }
  int Page() const;

 private:
  void ShowSecondPage();
  int ChosenRow() const;

  QVector<TField> m_fieldDefs;
  QStackedWidget* m_pages;
  QListWidget* m_fields;
  QLineEdit* m_text;
  QPushButton* m_next;
  QPushButton* m_ok;
};
