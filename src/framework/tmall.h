#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

// The commands of the facade: one per screen the program opens, and the automatic backup.
enum class TMallCommand {
  CompanyInfo,
  Operators,
  ClearData,
  BackupSettings,
  BackupOnExit,
  RoomInfo,
  FareItems,
  FareBill,
  MeterList,
  ReadingEntry,
  ShareEntry,
  ReadingQuery,
  ShareQuery,
  FareQuery,
  FareNotice,
  Receipt,
  SaleList,
  CheckinList,
  ReceiptList,
  FareTotal,
  RecTotal,
};

// The application facade: the one object that opens every screen, so that screens never create
// each other's windows, and that runs the program's hooks at start, after the main window is
// shown and at exit.
//
// Each screen's module registers what its command opens (RegisterScreens); a command that nobody
// registered is not offered: the main window shows its action disabled. A command with a right
// checks it first; a missing right shows the refusal and ends the command.
class Tmall : public QObject {
  Q_OBJECT

 public:
  using TOpener = std::function<void()>;

  explicit Tmall(QObject* parent = nullptr);
  ~Tmall() override;

  void Register(TMallCommand command, TOpener opener);
  bool IsAvailable(TMallCommand command) const;
  // Available and the current operator holds its right: what menus and desktop icons offer.
  bool IsAllowed(TMallCommand command) const;
  // A login or re-login: menus and icons show again what the operator may open.
  void OperatorChanged();
  // The right a command needs, 0 for none.
  static int RightOf(TMallCommand command);
  // Checks the right (ending the command silently after the refusal) and opens the screen.
  void Run(TMallCommand command);

  // Steps of the hooks, added by the modules that own them, run in the order added.
  void AddStartupStep(std::function<void()> step);
  void AddMainShownStep(std::function<void()> step);
  void AddMainClosingStep(std::function<void(bool)> step);

  // After the database connection is open, before the main window exists.
  virtual void OnStartup();
  // Right after the main window is shown.
  virtual void OnMainShown();
  // While the main window closes; the main window passes false.
  virtual void OnMainClosing(bool flag);

  // A standing reminder the main window shows in its footer until it is cleared (empty text).
  void SetReminder(const QString& text);
  const QString& Reminder() const { return m_reminder; }

  void OpenCompanyInfo() { Run(TMallCommand::CompanyInfo); }
  void OpenOperators() { Run(TMallCommand::Operators); }
  void OpenClearData() { Run(TMallCommand::ClearData); }
  void OpenBackupSettings() { Run(TMallCommand::BackupSettings); }
  // The automatic backup at exit; nothing when backups are not built in.
  void BackupOnExit();
  void OpenRoomInfo() { Run(TMallCommand::RoomInfo); }
  void OpenFareItems() { Run(TMallCommand::FareItems); }
  void OpenFareBill() { Run(TMallCommand::FareBill); }
  void OpenMeterList() { Run(TMallCommand::MeterList); }
  void OpenReadingEntry() { Run(TMallCommand::ReadingEntry); }
  void OpenShareEntry() { Run(TMallCommand::ShareEntry); }
  void OpenReadingQuery() { Run(TMallCommand::ReadingQuery); }
  void OpenShareQuery() { Run(TMallCommand::ShareQuery); }
  void OpenFareQuery() { Run(TMallCommand::FareQuery); }
  void OpenFareNotice() { Run(TMallCommand::FareNotice); }
  void OpenReceipt() { Run(TMallCommand::Receipt); }
  void OpenSaleList() { Run(TMallCommand::SaleList); }
  void OpenCheckinList() { Run(TMallCommand::CheckinList); }
  void OpenReceiptList() { Run(TMallCommand::ReceiptList); }
  void OpenFareTotal() { Run(TMallCommand::FareTotal); }
  void OpenRecTotal() { Run(TMallCommand::RecTotal); }

 signals:
  // A command was registered or another operator logged in: menus and icons update whether
  // they are offered.
  void CommandsChanged();
  void ReminderChanged(const QString& text);

 private:
  QHash<TMallCommand, TOpener> m_openers;
  QList<std::function<void()>> m_startup;
  QList<std::function<void()>> m_mainShown;
  QList<std::function<void(bool)>> m_mainClosing;
  QString m_reminder;
};

// The facade of the running program (the latest created).
Tmall& Mall();
