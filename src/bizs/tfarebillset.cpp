/*
 * Fills the list of fee bills. The constructor declares the grid's columns, with Id alone shown as
 * false and without a caption, and Open runs the joined statement of the header after the filter
 * object's bill condition has taken the place of %where in it.
 */
#include "bizs/tfarebillset.h"

TFareBillSet::TFareBillSet(QObject* owner) : TQuerySet(owner), m_where(new TFareWhere(this)) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Code"), 50, true, QStringLiteral("编号"));
  AddField(TFieldKind::WideText, QStringLiteral("Title"), 50, true, QStringLiteral("档案名称"));
  AddField(TFieldKind::WideText, QStringLiteral("FareName"), 50, true, QStringLiteral("费项名称"));
  AddField(TFieldKind::WideText, QStringLiteral("KindName"), 50, true, QStringLiteral("计费方式"));
  AddField(TFieldKind::Integer, QStringLiteral("Periods"), -1, true, QStringLiteral("收费周期"));
  AddField(TFieldKind::WideText, QStringLiteral("CommunityName"), 50, true, QStringLiteral("小区名称"));
  AddField(TFieldKind::WideText, QStringLiteral("HouseName"), 50, true, QStringLiteral("楼宇名称"));
  AddField(TFieldKind::WideText, QStringLiteral("Billman"), 50, true, QStringLiteral("制表人"));
  AddField(TFieldKind::DateTime, QStringLiteral("BillTime"), -1, true, QStringLiteral("制表时间"));
  AddField(TFieldKind::WideText, QStringLiteral("Checkman"), 50, true, QStringLiteral("审核人"));
  AddField(TFieldKind::DateTime, QStringLiteral("CheckTime"), -1, true, QStringLiteral("审核时间"));
  AddField(TFieldKind::WideText, QStringLiteral("Notes"), 50, true, QStringLiteral("备注"));
}

QString TFareBillSet::SqlForWhere() {
  return TCustomWhere::ApplyWhere(QString::fromUtf8(SqlTemplate), m_where->BillCondition());
}

// The statement is built anew on every call, so a filter changed since the last Open takes effect
// here.
int TFareBillSet::Open() {
  return TRecordSet::Open(SqlForWhere());
}
