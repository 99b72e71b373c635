/*
 * The program's main window, built from the ActionDefs table: each entry becomes a QAction that
 * runs a Tmall command, and it is enabled by m_mall.IsAllowed again on each CommandsChanged. The
 * same QAction objects appear in the menus, as movable icons on the business desktop ListView1 and
 * as fixed icons on the master-data strip ListView2. Login loads the operator's saved icon
 * positions into m_items and clicks imgJxc1 to build the desktop, which happens only on the first
 * click. StorePositions copies the icons' places back into m_items, and the first closeEvent saves
 * them, runs the mall's closing steps and backup, and marks the database disconnected.
 */
#include "app/tmainfrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "app/restartrequest.h"
#include "app/taboutfrm.h"
#include "app/tdbconfigfrm.h"
#include "app/tloginfrm.h"
#include "app/tpasswordchangerfrm.h"
#include "data/messageservice.h"
#include "data/productinfo.h"
#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "framework/commandguard.h"
#include "framework/thelpfrm.h"
#include "framework/tpictures.h"
#include "framework/tpubfrm.h"
#include "framework/tylimgbtn.h"
#include "framework/tyllistview.h"
#include "framework/tylpopupmenu.h"
#include "office/tlogin.h"
#include "office/toperator.h"

namespace {

// Name becomes the QAction's objectName, the key that Action(), the list views and the saved
// desktop entries use; Image is an index into PubFrm().Icon32.
struct TActionDef {
  const char* Name;
  const char* Caption;
  int Image;
  TMallCommand Command;
};

// The actions in action-list order: name, caption, picture of the 32 by 32 list, command.
const TActionDef ActionDefs[] = {
    {"RoomInfoAction1", "房产设置", 0, TMallCommand::RoomInfo},
    {"FareitemListAction1", "费用项目", 5, TMallCommand::FareItems},
    {"FareBillAction1", "生成物业费", 1, TMallCommand::FareBill},
    {"MeterListAction1", "仪表设置", 2, TMallCommand::MeterList},
    {"MeterposEditAction1", "抄表录入", 7, TMallCommand::ReadingEntry},
    {"MeterposQueryAction1", "抄表查询", 6, TMallCommand::ReadingQuery},
    {"FareQueryAction1", "费用查询", 6, TMallCommand::FareQuery},
    {"ReceiptAction1", "收取物业费", 8, TMallCommand::Receipt},
    {"SaleListAction1", "业主信息", 9, TMallCommand::SaleList},
    {"CheckinListAction1", "住户信息", 10, TMallCommand::CheckinList},
    {"ReceiptListAction1", "收款查询", 6, TMallCommand::ReceiptList},
    {"FareNoticeAction1", "缴费通知", 2, TMallCommand::FareNotice},
    {"FareTotalAction1", "费用汇总表", 4, TMallCommand::FareTotal},
    {"RecTotalAction1", "收费状况分析", 3, TMallCommand::RecTotal},
    {"MeterpoShareEditAction1", "公表分摊", 11, TMallCommand::ShareEntry},
    {"MeterpoShareListAction1", "公摊查询", 6, TMallCommand::ShareQuery},
};

// A picture stretched over the whole widget: the header, navigation bar and footer bands.
// The first fixedLeft pixels of the picture (an icon at its left end) keep their shape; the rest
// is stretched to the width of the window.
class TBand : public QWidget {
 public:
  // fixedLeft is clamped to the picture's width: 100 on an 80-pixel-wide picture becomes 80, and a
  // negative value becomes 0.
  TBand(const QPixmap& picture, int height, QWidget* parent, int fixedLeft = 0)
      : QWidget(parent), m_picture(picture), m_fixedLeft(qBound(0, fixedLeft, picture.width())) {
    setFixedHeight(height);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_fixedLeft <= 0 || m_picture.isNull()) {
      p.drawPixmap(rect(), m_picture);
      return;
    }
    // The fixed part is scaled by the band-to-picture height ratio, which keeps its shape: a
    // 40×400 picture in a 48-high band gives scale 1.2 and left 48, so the 40×40 left square fills
    // 48×48 and the other 360 columns stretch over width()−48.
    const qreal scale = qreal(height()) / m_picture.height();
    const int left = qRound(m_fixedLeft * scale);
    p.drawPixmap(QRect(0, 0, left, height()), m_picture, QRect(0, 0, m_fixedLeft, m_picture.height()));
    p.drawPixmap(QRect(left, 0, width() - left, height()), m_picture,
                 QRect(m_fixedLeft, 0, m_picture.width() - m_fixedLeft, m_picture.height()));
  }

