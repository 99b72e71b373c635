#pragma once

#include "data/tdbparameter.h"
#include "data/tylclientdataset.h"

#include <functional>

// A one-row filter object: its columns are the filter values of one record set; a null value
// does not filter. The row stays in insert state for its whole life.
//
// Condition text is built by the filter's Condition: " and <expression>" per set value, in the
// set's order, then placed with ApplyWhere. Integer values are written into the text; typed text
// is never written into it: it is bound as a ":Name" parameter, which Params carries beside the
// condition built last.
class TCustomWhere : public TYlClientDataSet {
  Q_OBJECT

 public:
  explicit TCustomWhere(QObject* owner = nullptr);

  // Every filter value becomes null.
  virtual void Reset();

  bool IsNull(const QString& name) { return FieldByName(name).IsNull(); }
  QVariant Value(const QString& name) { return FieldByName(name).Value(); }
  void SetValue(const QString& name, const QVariant& value) { FieldByName(name).SetValue(value); }

  // For a base text with "%where": the first " and " of the condition becomes " where " and the
  // result replaces the first "%where". For a base text with "%and": the condition replaces it
  // unchanged. With no conditions the placeholder just disappears.
  static QString ApplyWhere(const QString& baseSql, const QString& condition);
  // The same rule with the set's own placeholder: the first " and " of the condition becomes
  // " where " and the result replaces the first occurrence of placeholder (which may carry blanks
  // of its own, so that an empty condition leaves the text tidy).
  static QString ApplyWhere(const QString& baseSql, const QString& condition, const QString& placeholder);

  // The values the condition built last binds; open the statement with them.
  const TDBParameters& Params() const { return m_params; }

  // A like pattern that matches text holding value anywhere, with the pattern characters of the
  // value taken literally; the condition writes "<column> like :Name escape '\\'" for it.
  static QString ContainsPattern(const QString& value);

  // A typed room key in its parts: a bare door number ("201"), the unit and the door number
  // ("1单元201", "1单元-201"), or the building too ("2号楼1单元201", "2号楼201"); a building name
  // ends in 楼, 栋, 幢 or 座. Unit and building are empty when not typed; a key that is none of
  // these forms is all door number.
  struct TRoomKey {
    QString House;
    QString Unit;
    QString Room;
  };
  static TRoomKey SplitRoomKey(const QString& key);
  // The condition on room r (of building h) that a typed key names: the door number, and the
  // unit ("1" matches a stored "1" or "1单元") and the building name when typed. bind(name, value)
  // binds a value and answers its placeholder.
  using TBinder = std::function<QString(const QString& name, const QVariant& value)>;
  static QString RoomKeyMatch(const QString& key, const TBinder& bind);

 protected:
  // Declares the filter columns (invisible, no caption), then call Start() once.
  void AddFilter(TFieldKind kind, const QString& name, int size = -1);
  void Start();

  // Condition builders. BeginCondition starts an empty condition and forgets the values bound
  // for the previous one; each And... appends its fragment when the filter value is set, with
  // "%1" of the fragment standing for the value: the integer itself, or ":<filter>" bound to
  // the text (an empty text adds nothing).
  QString BeginCondition();
  void AndInteger(QString& condition, const QString& filter, const QString& fragment);
  void AndText(QString& condition, const QString& filter, const QString& fragment);
  // Binds value under name (replacing an earlier value of that name) and answers ":name".
  QString Bind(const QString& name, const QVariant& value);

 private:
  TDBParameters m_params;
};
