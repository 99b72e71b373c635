/*
 * Drives one run of a command-line command and owns its output, its database connection and its
 * prompts. The constructor installs the object as the message service and keeps the service it
 * replaced, which the destructor puts back. A command sets up the parser, calls Parsed, usually
 * Connect and Login, reports with Say, Set and Progress, and returns through Finish, Refuse, Usage
 * or DatabaseFailed. With --json, lines and fields are gathered and Finish writes them as one JSON
 * object. Before anything else is printed, a progress line is erased so that text never lands on
 * top of it.
 */
#include "cli/tclirun.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

#include "data/tconfiger.h"
#include "data/tdatabase.h"
#include "data/terrorlog.h"
#include "office/toperator.h"

namespace {

// Each stream is created once, on first use, so every write shares one buffer and the flush in
// Finish covers all earlier output.
QTextStream& Out() {
  static QTextStream out(stdout);
  return out;
}

QTextStream& Err() {
  static QTextStream err(stderr);
  return err;
}

}  // namespace

// For example, "a\r\nb\tc " becomes "a b c": "\r\n" turns into a single blank first, the remaining
// breaks and tabs into blanks, and simplified trims the ends and collapses runs of blanks.
QString OneLine(const QString& text) {
  QString line = text;
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')}) line.replace(c, u' ');
  return line.simplified();
}

TCliRun::TCliRun(const QString& command, QCommandLineParser& parser, const QString& usage)
    : m_command(command),
      m_parser(parser),
      m_usage(usage),
      m_terminal(isatty(fileno(stderr)) == 1),
      m_previous(SetMessageService(this)) {}

TCliRun::~TCliRun() {
  EndProgress();
  // Only a run that called Connect (m_layer is set) disconnects. The layer is released while this
  // object is still the installed service.
  if (m_layer && TheDatabase().IsConnected()) TheDatabase().SetConnected(false);
  m_layer.reset();
  SetMessageService(m_previous);
}

void TCliRun::Parsed() {
  // --json is read only here, so a Say made before Parsed prints as plain text.
  m_json = m_parser.isSet(QStringLiteral("json"));
}

void TCliRun::Say(const QString& line) {
  EndProgress();
  if (m_json) {
    // In JSON mode a step is not printed; it goes into "steps" instead.
    m_steps.append(line);
  } else {
    Out() << line << Qt::endl;
  }
}

void TCliRun::Error(const QString& line) {
  EndProgress();
  // Only the first error becomes the "error" field, but every error is still printed to stderr.
  if (m_error.isEmpty()) m_error = line;
  Err() << line << Qt::endl;
}

int TCliRun::Refuse(const QString& line) {
  Error(line);
  return CliExit::Refused;
}

int TCliRun::Usage(const QString& line) {
  Error(QStringLiteral("ylfms %1: %2").arg(m_command, line));
  Err() << QStringLiteral("用法: %1").arg(m_usage) << Qt::endl;
  return CliExit::Usage;
}

int TCliRun::DatabaseFailed(const QString& line) {
  Error(line);
  return CliExit::Database;
}

int TCliRun::Finish(int code) {
  EndProgress();
  if (m_json) {
    // The fixed keys are inserted after the command's own fields, so a field set through Set under
    // one of those names is replaced.
    QJsonObject o = m_result;
    o.insert(QStringLiteral("command"), m_command);
    o.insert(QStringLiteral("exit"), code);
    o.insert(QStringLiteral("steps"), m_steps);
    o.insert(QStringLiteral("messages"), m_messages);
    if (!m_error.isEmpty()) o.insert(QStringLiteral("error"), m_error);
    Out() << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
  }
  Out().flush();
  Err().flush();
  return code;
}

void TCliRun::Progress(const QString& label, qint64 done, qint64 total) {
  if (!m_terminal) return;
  QString text = label;
  // For example, done 45 of total 200 gives " 22%". Values past total are clamped to 100, and a
  // total of 0 or less shows the label alone.
  if (total > 0) text += QStringLiteral(" %1%").arg(qBound(qint64(0), done * 100 / total, qint64(100)));
  // The carriage return goes back to the start of the line and the escape sequence erases the rest
  // of it, so a shorter text leaves no tail of a longer one behind.
  Err() << u'\r' << text << QStringLiteral("\x1b[K");
  Err().flush();
  m_progressShown = true;
}

void TCliRun::EndProgress() {
  if (!m_progressShown) return;
  Err() << u'\r' << QStringLiteral("\x1b[K");
  Err().flush();
  m_progressShown = false;
}

IMessageService::TAnswer TCliRun::Ask(const QString& text, TIcon, TButtons buttons, const QString&) {
  const QString line = OneLine(text);
  // While capturing, which happens only inside Connect, a text is neither shown nor added to
  // "messages".
  if (m_capture) {
    m_captured << line;
  } else if (!line.isEmpty()) {
    m_messages.append(line);
    EndProgress();
    Err() << line << Qt::endl;
  }
  // A prompt with only OK gets Ok. OK/Cancel gets Cancel, and every yes/no kind gets No, so every
  // confirmation is declined.
  switch (buttons) {
    case TButtons::Ok:
      return TAnswer::Ok;
    case TButtons::OkCancel:
      return TAnswer::Cancel;
    default:
      return TAnswer::No;
  }
}

