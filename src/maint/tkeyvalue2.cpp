/*
 * Keeps a loaded copy of table keyvalue and reads and writes settings by number. LocateKey loads
 * the table on first need and, for a key without a row, inserts an empty row and reloads.
 * StoreValues writes the database first and copies the values into the loaded set only after
 * exactly one row changed. The boolean accessors go through ReadBool and WriteBool, which both
 * locate the key first, so a missing row is created before any read or write.
 */
#include "maint/tkeyvalue2.h"

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatabase.h"

TKeyValue2::TKeyValue2(QObject* owner) : TRecordSet(owner) {
  AddField(TFieldKind::Integer, QStringLiteral("KeyId"), -1, true, QStringLiteral("KeyId"));
  AddField(TFieldKind::Memo, QStringLiteral("Vstr"), -1, true, QStringLiteral("Vstr"));
  AddField(TFieldKind::Integer, QStringLiteral("Vint"), -1, true, QStringLiteral("Vint"));
  AddField(TFieldKind::Float, QStringLiteral("Vfloat"), -1, true, QStringLiteral("Vfloat"));
  AddField(TFieldKind::Boolean, QStringLiteral("Vbool"), -1, true, QStringLiteral("Vbool"));
}

int TKeyValue2::Open() {
  return TRecordSet::Open(QStringLiteral("select * from keyvalue"));
}

bool TKeyValue2::LocateKey(int key) {
  // A closed set is opened here; a failed open (negative) ends the lookup.
  if (!Active() && Open() < 0) return false;
  if (Locate(QStringLiteral("KeyId"), key)) return true;
  // Closing before the insert makes the reopen below reload the whole table, so the new row
  // appears in the copy.
  Close();
  // A value row is made empty under the caller's key on first use; the values follow by
  // StoreValues, which updates the row of the key or inserts it when another workstation
  // cleared it meanwhile: keyed rows without handed-out keys, written here.
  try {
    TheDatabase().Execute(QStringLiteral("insert into keyvalue(KeyId) values (:KeyId)"),
                          {MakeParam("KeyId", key)});
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    // The set is reopened so later calls still find it loaded; the key is still missing, so the
    // answer is false.
    Open();
    return false;
  }
  if (Open() < 0) return false;
  return Locate(QStringLiteral("KeyId"), key);
}

bool TKeyValue2::StoreValues(int key, const QString& vstr, bool vbool, double vfloat, int vint) {
  const TDBParameters params{MakeParam("Vstr", vstr), MakeParam("Vint", vint), MakeParam("Vfloat", vfloat),
                             MakeParam("Vbool", vbool), MakeParam("KeyId", key)};
  int changed = 0;
  try {
    changed = TheDatabase().ExecuteCount(
        QStringLiteral(
            "update keyvalue set Vstr=:Vstr, Vint=:Vint, Vfloat=:Vfloat, Vbool=:Vbool where KeyId=:KeyId"),
        params);
    // No row changed means the key's row is gone from the database, so it is inserted instead.
    if (changed != 1)
      changed = TheDatabase().ExecuteCount(
          QStringLiteral(
              "insert into keyvalue(Vstr, Vint, Vfloat, Vbool, KeyId)values(:Vstr, :Vint, :Vfloat, "
              ":Vbool, :KeyId)"),
          params);
  } catch (const EYlError& e) {
    ShowInfo(e.Message());
    return false;
  }
  // Neither statement changed exactly one row, so the loaded copy keeps its old values.
  if (changed != 1) return false;

  // A closed set is left alone; it reads the stored values when it is next opened.
  if (Active()) {
    if (Locate(QStringLiteral("KeyId"), key)) {
      Edit();
    } else {
      // The row exists in the database but not in the copy, so it is appended with its key.
      Append();
      FieldByName(QStringLiteral("KeyId")).SetValue(key);
    }
    FieldByName(QStringLiteral("Vstr")).SetValue(vstr);
    FieldByName(QStringLiteral("Vint")).SetValue(vint);
    FieldByName(QStringLiteral("Vfloat")).SetValue(vfloat);
    FieldByName(QStringLiteral("Vbool")).SetValue(vbool);
    Post();
  }
  return true;
}

bool TKeyValue2::ReadBool(int key) {
  if (!LocateKey(key)) return false;
  return FieldByName(QStringLiteral("Vbool")).AsBoolean();
}

void TKeyValue2::WriteBool(int key, bool value) {
  if (!LocateKey(key)) return;
  // The text, integer and float values of the key are overwritten with empty text and zeros, since
  // StoreValues always writes all four.
  StoreValues(key, QString(), value, 0.0, 0);
}

TKeyValue2& KeyValues() {
  // A function-local static: built at the first call and kept until the process ends.
  static TKeyValue2 settings;
  return settings;
}
