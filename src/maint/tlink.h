#pragma once

#include <QString>
#include <QStringList>

// One entry of the tools menu (table link): a web address, or a document or program to open.
// A web link keeps the file "IEXPLORE.EXE" (these letters exactly) and its address as parameters;
// that stored form is what every workstation reads.
class TLink {
 public:
  static constexpr const char* WebFile = "IEXPLORE.EXE";

  int Id = -1;  // -1 until stored
  int GroupId = 0;
  QString Title;
  QString lpFile;
  QString lpParameters;
  QString Note;

  bool IsWebLink() const { return lpFile == QLatin1String(WebFile); }

  // True when exactly one row has that key; the fields then hold it.
  bool LoadLink(int id);
  // True when one row was inserted (the database numbers its key).
  bool InsertLink();
  // False when the row is gone (another workstation deleted it).
  bool UpdateLink();
  bool DeleteLink();

  // What the link editor refuses, one line per failure in the order checked (empty: fine).
  static QStringList EditorProblems(const QString& title, bool webLink, const QString& address,
                                    const QString& file);
  // The message of the editor for those lines.
  static QString ProblemsText(const QStringList& problems);

  // How the link is opened. Nothing goes through a shell: a web link opens only an http or https
  // address in the desktop's browser, a program starts with its parameters split into arguments,
  // a document opens with the desktop's program for it.
  struct TLaunch {
    enum TKind { Refused, OpenUrl, StartProgram, OpenDocument };
    TKind Kind = Refused;
    QString Target;         // the address, program or document
    QStringList Arguments;  // of a program
    QString Message;        // why it is refused
  };
  TLaunch Launch() const;
};
