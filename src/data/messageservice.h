#pragma once

#include <QString>
#include <QStringList>

// Every prompt of the program goes through one message service. The widget layer installs one
// that shows message boxes; tests install a scripted responder that records and answers.
class IMessageService {
 public:
  enum class TIcon { Information, Warning, Error, Question };
  enum class TButtons { Ok, OkCancel, YesNo, YesNoCancel };
  enum class TAnswer { Ok, Cancel, Yes, No };

  virtual ~IMessageService() = default;
  // Shows text exactly as given and answers the button the user chose. The box carries the
  // title given, else the product title.
  virtual TAnswer Ask(const QString& text, TIcon icon, TButtons buttons,
                      const QString& title = QString()) = 0;
};

// The installed service; a headless default writes each text to the log and answers Ok/Yes.
IMessageService& Messages();
// Installs a service (not owned); nullptr restores the default. Answers the previous one.
IMessageService* SetMessageService(IMessageService* service);

// The information box: "\r\n", the text and "\t", information icon, one OK button.
void ShowInfo(const QString& text);
// Asks "\r您确定要删除 %s 吗?\t\t" (an empty name becomes "当前记录"); true only for OK.
bool ConfirmDelete(const QString& name = QString());
// A warning with OK and Cancel showing text as given; true only for OK.
bool ConfirmWarning(const QString& text);

// A service that answers from a script and records every text, for tests and batch runs.
class TScriptedResponder : public IMessageService {
 public:
  struct TShown {
    QString Text;
    TIcon Icon;
    TButtons Buttons;
    QString Title;
  };

  TScriptedResponder();
  ~TScriptedResponder() override;

  // Answers used in order; when they run out, the first button (Ok or Yes) is chosen.
  void Script(std::initializer_list<TAnswer> answers);
  TAnswer Ask(const QString& text, TIcon icon, TButtons buttons, const QString& title = QString()) override;

  const QList<TShown>& Shown() const { return m_shown; }
  QString LastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().Text; }
  void Clear() { m_shown.clear(); }

 private:
  QList<TAnswer> m_answers;
  QList<TShown> m_shown;
  IMessageService* m_previous;
};
