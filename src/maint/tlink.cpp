/*
 * Stores tools-menu links in table link and decides how a stored link is opened. One descriptor,
 * built once, maps fields to columns; it supplies the insert and update statements and their
 * parameters and loads fields by column name. EditorProblems and ProblemsText check the editor's
 * input and build its message. Launch only turns the stored fields into a TLaunch and starts
 * nothing; the caller acts on its Kind.
 */
#include "maint/tlink.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "data/tdatabase.h"
#include "data/trecorddesc.h"
#include "data/trecordset.h"

namespace {

const TRecordDesc<TLink>& Desc() {
  // The lambda runs once, at the first call of Desc.
  static const TRecordDesc<TLink> d = [] {
    TRecordDesc<TLink> d("link");
    d.Key(&TLink::Id);
    d.Int(&TLink::GroupId, "GroupId");
    d.Text(&TLink::Title, "Title", -1);
    d.Text(&TLink::lpFile, "lpFile", -1);
    d.Text(&TLink::lpParameters, "lpParameters", -1);
    d.Text(&TLink::Note, "Note", -1);
    d.KeyByDatabase();
    return d;
  }();
  return d;
}

}  // namespace

bool TLink::LoadLink(int id) {
  TRecordSet rs;
  // Exactly one row is required; none or a failed open gives false and leaves the fields as they
  // were.
  if (rs.Open(QStringLiteral("select * from link where Id=:Id"), {MakeParam(QStringLiteral("Id"), id)}) != 1)
    return false;
  Desc().LoadByName(rs, *this);
  return true;
}

bool TLink::InsertLink() {
  return TheDatabase().ExecuteCount(Desc().Statements().InsertSql, Desc().Params(*this)) == 1;
}

bool TLink::UpdateLink() {
  TDBParameters params = Desc().UpdateParams(*this);
  // Binds the current key to the statement's Id parameter.
  params.append(MakeParam(QStringLiteral("Id"), Id));
  return TheDatabase().ExecuteCount(Desc().Statements().UpdateSql, params) == 1;
}

bool TLink::DeleteLink() {
  return Desc().Delete(Id);
}

QStringList TLink::EditorProblems(const QString& title, bool webLink, const QString& address,
                                  const QString& file) {
  QStringList lines;
  if (title.isEmpty()) lines.append(QStringLiteral("\"标题\" 不能为空"));
  // Only emptiness is checked here; the http or https scheme is enforced later by Launch.
  if (webLink && address.isEmpty()) lines.append(QStringLiteral("\"网址\" 不能为空且应以 \"http://\" 开头"));
  if (!webLink) {
    if (file.isEmpty())
      lines.append(QStringLiteral("\"文件地址\" 不能为空"));
    else if (!QFileInfo::exists(file))
      lines.append(QStringLiteral("文件 %1 不存在").arg(file));
  }
  return lines;
}

QString TLink::ProblemsText(const QStringList& problems) {
  QString text = QStringLiteral("请按以下提示完成各项内容:\t\r");
  // Each problem follows a carriage return; two problems give the header, "\r" line one, "\r" line
  // two, then ".".
  for (const QString& line : problems) text += u'\r' + line;
  return text + u'.';
}

TLink::TLaunch TLink::Launch() const {
  TLaunch out;
  if (IsWebLink()) {
    const QUrl url(lpParameters.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
      out.Message = QStringLiteral("只能打开以 http:// 或 https:// 开头的网址,\"%1\" 不是这样的网址.")
                        .arg(lpParameters);
      return out;
    }
    out.Kind = TLaunch::OpenUrl;
    out.Target = url.toString();
    return out;
  }
  const QFileInfo info(lpFile);
  // A runnable file starts as a program and falls through to the argument splitting below.
  if (info.isFile() && info.isExecutable()) {
    out.Kind = TLaunch::StartProgram;
    out.Target = info.absoluteFilePath();
  } else if (info.exists()) {
    out.Kind = TLaunch::OpenDocument;
    out.Target = info.absoluteFilePath();
    // A document returns here, so lpParameters is not used for it.
    return out;
  } else if (!lpFile.contains(u'/') && !QStandardPaths::findExecutable(lpFile).isEmpty()) {
    // A bare program name found on the search path.
    out.Kind = TLaunch::StartProgram;
    out.Target = QStandardPaths::findExecutable(lpFile);
  } else {
    out.Message = QStringLiteral("文件 %1 不存在.").arg(lpFile);
    return out;
  }
  // Quoting is honoured the way a command line splits: -a "b c" gives the arguments -a and b c.
  out.Arguments = QProcess::splitCommand(lpParameters);
  return out;
}
