/*
 * Keeps one facade object that maps each command to the function opening its screen and to the
 * operator right it needs, and runs lists of hook steps at start-up, after the main window is
 * shown and while it closes. Constructing a Tmall makes it the object Mall() answers, and
 * destroying it clears that only while it is still the latest. Register and OperatorChanged emit
 * CommandsChanged so menus recheck IsAllowed, and Run checks the right before calling the opener.
 */
#include "framework/tmall.h"

#include "data/eylerror.h"
#include "office/toperator.h"

namespace {
Tmall* g_mall = nullptr;
}

Tmall::Tmall(QObject* parent) : QObject(parent) {
  g_mall = this;
}

Tmall::~Tmall() {
  if (g_mall == this) g_mall = nullptr;
}

// Raises EYlError instead of answering a null reference when no Tmall exists, before the first is
// built or after the latest is destroyed.
Tmall& Mall() {
  if (!g_mall) throw EYlError(QStringLiteral("程序的功能入口尚未创建."));
  return *g_mall;
}

// Registering the same command again replaces its opener.
void Tmall::Register(TMallCommand command, TOpener opener) {
  m_openers.insert(command, std::move(opener));
  emit CommandsChanged();
}

bool Tmall::IsAvailable(TMallCommand command) const {
  return m_openers.contains(command);
}

int Tmall::RightOf(TMallCommand command) {
  switch (command) {
    case TMallCommand::CompanyInfo:
      return Rights::CompanyInfo;
    case TMallCommand::Operators:
      return Rights::Operators;
    case TMallCommand::ClearData:
      return Rights::ClearData;
    case TMallCommand::BackupSettings:
      return Rights::BackupSettings;
    case TMallCommand::Receipt:
      return Rights::Collect;
    case TMallCommand::FareItems:
      return Rights::EditFareItems;
    case TMallCommand::ReadingEntry:
    case TMallCommand::ShareEntry:
      return Rights::EnterReadings;
    case TMallCommand::FareBill:
      return Rights::MakeBills;
    default:
      return 0;
  }
}

bool Tmall::IsAllowed(TMallCommand command) const {
  const int right = RightOf(command);
  return IsAvailable(command) && (right == 0 || CurrentOperator().HasRight(right));
}

void Tmall::OperatorChanged() {
  emit CommandsChanged();
}

void Tmall::Run(TMallCommand command) {
  const auto opener = m_openers.constFind(command);
  // An unregistered command does nothing, not even the right check.
  if (opener == m_openers.constEnd()) return;
  // A right of 0 means none and skips the check; the opener runs only after CheckRight returns.
  if (const int right = RightOf(command)) CurrentOperator().CheckRight(right, true);
  (*opener)();
}

void Tmall::BackupOnExit() {
  Run(TMallCommand::BackupOnExit);
}

void Tmall::AddStartupStep(std::function<void()> step) {
  m_startup.append(std::move(step));
}

void Tmall::AddMainShownStep(std::function<void()> step) {
  m_mainShown.append(std::move(step));
}

void Tmall::AddMainClosingStep(std::function<void(bool)> step) {
  m_mainClosing.append(std::move(step));
}

void Tmall::OnStartup() {
  for (const auto& step : m_startup) step();
}

void Tmall::SetReminder(const QString& text) {
  // Setting the same text again emits nothing.
  if (text == m_reminder) return;
  m_reminder = text;
  emit ReminderChanged(text);
}

void Tmall::OnMainShown() {
  for (const auto& step : m_mainShown) step();
}

void Tmall::OnMainClosing(bool flag) {
  for (const auto& step : m_mainClosing) step(flag);
}
