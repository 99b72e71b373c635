#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class TDataLayer;
class TPubFrm;
class TSplashFrm;
class Tmall;
class TmainFrm;

// The program's start-up and shutdown. The process-wide objects live here, created in this
// order and freed in the reverse order: the data layer, the facade, the shared images and the
// main window.
class TStartup {
 public:
  // arguments: the command line without the program's name; registration tells the facade what
  // its commands open (RegisterScreens unless given).
  explicit TStartup(const QStringList& arguments, std::function<void(Tmall&)> registration = {});
  ~TStartup();
  TStartup(const TStartup&) = delete;
  TStartup& operator=(const TStartup&) = delete;

  // Sets the process-wide formats and the application's texts.
  static void SetProcessFormats();

  // Connects (with the connection dialog until the database opens), runs the start hook, creates
  // the main window, logs in and shows the main window. False when the program is to end: the
  // connection or the login was cancelled.
  bool Start();
  // Runs until the main window has closed and its exit steps are done; answers the exit code.
  int Run();

  // Asks for the program to start again once it has ended (new connection settings). The new
  // process is started after the exit steps, so two copies never share the database at once.
  static void RequestRestart(bool restart = true);
  static bool RestartRequested();

  Tmall* Mall() const { return m_mall.get(); }
  TmainFrm* MainFrm() const { return m_main.get(); }
  TSplashFrm* Splash() const { return m_splash.get(); }

 private:
  QStringList m_arguments;
  std::function<void(Tmall&)> m_registration;
  std::unique_ptr<TDataLayer> m_layer;
  std::unique_ptr<Tmall> m_mall;
  std::unique_ptr<TSplashFrm> m_splash;
  std::unique_ptr<TPubFrm> m_pub;
  std::unique_ptr<TmainFrm> m_main;
};

// The ylfms program: the application object, the message boxes, start-up, message loop and
// shutdown.
int RunYlfms(int argc, char** argv);
