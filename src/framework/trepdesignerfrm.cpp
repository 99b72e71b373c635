/*
 * A dialog for editing one report template. A rich-text editor holds the body, two line edits hold
 * the header and footer, and two combo boxes hold the paper and orientation; Template() gathers
 * them into a TRepTemplate and SetTemplate spreads one back. Every edit goes through Changed,
 * which marks the window modified and restarts a 400 ms single-shot timer. When that timer fires,
 * UpdatePreview lays out a TRepDocument on a limited number of real records and stacks its first
 * pages into one image. A tree built from the report's data sets, variables and system markers
 * feeds InsertMarker and InsertDataTable, which write into whichever of page, header or footer
 * last had focus.
 */
#include "framework/trepdesignerfrm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatatable.h"
#include "framework/thelpfrm.h"
#include "framework/trep.h"
#include "framework/trepdocument.h"
#include "reports/trepexpander.h"

namespace {

// The marker text an item inserts. Group items are created without it, so a double-click or the
// insert button does nothing on them.
constexpr int MarkerRole = Qt::UserRole;
constexpr int SetRole = Qt::UserRole + 1;  // index of the data set an item belongs to
// Passed to TRepDocument as its record limit, so a preview stays quick on large data sets;
// PreviewPages caps how many pages are stacked into the preview image.
constexpr int PreviewRecords = 50;
constexpr int PreviewPages = 2;

// The order here is the paper combo's index order; SetTemplate selects the first entry for a paper
// name not in this list.
const char* const Papers[] = {"A4", "A3", "A5", "B5", "Letter"};

bool IsNumber(TFieldKind kind) {
  return kind == TFieldKind::Integer || kind == TFieldKind::Float;
}

// Gives every column the same share of the table's width, e.g. 4 columns get 25% each; it is rerun
// after a column is added or removed so the constraints match the new column count.
void EqualColumns(QTextTable* table) {
  QTextTableFormat f = table->format();
  QVector<QTextLength> widths;
  for (int c = 0; c < table->columns(); ++c)
    widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / table->columns()));
  f.setColumnWidthConstraints(widths);
  table->setFormat(f);
}

}  // namespace

