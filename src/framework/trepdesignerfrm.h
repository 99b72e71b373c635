#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "reports/treptemplate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TRep;
class TRepDocument;

// The report designer: the template's page as a word processor shows it (as wide as the printed
// text), a list of the fields of every data set and of the variables to insert as markers, and
// pictures of the first pages filled with the report's real data that follow every change.
//
// "保存" stores the template into the row it was loaded from (the report's tag); "另存为" writes
// it to a template file only; "打开" loads a template file, which a later "保存" stores into the
// same row. The designer cannot create a template of its own.
class TRepDesignerFrm : public QDialog {
  Q_OBJECT

 public:
  TRepDesignerFrm(TRep& rep, const TRepTemplate& tpl, QWidget* parent = nullptr);
  ~TRepDesignerFrm() override;

  // The template as it stands in the designer.
  TRepTemplate Template() const;
  void SetTemplate(const TRepTemplate& tpl);
  bool IsModified() const;

  bool Save();
  void OpenFile();
  void SaveToFile();
  void InsertMarker(const QString& marker);
  void InsertDataTable();
  void UpdatePreview();

  QTextEdit* Editor() const { return m_editor; }
  QTreeWidget* Fields() const { return m_fields; }
  QLabel* PreviewPicture() const { return m_picture; }
  // The text of the preview's report, for a reader of this window that cannot see pictures.
  QString PreviewText() const;
  QLineEdit* HeaderEdit() const { return m_header; }
  QLineEdit* FooterEdit() const { return m_footer; }

  // Names the template files of this program in file dialogs.
  static QString FileFilter();

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFields();
  void BuildToolBar(class QToolBar* bar);
  void InsertTable();
  void EditTable(int action);
  void SetModified(bool modified);
  void FitPageWidth();
  void ShowPreviewPages();
  void Changed();
  QTreeWidgetItem* AddField(QTreeWidgetItem* parent, const QString& name, const QString& marker);

  TRep& m_rep;
  TRepPageSetup m_page;
  QTextEdit* m_editor = nullptr;
  QTreeWidget* m_fields = nullptr;
  QScrollArea* m_previewArea = nullptr;
  QLabel* m_picture = nullptr;
  QComboBox* m_zoom = nullptr;
  std::unique_ptr<TRepDocument> m_previewDoc;
  QImage m_previewPages;  // the first pages, one under the other, at 100%
  QLabel* m_problems = nullptr;
  QLineEdit* m_header = nullptr;
  QLineEdit* m_footer = nullptr;
  QComboBox* m_paper = nullptr;
  QComboBox* m_orientation = nullptr;
  QComboBox* m_fontSize = nullptr;
  QTimer* m_previewTimer = nullptr;
  QWidget* m_lastTarget = nullptr;  // where a field goes: the page, the header or the footer
  bool m_modified = false;
  bool m_loading = false;
};
