/*
 * Dialog for the database connection settings. It works on a TConfiger held in m_configer. The
 * combo box picks the page of the stacked widget: server fields first, then the SQLite file, then
 * the broker address. FillFields puts the configer's values in the fields and CopyFields reads
 * them back, checking the port. A pasted connection string, a test or OK each work on a copy
 * first. Only OK writes into m_configer and saves, and a successfully parsed paste is adopted into
 * m_configer without saving. ConnectAtStart reuses one dialog until a connection succeeds or the
 * user cancels.
 */
#include "app/tdbconfigfrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/productinfo.h"
#include "data/tdatabase.h"
#include "framework/commandguard.h"
#include "framework/thelpfrm.h"
#include "framework/tpictures.h"
#include "framework/tylcombobox.h"
#include "framework/tyledit.h"

namespace {

TylEdit* NewEdit(QWidget* parent, const char* name, TEditType type = etFree) {
  auto* e = new TylEdit(type, parent);
  e->setObjectName(QString::fromLatin1(name));
  // Every field is at least 240 wide, so the three pages line up.
  e->setMinimumWidth(240);
  return e;
}

}  // namespace

TDBConfigFrm::TDBConfigFrm(QWidget* parent, bool afterFailure)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_configer(std::make_unique<TConfiger>()) {
  setObjectName(QStringLiteral("DBConfigFrm"));
  setWindowTitle(QString::fromUtf16(ProductInfo::Title) + QStringLiteral(" - 数据库连接设置"));

  auto* layout = new QVBoxLayout(this);
  // The dialog takes the layout's size hint and cannot be resized; it is sized again when the page
  // changes.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setPixmap(TPictures::BuiltIn(QStringLiteral(":/images/connect.svg")));
  picture->setAlignment(Qt::AlignTop);
  top->addWidget(picture);
  Explanation1 = new QLabel(
      afterFailure ? QStringLiteral("注意，程序无法正常连接到指定的数据库。\n"
                                    "1.单机版用户，请检查数据库文件是否存在或者已被破坏；\n"
                                    "2.网络版用户，请检查网络是否畅通以及数据库服务器是否启动。\n"
                                    "另外，请检查以下连接参数是否正确：")
                   : QStringLiteral("请选择数据库的提供者并填写连接参数。\n"
                                    "单机版使用本机的数据库文件；网络版的各台电脑连接同一台数据库服务器。\n"
                                    "新的设置在程序重新启动后生效。"),
      this);
  Explanation1->setObjectName(QStringLiteral("Explanation1"));
  top->addWidget(Explanation1, 1);
  layout->addLayout(top);

  auto* providerRow = new QHBoxLayout;
  providerRow->addWidget(new QLabel(QStringLiteral("提供者"), this));
  ComboBox1 = new TylComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // The item order matches the page order of Notebook1, and the current index is what CopyFields
  // stores as providerIdx.
  ComboBox1->addItems({QStringLiteral("数据库服务器 (PostgreSQL)"), QStringLiteral("本地数据库文件 (SQLite)"),
                       QStringLiteral("连接代理 (DIP)")});
  providerRow->addWidget(ComboBox1, 1);
  layout->addLayout(providerRow);

  // A connection string pasted here (the program's own form, a postgresql:// address or libpq
  // key words) fills the fields of its provider.
  auto* pasteRow = new QHBoxLayout;
  pasteRow->addWidget(new QLabel(QStringLiteral("连接字符串"), this));
  edtConnStr1 = NewEdit(this, "edtConnStr1");
  edtConnStr1->setPlaceholderText(QStringLiteral("可粘贴, 如 postgresql://用户@服务器:5432/数据库"));
  pasteRow->addWidget(edtConnStr1, 1);
  layout->addLayout(pasteRow);

  auto* group = new QGroupBox(QStringLiteral("参数"), this);
  auto* groupLayout = new QVBoxLayout(group);
  Notebook1 = new QStackedWidget(group);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  groupLayout->addWidget(Notebook1);
  layout->addWidget(group);

  auto* mssql = new QWidget(Notebook1);
  mssql->setObjectName(QStringLiteral("mssql"));
  auto* mssqlForm = new QFormLayout(mssql);
  mssqlServerEdit1 = NewEdit(mssql, "mssqlServerEdit1");
  mssqlPortEdit1 = NewEdit(mssql, "mssqlPortEdit1", etInteger);
  // Only a starting value; FillFields replaces it with the configured port.
  mssqlPortEdit1->setText(QStringLiteral("5432"));
  mssqlDbEdit1 = NewEdit(mssql, "mssqlDbEdit1");
  mssqlUserEdit1 = NewEdit(mssql, "mssqlUserEdit1");
  mssqlPwEdit1 = NewEdit(mssql, "mssqlPwEdit1");
  mssqlPwEdit1->setEchoMode(QLineEdit::Password);
  mssqlForm->addRow(QStringLiteral("服务器"), mssqlServerEdit1);
  mssqlForm->addRow(QStringLiteral("端口"), mssqlPortEdit1);
  mssqlForm->addRow(QStringLiteral("数据库名"), mssqlDbEdit1);
  mssqlForm->addRow(QStringLiteral("登陆名"), mssqlUserEdit1);
  mssqlForm->addRow(QStringLiteral("密 码"), mssqlPwEdit1);
  Notebook1->addWidget(mssql);

  auto* jet4 = new QWidget(Notebook1);
  jet4->setObjectName(QStringLiteral("jet4"));
  auto* jetForm = new QFormLayout(jet4);
  jetDefaultCheckBox1 = new QCheckBox(QStringLiteral("使用默认连接"), jet4);
  jetDefaultCheckBox1->setObjectName(QStringLiteral("jetDefaultCheckBox1"));
  jetfileEdit1 = NewEdit(jet4, "jetfileEdit1");
  jetFileButton1 = new QPushButton(QStringLiteral("..."), jet4);
  jetFileButton1->setObjectName(QStringLiteral("jetFileButton1"));
  jetFileButton1->setAutoDefault(false);
  jetFileButton1->setFixedWidth(32);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(jetfileEdit1, 1);
  fileRow->addWidget(jetFileButton1);
  jetUserEdit1 = NewEdit(jet4, "jetUserEdit1");
  jetPwEdit1 = NewEdit(jet4, "jetPwEdit1");
  jetPwEdit1->setEchoMode(QLineEdit::Password);
  jetForm->addRow(QString(), jetDefaultCheckBox1);
  jetForm->addRow(QStringLiteral("数据库文件:"), fileRow);
  jetForm->addRow(QStringLiteral("用户名:"), jetUserEdit1);
  jetForm->addRow(QStringLiteral("密码:"), jetPwEdit1);
  Notebook1->addWidget(jet4);

  auto* yldip = new QWidget(Notebook1);
  yldip->setObjectName(QStringLiteral("yldip"));
  auto* dipForm = new QFormLayout(yldip);
  edtDipUrl1 = NewEdit(yldip, "edtDipUrl1");
  edtDipUser1 = NewEdit(yldip, "edtDipUser1");
  dipForm->addRow(QStringLiteral("DIP地址"), edtDipUrl1);
  dipForm->addRow(QStringLiteral("DIP用户"), edtDipUser1);
  Notebook1->addWidget(yldip);

  auto* buttons = new QHBoxLayout;
  btnTest1 = new QPushButton(QStringLiteral("测试连接(&T)"), this);
  btnTest1->setObjectName(QStringLiteral("btnTest1"));
  btnTest1->setAutoDefault(false);
  buttons->addWidget(btnTest1);
  buttons->addStretch(1);
  Button1 = new QPushButton(QStringLiteral("确定(&Y)"), this);
  Button2 = new QPushButton(QStringLiteral("取消"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2->setObjectName(QStringLiteral("Button2"));
  // Enter moves between the fields and never confirms: no button is the default.
  for (QPushButton* b : {Button1, Button2}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Select(); });
  connect(jetDefaultCheckBox1, &QCheckBox::toggled, this, [this] { jetDefaultCheckBox1Click(); });
  connect(jetFileButton1, &QPushButton::clicked, this, Guarded([this] { jetFileButton1Click(); }));
  connect(btnTest1, &QPushButton::clicked, this, Guarded([this] { TestClick(); }));
  // Typing tries to read the text silently; leaving the field tries again and reports text it
  // cannot read.
  connect(edtConnStr1, &QLineEdit::textChanged, this, [this] { ConnStrChanged(false); });
  connect(edtConnStr1, &QLineEdit::editingFinished, this, [this] { ConnStrChanged(true); });
  connect(Button1, &QPushButton::clicked, this, &TDBConfigFrm::accept);
  connect(Button2, &QPushButton::clicked, this, &TDBConfigFrm::reject);
  THelpFrm::AddHelpKey(this, QStringLiteral("DBConfig"));

  // Called after the connections are made. It also calls the two update methods itself, because
  // setting a value that is already current emits no signal.
  FillFields();
}

TDBConfigFrm::~TDBConfigFrm() = default;

void TDBConfigFrm::FillFields() {
  const TConfiger& c = *m_configer;
  mssqlServerEdit1->setText(c.mssqlServer);
  mssqlPortEdit1->setText(QString::number(c.mssqlPort));
  mssqlDbEdit1->setText(c.mssqlDb);
  mssqlUserEdit1->setText(c.mssqlUser);
  mssqlPwEdit1->setText(c.mssqlPw);
  jetfileEdit1->setText(c.jetfile);
  jetUserEdit1->setText(c.jetUser);
  jetPwEdit1->setText(c.jetPw);
  edtDipUrl1->setText(c.dipUrl);
  edtDipUser1->setText(c.dipUser);
  jetDefaultCheckBox1->setChecked(c.defaultCon);
  jetDefaultCheckBox1Click();
  // A provider number outside the list (a hand-edited file) selects nothing and shows the first
  // page.
  ComboBox1->setCurrentIndex(c.providerIdx >= 0 && c.providerIdx < ComboBox1->count() ? c.providerIdx : -1);
  ComboBox1Select();
}

void TDBConfigFrm::ComboBox1Select() {
  // No selection gives index -1, which becomes page 0.
  Notebook1->setCurrentIndex(qMax(0, ComboBox1->currentIndex()));
}

void TDBConfigFrm::jetDefaultCheckBox1Click() {
  const bool chosenFile = !jetDefaultCheckBox1->isChecked();
  // With the default connection checked, the file, its button, the user and the password are
  // disabled.
  for (QWidget* w : std::initializer_list<QWidget*>{jetfileEdit1, jetFileButton1, jetUserEdit1, jetPwEdit1})
    w->setEnabled(chosenFile);
}

void TDBConfigFrm::jetFileButton1Click() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("选择数据库文件"), jetfileEdit1->text(),
                                   QStringLiteral("数据库文件 (*.db *.sqlite *.sqlite3);;所有文件 (*)"),
                                   nullptr, QFileDialog::DontConfirmOverwrite);
  // A cancelled file dialog returns an empty name, and the typed path stays.
  if (!file.isEmpty()) jetfileEdit1->setText(file);
}

