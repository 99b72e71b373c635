#include "app/tstartup.h"

#include <QEventLoop>
#include <QLocale>
#include <QProcess>

#include "app/registerscreens.h"
#include "app/restartrequest.h"
#include "app/tapplication.h"
#include "app/tdbconfigfrm.h"
#include "app/tmainfrm.h"
#include "app/tsplashfrm.h"
#include "data/productinfo.h"
#include "data/tdatabase.h"
#include "framework/commandguard.h"
#include "framework/tmall.h"
#include "framework/tmessageboxservice.h"
#include "framework/tpictures.h"
#include "framework/tpubfrm.h"

void TStartup::RequestRestart(bool restart) {
  RequestProgramRestart(restart);
}

bool TStartup::RestartRequested() {
  return ProgramRestartRequested();
}

TStartup::TStartup(const QStringList& arguments, std::function<void(Tmall&)> registration)
    : m_arguments(arguments),
      m_registration(registration ? std::move(registration) : RegisterScreens),
      m_layer(std::make_unique<TDataLayer>()) {}

TStartup::~TStartup() {
  m_main.reset();
  SetPubFrm(nullptr);
  m_pub.reset();
  m_splash.reset();
  m_mall.reset();
  m_layer.reset();
}

void TStartup::SetProcessFormats() {
  QCoreApplication::setOrganizationName(QStringLiteral("ylfms"));
  QCoreApplication::setApplicationName(QStringLiteral("ylfms"));
  // The product title is not set as the application's display name: the window system would
  // append it to every window title ("登陆 — 筠栎物业管理系统"). Each window carries its own title.
  // Month and day names in Chinese; every date the program shows or reads uses the formats of
  // Formats (yyyy-mm-dd, hh:nn:ss).
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  TPictures::InitResources();
}

bool TStartup::Start() {
  SetProcessFormats();
  QCoreApplication::processEvents();

  m_mall = std::make_unique<Tmall>();
  RegisterEditDialogs();
  m_registration(*m_mall);

  m_splash = std::make_unique<TSplashFrm>();
  m_splash->show();
  m_splash->SetStatus(QStringLiteral("正在连接数据库,请稍候..."));
  QCoreApplication::processEvents();
  // The connection dialog and the boxes of a failed attempt are windows of their own, in front of
  // the splash (which steps back while they are shown).
  if (!TDBConfigFrm::ConnectAtStart(TheDatabase())) return false;

  m_splash->SetStatus(QStringLiteral("正在创建公共对象,请稍候..."));
  // A failing step is shown and the start goes on: the program stays usable without it.
  RunCommand([this] { m_mall->OnStartup(); });

  m_splash->SetStatus(QStringLiteral("正在创建主程序,请稍候..."));
  m_pub = std::make_unique<TPubFrm>();
  SetPubFrm(m_pub.get());
  m_splash->SetStatus();
  m_main = std::make_unique<TmainFrm>(*m_mall, m_arguments);
  m_splash.reset();

  bool loggedIn = false;
  RunCommand([&] { loggedIn = m_main->Login(true); });
  if (!loggedIn) return false;
  m_main->showMaximized();
  RunCommand([this] { m_mall->OnMainShown(); });
  return true;
}

int TStartup::Run() {
  if (!m_main || !m_main->isVisible()) return 0;
  QEventLoop loop;
  QObject::connect(m_main.get(), &TmainFrm::Closed, &loop, &QEventLoop::quit);
  return loop.exec();
}

int RunYlfms(int argc, char** argv) {
  TApplication app(argc, argv);
  // Other windows may stay open for a moment while the main window closes; the program ends
  // with the main window, not with the last window.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  TMessageBoxService messages;
  SetMessageService(&messages);
  int code = 0;
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  {
    TStartup startup(arguments);
    if (startup.Start()) code = startup.Run();
  }
  SetMessageService(nullptr);
  if (TStartup::RestartRequested())
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
  return code;
}
