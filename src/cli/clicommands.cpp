/*
 * Routes the program's command line. IsCommandLine decides whether the arguments select the
 * command line rather than starting the program. RunCommandLine sets up a QCoreApplication,
 * answers program help and the version, finds the command among CliCommands and hands it to
 * RunCommand. RunCommand builds a parser from the command's options plus the shared ones, checks
 * help and the positional count, connects and logs in when needed, runs the command and turns the
 * errors it throws into exit codes. The help texts are built from the same TCliCommand fields, so
 * the options that parse are the options that are listed.
 */
#include "cli/clicommands.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <cstring>

#include "cli/tclirun.h"
#include "data/eylerror.h"
#include "data/productinfo.h"
#include "data/terrorlog.h"

namespace {

// Options shared by all commands. JsonOption and HelpOption are added to every command;
// OperatorOption and PasswordFileOption are added only to commands that need a login.
const QCommandLineOption JsonOption(QStringLiteral("json"), QStringLiteral("输出一个 JSON 对象, 供脚本读取"));
const QCommandLineOption HelpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("显示这个命令的帮助"));
const QCommandLineOption OperatorOption(QStringLiteral("operator"), QStringLiteral("以这个操作员的身份运行"),
                                        QStringLiteral("登录名"));
const QCommandLineOption PasswordFileOption(
    QStringLiteral("password-file"),
    QStringLiteral("从这个文件的第一行读取口令(文件只能由所有者读写); 不指定时读取环境变量 YLFMS_PASSWORD"),
    QStringLiteral("文件"));

QString Version() {
  return QStringLiteral("%1 %2 (%3)")
      .arg(QString::fromUtf16(ProductInfo::Title), QString::fromUtf16(ProductInfo::Edition),
           QString::fromUtf16(ProductInfo::Build));
}

QString OptionLines(const QList<QCommandLineOption>& options) {
  QString text;
  for (const QCommandLineOption& o : options) {
    QStringList names;
    // A one-letter name gets a single dash and any longer name two; e.g. h and help give "-h,
    // --help", with " <value name>" appended when the option takes a value.
    for (const QString& n : o.names()) names << (n.size() == 1 ? u'-' + n : QStringLiteral("--") + n);
    QString head = names.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty()) head += QStringLiteral(" <%1>").arg(o.valueName());
    text += QStringLiteral("  %1\n      %2\n").arg(head, o.description());
  }
  return text;
}

QString ProgramHelp() {
  QString text = QStringLiteral(
                     "%1\n\n用法: ylfms 命令 [选项]\n"
                     "      ylfms <登录名> <口令> <任意>   启动程序并直接登陆\n"
                     "      ylfms                          启动程序\n\n命令:\n")
                     .arg(Version());
  // Commands are listed in the order of CliCommands.
  for (const TCliCommand& c : CliCommands())
    text += QStringLiteral("  %1\n      %2\n").arg(c.Name, c.Summary);
  text += QStringLiteral(
      "\n通用选项:\n  --operator <登录名>\n      以这个操作员的身份运行(需要登陆的命令)\n"
      "  --password-file <文件>\n      口令文件(只能由所有者读写); 不指定时读取环境变量 YLFMS_PASSWORD;\n"
      "      口令从不写在命令行上\n"
      "  --json\n      输出一个 JSON 对象, 供脚本读取\n"
      "  -h, --help\n      显示帮助; \"ylfms 命令 --help\" 显示该命令的帮助\n"
      "  -v, --version\n      显示版本\n\n"
      "退出码: 0 完成, 1 被规则或权限拒绝(check: 发现问题), 2 命令行有误, 3 数据库无法连接或已损坏.\n"
      "数据库: 与程序相同, 按主目录(环境变量 YLFMS_HOME)中 cfg.ini 的连接设置.\n");
  return text;
}

QString CommandHelp(const TCliCommand& c) {
  QList<QCommandLineOption> options = c.Options;
  // Options are appended in the same order RunCommand adds them to the parser, so the help matches
  // what actually parses.
  if (c.NeedsLogin) options << OperatorOption << PasswordFileOption;
  options << JsonOption << HelpOption;
  return QStringLiteral("用法: ylfms %1\n\n%2\n\n选项:\n%3")
      .arg(c.Syntax, c.Description, OptionLines(options));
}

// Returns a pointer into CliCommands' static list, which lives as long as the program, or null for
// an unknown name.
const TCliCommand* FindCommand(const QString& name) {
  for (const TCliCommand& c : CliCommands())
    if (c.Name == name) return &c;
  return nullptr;
}

int ProgramUsage(const QString& error) {
  QTextStream err(stderr);
  err << QStringLiteral("ylfms: %1").arg(error) << Qt::endl
      << QStringLiteral("用法: ylfms 命令 [选项]; \"ylfms --help\" 列出全部命令.") << Qt::endl;
  return CliExit::Usage;
}

