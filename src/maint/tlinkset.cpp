/*
 * Lists every link in key order; the constructor opens the set, so a new set already holds the
 * rows and Open reloads them.
 */
#include "maint/tlinkset.h"

TLinkSet::TLinkSet(QObject* owner) : TRecordSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
  AddField(TFieldKind::WideText, QStringLiteral("Title"), -1, true, QStringLiteral("标题"));
  AddField(TFieldKind::WideText, QStringLiteral("lpFile"), -1, true, QStringLiteral("文件"));
  AddField(TFieldKind::WideText, QStringLiteral("lpParameters"), -1, true, QStringLiteral("参数"));
  AddField(TFieldKind::WideText, QStringLiteral("Note"), -1, true, QStringLiteral("说明"));
  Open();
}

int TLinkSet::Open() {
  return TRecordSet::Open(
      QStringLiteral("select Id,GroupId,Title,lpFile,lpParameters,Note from link order by Id"));
}