void TDBConfigFrm::ConnStrChanged(bool finished) {
  const QString text = edtConnStr1->text().trimmed();
  if (text.isEmpty()) return;
  // Parsing starts from a copy holding what is now in the fields. m_configer only changes when the
  // text is understood.
  TConfiger read = *m_configer;
  // An invalid port stops the paste without a message (checkPort is false); the port message
  // appears on a test or on OK.
  if (!CopyFields(read, false)) return;
  if (!read.ReadConnectionText(text)) {
    if (finished) ShowInfo(QStringLiteral("无法识别这个连接字符串, 请检查后重新粘贴, 或直接填写下面的参数."));
    return;
  }
  // Shown in the fields; the text itself (it may hold a password) is not kept.
  const QSignalBlocker block(edtConnStr1);
  edtConnStr1->clear();
  *m_configer = read;
  FillFields();
}

void TDBConfigFrm::TestClick() {
  // The test uses a copy, so testing never changes the settings that OK will save.
  TConfiger tried = *m_configer;
  if (!CopyFields(tried, true)) return;
  const QString connection = tried.ChosenConnectionString();
  if (connection.isEmpty()) return;  // the broker did not answer; it said so
  // The wait cursor covers the blocking attempt. An empty error text means the connection
  // succeeded, and the success message describes it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString error = TDatabase::TryConnection(connection);
  QApplication::restoreOverrideCursor();
  ShowInfo(error.isEmpty() ? QStringLiteral("连接成功: %1").arg(TDatabase::Describe(connection)) : error);
}