// The arguments after the program's name, with the old spelling "--demo-data" turned into the
// command word.
QStringList CommandArguments(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  // Only the first --demo-data is moved; e.g. "--scale 5 --demo-data" becomes "demo-data --scale
  // 5".
  const qsizetype old = args.indexOf(QStringLiteral("--demo-data"));
  if (old >= 0) {
    args.removeAt(old);
    args.prepend(QStringLiteral("demo-data"));
  }
  return args;
}

int RunCommand(const TCliCommand& command, const QStringList& args) {
  QCommandLineParser parser;
  // Single-dash words parse as long options, so -operator works the same as --operator.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOptions(command.Options);
  if (command.NeedsLogin) parser.addOptions({OperatorOption, PasswordFileOption});
  parser.addOptions({JsonOption, HelpOption});
  const QString usage =
      QStringLiteral("ylfms %1 (\"ylfms %2 --help\" 显示帮助)").arg(command.Syntax, command.Name);
  TCliRun run(command.Name, parser, usage);
  // args starts with the command word; it is swapped for a program name because the parser skips
  // its first entry.
  if (!parser.parse(QStringList{QStringLiteral("ylfms")} + args.mid(1)))
    return run.Finish(run.Usage(parser.errorText()));
  run.Parsed();
  // Help is checked before the positional count, so "ylfms restore --help" works without a file
  // argument.
  if (parser.isSet(HelpOption)) {
    QTextStream(stdout) << CommandHelp(command);
    return CliExit::Done;
  }
  const QStringList positional = parser.positionalArguments();
  // Too many or too few positional arguments is a usage error that names the first extra value or
  // the first missing argument.
  if (positional.size() > command.Positional.size())
    return run.Finish(
        run.Usage(QStringLiteral("多余的参数 %1").arg(positional.at(command.Positional.size()))));
  if (positional.size() < command.Positional.size())
    return run.Finish(run.Usage(QStringLiteral("缺少参数 %1").arg(command.Positional.at(positional.size()))));

  try {
    // Connect and Login return a nonzero exit code on failure, which ends the run before the
    // command starts.
    if (command.NeedsLogin) {
      if (const int code = run.Connect()) return run.Finish(code);
      if (const int code = run.Login()) return run.Finish(code);
    }
    return run.Finish(command.Run(run));
  } catch (const EAbort&) {
    return run.Finish(CliExit::Refused);
  } catch (const EDatabaseError& e) {
    LogError(QStringLiteral("命令 %1").arg(command.Name), e.Message());
    return run.Finish(run.DatabaseFailed(
        QStringLiteral("数据库操作失败, 没有完成; 详细原因已记入错误日志 %1.").arg(ErrorLogPath())));
  } catch (const EYlError& e) {
    return run.Finish(run.Refuse(OneLine(e.Message())));
  }
}

}  // namespace

const QList<TCliCommand>& CliCommands() {
  // This order is the order of the command list in the program help.
  static const QList<TCliCommand> commands{BillCommand(),   BackupCommand(), RestoreCommand(),
                                           ExportCommand(), CheckCommand(),  DemoDataCommand()};
  return commands;
}

bool IsCommandLine(int argc, char** argv) {
  // With no arguments the program starts normally.
  if (argc < 2) return false;
  // Long options and -h/-v are ours; other single-dash words are Qt's own options of the program
  // ("-platform offscreen", "-style ...").
  if (std::strncmp(argv[1], "--", 2) == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "-v") == 0)
    return true;
  const QString word = QString::fromLocal8Bit(argv[1]);
  if (word == QLatin1String("help")) return true;
  // --demo-data is accepted in any position, matching CommandArguments, which moves it to the
  // front.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--demo-data") == 0) return true;
  // Any other first word selects the command line only if it names a command; otherwise, such as
  // with a login name, the program starts.
  return FindCommand(word) != nullptr;
}

int RunCommandLine(int argc, char** argv) {
  // Only a core application is created, so no display is needed.
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("ylfms"));
  QCoreApplication::setApplicationName(QStringLiteral("ylfms"));
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // The parser's own messages ("未知的选项 ...") in Chinese, as the program's Qt texts.
  QTranslator translator;
  // If the translation fails to load, the parser's messages simply stay untranslated. The
  // translator lives until RunCommandLine returns, which covers the whole run.
  if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
  const QStringList args = CommandArguments(argc, argv);
  const QString first = args.value(0);
  if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
    QTextStream(stdout) << ProgramHelp();
    return CliExit::Done;
  }
  if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
    QTextStream(stdout) << Version() << Qt::endl;
    return CliExit::Done;
  }
  const TCliCommand* command = FindCommand(first);
  if (!command) {
    // A word with a leading dash is reported as an unknown option, anything else as an unknown
    // command.
    if (first.startsWith(u'-')) return ProgramUsage(QStringLiteral("未知的选项 %1").arg(first));
    return ProgramUsage(QStringLiteral("未知的命令 %1").arg(first));
  }
  return RunCommand(*command, args);
}