// m_page keeps the whole page setup of the loaded template, so settings this window has no control
// for (the margins) survive into Template().
TRepDesignerFrm::TRepDesignerFrm(TRep& rep, const TRepTemplate& tpl, QWidget* parent)
    : QDialog(parent), m_rep(rep), m_page(tpl.Page) {
  setWindowTitle(QStringLiteral("报表设计 - %1").arg(rep.Title()));
  THelpFrm::AddHelpKey(this, QStringLiteral("RepDesigner"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

  m_editor = new QTextEdit(this);
  m_editor->setAcceptRichText(true);
  m_editor->setTabChangesFocus(false);
  m_fields = new QTreeWidget(this);
  m_fields->setColumnCount(2);
  m_fields->setHeaderLabels({QStringLiteral("字段"), QStringLiteral("插入内容")});
  m_fields->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // A fixed pixel width makes the editor wrap at the width FitPageWidth computes from the printed
  // page.
  m_editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
  m_picture = new QLabel(this);
  m_picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_previewArea = new QScrollArea(this);
  m_previewArea->setWidget(m_picture);
  m_previewArea->setWidgetResizable(true);
  m_previewArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_previewArea->setBackgroundRole(QPalette::Dark);
  m_zoom = new QComboBox(this);
  m_zoom->addItems({QStringLiteral("适合宽度"), QStringLiteral("100%")});
  m_problems = new QLabel(this);
  m_problems->setWordWrap(true);
  m_problems->setStyleSheet(QStringLiteral("color:#b00000;"));
  m_header = new QLineEdit(this);
  m_footer = new QLineEdit(this);
  m_header->setPlaceholderText(QStringLiteral("每页顶部的一行,可含 [u_Company] [Page#] 等"));
  m_footer->setPlaceholderText(QStringLiteral("每页底部的一行,如 第[Page#]页 共[TotalPages#]页"));
  m_paper = new QComboBox(this);
  for (const char* p : Papers) m_paper->addItem(QString::fromLatin1(p));
  m_orientation = new QComboBox(this);
  m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
  // Debounces the preview: each change restarts the timer, so the preview is rebuilt 400 ms after
  // the last keystroke, not on every one.
  m_previewTimer = new QTimer(this);
  m_previewTimer->setSingleShot(true);
  m_previewTimer->setInterval(400);

  auto* bar = new QToolBar(this);
  BuildToolBar(bar);

  auto* page = new QHBoxLayout;
  // The buddy lets a label's &H or &F mnemonic move focus into its edit.
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  page->addWidget(label(QStringLiteral("页眉(&H):"), m_header));
  page->addWidget(m_header, 2);
  page->addWidget(label(QStringLiteral("页脚(&F):"), m_footer));
  page->addWidget(m_footer, 2);
  page->addWidget(label(QStringLiteral("纸张:"), m_paper));
  page->addWidget(m_paper);
  page->addWidget(label(QStringLiteral("方向:"), m_orientation));
  page->addWidget(m_orientation);

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(new QLabel(QStringLiteral("双击字段插入到光标处:"), left));
  leftLayout->addWidget(m_fields, 1);
  auto* insert = new QPushButton(QStringLiteral("插入字段(&I)"), left);
  auto* insertTable = new QPushButton(QStringLiteral("插入数据表格(&T)"), left);
  insertTable->setToolTip(QStringLiteral("按所选数据集的可见列插入一个表格:列标题、每条记录一行和合计行"));
  leftLayout->addWidget(insert);
  leftLayout->addWidget(insertTable);

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* previewTitle = new QHBoxLayout;
  previewTitle->addWidget(new QLabel(QStringLiteral("预览(实际数据):"), right), 1);
  previewTitle->addWidget(m_zoom);
  rightLayout->addLayout(previewTitle);
  rightLayout->addWidget(m_previewArea, 1);
  rightLayout->addWidget(m_problems);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(left);
  splitter->addWidget(m_editor);
  splitter->addWidget(right);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 3);
  splitter->setStretchFactor(2, 2);
  splitter->setSizes({260, 560, 420});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar);
  layout->addLayout(page);
  layout->addWidget(splitter, 1);

  BuildFields();
  connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const QString marker = item->data(0, MarkerRole).toString();
    if (!marker.isEmpty()) InsertMarker(marker);
  });
  connect(insert, &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* item = m_fields->currentItem();
    if (item && !item->data(0, MarkerRole).toString().isEmpty())
      InsertMarker(item->data(0, MarkerRole).toString());
  });
  connect(insertTable, &QPushButton::clicked, this, &TRepDesignerFrm::InsertDataTable);
  // Only the page, the header and the footer are remembered, so focus moving to the tree or a
  // button keeps the previous target and a field still lands where the user was typing.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == m_editor || now == m_editor->viewport() || now == m_header || now == m_footer)
      m_lastTarget = now;
  });
  // Every edit funnels into Changed; the signals fired while SetTemplate loads are ignored there
  // through m_loading.
  connect(m_editor, &QTextEdit::textChanged, this, &TRepDesignerFrm::Changed);
  connect(m_header, &QLineEdit::textChanged, this, &TRepDesignerFrm::Changed);
  connect(m_footer, &QLineEdit::textChanged, this, &TRepDesignerFrm::Changed);
  connect(m_paper, &QComboBox::currentIndexChanged, this, &TRepDesignerFrm::Changed);
  connect(m_orientation, &QComboBox::currentIndexChanged, this, &TRepDesignerFrm::Changed);
  connect(m_previewTimer, &QTimer::timeout, this, &TRepDesignerFrm::UpdatePreview);
  connect(m_zoom, &QComboBox::currentIndexChanged, this, &TRepDesignerFrm::ShowPreviewPages);
  // Resizing the preview's viewport rescales the pictures in fit-width mode (see eventFilter).
  m_previewArea->viewport()->installEventFilter(this);
  // Paper and orientation change the printable width, so the editor's wrap width is refitted;
  // unlike Changed, this also runs during SetTemplate.
  connect(m_paper, &QComboBox::currentIndexChanged, this, &TRepDesignerFrm::FitPageWidth);
  connect(m_orientation, &QComboBox::currentIndexChanged, this, &TRepDesignerFrm::FitPageWidth);

  // Runs after all connections, so the loaded template gets its fitted width and first preview;
  // m_fontSize already exists because BuildToolBar ran above.
  SetTemplate(tpl);
  m_fontSize->setEditText(QString::number(m_editor->currentFont().pointSizeF()));
  const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                     : QRect(0, 0, 1280, 800);
  // At most 1260 by 800, else 95% of the screen's width and 90% of its height; without a primary
  // screen the 1280 by 800 fallback gives 1216 by 720.
  resize(qMin(1260, screen.width() * 95 / 100), qMin(800, screen.height() * 9 / 10));
  m_editor->setFocus();
}

