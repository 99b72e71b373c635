#pragma once

#include <QString>
#include <functional>

// The in-memory copy of the first row of table Company: the name and contact data of the
// management company, printed on every report. One copy lives for the whole run (TheCompany()).
class TCompany {
 public:
  int Id = 0;
  QString CompanyName;
  QString Manager;
  QString Tel;
  QString Fax;
  QString Address;
  QString Zip;
  QString Profile;
  bool Updated = false;  // written back as read

  // Reads the first row of Company; an empty table gives key 0 and empty texts. A failed read
  // has shown the SQL error box and leaves the copy empty.
  void Load();
  // Updates the row of this key when there is exactly one, otherwise inserts a row carrying all
  // nine values. Raises EDatabaseError ("message\r\nSQL") when a statement fails.
  void Save();
  // True when the company name counts as filled in: longer than 7 bytes in the GBK code page
  // (a name of four Chinese characters passes, three do not).
  bool HasName() const;

  // The edit loop of the company dialog. showDialog shows the values it is given, writes the
  // typed values back into them and answers true for OK, false for cancel. A failed save shows
  // the error text, loads the stored row again and shows the dialog once more with the values as
  // they were typed. Answers true once a save succeeded.
  using TDialog = std::function<bool(TCompany& shown)>;
  bool Edit(const TDialog& showDialog);

  // Bytes of a text in the GBK code page; a character GBK cannot hold counts as the one
  // replacement byte the conversion would write.
  static int AnsiByteLength(const QString& text);
};

// The company copy of this process (empty until loaded at start).
TCompany& TheCompany();
