/*
 * Keeps the one installed message service in a global pointer and falls back to a log-writing
 * default when none is installed. The prompt helpers go through Messages(), so they reach
 * whichever service is installed at the time of the call. TScriptedResponder installs itself on
 * construction and reinstalls its predecessor on destruction. Services installed this way have to
 * be destroyed in the reverse order of their creation.
 */
#include "data/messageservice.h"

#include <QDebug>

namespace {

class TLogMessageService : public IMessageService {
 public:
  TAnswer Ask(const QString& text, TIcon, TButtons buttons, const QString& = QString()) override {
    qWarning().noquote() << text.trimmed();
    // The default says yes to everything: OK for the OK kinds and Yes for the yes/no kinds. This
    // means a confirmation asked with no service installed goes ahead.
    return buttons == TButtons::Ok || buttons == TButtons::OkCancel ? TAnswer::Ok : TAnswer::Yes;
  }
};

TLogMessageService g_logService;
IMessageService* g_service = nullptr;

}  // namespace

IMessageService& Messages() {
  return g_service ? *g_service : g_logService;
}

IMessageService* SetMessageService(IMessageService* service) {
  // Returning the replaced service lets each installer put it back when it is done.
  IMessageService* previous = g_service;
  g_service = service;
  return previous;
}

void ShowInfo(const QString& text) {
  Messages().Ask(QStringLiteral("\r\n") + text + QStringLiteral("\t"), IMessageService::TIcon::Information,
                 IMessageService::TButtons::Ok);
}

bool ConfirmDelete(const QString& name) {
  const QString what = name.isEmpty() ? QStringLiteral("当前记录") : name;
  // Only OK confirms; Cancel, or any other answer a service gives, declines the delete.
  return Messages().Ask(QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(what),
                        IMessageService::TIcon::Warning,
                        IMessageService::TButtons::OkCancel) == IMessageService::TAnswer::Ok;
}

bool ConfirmWarning(const QString& text) {
  return Messages().Ask(text, IMessageService::TIcon::Warning, IMessageService::TButtons::OkCancel) ==
         IMessageService::TAnswer::Ok;
}

TScriptedResponder::TScriptedResponder() : m_previous(SetMessageService(this)) {}

TScriptedResponder::~TScriptedResponder() {
  SetMessageService(m_previous);
}

void TScriptedResponder::Script(std::initializer_list<TAnswer> answers) {
  for (TAnswer a : answers) m_answers.append(a);
}

IMessageService::TAnswer TScriptedResponder::Ask(const QString& text, TIcon icon, TButtons buttons,
                                                 const QString& title) {
  m_shown.append({text, icon, buttons, title});
  // Scripted answers are used first in, first out. For example, after Script({No}), two prompts
  // are answered No and then Ok or Yes.
  if (!m_answers.isEmpty()) return m_answers.takeFirst();
  return buttons == TButtons::Ok || buttons == TButtons::OkCancel ? TAnswer::Ok : TAnswer::Yes;
}
