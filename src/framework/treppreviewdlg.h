#pragma once

#include <QDialog>
#include <memory>

#include "reports/treptemplate.h"

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class TRepData;
class TRepDocument;

// The preview of a report: its pages as they will print, with printing and the exports (PDF,
// pictures, OpenDocument text and the report's data as a spreadsheet).
class TRepPreviewDlg : public QDialog {
  Q_OBJECT

 public:
  TRepPreviewDlg(const TRepTemplate& tpl, const TRepData& data, const QString& title,
                 QWidget* parent = nullptr);
  ~TRepPreviewDlg() override;

  int PageCount() const;
  QPrintPreviewWidget* PreviewWidget() const { return m_preview; }
  // The page number box of the tool bar.
  QSpinBox* PageBox() const { return m_page; }

  void Print();
  void ExportPdf();
  void ExportImages();
  void ExportOdf();
  void ExportXlsx();

 private:
  QString AskFile(const QString& filter, const QString& suffix);
  void Done(const QString& file);
  void Render(QPrinter* printer);
  void UpdatePages();
  void ShowPage(int page);

  const TRepData& m_data;
  QString m_title;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<TRepDocument> m_document;
  QPrintPreviewWidget* m_preview = nullptr;
  QSpinBox* m_page = nullptr;
  QLabel* m_pages = nullptr;
};