 private:
  QPixmap m_picture;
  int m_fixedLeft;
};

}  // namespace

// Keeps ActionDefs order; Login passes these names to TDesktop::Load.
QStringList TmainFrm::ActionNames() {
  QStringList names;
  for (const TActionDef& d : ActionDefs) names.append(QString::fromLatin1(d.Name));
  return names;
}

// The 11 icons of ListView1, in this order; together with the 5 master names, each of the 16
// ActionDefs entries appears in exactly one of the two lists.
QStringList TmainFrm::BusinessActionNames() {
  return {QStringLiteral("FareBillAction1"),      QStringLiteral("FareQueryAction1"),
          QStringLiteral("MeterposEditAction1"),  QStringLiteral("MeterpoShareEditAction1"),
          QStringLiteral("MeterposQueryAction1"), QStringLiteral("MeterpoShareListAction1"),
          QStringLiteral("ReceiptAction1"),       QStringLiteral("ReceiptListAction1"),
          QStringLiteral("FareNoticeAction1"),    QStringLiteral("FareTotalAction1"),
          QStringLiteral("RecTotalAction1")};
}

QStringList TmainFrm::MasterActionNames() {
  return {QStringLiteral("RoomInfoAction1"), QStringLiteral("FareitemListAction1"),
          QStringLiteral("MeterListAction1"), QStringLiteral("SaleListAction1"),
          QStringLiteral("CheckinListAction1")};
}

// The order matters: actions exist before the menus and the strip look them up by name, and the
// header, navigation and footer exist before LoadButtonPictures uses their buttons and lblHint2.
TmainFrm::TmainFrm(Tmall& mall, const QStringList& arguments, QWidget* parent)
    : TaFrm(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_mall(mall),
      m_arguments(arguments) {
  setObjectName(QStringLiteral("mainFrm"));
  SetPosition(poDesigned);
  SetMainForm(this);
  // lblVersion1 does not exist yet at this point; ShowDatabaseInTitle checks for null and sets
  // only the title.
  ShowDatabaseInTitle();
  setWindowIcon(PubFrm().Icon32(0));
  resize(1024, 700);

  CreateActions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_menuBar = new QMenuBar(this);
  layout->setMenuBar(m_menuBar);
  CreateMenus();
  layout->addWidget(CreateHeader());
  layout->addWidget(CreateNavigation());

  ListView1 = new TylListView(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->SetIconMoving(true);
  ListView1->setFrameShape(QFrame::NoFrame);
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(ListView1, 1);

  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("Strip"));
  strip->setAttribute(Qt::WA_StyledBackground);
  strip->setStyleSheet(QStringLiteral("#Strip { background: #f4f7fb; border-top: 1px solid #b7c9de; }"));
  auto* stripLayout = new QHBoxLayout(strip);
  stripLayout->setContentsMargins(12, 2, 12, 2);
  auto* stripTitle = new QLabel(QStringLiteral("基础资料"), strip);
  stripTitle->setStyleSheet(QStringLiteral("color: #1b5498; font-weight: bold;"));
  stripLayout->addWidget(stripTitle);
  ListView2 = new TylListView(strip);
  ListView2->setObjectName(QStringLiteral("ListView2"));
  ListView2->SetIconMoving(false);
  ListView2->setMovement(QListView::Static);
  ListView2->setWrapping(false);
  ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView2->setFrameShape(QFrame::NoFrame);
  ListView2->setFixedHeight(70);
  ListView2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListView2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListView2->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  stripLayout->addWidget(ListView2, 1);
  layout->addWidget(strip);
  layout->addWidget(CreateFooter());

  // Master icons are added once here; business icons are added later by BuildDesktop.
  for (const QString& name : MasterActionNames()) ListView2->AddAction(Action(name));

  PopupMenu1 = new TylPopupMenu(this);
  PopupMenu1->AddItem(QStringLiteral("打开"), false, [this] {
    // OpenIcon ignores disabled actions, so this entry does nothing on a greyed icon.
    if (QListWidgetItem* item = ListView1->currentItem()) OpenIcon(TylListView::ActionName(item));
  });
  PopupMenu1->AddItem(QStringLiteral("-"));
  PopupMenu1->AddItem(QStringLiteral("顶对齐"), false, [this] { ListView1->AlignSelectedTop(); });
  PopupMenu1->AddItem(QStringLiteral("左对齐"), false, [this] { ListView1->AlignSelectedLeft(); });
  PopupMenu1->AddItem(QStringLiteral("-"));
  PopupMenu1->AddItem(QStringLiteral("设置我的桌面"));
  PopupMenu1->AddItem(QStringLiteral("从我的桌面中删除"));
  PopupMenu1->AddItem(QStringLiteral("重新排列我的桌面"), false, [this] { ArrangeDesktop(); });
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });

  for (TylListView* view : {ListView1, ListView2}) {
    connect(view, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenIcon(TylListView::ActionName(item)); });
  }
  connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] { ShowHints(); });

  LoadButtonPictures();
  connect(&m_mall, &Tmall::CommandsChanged, this, [this] { UpdateAvailability(); });
  UpdateAvailability();
}