bool TDBConfigFrm::CopyFields(TConfiger& c, bool checkPort) {
  bool portOk = false;
  const int port = mssqlPortEdit1->text().trimmed().toInt(&portOk);
  // The port must be a whole number from 1 to 65535, so "0", "70000" or an empty field are
  // refused. This is checked whichever provider is chosen.
  if (!portOk || port <= 0 || port > 65535) {
    if (!checkPort) return false;
    ShowInfo(QStringLiteral("\"%1\" 不是有效的端口号.").arg(mssqlPortEdit1->text()));
    // Switches to the server page and focuses the port, so the refused value is in view.
    Notebook1->setCurrentIndex(0);
    mssqlPortEdit1->setFocus();
    return false;
  }
  c.mssqlServer = mssqlServerEdit1->text().trimmed();
  c.mssqlPort = port;
  c.mssqlDb = mssqlDbEdit1->text().trimmed();
  c.mssqlUser = mssqlUserEdit1->text().trimmed();
  // Passwords are copied as typed, spaces included; the other texts are trimmed.
  c.mssqlPw = mssqlPwEdit1->text();
  c.jetfile = jetfileEdit1->text().trimmed();
  c.jetUser = jetUserEdit1->text().trimmed();
  c.jetPw = jetPwEdit1->text();
  c.dipUrl = edtDipUrl1->text().trimmed();
  c.dipUser = edtDipUser1->text().trimmed();
  c.defaultCon = jetDefaultCheckBox1->isChecked();
  c.providerIdx = ComboBox1->currentIndex();
  return true;
}