TRepDesignerFrm::~TRepDesignerFrm() = default;

QString TRepDesignerFrm::FileFilter() {
  return QStringLiteral("报表模板文件 (*.ylr);;所有文件 (*)");
}

void TRepDesignerFrm::BuildToolBar(QToolBar* bar) {
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The slot may be a member function or a lambda; connecting with this as context disconnects it
  // when the dialog goes, and a shortcut is set only when one is given.
  auto add = [&](const QString& text, auto slot, const QKeySequence& key = {}) {
    QAction* a = bar->addAction(text);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add(
      QStringLiteral("保存"), [this] { Save(); }, QKeySequence::Save);
  add(QStringLiteral("打开..."), &TRepDesignerFrm::OpenFile, QKeySequence::Open);
  add(QStringLiteral("另存为..."), &TRepDesignerFrm::SaveToFile, QKeySequence::SaveAs);
  bar->addSeparator();
  add(QStringLiteral("撤销"), [this] { m_editor->undo(); });
  add(QStringLiteral("重做"), [this] { m_editor->redo(); });
  bar->addSeparator();
  // triggered carries the new checked state; mergeCurrentCharFormat applies it to the selection,
  // or to the format typed next when nothing is selected.
  QAction* bold = add(
      QStringLiteral("粗体"),
      [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        m_editor->mergeCurrentCharFormat(f);
      },
      QKeySequence::Bold);
  QAction* italic = add(
      QStringLiteral("斜体"),
      [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        m_editor->mergeCurrentCharFormat(f);
      },
      QKeySequence::Italic);
  QAction* underline = add(
      QStringLiteral("下划线"),
      [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        m_editor->mergeCurrentCharFormat(f);
      },
      QKeySequence::Underline);
  for (QAction* a : {bold, italic, underline}) a->setCheckable(true);
  m_fontSize = new QComboBox(bar);
  m_fontSize->setEditable(true);
  m_fontSize->setToolTip(QStringLiteral("字号"));
  for (const char* size :
       {"8", "9", "10", "10.5", "11", "12", "14", "16", "18", "20", "22", "24", "28", "36"})
    m_fontSize->addItem(QString::fromLatin1(size));
  bar->addWidget(m_fontSize);
  // Text that is not a number or is not positive, such as "abc" or "0", is ignored.
  connect(m_fontSize, &QComboBox::textActivated, this, [this](const QString& text) {
    bool ok = false;
    const double size = text.toDouble(&ok);
    if (!ok || size <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    m_editor->mergeCurrentCharFormat(f);
    m_editor->setFocus();
  });
  // Keeps the toggles and size box in step with the text at the cursor. A format with no point
  // size of its own reports 0, so the editor's default font size is shown instead.
  connect(m_editor, &QTextEdit::currentCharFormatChanged, this, [=, this](const QTextCharFormat& f) {
    bold->setChecked(f.fontWeight() >= QFont::Bold);
    italic->setChecked(f.fontItalic());
    underline->setChecked(f.fontUnderline());
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : m_editor->font().pointSizeF();
    m_fontSize->setEditText(QString::number(size));
  });
  bar->addSeparator();
  // AlignAbsolute keeps left and right literal even under a right-to-left layout direction.
  add(QStringLiteral("左对齐"), [this] { m_editor->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); });
  add(QStringLiteral("居中"), [this] { m_editor->setAlignment(Qt::AlignHCenter); });
  add(QStringLiteral("右对齐"), [this] { m_editor->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); });
  bar->addSeparator();
  add(QStringLiteral("插入表格..."), &TRepDesignerFrm::InsertTable);
  // EditTable takes 0 to insert a row, 1 to delete one, 2 to insert a column, and any other value
  // to delete a column.
  add(QStringLiteral("插入行"), [this] { EditTable(0); });
  add(QStringLiteral("删除行"), [this] { EditTable(1); });
  add(QStringLiteral("插入列"), [this] { EditTable(2); });
  add(QStringLiteral("删除列"), [this] { EditTable(3); });
  bar->addSeparator();
  // Opens the report's full preview on the template as edited, saved or not.
  add(QStringLiteral("预览"), [this] { m_rep.PreviewTemplate(Template()); });
  // Closing goes through reject, so unsaved changes are asked about.
  add(QStringLiteral("关闭"), &TRepDesignerFrm::reject);
}

