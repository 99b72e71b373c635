/*
 * Runs the two-page export wizard over a data table. Page one moves captioned fields between the
 * available and chosen lists, and each item carries its field index under FieldRole. Page two
 * picks a TFormat and a file name. NextClick advances the stacked pages and, on the last page,
 * calls Export. Export checks the choices, builds columns in the chosen order and passes the write
 * for that format to RunExport. UpdateButtons follows every list or page change.
 */
#include "framework/tdataexporterfrm.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <iterator>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatatable.h"
#include "framework/texportprogress.h"
#include "framework/tfixedrows.h"
#include "framework/thelpfrm.h"
#include "framework/tshellopen.h"
#include "office/tdataexport.h"
#include "office/txlsxexport.h"

namespace {

// Caption labels the radio button, Extension is given to the file name, and Filter goes to the
// save dialog.
struct TFormatInfo {
  const char* Caption;
  const char* Extension;
  const char* Filter;
};

// Rows are indexed by TFormat values, so their order must match the enum; FormatOrder changes only
// the order shown on the page.
const TFormatInfo Formats[] = {
    {"文本文件 (*.txt)", "txt", "文本文件(*.txt)"},
    {"Microsoft Excel电子表格 (*.xls)", "xls", "Microsoft Excel 电子表格 (*.xls)"},
    {"网页 (*.html)", "html", "网页文件(*.htm *.html)"},
    {"CSV文件 (*.csv)", "csv", "CSV文件(*.csv)"},
    {"Excel 工作簿 (*.xlsx)", "xlsx", "Excel 工作簿(*.xlsx)"},
};
// Five entries; this bounds the index check in FormatChosen.
constexpr int FormatCount = int(std::size(Formats));
// The workbook comes first: it is what a spreadsheet can sort and add up.
constexpr int FormatOrder[] = {TDataExporterFrm::XlsxFormat, TDataExporterFrm::TextFormat,
                               TDataExporterFrm::ExcelTextFormat, TDataExporterFrm::HtmlFormat,
                               TDataExporterFrm::CsvFormat};

// Each list item stores its field's position in the table, so the export does not depend on
// captions, which may repeat.
constexpr int FieldRole = Qt::UserRole;

void Say(const QString& text) {
  Messages().Ask(text, IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
}

// The name with its extension replaced (or added when it has none), the folder left alone.
QString ChangeFileExt(const QString& name, const QString& extension) {
  // The extension is replaced only when the last dot comes after the last separator. "out.txt"
  // with xlsx gives "out.xlsx". "C:\a.b\report" gives "C:\a.b\report.xlsx", because its dot sits
  // in the folder part.
  const int slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  const int dot = name.lastIndexOf(u'.');
  const QString base = dot > slash ? name.left(dot) : name;
  return base + u'.' + extension;
}

}  // namespace

TDataExporterFrm::TDataExporterFrm(TDataTable* dataSet, QWidget* parent) : QDialog(parent), m_table(dataSet) {
  setWindowTitle(QStringLiteral("导出..."));
  THelpFrm::AddHelpKey(this, QStringLiteral("DataExporter"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  m_pages = new QStackedWidget(this);
  // Page 0 is the columns page and page 1 the output page. NextClick treats the last page as the
  // one that exports.
  m_pages->addWidget(CreateColumnsPage());
  m_pages->addWidget(CreateOutputPage());

  m_prior = new QPushButton(QStringLiteral("上一步(&P)"), this);
  m_next = new QPushButton(QStringLiteral("下一步(&N)"), this);
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  auto* help = new QPushButton(QStringLiteral("帮助"), this);
  m_next->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_prior);
  buttons->addWidget(m_next);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages, 1);
  layout->addLayout(buttons);
  // The dialog is fixed at its layout's size, but never smaller than 520x400.
  setFixedSize(sizeHint().expandedTo(QSize(520, 400)));

  connect(m_prior, &QPushButton::clicked, this, &TDataExporterFrm::PriorClick);
  connect(m_next, &QPushButton::clicked, this, &TDataExporterFrm::NextClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, &TDataExporterFrm::HelpClick);
  m_pages->setCurrentIndex(0);
  // Disables Prior on page 0 and the column buttons until a list has a current row.
  UpdateButtons();
}

QWidget* TDataExporterFrm::CreateColumnsPage() {
  auto* page = new QGroupBox(QStringLiteral("选择数据列"), m_pages);
  m_available = new QListWidget(page);
  m_chosen = new QListWidget(page);
  FixRowHeights(m_available);
  FixRowHeights(m_chosen);
  // Every field with a caption, hidden ones too; a field without one is an inner key that means
  // nothing to the reader of the file.
  if (m_table)
    for (int f = 0; f < m_table->FieldCount(); ++f) {
      const TFieldDef& def = m_table->FieldDef(f);
      // A caption that is only blanks counts as missing.
      if (def.Caption.trimmed().isEmpty()) continue;
      auto* item = new QListWidgetItem(def.Caption, m_available);
      // f is the field's index in the table, not the item's row in the list.
      item->setData(FieldRole, f);
    }
  m_add = new QPushButton(QStringLiteral(" >"), page);
  m_addAll = new QPushButton(QStringLiteral("全选"), page);
  m_remove = new QPushButton(QStringLiteral("< "), page);
  m_upBtn = new QPushButton(QStringLiteral("上移"), page);
  m_downBtn = new QPushButton(QStringLiteral("下移"), page);
  auto* note = new QLabel(
      QStringLiteral(
          "请从左边列表框中双击或点击\">\"按纽选择您将要导出的列,上下移动按纽可以调整列的前后位置."),
      page);
  note->setWordWrap(true);

  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QStringLiteral("可选项"), page), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("已选项"), page), 0, 2);
  grid->addWidget(m_available, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(m_add);
  middle->addWidget(m_remove);
  middle->addWidget(m_addAll);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);
  grid->addWidget(m_chosen, 1, 2);
  auto* order = new QVBoxLayout;
  order->addStretch();
  order->addWidget(m_upBtn);
  order->addWidget(m_downBtn);
  order->addStretch();
  grid->addLayout(order, 1, 3);
  grid->addWidget(note, 2, 0, 1, 4);
  setTabOrder(m_available, m_add);
  setTabOrder(m_add, m_remove);
  setTabOrder(m_remove, m_addAll);
  setTabOrder(m_addAll, m_chosen);
  setTabOrder(m_chosen, m_upBtn);
  setTabOrder(m_upBtn, m_downBtn);

  connect(m_add, &QPushButton::clicked, this, &TDataExporterFrm::AddClick);
  connect(m_remove, &QPushButton::clicked, this, &TDataExporterFrm::RemoveClick);
  connect(m_addAll, &QPushButton::clicked, this, &TDataExporterFrm::AddAllClick);
  connect(m_upBtn, &QPushButton::clicked, this, [this] { MoveChosen(-1); });
  connect(m_downBtn, &QPushButton::clicked, this, [this] { MoveChosen(1); });
  // The item argument is dropped. AddClick and RemoveClick move whatever row is current.
  connect(m_available, &QListWidget::itemDoubleClicked, this, &TDataExporterFrm::AddClick);
  connect(m_chosen, &QListWidget::itemDoubleClicked, this, &TDataExporterFrm::RemoveClick);
  // Keeps the Add, Remove, Up and Down buttons in step with the current rows of both lists.
  connect(m_available, &QListWidget::currentRowChanged, this, &TDataExporterFrm::UpdateButtons);
  connect(m_chosen, &QListWidget::currentRowChanged, this, &TDataExporterFrm::UpdateButtons);
  return page;
}

