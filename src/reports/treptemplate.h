#pragma once

#include <QByteArray>
#include <QString>

class TRepData;

// Paper and margins of a report page.
struct TRepPageSetup {
  QString Paper = QStringLiteral("A4");  // A3, A4, A5, B5 or Letter
  bool Landscape = false;
  double MarginLeft = 15;  // millimetres
  double MarginTop = 12;
  double MarginRight = 15;
  double MarginBottom = 12;
};

// A report template: an HTML document whose text may hold field markers, plus a page header and
// a page footer line and the page setup.
//
// Markers (all in square brackets):
//   [d0.RoomNo]            a field of a data set; in a table row it makes the row repeat once for
//                          every record of that set, elsewhere it shows the current record
//   [u_Company]            a variable; [u.u_Company] is the same through the user data set "u"
//   [SUM(d0.Fund)]         SUM, AVG, MAX, MIN over all records; COUNT(d0) counts records
//   [Line#]                the running number of the record in a repeating row
//   [Date] [Time] [Now]    when the report was printed
//   [Page#] [TotalPages#]  page number and page count (page header and footer)
// A marker may end in a display format: [d0.Fund:#,##0.00], [d0.BillTime:yyyy-MM-dd]; the
// format 大写 writes an amount in Chinese capitals: [d0.Payfund:大写], [SUM(d1.Fund):大写].
//
// Stored as one byte block: the UTF-8 HTML document, with header, footer and page setup kept as
// meta elements of its head, so a template file also opens in any browser.
class TRepTemplate {
 public:
  QString Body;  // the HTML document
  QString Header;
  QString Footer;
  TRepPageSetup Page;

  bool IsEmpty() const { return Body.trimmed().isEmpty(); }

  QByteArray ToBytes() const;
  // Reads a stored template. Empty bytes give an empty template; a plain HTML document is taken
  // as a body with the default page. False for anything else (the template is left unchanged).
  static bool FromBytes(const QByteArray& bytes, TRepTemplate* out);

  // The layout printed when a group has no templates: the title, the company, who printed it and
  // when, then a table of every data set that has visible columns (captions as column heads, one
  // row per record, sums of the money columns), and page numbers in the footer. Columns are
  // sized from their captions and values; numbers, dates and codes are never broken inside and
  // short captions stay on one line: the tables are fitted by a smaller font or the landscape
  // page first, and only then may text columns wrap.
  static TRepTemplate DefaultLayout(const TRepData& data, const QString& title);
  // A table of one data set as the default layout prints it: captions, a repeating row of its
  // visible columns and a row of sums of the money columns, sized by their content. Empty when
  // no column is visible; units receives the width of the columns in half-width characters.
  static QString DataTableHtml(const TRepData& data, int index, int* units = nullptr);
  // The name of a report group as the default layout titles it.
  static QString GroupTitle(int groupId);
};