// The item takes its parent's data-set index, so a field or a sum tells InsertDataTable which set
// it belongs to.
QTreeWidgetItem* TRepDesignerFrm::AddField(QTreeWidgetItem* parent, const QString& name,
                                           const QString& marker) {
  auto* item = new QTreeWidgetItem(parent, {name, marker});
  item->setData(0, MarkerRole, marker);
  item->setData(0, SetRole, parent->data(0, SetRole));
  item->setToolTip(0, QStringLiteral("双击插入 %1").arg(marker));
  return item;
}

// For each data set, lists every field as [set.field], greying hidden ones, and adds a count
// marker. A 合计 group is created lazily on the first visible numeric field, with one sum marker per
// such field. For example, a visible Float field Amount captioned 金额 in set m gives "金额 Amount"
// for [m.Amount] and "金额 合计" for [SUM(m.Amount)]. Only the first set starts expanded.
void TRepDesignerFrm::BuildFields() {
  m_fields->clear();
  for (int s = 0; s < m_rep.DataSetCount(); ++s) {
    const TDataTable* set = m_rep.DataSetAt(s);
    const QString name = m_rep.DataSetName(s);
    auto* top = new QTreeWidgetItem(m_fields, {QStringLiteral("%1 数据集").arg(name),
                                               QStringLiteral("%1 条记录").arg(set->RecordCount())});
    top->setData(0, SetRole, s);
    QTreeWidgetItem* sums = nullptr;
    for (int c = 0; c < set->FieldCount(); ++c) {
      const TFieldDef& f = set->FieldDef(c);
      QString text = f.Caption.isEmpty() || f.Caption == f.Name
                         ? f.Name
                         : QStringLiteral("%1 %2").arg(f.Caption, f.Name);
      if (!f.Visible) text += QStringLiteral(" (隐藏)");
      QTreeWidgetItem* item = AddField(top, text, QStringLiteral("[%1.%2]").arg(name, f.Name));
      if (!f.Visible) item->setForeground(0, QBrush(Qt::gray));
      if (IsNumber(f.Kind) && f.Visible) {
        if (!sums) {
          sums = new QTreeWidgetItem(top, {QStringLiteral("合计"), QString()});
          sums->setData(0, SetRole, s);
        }
        AddField(sums, QStringLiteral("%1 合计").arg(f.Caption.isEmpty() ? f.Name : f.Caption),
                 QStringLiteral("[SUM(%1.%2)]").arg(name, f.Name));
      }
    }
    AddField(top, QStringLiteral("记录数"), QStringLiteral("[COUNT(%1)]").arg(name));
    top->setExpanded(s == 0);
  }

  // The group items use index -1, which InsertDataTable treats as no set; each variable is listed
  // twice, as [Name] and as [u.Name].
  auto* variables = new QTreeWidgetItem(m_fields, {QStringLiteral("变量"), QString()});
  variables->setData(0, SetRole, -1);
  auto* user = new QTreeWidgetItem(m_fields, {QStringLiteral("u 用户数据集"), QString()});
  user->setData(0, SetRole, -1);
  for (const TRepData::TVariable& v : m_rep.Variables()) {
    AddField(variables, QStringLiteral("%1 = %2").arg(v.Name, v.Value.trimmed()),
             QStringLiteral("[%1]").arg(v.Name));
    AddField(user, v.Name, QStringLiteral("[u.%1]").arg(v.Name));
  }
  variables->setExpanded(true);

  auto* system = new QTreeWidgetItem(m_fields, {QStringLiteral("系统"), QString()});
  system->setData(0, SetRole, -1);
  // Markers tied to the printout rather than to a data set, such as the page number and page count
  // used in headers and footers.
  const std::pair<const char*, const char*> builtIns[] = {
      {"序号", "[Line#]"},    {"页码", "[Page#]"},    {"总页数", "[TotalPages#]"},
      {"打印日期", "[Date]"}, {"打印时间", "[Time]"}, {"打印日期时间", "[Now]"},
  };
  for (const auto& [name, marker] : builtIns)
    AddField(system, QString::fromUtf8(name), QString::fromLatin1(marker));
  system->setExpanded(true);
}

