#pragma once

#include <QDialog>
#include <QPointer>

#include "data/tdatatable.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The export wizard "导出...": page one chooses the columns (any field of the data set with a
// caption, hidden ones too) and their order, page two the format (an .xlsx workbook, tab text, tab
// text as .xls, HTML, CSV) and the file. Closing with OK checks the choices, writes the file, and offers to
// open it.
class TDataExporterFrm : public QDialog {
  Q_OBJECT

 public:
  // The numbers of the four separated and HTML formats are those of the stored choice; the workbook
  // is listed first on the page.
  enum TFormat { TextFormat, ExcelTextFormat, HtmlFormat, CsvFormat, XlsxFormat };

  TDataExporterFrm(TDataTable* dataSet, QWidget* parent = nullptr);

  // The captions of the chosen columns, one per line; writing chooses, line by line, the
  // available entry with that caption.
  QString SelectedFields() const;
  void SetSelectedFields(const QString& captions);

  // -1 until a format is chosen.
  int Format() const;
  void SetFormat(int format);
  int PageIndex() const;
  // "下一步(&N)": the next page, or on the last page the checks and the export.
  void NextClick();
  void PriorClick();

  QListWidget* ListBox1() const { return m_available; }
  QListWidget* ListBox2() const { return m_chosen; }
  QPushButton* AddBtn1() const { return m_add; }
  QPushButton* RemoveBtn1() const { return m_remove; }
  QPushButton* AddAllBtn1() const { return m_addAll; }
  QPushButton* UpBtn1() const { return m_upBtn; }
  QPushButton* DownBtn1() const { return m_downBtn; }
  QPushButton* PriorButton() const { return m_prior; }
  QPushButton* NextButton() const { return m_next; }
  QRadioButton* FormatButton(int format) const;
  QLineEdit* EdtFileName1() const { return m_fileName; }
  QPushButton* Button2() const { return m_browse; }

  void AddClick();
  void RemoveClick();
  // "全选": every available column, in list order, to the end of the chosen ones.
  void AddAllClick();
  void MoveChosen(int step);

 private:
  QWidget* CreateColumnsPage();
  QWidget* CreateOutputPage();
  void FormatChosen(int format);
  void BrowseClick();
  void HelpClick();
  bool Export();
  static void MoveEntry(QListWidget* from, QListWidget* to);
  void UpdateButtons();

  QPointer<TDataTable> m_table;
  QStackedWidget* m_pages;
  QListWidget* m_available;
  QListWidget* m_chosen;
  QPushButton* m_add;
  QPushButton* m_remove;
  QPushButton* m_addAll;
  QPushButton* m_upBtn;
  QPushButton* m_downBtn;
  QButtonGroup* m_formats;
  QLineEdit* m_fileName;
  QPushButton* m_browse;
  QPushButton* m_prior;
  QPushButton* m_next;
  QString m_filter;
  QString m_extension;
};