TmainFrm::~TmainFrm() {
  if (MainForm() == this) SetMainForm(nullptr);
}

// The command is copied into the lambda by value; m_commands records it for each action so
// UpdateAvailability can ask the mall again later.
void TmainFrm::CreateActions() {
  for (const TActionDef& d : ActionDefs) {
    auto* action = new QAction(PubFrm().Icon32(d.Image), QString::fromUtf8(d.Caption), this);
    action->setObjectName(QString::fromLatin1(d.Name));
    const TMallCommand command = d.Command;
    connect(action, &QAction::triggered, this, Guarded([this, command] { m_mall.Run(command); }));
    m_actions.append(action);
    m_commands.insert(action, command);
  }
}

// Linear search by object name; an unknown name yields nullptr.
QAction* TmainFrm::Action(const QString& name) const {
  for (QAction* a : m_actions)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TmainFrm::UpdateAvailability() {
  for (QAction* a : m_actions) a->setEnabled(m_mall.IsAllowed(m_commands.value(a)));
}

void TmainFrm::CreateMenus() {
  // These file-menu entries are not in m_actions, so each one follows CommandsChanged itself; the
  // action is the connection's context, so the connection ends with it.
  auto command = [this](QMenu* menu, const QString& caption, TMallCommand c) {
    QAction* a = menu->addAction(caption, this, Guarded([this, c] { m_mall.Run(c); }));
    a->setEnabled(m_mall.IsAllowed(c));
    connect(&m_mall, &Tmall::CommandsChanged, a, [this, a, c] { a->setEnabled(m_mall.IsAllowed(c)); });
  };
  QMenu* file = m_menuBar->addMenu(QStringLiteral("文件(&F)"));
  command(file, QStringLiteral("公司信息"), TMallCommand::CompanyInfo);
  command(file, QStringLiteral("操作员及权限"), TMallCommand::Operators);
  // Connection settings, password change, new login and exit have no mall command and are always
  // enabled.
  file->addAction(QStringLiteral("数据库连接设置"), this, Guarded([this] { EditConnection(); }));
  command(file, QStringLiteral("初始化数据..."), TMallCommand::ClearData);
  command(file, QStringLiteral("备份与恢复"), TMallCommand::BackupSettings);
  file->addAction(QStringLiteral("更改密码"), this, Guarded([this] { ChangePassword(); }));
  file->addAction(QStringLiteral("重新登陆"), this, Guarded([this] { Login(false); }));
  file->addAction(QStringLiteral("退出系统"), this, [this] { close(); });

  auto actions = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      // "-" in a name list stands for a separator.
      if (QString::fromLatin1(n) == QLatin1String("-"))
        menu->addSeparator();
      else
        menu->addAction(Action(QString::fromLatin1(n)));
    }
  };
  actions(m_menuBar->addMenu(QStringLiteral("资料(&O)")),
          {"FareitemListAction1", "RoomInfoAction1", "MeterListAction1", "SaleListAction1",
           "CheckinListAction1"});
  actions(m_menuBar->addMenu(QStringLiteral("业务(&Z)")),
          {"MeterposEditAction1", "MeterposQueryAction1", "-", "MeterpoShareEditAction1",
           "MeterpoShareListAction1", "-", "FareBillAction1", "FareQueryAction1", "-", "ReceiptAction1",
           "ReceiptListAction1"});
  actions(m_menuBar->addMenu(QStringLiteral("统计(&Q)")),
          {"FareNoticeAction1", "RecTotalAction1", "FareTotalAction1"});

  // The desktop's text editor and calculator, when one is installed.
  m_toolsMenu = m_menuBar->addMenu(QStringLiteral("工具(&T)"));
  // One entry per tool at most: AddTool stops at the first program found.
  AddTool(
      m_toolsMenu, QStringLiteral("记事本"),
      {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad", "leafpad"});
  AddTool(m_toolsMenu, QStringLiteral("计算器"),
          {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"});
  // The separator is added only after a found tool, and m_fixedToolsEntries counts it along with
  // the tool entries.
  if (!m_toolsMenu->actions().isEmpty()) m_toolsMenu->addSeparator();
  m_fixedToolsEntries = m_toolsMenu->actions().size();
  // An empty tools menu, meaning no tool was found, is hidden from the menu bar.
  RefreshToolsMenu();

  QMenu* help = m_menuBar->addMenu(QStringLiteral("帮助(&H)"));
  // F1 anywhere in the window does the same (TaFrm).
  help->addAction(QStringLiteral("帮助文件"), this, Guarded([this] { ShowHelp(); }));
  help->addAction(QStringLiteral("常见问题"), this, [] { THelpFrm::ShowTopic(QStringLiteral("faq")); });
  help->addSeparator();
  help->addAction(QStringLiteral("自述文件"), this,
                  Guarded([this] { OpenTextFile(QStringLiteral("readme.txt"), QStringLiteral("readme")); }));
  help->addAction(QStringLiteral("最新功能"), this, Guarded([this] {
                    OpenTextFile(QStringLiteral("whatsnew.txt"), QStringLiteral("whatsnew"));
                  }));
  help->addSeparator();
  help->addAction(QStringLiteral("关于..."), this, [this] {
    TAboutFrm about(this);
    about.exec();
  });
}

void TmainFrm::RefreshToolsMenu() {
  m_toolsMenu->menuAction()->setVisible(!m_toolsMenu->actions().isEmpty());
}

// Programs are tried in list order on the search path: with gedit installed and gnome-text-editor
// absent, the entry starts gedit. When none is found, no entry is added. A failed start shows the
// full path.
void TmainFrm::AddTool(QMenu* menu, const QString& caption, const QStringList& programs) {
  for (const QString& p : programs) {
    const QString path = QStandardPaths::findExecutable(p);
    if (path.isEmpty()) continue;
    menu->addAction(caption, this, Guarded([path] {
                      if (!QProcess::startDetached(path, {}))
                        ShowInfo(QStringLiteral("无法启动程序 %1.").arg(path));
                    }));
    return;
  }
}

void TmainFrm::OpenTextFile(const QString& fileName, const QString& helpTopic) {
  // The home folder's own file when there is one, else the built-in page of the same content.
  const QString path = QDir(HomeFolder()).filePath(fileName);
  // A failed openUrl also falls back to the built-in topic, not only a missing file.
  if (QFileInfo::exists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
  THelpFrm::ShowTopic(helpTopic);
}

QWidget* TmainFrm::CreateHeader() {
  auto* header = new TBand(TPictures::Load(QStringLiteral("top")), 64, this);
  header->setObjectName(QStringLiteral("imgTop1"));
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 10, 0);
  layout->setSpacing(8);
  imgTitle1 = new TylImgBtn(header);
  imgTitle1->setObjectName(QStringLiteral("imgTitle1"));
  imgTitle1->SetHint(QString::fromUtf16(ProductInfo::Title));
  imgTitle1->setCursor(Qt::ArrowCursor);
  layout->addWidget(imgTitle1, 0, Qt::AlignTop);
  layout->addStretch(1);
  imgTitleLog1 = new QLabel(header);
  imgTitleLog1->setObjectName(QStringLiteral("imgTitleLog1"));
  imgTitleLog1->setPixmap(TPictures::Load(QStringLiteral("titlelog")));
  layout->addWidget(imgTitleLog1, 0, Qt::AlignBottom);
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 6, 0, 4);
  right->setSpacing(2);
  imgExit1 = new TylImgBtn(header);
  imgExit1->setObjectName(QStringLiteral("imgExit1"));
  imgExit1->SetHint(QStringLiteral("退出系统"));
  right->addWidget(imgExit1, 0, Qt::AlignRight);
  lblVersion1 = new QLabel(QString::fromUtf16(ProductInfo::Edition), header);
  lblVersion1->setObjectName(QStringLiteral("lblVersion1"));
  lblVersion1->setStyleSheet(QStringLiteral("color: #dbe9f8;"));
  right->addWidget(lblVersion1, 0, Qt::AlignRight);
  layout->addLayout(right);
  // The exit button closes the window, which goes through closeEvent like the menu's exit entry.
  connect(imgExit1, &TylImgBtn::Clicked, this, [this] { close(); });
  return header;
}

QWidget* TmainFrm::CreateNavigation() {
  auto* nav = new TBand(TPictures::Load(QStringLiteral("nav")), 34, this);
  nav->setObjectName(QStringLiteral("imgNav1"));
  auto* layout = new QHBoxLayout(nav);
  layout->setContentsMargins(12, 0, 0, 0);
  layout->setSpacing(4);
  imgJxc1 = new TylImgBtn(nav);
  imgJxc1->setObjectName(QStringLiteral("imgJxc1"));
  imgJxc1->SetHint(QStringLiteral("业务桌面"));
  imgFinance1 = new TylImgBtn(nav);
  imgFinance1->setObjectName(QStringLiteral("imgFinance1"));
  imgFinance1->SetHint(QStringLiteral("财务管理"));
  layout->addWidget(imgJxc1, 0, Qt::AlignBottom);
  layout->addWidget(imgFinance1, 0, Qt::AlignBottom);
  layout->addStretch(1);
  // The connection is kept so BuildDesktop can remove it after its first run.
  m_buildDesktop = connect(imgJxc1, &TylImgBtn::Clicked, this, [this] { BuildDesktop(); });
  return nav;
}

QWidget* TmainFrm::CreateFooter() {
  // The hint lines begin right of the footer picture's icon, which keeps its width however wide
  // the window is.
  const QPixmap picture = TPictures::Load(QStringLiteral("btm"));
  // The band's height is 48, so the picture's left square is always drawn 48 pixels wide whatever
  // its size; the left margin of 52 below starts the hints 4 pixels right of it.
  auto* footer = new TBand(picture, 48, this, picture.isNull() ? 0 : picture.height());
  footer->setObjectName(QStringLiteral("imgBtm1"));
  auto* layout = new QVBoxLayout(footer);
  layout->setContentsMargins(52, 5, 12, 5);
  layout->setSpacing(1);
  lblHint1 = new QLabel(footer);
  lblHint1->setObjectName(QStringLiteral("lblHint1"));
  lblHint1->setStyleSheet(QStringLiteral("color: #1b5498; font-weight: bold;"));
  lblHint2 = new QLabel(footer);
  lblHint2->setObjectName(QStringLiteral("lblHint2"));
  lblHint2->setStyleSheet(QStringLiteral("color: #3d5f86;"));
  // A standing reminder of the facade (company information not filled in) on the right.
  lblReminder1 = new QLabel(footer);
  lblReminder1->setObjectName(QStringLiteral("lblReminder1"));
  lblReminder1->setStyleSheet(QStringLiteral("color: #b5480c;"));
  lblReminder1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblReminder1->setText(m_mall.Reminder());
  // The reminder follows the mall's ReminderChanged, so it updates without another login.
  connect(&m_mall, &Tmall::ReminderChanged, lblReminder1, &QLabel::setText);
  auto* row = new QHBoxLayout;
  row->addWidget(lblHint1, 1);
  row->addWidget(lblReminder1);
  layout->addLayout(row);
  layout->addWidget(lblHint2);
  return footer;
}

// The title reads "title - edition", plus " - description" when a database is connected; this runs
// from the constructor and again after each login, when the connection may differ.
void TmainFrm::ShowDatabaseInTitle() {
  // The edition text names the single-workstation edition; on a server database the window says
  // so instead, and the title names the database that is open.
  QString edition = QString::fromUtf16(ProductInfo::Edition);
  if (TheDatabase().IsConnected() && TheDatabase().IsSqlServer())
    edition.replace(QStringLiteral("单机版"), QStringLiteral("网络版"));
  const QString database = TheDatabase().IsConnected() ? TheDatabase().Description() : QString();
  QString title = QStringLiteral("%1 - %2").arg(QString::fromUtf16(ProductInfo::Title), edition);
  if (!database.isEmpty()) title += QStringLiteral(" - ") + database;
  setWindowTitle(title);
  if (lblVersion1) lblVersion1->setText(edition);
}

// Each button loads two pictures, its base name plus "A" and plus "B". A load error is reported in
// a message but does not stop loading, so the button gets whatever Load returned.
void TmainFrm::LoadButtonPictures() {
  struct TButton {
    TylImgBtn* Button;
    const char* Base;
  };
  const TButton buttons[] = {{imgJxc1, "Z003"}, {imgFinance1, "Z004"}, {imgExit1, "Z001"}};
  for (const TButton& b : buttons) {
    QPixmap pictures[2];
    const char suffix[2] = {'A', 'B'};
    for (int i = 0; i < 2; ++i) {
      QString error;
      pictures[i] = TPictures::Load(QString::fromLatin1(b.Base) + QLatin1Char(suffix[i]), &error);
      if (!error.isEmpty())
        Messages().Ask(QString::fromLatin1(b.Base) + QLatin1Char(':') + error,
                       IMessageService::TIcon::Information, IMessageService::TButtons::Ok);
    }
    b.Button->SetPictures(pictures[0], pictures[1]);
  }
  QString error;
  const QPixmap title = TPictures::Load(QStringLiteral("title"), &error);
  imgTitle1->SetPictures(title, TPictures::Load(QStringLiteral("title_hover")));
  imgFinance1->SetHoverEnabled(true);
  imgExit1->SetHoverEnabled(true);
  imgTitle1->SetHoverEnabled(true);
  imgJxc1->SetHoverEnabled(false);
  // Hints show and clear only while a button's hover is enabled, so imgJxc1, with hover disabled,
  // never shows its hint.
  for (TylImgBtn* b : {imgTitle1, imgJxc1, imgFinance1, imgExit1}) {
    connect(b, &TylImgBtn::Entered, this, [this, b] {
      if (b->HoverEnabled()) lblHint2->setText(b->Hint());
    });
    connect(b, &TylImgBtn::Left, this, [this, b] {
      if (b->HoverEnabled()) lblHint2->clear();
    });
  }
}

// Each entry in m_items whose name matches an icon on ListView1 gets that icon's position. Entries
// without an icon keep their old coordinates, and icons without an entry are not added.
void TmainFrm::StorePositions() {
  for (int i = 0; i < ListView1->count(); ++i) {
    QListWidgetItem* icon = ListView1->item(i);
    const QString name = TylListView::ActionName(icon);
    for (RListItem& entry : m_items) {
      if (entry.Name != name) continue;
      const QPoint p = ListView1->ItemPosition(icon);
      entry.X = p.x();
      entry.Y = p.y();
    }
  }
}

// Positions are stored before clear() so that moves made so far are kept. Each business icon is
// then placed where m_items has an entry for it, and left to the list view otherwise.
void TmainFrm::BuildDesktop() {
  imgFinance1->ShowNormal();
  imgFinance1->hide();
  imgJxc1->SetHoverEnabled(false);
  StorePositions();
  ListView1->clear();
  for (const QString& name : BusinessActionNames()) {
    QListWidgetItem* icon = ListView1->AddAction(Action(name));
    for (const RListItem& entry : m_items)
      if (entry.Name == name) ListView1->SetItemPosition(icon, QPoint(entry.X, entry.Y));
  }
  // The desktop is built once; later clicks and logins leave the icons where they are.
  disconnect(m_buildDesktop);
}

// Positions are stored first so Arranged works from where the icons are now, and stored again
// afterwards so m_items holds the places the list view actually gave them; entries without an icon
// are skipped.
void TmainFrm::ArrangeDesktop() {
  StorePositions();
  const RListItems arranged = TDesktop::Arranged(m_items);
  for (const RListItem& entry : arranged)
    if (QListWidgetItem* icon = ListView1->FindAction(entry.Name))
      ListView1->SetItemPosition(icon, QPoint(entry.X, entry.Y));
  StorePositions();
}

void TmainFrm::ShowHints() {
  const QList<QListWidgetItem*> selected = ListView1->selectedItems();
  if (!selected.isEmpty()) {
    // The current item wins when it is among the selection; otherwise the first selected item is
    // used.
    QListWidgetItem* icon = ListView1->currentItem() && ListView1->currentItem()->isSelected()
                                ? ListView1->currentItem()
                                : selected.first();
    QAction* action = Action(TylListView::ActionName(icon));
    lblHint1->setText(action ? action->text() : icon->text());
    // Qt's default tooltip is the action's text, so an action without a tooltip of its own leaves
    // the second line empty.
    lblHint2->setText(action && action->toolTip() != action->text() ? action->toolTip() : QString());
    return;
  }
  // Nothing selected: greets the current operator by login id.
  lblHint1->setText(QStringLiteral("%1: 您好! 欢迎您使用本系统.").arg(CurrentOperator().LoginId));
  lblHint2->setText(QStringLiteral("请从桌面或菜单中选择您要的操作."));
}

void TmainFrm::OpenIcon(const QString& actionName) {
  QAction* action = Action(actionName);
  // Unknown names and disabled actions do nothing, so double-clicking a greyed icon has no effect.
  if (action && action->isEnabled()) action->trigger();
}

bool TmainFrm::Login(bool start) {
  const TOperator previous = CurrentOperator();
  // At program start, exactly three arguments are first tried as a login with no dialog.
  bool ok = start && m_arguments.size() == 3 && TLogin::FromArguments(m_arguments);
  if (!ok) {
    TLoginFrm dialog(start ? nullptr : this);
    ok = dialog.exec() == QDialog::Accepted;
    // New connection settings were saved from the login dialog and the user wants the program
    // to start again with them.
    if (!ok && ProgramRestartRequested()) {
      // At start the caller gets false and can end the program; in a working program the main
      // window closes itself.
      if (!start) close();
      return false;
    }
  }
  if (!ok) {
    // A cancelled new login keeps the operator who was logged in before.
    if (!start) CurrentOperator() = previous;
    return false;
  }
  // An operator without a password (a new database's "sa") sets one before going on.
  if (!CurrentOperator().HasPassword() &&
      !TPasswordChangerFrm::ChangePassword(CurrentOperator(), start ? nullptr : this)) {
    CurrentOperator() = previous;
    return false;
  }

  // These steps run after every successful login; the Clicked signal builds the desktop only the
  // first time, because BuildDesktop then removes its connection.
  ShowDatabaseInTitle();
  m_mall.OperatorChanged();
  m_items = TDesktop::Load(ActionNames(), CurrentOperator().LoginId);
  imgJxc1->ShowHover();
  emit imgJxc1->Clicked();
  ListView1->clearSelection();
  ShowHints();
  return true;
}

void TmainFrm::EditConnection() {
  // Closing runs closeEvent's saving and backup before the restart.
  if (!TDBConfigFrm::EditSettings(this)) return;
  RequestProgramRestart();
  close();
}

void TmainFrm::ChangePassword() {
  TPasswordChangerFrm::ChangePassword(CurrentOperator(), this);
}

void TmainFrm::closeEvent(QCloseEvent* event) {
  // closeEvent can run more than once; only the first run does the closing work below, and later
  // runs pass the event to TaFrm.
  if (m_closing) {
    TaFrm::closeEvent(event);
    return;
  }
  m_closing = true;
  hide();
  // Without a logged-in operator, no desktop positions are saved.
  if (!CurrentOperator().IsEmpty()) {
    StorePositions();
    RunCommand([this] { TDesktop::Save(m_items, CurrentOperator().LoginId); });
  }
  RunCommand([this] { m_mall.OnMainClosing(false); });
  RunCommand([this] { m_mall.BackupOnExit(); });
  // The database is marked disconnected only after the desktop save, the mall's closing step and
  // the backup have run.
  TheDatabase().SetConnected(false);
  event->accept();
  emit Closed();
}