// Starts from m_page so that settings without a control here are kept; only paper and orientation
// are taken from the combos.
TRepTemplate TRepDesignerFrm::Template() const {
  TRepTemplate t;
  t.Body = m_editor->toHtml();
  t.Header = m_header->text();
  t.Footer = m_footer->text();
  t.Page = m_page;
  t.Page.Paper = m_paper->currentText();
  t.Page.Landscape = m_orientation->currentIndex() == 1;
  return t;
}

// m_loading silences Changed while the controls are filled. The undo stack is cleared so undo
// cannot bring back the previous template's text, and the preview is rebuilt at once rather than
// after the timer.
void TRepDesignerFrm::SetTemplate(const TRepTemplate& tpl) {
  m_loading = true;
  m_page = tpl.Page;
  m_editor->setHtml(tpl.Body);
  m_header->setText(tpl.Header);
  m_footer->setText(tpl.Footer);
  // MatchFixedString compares without case, so "a4" selects A4; a paper not in the list selects
  // index 0.
  const int paper = m_paper->findText(tpl.Page.Paper, Qt::MatchFixedString);
  m_paper->setCurrentIndex(paper >= 0 ? paper : 0);
  m_orientation->setCurrentIndex(tpl.Page.Landscape ? 1 : 0);
  m_editor->document()->clearUndoRedoStacks();
  m_loading = false;
  FitPageWidth();
  SetModified(false);
  UpdatePreview();
}

bool TRepDesignerFrm::IsModified() const {
  return m_modified;
}

// The title shows " *" while there are unsaved changes.
void TRepDesignerFrm::SetModified(bool modified) {
  m_modified = modified;
  setWindowTitle(
      QStringLiteral("报表设计 - %1%2").arg(m_rep.Title(), modified ? QStringLiteral(" *") : QString()));
}

void TRepDesignerFrm::Changed() {
  if (m_loading) return;
  SetModified(true);
  m_previewTimer->start();
}

// Converts the printable width from millimetres to editor pixels and adds the document margin on
// both sides. For example, 170 mm at 96 dpi gives 170 / 25.4 * 96 ≈ 642.5, rounded to 643 px; with
// a 4 px margin the wrap width is 651.
void TRepDesignerFrm::FitPageWidth() {
  // The page is edited as wide as its text will print, so lines and tables wrap as on paper.
  const TRepTemplate t = Template();
  TRepDocument page(t, m_rep);
  const qreal millimetres = page.PageLayout().paintRect(QPageLayout::Millimeter).width();
  const int width = qRound(millimetres / 25.4 * m_editor->logicalDpiX());
  m_editor->setLineWrapColumnOrWidth(width + 2 * qRound(m_editor->document()->documentMargin()));
}