QWidget* TDataExporterFrm::CreateOutputPage() {
  auto* page = new QGroupBox(QStringLiteral("输出"), m_pages);
  auto* formatBox = new QGroupBox(QStringLiteral("输出格式"), page);
  auto* formatLayout = new QVBoxLayout(formatBox);
  m_formats = new QButtonGroup(this);
  // Buttons are added in FormatOrder, but each takes its TFormat value as its id. checkedId and
  // idClicked therefore report the format, not its position on the page.
  for (int i : FormatOrder) {
    auto* radio = new QRadioButton(QString::fromUtf8(Formats[i].Caption), formatBox);
    m_formats->addButton(radio, i);
    formatLayout->addWidget(radio);
  }
  auto* where = new QGroupBox(QStringLiteral("输出位置"), page);
  m_fileName = new QLineEdit(where);
  m_browse = new QPushButton(QStringLiteral("浏览..."), where);
  auto* whereLayout = new QHBoxLayout(where);
  auto* fileLabel = new QLabel(QStringLiteral("文件"), where);
  fileLabel->setBuddy(m_fileName);
  whereLayout->addWidget(fileLabel);
  whereLayout->addWidget(m_fileName, 1);
  whereLayout->addWidget(m_browse);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(formatBox);
  layout->addWidget(where);
  layout->addStretch();

  // idClicked fires only for user clicks; SetFormat calls FormatChosen itself.
  connect(m_formats, &QButtonGroup::idClicked, this, &TDataExporterFrm::FormatChosen);
  connect(m_browse, &QPushButton::clicked, this, &TDataExporterFrm::BrowseClick);
  return page;
}

