#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One icon of an operator's desktop: the name of its action and its position in pixels.
struct RListItem {
  QString Name;
  int X = 10;
  int Y = 10;
};
using RListItems = QList<RListItem>;

// The operator's icon arrangement, stored in operator.Menus as "name=X,Y" lines joined by "\r\n".
class TDesktop {
 public:
  static constexpr int DefaultX = 10;
  static constexpr int DefaultY = 10;

  // One entry per name, in the order given, placed from the stored text. A missing, empty or
  // "0,0" value, and a value that is not two whole numbers joined by a comma, gives 10,10.
  static RListItems FromText(const QStringList& names, const QString& text);
  static QString ToText(const RListItems& items);
  // The value of one line's right side as a position.
  static void ReadPosition(const QString& value, int* x, int* y);

  // FromText over the stored Menus of that operator; a name without a line of its own there (every
  // name for a new operator) takes its place in the Arranged layout instead of 10,10.
  static RListItems Load(const QStringList& names, const QString& loginId);
  // Stores the arrangement for that operator. Throws EDatabaseError.
  static void Save(const RListItems& items, const QString& loginId);

  // The tidy arrangement offered by "重新排列我的桌面" and given to a new database's super user:
  // the icons in rows of related work, columns of `step` pixels.
  static RListItems Arranged(const RListItems& items, int step = 112);
  // The arranged desktop text of the business icons, which a new database gives its super user.
  static QString DefaultText();
};
