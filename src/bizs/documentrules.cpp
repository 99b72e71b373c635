/*
 * Enforces the maker and auditor rules for bills and receipts on the table picked by kind.
 * SetAudit writes the audit columns with the guard in its where clause and counts exactly one
 * affected row as success. When no row changes, it and the two refusal builders call Read for the
 * stored audit and maker fields and turn them into a reason. Receipts frame their delete texts
 * with a leading line break; bills do not.
 */
#include "bizs/documentrules.h"

#include "data/eylerror.h"
#include "data/formats.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"

QString TDocumentRules::Table() const {
  return m_kind == TKind::FareBill ? QStringLiteral("farebill") : QStringLiteral("receipt");
}

TDocumentRules::TStored TDocumentRules::Read(int id) const {
  TRecordSet rs;
  if (rs.Open(QStringLiteral("select CheckTime, Checkman, Billman from %1 where Id=:Id").arg(Table()),
              {MakeParam(QStringLiteral("Id"), id)}) < 0)
    throw EYlError(QStringLiteral("无法读取单据"));
  TStored s;
  // An empty result leaves Found false, which every caller reports as deleted.
  if (rs.IsEmpty()) return s;
  s.Found = true;
  // Fields are read by position, in the select's order: CheckTime, Checkman, Billman.
  s.CheckTime = rs.Fields(0).Value();
  s.Checkman = rs.Fields(1).AsString();
  s.Billman = rs.Fields(2).AsString();
  return s;
}

QString TDocumentRules::Framed(const QString& text, bool tab) const {
  if (m_kind == TKind::FareBill) return text;
  // For a receipt, "x" with tab becomes "\r\nx\t".
  return QStringLiteral("\r\n") + text + (tab ? QStringLiteral("\t") : QString());
}

QString TDocumentRules::UpdateRefusal(int id, const QString& operatorLogin) const {
  const TStored s = Read(id);
  if (!s.Found) return QStringLiteral("单据已经被删除.");
  // Checked in order: deleted, audited, not the maker; only when none explains the refusal is the
  // unknown-cause text returned.
  if (!s.CheckTime.isNull())
    return QStringLiteral("单据已经被用户%1在%2时审核.")
        .arg(s.Checkman, Formats::DateTimeText(TDataTable::ToDateTime(s.CheckTime)));
  if (s.Billman != operatorLogin)
    return QStringLiteral("操作员%1不是单据的编制人%2,不允许修改.").arg(operatorLogin, s.Billman);
  return QStringLiteral("主表update未返回正确标识,未知原因.");
}

QString TDocumentRules::DeleteRefusal(int id, const QString& operatorLogin) const {
  const TStored s = Read(id);
  if (!s.Found) return Framed(QStringLiteral("记录已经被其他用户删除."));
  if (s.Billman != operatorLogin)
    return Framed(QStringLiteral("操作员%1不是单据的编制人%2,不允许删除.").arg(operatorLogin, s.Billman));
  // Delete checks the maker before the audit, unlike the update reasons; an unaudited document the
  // operator made gives the unknown-cause text, with a trailing tab for receipts.
  if (s.CheckTime.isNull()) return Framed(QStringLiteral("未知原因."), true);
  return Framed(QStringLiteral("单据已经被其他用户%1审核,不允许删除.").arg(s.Checkman));
}

QString TDocumentRules::WithdrawRefusal() {
  return QStringLiteral("不能反审核该单据,因为您不是该单据的审核人.");
}

bool TDocumentRules::SetAudit(int id, bool audit, const QString& operatorLogin, QString* checkman,
                              QVariant* checkTime, QString* message) const {
  TDatabase& db = TheDatabase();
  // A withdrawn audit leaves empty text, not null: a null text would bind as a null column.
  const QString newCheckman = audit ? operatorLogin : QString(QLatin1String(""));
  // The audit time comes from db.ServerNow(); a withdrawal binds an empty QVariant, clearing
  // CheckTime.
  const QVariant newTime = audit ? QVariant(db.ServerNow()) : QVariant();
  // Two audit columns under the audit's own guard, for bills and receipts alike (the table is our
  // own name): not a row write of either document, so the statement is written here.
  const QString sql = audit ? QStringLiteral(
                                  "update %1 set Checkman=:Checkman, CheckTime=:CheckTime where Id=:Id and "
                                  "CheckTime is null")
                            : QStringLiteral(
                                  "update %1 set Checkman=:Checkman, CheckTime=:CheckTime where Id=:Id and "
                                  "Checkman=:Auditor and CheckTime is not null");
  TDBParameters params{MakeParam(QStringLiteral("Checkman"), newCheckman),
                       MakeParam(QStringLiteral("CheckTime"), newTime), MakeParam(QStringLiteral("Id"), id)};
  if (!audit) params.append(MakeParam(QStringLiteral("Auditor"), operatorLogin));
  // Any count other than one, zero included, counts as refused; the out-values are written only on
  // success.
  if (db.ExecuteCount(sql.arg(Table()), params) == 1) {
    if (checkman) *checkman = newCheckman;
    if (checkTime) *checkTime = newTime;
    if (message) message->clear();
    return true;
  }
  // Reasons are read only when the caller wants a message; an audit refusal means the document is
  // audited already, a withdrawal refusal means it is not audited or another operator audited it.
  if (message) {
    const TStored s = Read(id);
    if (!s.Found)
      *message = QStringLiteral("单据已经被删除.");
    else if (audit)
      *message = QStringLiteral("单据已经被用户%1在%2时审核.")
                     .arg(s.Checkman, Formats::DateTimeText(TDataTable::ToDateTime(s.CheckTime)));
    else if (s.CheckTime.isNull())
      *message = QStringLiteral("单据尚未审核.");
    else
      *message = WithdrawRefusal();
  }
  return false;
}