QRadioButton* TDataExporterFrm::FormatButton(int format) const {
  return qobject_cast<QRadioButton*>(m_formats->button(format));
}

int TDataExporterFrm::Format() const {
  return m_formats->checkedId();
}

void TDataExporterFrm::SetFormat(int format) {
  // A format with no button is ignored, and nothing changes.
  if (QAbstractButton* b = m_formats->button(format)) {
    b->setChecked(true);
    FormatChosen(format);
  }
}

void TDataExporterFrm::FormatChosen(int format) {
  // Rejects ids outside the Formats table before indexing it.
  if (format < 0 || format >= FormatCount) return;
  m_filter = QString::fromUtf8(Formats[format].Filter);
  m_extension = QString::fromLatin1(Formats[format].Extension);
  // An empty name stays empty. Otherwise the extension follows the format, so "data.txt" becomes
  // "data.csv" on choosing CSV.
  if (!m_fileName->text().isEmpty()) m_fileName->setText(ChangeFileExt(m_fileName->text(), m_extension));
}

void TDataExporterFrm::BrowseClick() {
  // Offers every file type until a format is chosen.
  const QString file = AskSaveFileName(this, m_filter.isEmpty() ? QStringLiteral("所有文件(*)") : m_filter,
                                       m_extension, m_fileName->text());
  // An empty answer leaves the typed name as it was.
  if (!file.isEmpty()) m_fileName->setText(file);
}

void TDataExporterFrm::HelpClick() {
  THelpFrm::ShowTopic(QStringLiteral("DataExporter"));
}

int TDataExporterFrm::PageIndex() const {
  return m_pages->currentIndex();
}

void TDataExporterFrm::PriorClick() {
  // On the first page there is nothing to go back to.
  if (m_pages->currentIndex() == 0) return;
  m_pages->setCurrentIndex(m_pages->currentIndex() - 1);
  // Going back from the last page restores the label that "确定(&N)" replaced.
  m_next->setText(QStringLiteral("下一步(&N)"));
  UpdateButtons();
}

void TDataExporterFrm::NextClick() {
  // Before the last page, Next only advances the page; the label turns to "确定(&N)" on arrival at
  // the last page.
  if (m_pages->currentIndex() < m_pages->count() - 1) {
    m_pages->setCurrentIndex(m_pages->currentIndex() + 1);
    if (m_pages->currentIndex() == m_pages->count() - 1) m_next->setText(QStringLiteral("确定(&N)"));
    UpdateButtons();
    return;
  }
  // A failed or refused export keeps the wizard open on the output page.
  if (Export()) accept();
}

