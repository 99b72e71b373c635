#pragma once

#include <QString>
#include <QStringList>

#include "data/trecordset.h"

// The numbered pick lists of table options (Key, Label, List). List holds the items in comma
// text (data/commatext.h); Label is written as a single blank and never read.
class TPickListSet : public TRecordSet {
  Q_OBJECT

 public:
  // The lists the program uses; 6 and 7 are not used.
  enum TList {
    Constructype = 0,  // 房屋结构
    Roomtype = 1,      // 房间户型
    Orientation = 2,   // 房屋朝向
    Inkind = 3,        // 入住类型
    Paykind = 4,       // 付款方式 (of a purchase)
    PayMethod = 5,     // 收款方式 (at the cashier's desk)
    Employee = 8,      // 员工
  };
  // The payment methods a new database starts with.
  static QStringList DefaultPayMethods();
  // The list's title: the list editor's tab and the combo member's name ("" for an unused key).
  static QString Title(int key);

  explicit TPickListSet(QObject* owner = nullptr);

  // Reads list key into text ("" when there is no row or List is null); true exactly when one
  // row came back. A failing query has shown the SQL error box and answers false.
  static bool ReadList(int key, QString& text);
  // Updates the list's row, or inserts it when the update affected no row; Label is " ".
  // True when the update or the insert affected one row. Statement errors raise EDatabaseError.
  static bool WriteList(int key, const QString& text);

  // The items of a list, and writing items as comma text.
  static QStringList ReadItems(int key);
  static bool WriteItems(int key, const QStringList& items);

  // Loads "select * from options order by [Key]" when forced or not open yet.
  void Open(bool force = false);
  // The number of stored lists (opens the set).
  int Count();
  // Makes at least n lists exist: while fewer rows are held, inserts a row with the next key
  // after the table's maximum and a null List, and appends it to the local copy.
  void SetCount(int n);
};