int TCliRun::Connect() {
  m_layer = std::make_unique<TDataLayer>();
  TConfiger config;
  const QString conn = config.GetConnectionString();
  // Capture is switched on just around the connect call, so what the connection code says is
  // collected rather than printed.
  m_capture = true;
  m_captured.clear();
  const bool connected = config.ConnectDatabase(TheDatabase());
  m_capture = false;
  const QStringList said = m_captured;
  m_captured.clear();
  if (connected) {
    // Warnings of an open that went through (damaged pages found) still reach the operator.
    for (const QString& line : said) Ask(line, TIcon::Warning, TButtons::Ok);
    return 0;
  }
  // The driver's words go to the error log; the operator reads one plain line.
  const QString log = ErrorLogPath();
  // Every collected line is written to the error log, joined by newlines, whatever the kind of
  // connection.
  LogError(QStringLiteral("命令行连接数据库"), said.join(u'\n'));
  const bool local =
      TDatabase::ConnectionValue(conn, QStringLiteral("Provider")) == QLatin1String(TDatabase::LocalProvider);
  if (local) {
    const QString file =
        QDir::toNativeSeparators(TDatabase::ConnectionValue(conn, QStringLiteral("Data Source")));
    // The program's own refusals of a local file are plain sentences already.
    for (const QString& line : said)
      if (!line.startsWith(QStringLiteral("连接时失败")) && !line.isEmpty()) return DatabaseFailed(line);
    return DatabaseFailed(QStringLiteral("无法打开数据库文件 %1, 详细原因已记入错误日志 %2.")
                              .arg(file, QDir::toNativeSeparators(log)));
  }
  // An empty connection string means no settings could be read, so the sentence names the settings
  // file instead of a server.
  if (conn.isEmpty())
    return DatabaseFailed(
        QStringLiteral("无法取得数据库的连接设置(%1), 详细原因已记入错误日志 %2.")
            .arg(QDir::toNativeSeparators(config.IniPath()), QDir::toNativeSeparators(log)));
  QString server = TDatabase::ConnectionValue(conn, QStringLiteral("Data Source"));
  const QString port = TDatabase::ConnectionValue(conn, QStringLiteral("Port"));
  // For example, Data Source "db1" with Port "5433" reads "db1:5433".
  if (!port.isEmpty()) server += u':' + port;
  return DatabaseFailed(
      QStringLiteral("无法连接数据库服务器 %1 上的数据库 %2. 请检查服务器是否在运行、网络是否"
                     "畅通和连接设置; 详细原因已记入错误日志 %3.")
          .arg(server, TDatabase::ConnectionValue(conn, QStringLiteral("Initial Catalog")),
               QDir::toNativeSeparators(log)));
}

int TCliRun::ReadPassword(QString& password) {
  // A password file takes precedence; the environment variable is used only when no file is given,
  // and a set but empty variable gives an empty password.
  const QString file = Value(QStringLiteral("password-file"));
  if (file.isEmpty()) {
    if (!qEnvironmentVariableIsSet("YLFMS_PASSWORD"))
      return Usage(
          QStringLiteral("没有口令: 请设置环境变量 YLFMS_PASSWORD, 或用 --password-file 指定口令文件."));
    password = qEnvironmentVariable("YLFMS_PASSWORD");
    return 0;
  }
  const QFileInfo info(file);
  if (!info.exists() || !info.isFile())
    return Refuse(QStringLiteral("口令文件 %1 不存在.").arg(QDir::toNativeSeparators(file)));
  // Anyone else who can read the file can log in as the operator: such a file is never read.
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  // Any group or other permission bit, or an owner other than the real user id, refuses the file.
  // For example, mode 0640 is refused and 0600 is accepted.
  if ((info.permissions() & others) || info.ownerId() != uint(getuid()))
    return Refuse(
        QStringLiteral("口令文件 %1 必须属于运行者本人, 并且只有所有者能读写(chmod 600 %1); 文件没有被读取.")
            .arg(QDir::toNativeSeparators(file)));
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return Refuse(QStringLiteral("无法读取口令文件 %1.").arg(QDir::toNativeSeparators(file)));
  // The first line is the password; its line end is not part of it.
  QByteArray line = f.readLine();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  // Only the first line counts, with its trailing "\r" and "\n" removed: "pw\r\n" gives "pw".
  password = QString::fromUtf8(line);
  return 0;
}

int TCliRun::Login() {
  const QString login = Value(QStringLiteral("operator"));
  if (login.isEmpty()) return Usage(QStringLiteral("请用 --operator 指定操作员."));
  QString password;
  if (const int code = ReadPassword(password)) return code;
  TOperator op;
  op.Load(login);
  // A known operator with no password gets a refusal of its own, while an unknown operator and a
  // wrong password share one message.
  if (!op.IsEmpty() && !op.HasPassword())
    return Refuse(QStringLiteral("操作员 %1 还没有设置口令, 请先在程序中登陆一次并设置口令.").arg(login));
  if (!op.CheckPassword(password)) return Refuse(QStringLiteral("操作员 %1 不存在或口令不对.").arg(login));
  // After a successful login the operator becomes the current one, and its LoginId becomes the
  // "operator" field of the JSON answer.
  CurrentOperator() = op;
  Set(QStringLiteral("operator"), op.LoginId);
  return 0;
}

bool TCliRun::HasRight(int right) {
  if (CurrentOperator().CheckRight(right, false)) return true;
  // The core's refusal arrives through Ask as the last entry of m_messages; it becomes "error"
  // only if no error was recorded earlier.
  if (m_error.isEmpty() && !m_messages.isEmpty()) m_error = m_messages.last().toString();
  return false;
}