bool TDataExporterFrm::Export() {
  // The checks run in order: columns, format, file name, then overwrite. The first one that fails
  // stops the export, and only the file-name check moves focus.
  if (m_chosen->count() == 0) {
    Say(QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."));
    return false;
  }
  if (Format() < 0) {
    Say(QStringLiteral("必须指定要导出的格式."));
    return false;
  }
  const QString file = m_fileName->text().trimmed();
  if (file.isEmpty()) {
    Say(QStringLiteral("必须指定要导出的文件位置."));
    m_fileName->setFocus();
    return false;
  }
  // An existing file is overwritten only after an explicit Yes; any other answer stops the export.
  if (QFileInfo::exists(file) &&
      Messages().Ask(QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?"),
                     IMessageService::TIcon::Warning,
                     IMessageService::TButtons::YesNo) != IMessageService::TAnswer::Yes)
    return false;
  // m_table is a QPointer, so it reads null if the table has been destroyed meanwhile, and then
  // nothing is written.
  if (!m_table) return false;

  QVector<TExportColumn> columns;
  // Columns follow the chosen list's top-to-bottom order. Each pairs the field index stored under
  // FieldRole with the item's caption.
  for (int i = 0; i < m_chosen->count(); ++i)
    columns.append({m_chosen->item(i)->data(FieldRole).toInt(), m_chosen->item(i)->text()});
  try {
    const int format = Format();
    const TDataTable* table = m_table;
    // A false answer from RunExport makes Export return false, skipping the success prompt.
    if (!RunExport(this, table->RecordCount(), file, [&](const TDataExport::TProgress& progress) {
          switch (format) {
            // Both tab formats share one writer; they differ only in the file extension.
            case TextFormat:
            case ExcelTextFormat:
              TDataExport::WriteSeparated(*table, columns, u'\t', file, progress);
              break;
            case HtmlFormat:
              TDataExport::WriteHtml(*table, columns, file, progress);
              break;
            case XlsxFormat:
              TXlsxExport::Write(*table, columns, file, progress);
              break;
            // Only CsvFormat reaches here, since the format was checked to be non-negative and the
            // other ids have cases.
            default:
              TDataExport::WriteSeparated(*table, columns, u',', file, progress);
              break;
          }
        }))
      return false;
  } catch (const EYlError& e) {
    // Errors of this type are shown as an error message and keep the wizard open; other exceptions
    // are not caught here.
    Messages().Ask(e.Message(), IMessageService::TIcon::Error, IMessageService::TButtons::Ok);
    return false;
  }
  // The count is the table's RecordCount, all its records. The file is opened only on OK.
  if (Messages().Ask(
          QStringLiteral("\r\n数据导出成功,共 %1条记录,是否现在就打开?    ").arg(m_table->RecordCount()),
          IMessageService::TIcon::Question,
          IMessageService::TButtons::OkCancel) == IMessageService::TAnswer::Ok)
    OpenExportedFile(file);
  return true;
}

// ---- columns page -------------------------------------------------------------------------

void TDataExporterFrm::MoveEntry(QListWidget* from, QListWidget* to) {
  // After the take, the item that slides into the old row becomes current, or the new last row
  // when the last one was moved. With three rows, moving row 2 leaves row 1 current.
  const int row = from->currentRow();
  if (row < 0) return;
  // The moved item goes to the end of the target list.
  to->addItem(from->takeItem(row));
  if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
}

void TDataExporterFrm::AddClick() {
  MoveEntry(m_available, m_chosen);
  UpdateButtons();
}

void TDataExporterFrm::AddAllClick() {
  while (m_available->count() > 0) {
    // Always moving row 0 keeps the available list's order in the chosen list.
    m_available->setCurrentRow(0);
    MoveEntry(m_available, m_chosen);
  }
  UpdateButtons();
}

void TDataExporterFrm::RemoveClick() {
  MoveEntry(m_chosen, m_available);
  UpdateButtons();
}

void TDataExporterFrm::MoveChosen(int step) {
  const int row = m_chosen->currentRow();
  const int to = row + step;
  // Up on the first row, Down on the last, or no current row does nothing.
  if (row < 0 || to < 0 || to >= m_chosen->count()) return;
  // Taking the row and inserting it at row+step swaps neighbours, because step is always -1 or 1.
  m_chosen->insertItem(to, m_chosen->takeItem(row));
  m_chosen->setCurrentRow(to);
}

QString TDataExporterFrm::SelectedFields() const {
  QString text;
  // Every caption, the last included, ends with CRLF, the form SetSelectedFields reads.
  for (int i = 0; i < m_chosen->count(); ++i) text += m_chosen->item(i)->text() + QStringLiteral("\r\n");
  return text;
}

void TDataExporterFrm::SetSelectedFields(const QString& captions) {
  for (const QString& caption :
       captions.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts)) {
    // Matches captions exactly. A caption not in the available list, for example one already
    // chosen, is skipped; with duplicate captions, the first is taken.
    const QList<QListWidgetItem*> found = m_available->findItems(caption, Qt::MatchExactly);
    if (found.isEmpty()) continue;
    m_available->setCurrentItem(found.first());
    AddClick();
  }
}

void TDataExporterFrm::UpdateButtons() {
  // Up and Down stay enabled even at the ends of the list; MoveChosen ignores moves out of range.
  const bool chosenSelected = m_chosen->currentRow() >= 0;
  m_add->setEnabled(m_available->count() > 0 && m_available->currentRow() >= 0);
  m_addAll->setEnabled(m_available->count() > 0);
  m_remove->setEnabled(chosenSelected);
  m_upBtn->setEnabled(chosenSelected);
  m_downBtn->setEnabled(chosenSelected);
  m_prior->setEnabled(m_pages->currentIndex() > 0);
}
