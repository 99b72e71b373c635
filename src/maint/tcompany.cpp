/*
 * Keeps the company row in memory. Load fills it from the first row, Save writes it back under its
 * key, and Edit loops a dialog over Save until the save succeeds or the dialog is cancelled.
 * AnsiByteLength measures text in GBK bytes through an iconv converter, and HasName applies a
 * threshold to that count. TheCompany holds the one copy for the process.
 */
#include "maint/tcompany.h"

#include <iconv.h>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "data/tdatabase.h"
#include "data/trecordset.h"

namespace {

// Holds one iconv descriptor for a conversion into GBK.
class TGbkEncoder {
 public:
  // iconv_open answers (iconv_t)-1 on failure; Valid tests for that, and the destructor closes
  // only a real descriptor.
  TGbkEncoder() : m_cd(iconv_open("GBK", "UTF-8")) {}
  ~TGbkEncoder() {
    if (Valid()) iconv_close(m_cd);
  }
  TGbkEncoder(const TGbkEncoder&) = delete;
  TGbkEncoder& operator=(const TGbkEncoder&) = delete;
  bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Bytes of one character in GBK; 0 when GBK has no code for it.
  int Length(const QString& character) {
    QByteArray in = character.toUtf8();
    // Room for the converted bytes of a single character.
    char out[8];
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out;
    size_t outLeft = sizeof out;
    // Resets the converter's state so that an earlier failed call leaves nothing behind for this
    // character.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    // A character GBK lacks makes iconv fail, and 0 is answered.
    if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
    // Bytes written are the buffer size minus what is left, e.g. 8 - 6 = 2 for a Chinese
    // character.
    return static_cast<int>(sizeof out - outLeft);
  }

 private:
  iconv_t m_cd;
};

}  // namespace

void TCompany::Load() {
  *this = TCompany();
  TRecordSet rs;
  if (rs.Open(QStringLiteral("select * from Company")) <= 0) return;
  rs.First();
  Id = rs.FieldByName(QStringLiteral("Id")).AsInteger();
  CompanyName = rs.FieldByName(QStringLiteral("CompanyName")).AsString();
  Manager = rs.FieldByName(QStringLiteral("Manager")).AsString();
  Tel = rs.FieldByName(QStringLiteral("Tel")).AsString();
  Fax = rs.FieldByName(QStringLiteral("Fax")).AsString();
  Address = rs.FieldByName(QStringLiteral("Address")).AsString();
  Zip = rs.FieldByName(QStringLiteral("Zip")).AsString();
  Profile = rs.FieldByName(QStringLiteral("Profile")).AsString();
  Updated = rs.FieldByName(QStringLiteral("Updated")).AsBoolean();
}

void TCompany::Save() {
  TRecordSet& rs = SharedRecordSet();
  // A negative answer means the query failed. Exactly 1 leads to the update; 0, or any other
  // count, leads to the insert.
  const int found = rs.Open(QStringLiteral("select 1 from Company where Id=:Id"), {MakeParam("Id", Id)});
  if (found < 0) throw EDatabaseError(QStringLiteral("无法读取公司信息"));
  // Parameters are bound by name, so this one list serves both statements.
  const TDBParameters values{MakeParam("CompanyName", CompanyName),
                             MakeParam("Manager", Manager),
                             MakeParam("Tel", Tel),
                             MakeParam("Fax", Fax),
                             MakeParam("Address", Address),
                             MakeParam("Zip", Zip),
                             MakeParam("Profile", Profile),
                             MakeParam("Updated", Updated),
                             MakeParam("Id", Id)};
  // The one row of the company's details under its own key: updated when there, else inserted
  // with that key (no key is handed out), so the statements are written here.
  if (found == 1) {
    TheDatabase().Execute(
        QStringLiteral("update Company set CompanyName=:CompanyName,Manager=:Manager,Tel=:Tel,Fax=:Fax,"
                       "Address=:Address,Zip=:Zip,Profile=:Profile,Updated=:Updated where Id=:Id"),
        values);
  } else {
    TheDatabase().Execute(
        QStringLiteral("insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated)"
                       "values(:Id,:CompanyName,:Manager,:Tel,:Fax,:Address,:Zip,:Profile,:Updated)"),
        values);
  }
}

bool TCompany::HasName() const {
  // E.g. seven ASCII letters count 7 bytes and fail, while eight pass.
  return AnsiByteLength(CompanyName) > 7;
}

bool TCompany::Edit(const TDialog& showDialog) {
  // The dialog edits a copy, so cancelling the first showing leaves this object unchanged.
  TCompany shown = *this;
  for (;;) {
    if (!showDialog(shown)) return false;
    // A snapshot of the typed values that survives the Load below. Id and Updated are never taken
    // from the dialog; Save writes this object's own.
    const TCompany typed = shown;
    CompanyName = typed.CompanyName;
    Manager = typed.Manager;
    Tel = typed.Tel;
    Fax = typed.Fax;
    Address = typed.Address;
    Zip = typed.Zip;
    Profile = typed.Profile;
    try {
      Save();
      return true;
    } catch (const EYlError& e) {
      ShowInfo(e.Message());
      // Reloading drops the unsaved values from this object. shown then gets the typed values
      // back, so the user can correct them and try again.
      Load();
      shown = typed;
    }
  }
}

int TCompany::AnsiByteLength(const QString& text) {
  TGbkEncoder encoder;
  int bytes = 0;
  // Walks UTF-16 units; anything below 0x80 counts one byte without calling the converter.
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      ++bytes;
      continue;
    }
    // A high surrogate followed by a low one is converted as one character, and i skips the low
    // half so it is not counted again.
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const QString character = pair ? text.mid(i, 2) : QString(c);
    if (pair) ++i;
    // Without the converter, every character outside ASCII is taken as a double-byte one.
    const int n = encoder.Valid() ? encoder.Length(character) : 2;
    // A failed conversion (n = 0) still counts one byte.
    bytes += n > 0 ? n : 1;
  }
  return bytes;
}

TCompany& TheCompany() {
  // A function-local static, created on the first call and shared by every later call.
  static TCompany company;
  return company;
}