// Nothing is saved when the fields are refused; the caller then keeps the dialog open.
bool TDBConfigFrm::Button1Click() {
  if (!CopyFields(*m_configer, true)) return false;
  m_configer->Save();
  return true;
}

void TDBConfigFrm::accept() {
  bool saved = false;
  // Runs through the command boundary, so an error from Save is shown and leaves saved false,
  // keeping the dialog open.
  RunCommand([&] { saved = Button1Click(); });
  if (saved) QDialog::accept();
}

void TDBConfigFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Shift with Enter moves focus backwards; the key never reaches QDialog.
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

QString TDBConfigFrm::RestartQuestion() {
  return QStringLiteral("\r\n数据库连接设置已保存, 重新启动程序后生效.\r\n是否现在就重新启动程序?\t");
}

// Cancel answers false without asking. After a save it answers true only when the user chooses to
// restart now.
bool TDBConfigFrm::EditSettings(QWidget* parent) {
  TDBConfigFrm dialog(parent, false);
  if (dialog.exec() != QDialog::Accepted) return false;
  return Messages().Ask(RestartQuestion(), IMessageService::TIcon::Question,
                        IMessageService::TButtons::YesNo) == IMessageService::TAnswer::Yes;
}

// Connects with the saved settings first. Each confirmed dialog has already saved into Configer(),
// so the loop tries again with the new values. Cancel ends the loop, and the result is whether the
// database is connected.
bool TDBConfigFrm::ConnectAtStart(TDatabase& db, QWidget* parent) {
  TDBConfigFrm dialog(parent);
  for (;;) {
    if (dialog.Configer().ConnectDatabase(db)) break;
    if (dialog.exec() != QDialog::Accepted) break;
    // Pending events are handled before the next connection attempt.
    QCoreApplication::processEvents();
  }
  return db.IsConnected();
}
