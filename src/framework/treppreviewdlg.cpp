/*
 * Shows a laid-out report in a print preview, prints it, and exports it to PDF, images,
 * OpenDocument text and Excel. The QPrintPreviewWidget draws on a high-resolution QPrinter whose
 * page layout comes from the template. Whenever the widget needs pages it emits paintRequested,
 * and Render answers by having TRepDocument lay out and print onto that printer. The toolbar
 * drives the widget's zoom, paging and orientation, and the page box and count label follow it
 * through UpdatePages. Each export asks for a file, works under a wait cursor and, on success,
 * offers to open the file.
 */
#include "framework/treppreviewdlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/messageservice.h"
#include "framework/thelpfrm.h"
#include "framework/trepdocument.h"
#include "framework/trepxlsxwriter.h"
#include "framework/tshellopen.h"
#include "reports/trepdata.h"

namespace {

QIcon PreviewIcon(const char* name) {
  // Icons come from the images bundled with Qt's own print preview dialog, named like
  // printer-24.png.
  return QIcon(QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-24.png")
                   .arg(QString::fromLatin1(name)));
}

// Keeps the wait cursor up while the report is laid out.
class TWaitCursor {
 public:
  // The cursor is restored when the object goes out of scope, also when the guarded call throws.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A progress dialog for writing many pages; answers false once the user cancels.
class TPageProgress {
 public:
  TPageProgress(QWidget* parent, const QString& text) : m_parent(parent), m_text(text) {}
  // The callback captures this, so the TPageProgress must outlive the run it is passed to; each
  // export keeps it as a local declared before the call.
  TRepDocument::TProgress Callback() {
    return [this](int page, int pages) {
      // The dialog is made only on the first call of a run longer than three pages, so runs of up
      // to three pages never show it and are never stopped. For ten pages, the first call builds a
      // dialog ranging from 0 to 10. It shows only when the run is expected to last past 300 ms.
      if (!m_dialog && pages > 3) {
        m_dialog = std::make_unique<QProgressDialog>(m_text, QStringLiteral("取消"), 0, pages, m_parent);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(300);
      }
      if (!m_dialog) return true;
      m_dialog->setValue(page);
      // After a cancel, every later call answers false, which stops TRepDocument's run.
      return !m_dialog->wasCanceled();
    };
  }