void TRepDesignerFrm::UpdatePreview() {
  m_previewTimer->stop();
  // Stopping the timer drops a pending timeout, so a direct call is not followed by a second
  // rebuild. The document is kept in m_previewDoc for PreviewText, and because its layout keeps
  // using the picture device that lives with it.
  m_previewDoc =
      std::make_unique<TRepDocument>(Template(), m_rep, QDateTime::currentDateTime(), PreviewRecords);
  const int pages = m_previewDoc->LayoutPictures(m_picture->logicalDpiX());
  const int shown = qMin(pages, PreviewPages);
  QVector<QImage> images;
  int height = 0;
  int width = 0;
  // Pages stack with a 12 px gap, so two 1123 px pages make an image 2258 px tall.
  for (int i = 0; i < shown; ++i) {
    images.append(m_previewDoc->PagePicture(i));
    height += images.last().height() + (i ? 12 : 0);
    width = qMax(width, images.last().width());
  }
  // The 1-pixel minimum keeps the image valid when no page was pictured.
  m_previewPages = QImage(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
  m_previewPages.fill(palette().color(QPalette::Dark));
  QPainter painter(&m_previewPages);
  int y = 0;
  for (const QImage& image : images) {
    painter.drawImage(0, y, image);
    y += image.height() + 12;
  }
  painter.end();
  ShowPreviewPages();

  QStringList notes;
  const QStringList& problems = m_previewDoc->Problems();
  // Lists markers the expansion could not resolve, and whether the record or page cap cut the
  // preview short; the label is hidden when there is nothing to say.
  if (!problems.isEmpty()) notes.append(QStringLiteral("找不到: ") + problems.join(QStringLiteral("; ")));
  if (m_previewDoc->Expansion().Limited)
    notes.append(QStringLiteral("预览只列出每个数据集的前 %1 条记录.").arg(PreviewRecords));
  if (pages > shown) notes.append(QStringLiteral("预览只显示前 %1 页.").arg(shown));
  m_problems->setText(notes.join(QLatin1Char('\n')));
  m_problems->setVisible(!notes.isEmpty());
}

// Nothing is shown before the first preview. Fit-width mode only shrinks, and only when the pages
// are wider than the viewport less 8 px; a viewport narrower than about 50 px shows the pages at
// 100%.
void TRepDesignerFrm::ShowPreviewPages() {
  if (m_previewPages.isNull()) return;
  const int room = m_previewArea->viewport()->width() - 8;
  const bool fit = m_zoom->currentIndex() == 0 && room > 50 && m_previewPages.width() > room;
  m_picture->setPixmap(QPixmap::fromImage(fit ? m_previewPages.scaledToWidth(room, Qt::SmoothTransformation)
                                              : m_previewPages));
}

// Resizes of the preview viewport trigger a rescale; every event still goes on to QDialog.
bool TRepDesignerFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_previewArea->viewport() && event->type() == QEvent::Resize) ShowPreviewPages();
  return QDialog::eventFilter(watched, event);
}

// Only the preview's expansion, so it is capped at the preview's record limit; it is empty before
// any preview exists.
QString TRepDesignerFrm::PreviewText() const {
  if (!m_previewDoc) return {};
  QTextDocument doc;
  doc.setHtml(m_previewDoc->Expansion().Html);
  return doc.toPlainText();
}

// A header or footer that last had focus gets the marker; otherwise it goes into the page at the
// text cursor, which also covers the case where nothing has had focus yet.
void TRepDesignerFrm::InsertMarker(const QString& marker) {
  if (auto* edit = qobject_cast<QLineEdit*>(m_lastTarget)) {
    edit->insert(marker);
    edit->setFocus();
    return;
  }
  m_editor->textCursor().insertText(marker);
  m_editor->setFocus();
}

// The data set comes from the selected tree item. No selection, a group with index -1, or an index
// out of range falls back to set 0; no data set, or no printable column, shows a message instead.
void TRepDesignerFrm::InsertDataTable() {
  int set = 0;
  if (QTreeWidgetItem* item = m_fields->currentItem()) set = item->data(0, SetRole).toInt();
  if (set < 0 || set >= m_rep.DataSetCount()) set = 0;
  const QString html = m_rep.DataSetCount() > 0 ? TRepTemplate::DataTableHtml(m_rep, set) : QString();
  if (html.isEmpty()) {
    ShowInfo(QStringLiteral("该数据集没有可以打印的列."));
    return;
  }
  m_editor->textCursor().insertHtml(html);
  m_editor->setFocus();
}