 private:
  QWidget* m_parent;
  QString m_text;
  std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace

TRepPreviewDlg::TRepPreviewDlg(const TRepTemplate& tpl, const TRepData& data, const QString& title,
                               QWidget* parent)
    : QDialog(parent),
      m_data(data),
      m_title(title.trimmed().isEmpty() ? QStringLiteral("报表") : title.trimmed()),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_document(std::make_unique<TRepDocument>(tpl, data)) {
  setWindowTitle(QStringLiteral("打印预览 - %1").arg(m_title));
  THelpFrm::AddHelpKey(this, QStringLiteral("RepPreview"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  // The printer gets the template's page layout before the preview widget is built on it.
  m_printer->setPageLayout(m_document->PageLayout());
  m_printer->setDocName(m_title);

  auto* bar = new QToolBar(this);
  bar->setIconSize(QSize(24, 24));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_preview = new QPrintPreviewWidget(m_printer.get(), this);

  auto add = [&](const char* icon, const QString& text, auto slot) {
    QAction* a = bar->addAction(icon ? PreviewIcon(icon) : QIcon(), text);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add("printer", QStringLiteral("打印"), &TRepPreviewDlg::Print)->setShortcut(QKeySequence::Print);
  bar->addSeparator();
  add(nullptr, QStringLiteral("导出PDF"), &TRepPreviewDlg::ExportPdf);
  add(nullptr, QStringLiteral("导出图片"), &TRepPreviewDlg::ExportImages);
  add(nullptr, QStringLiteral("导出ODF"), &TRepPreviewDlg::ExportOdf);
  add(nullptr, QStringLiteral("导出Excel"), &TRepPreviewDlg::ExportXlsx);
  bar->addSeparator();
  add("zoom-fit-width", QStringLiteral("适合宽度"), [this] { m_preview->fitToWidth(); });
  add("zoom-fit-page", QStringLiteral("整页"), [this] { m_preview->fitInView(); });
  add("zoom-in", QStringLiteral("放大"), [this] { m_preview->zoomIn(); })->setShortcut(QKeySequence::ZoomIn);
  add("zoom-out", QStringLiteral("缩小"), [this] {
    m_preview->zoomOut();
  })->setShortcut(QKeySequence::ZoomOut);
  bar->addSeparator();
  add("go-first", QStringLiteral("首页"), [this] { ShowPage(1); });
  add("go-previous", QStringLiteral("上一页"), [this] {
    ShowPage(m_preview->currentPage() - 1);
  })->setShortcut(Qt::Key_PageUp);
  m_page = new QSpinBox(bar);
  m_page->setMinimum(1);
  bar->addWidget(m_page);
  m_pages = new QLabel(bar);
  bar->addWidget(m_pages);
  add("go-next", QStringLiteral("下一页"), [this] {
    ShowPage(m_preview->currentPage() + 1);
  })->setShortcut(Qt::Key_PageDown);
  add("go-last", QStringLiteral("末页"), [this] { ShowPage(m_preview->pageCount()); });
  bar->addSeparator();
  add("layout-portrait", QStringLiteral("纵向"), [this] { m_preview->setPortraitOrientation(); });
  add("layout-landscape", QStringLiteral("横向"), [this] { m_preview->setLandscapeOrientation(); });
  bar->addSeparator();
  add(nullptr, QStringLiteral("关闭"), &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_preview, 1);

  connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &TRepPreviewDlg::Render);
  connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &TRepPreviewDlg::UpdatePages);
  // The guard keeps UpdatePages, which sets the box to the current page, from setting the
  // preview's page a second time.
  connect(m_page, &QSpinBox::valueChanged, this, [this](int page) {
    if (page != m_preview->currentPage()) m_preview->setCurrentPage(page);
  });

  const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                     : QRect(0, 0, 1280, 800);
  // Example: a 1280x800 available area gives 1100x720, with the width capped at 1100 and the
  // height at 90 percent of 800. The same area is used when there is no primary screen.
  resize(qMin(1100, screen.width() * 9 / 10), qMin(820, screen.height() * 9 / 10));
  m_preview->fitToWidth();
}

TRepPreviewDlg::~TRepPreviewDlg() = default;

int TRepPreviewDlg::PageCount() const {
  // The count comes from the preview's last layout, not from m_document.
  return m_preview->pageCount();
}

void TRepPreviewDlg::Render(QPrinter* printer) {
  // Each refresh of the preview, such as after an orientation change, lays the report out again
  // for the printer's current page. The answer of Print is not checked.
  TWaitCursor wait;
  m_document->Print(*printer);
}

void TRepPreviewDlg::ShowPage(int page) {
  // The preview reports a page change only when it scrolls to it by itself; a page set from here
  // is put into the page box at once.
  m_preview->setCurrentPage(page);
  UpdatePages();
}

void TRepPreviewDlg::UpdatePages() {
  const int pages = m_preview->pageCount();
  // The maximum stays at least 1 so the box keeps a valid range with no pages; the label still
  // shows 0.
  m_page->setMaximum(qMax(1, pages));
  m_page->setValue(qMax(1, m_preview->currentPage()));
  m_pages->setText(QStringLiteral(" / %1 页 ").arg(pages));
}

void TRepPreviewDlg::Print() {
  QPrintDialog dialog(m_printer.get(), this);
  dialog.setWindowTitle(QStringLiteral("打印"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Printing through the preview widget emits paintRequested again for the chosen printer, so
  // Render lays the report out for the settings just picked.
  m_preview->print();
}

QString TRepPreviewDlg::AskFile(const QString& filter, const QString& suffix) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The suggested name is the title plus the suffix, in the Documents folder. Each export takes an
  // empty answer as no file chosen and returns.
  return AskSaveFileName(this, filter, suffix, QDir(folder).filePath(m_title + QLatin1Char('.') + suffix));
}

void TRepPreviewDlg::Done(const QString& file) {
  if (Messages().Ask(QStringLiteral("导出完成,是否打开文件?\r\n%1").arg(QDir::toNativeSeparators(file)),
                     IMessageService::TIcon::Question,
                     IMessageService::TButtons::YesNo) == IMessageService::TAnswer::Yes)
    OpenExportedFile(file);
}

void TRepPreviewDlg::ExportPdf() {
  const QString file = AskFile(QStringLiteral("PDF文件 (*.pdf)"), QStringLiteral("pdf"));
  if (file.isEmpty()) return;
  QString error;
  TPageProgress progress(this, QStringLiteral("正在导出PDF..."));
  bool ok = false;
  {
    // The wait cursor lives in its own block so that it is gone before the message boxes below
    // open.
    TWaitCursor wait;
    ok = m_document->ExportPdf(file, m_title, &error, progress.Callback());
  }
  if (ok) {
    Done(file);
  } else if (!error.isEmpty()) {
    ShowInfo(error);
  }
}

void TRepPreviewDlg::ExportImages() {
  const QString file =
      AskFile(QStringLiteral("PNG图片 (*.png);;JPEG图片 (*.jpg *.jpeg)"), QStringLiteral("png"));
  if (file.isEmpty()) return;
  QString error;
  TPageProgress progress(this, QStringLiteral("正在导出图片..."));
  QStringList written;
  {
    TWaitCursor wait;
    // Pages are written at 150 dpi. Any error text is shown even if some files were written;
    // otherwise the first file written is offered for opening.
    written = m_document->ExportImages(file, 150, &error, progress.Callback());
  }
  if (!error.isEmpty())
    ShowInfo(error);
  else if (!written.isEmpty())
    Done(written.first());
}

void TRepPreviewDlg::ExportOdf() {
  const QString file = AskFile(QStringLiteral("ODF文本文档 (*.odt)"), QStringLiteral("odt"));
  if (file.isEmpty()) return;
  QString error;
  bool ok = false;
  {
    TWaitCursor wait;
    ok = m_document->ExportOdf(file, &error);
  }
  // Unlike the PDF export, a failure is reported even when the error text is empty.
  if (ok)
    Done(file);
  else
    ShowInfo(error);
}

void TRepPreviewDlg::ExportXlsx() {
  const QString file = AskFile(QStringLiteral("Excel工作簿 (*.xlsx)"), QStringLiteral("xlsx"));
  if (file.isEmpty()) return;
  QString error;
  bool ok = false;
  {
    TWaitCursor wait;
    // The Excel file is written straight from the report data rather than from the laid-out pages,
    // so page setup and pagination play no part.
    ok = TRepXlsxWriter::Write(file, m_data, &error);
  }
  if (ok)
    Done(file);
  else
    ShowInfo(error);
}