// Asks for 1 to 100 rows and 1 to 30 columns, 3 by 4 by default, then inserts a full-width table
// with a 1-pixel border, no spacing and 3 px padding, its columns split equally.
void TRepDesignerFrm::InsertTable() {
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("插入表格"));
  auto* rows = new QSpinBox(&dialog);
  rows->setRange(1, 100);
  rows->setValue(3);
  auto* columns = new QSpinBox(&dialog);
  columns->setRange(1, 30);
  columns->setValue(4);
  auto* form = new QFormLayout(&dialog);
  form->addRow(QStringLiteral("行数(&R):"), rows);
  form->addRow(QStringLiteral("列数(&C):"), columns);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return;

  QTextTableFormat f;
  f.setBorder(1);
  f.setCellSpacing(0);
  f.setCellPadding(3);
  f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  QTextTable* table = m_editor->textCursor().insertTable(rows->value(), columns->value(), f);
  EqualColumns(table);
  m_editor->setFocus();
}

// Rows and columns are inserted after the cursor's cell and deleted at it; once the last column is
// removed the widths are no longer set.
void TRepDesignerFrm::EditTable(int action) {
  QTextCursor cursor = m_editor->textCursor();
  QTextTable* table = cursor.currentTable();
  if (!table) {
    ShowInfo(QStringLiteral("请先把光标放在表格中."));
    return;
  }
  const QTextTableCell cell = table->cellAt(cursor);
  switch (action) {
    case 0:
      table->insertRows(cell.row() + 1, 1);
      break;
    case 1:
      table->removeRows(cell.row(), 1);
      break;
    case 2:
      table->insertColumns(cell.column() + 1, 1);
      EqualColumns(table);
      break;
    default:
      table->removeColumns(cell.column(), 1);
      if (table->columns() > 0) EqualColumns(table);
      break;
  }
}

// A failed store shows the error and returns false with the modified mark kept, which lets reject
// keep the window open.
bool TRepDesignerFrm::Save() {
  try {
    m_rep.SaveTemplate(Template().ToBytes());
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    return false;
  }
  SetModified(false);
  return true;
}

// A file that cannot be read, or is not a template of this program, leaves the designer as it was.
// After a load the window is marked modified, because SetTemplate clears the mark but the stored
// template still differs.
void TRepDesignerFrm::OpenFile() {
  QFileDialog dialog(this, QStringLiteral("打开报表模板"),
                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), FileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString name = dialog.selectedFiles().first();
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowInfo(QStringLiteral("无法打开文件 %1").arg(QDir::toNativeSeparators(name)));
    return;
  }
  TRepTemplate tpl;
  if (!TRepTemplate::FromBytes(file.readAll(), &tpl)) {
    ShowInfo(QStringLiteral("所选文件不是本系统的报表模板文件."));
    return;
  }
  SetTemplate(tpl);
  SetModified(true);
}

// The dialog suggests "<title>.ylr" in the documents folder and appends ylr when no suffix is
// typed. The modified mark is left alone, since the template kept by the report is unchanged.
void TRepDesignerFrm::SaveToFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QFileDialog dialog(this, QStringLiteral("另存为报表模板"),
                     QDir(folder).filePath(m_rep.Title() + QStringLiteral(".ylr")), FileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("ylr"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString name = dialog.selectedFiles().first();
  QFile file(name);
  const QByteArray bytes = Template().ToBytes();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush())
    ShowInfo(QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(name)));
}

// Reached by the close action and by Escape. Cancel keeps the window open, Yes closes only if Save
// succeeds, and No discards the changes.
void TRepDesignerFrm::reject() {
  if (m_modified) {
    const IMessageService::TAnswer answer =
        Messages().Ask(QStringLiteral("报表模板已修改,是否保存?"), IMessageService::TIcon::Question,
                       IMessageService::TButtons::YesNoCancel);
    if (answer == IMessageService::TAnswer::Cancel) return;
    if (answer == IMessageService::TAnswer::Yes && !Save()) return;
  }
  QDialog::reject();
}
