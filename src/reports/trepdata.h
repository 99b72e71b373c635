#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class TDataTable;

// What a report is printed from: the data sets registered under their report names (d0, d1, ...),
// the variable list with the user data set "u", and the template row it was loaded from (the
// tag). Also the statements of table report that keep the templates.
//
// Data sets are not owned: they belong to the screen that prints and outlive the report.
class TRepData {
 public:
  struct TVariable {
    QString Name;
    QString Value;
  };

  TRepData() = default;
  virtual ~TRepData() = default;
  TRepData(const TRepData&) = delete;
  TRepData& operator=(const TRepData&) = delete;

  // Ignored for an empty name; an empty value is kept as a single blank. The name also becomes a
  // field of the user data set "u".
  void AddVariable(const QString& name, const QString& value);
  // The six variables every printout of this system carries: u_Company, u_Tel, u_Fax, u_Address,
  // u_Zip from the company copy and u_Operator, the login name of the operator logged in.
  void AddProjectVariables();
  const QVector<TVariable>& Variables() const { return m_variables; }
  // The value of a variable (names compare without case); false when there is none.
  bool FindVariable(const QString& name, QString* value) const;
  // A field of "u": the variable's value, or the name itself when there is no such variable.
  QString UserField(const QString& name) const;

  void AddDataSet(const QString& name, TDataTable* dataSet);
  // Registers the sets as "d0", "d1", ... in the order given.
  void AddDataSets(const QList<TDataTable*>& dataSets);
  int DataSetCount() const { return m_dataSets.size(); }
  QString DataSetName(int index) const { return m_dataSets.at(index).Name; }
  TDataTable* DataSetAt(int index) const { return m_dataSets.at(index).Set; }
  // The set of that report name (without case); null when none was registered.
  TDataTable* DataSet(const QString& name) const;

  // The Id of the template loaded last (also when it was empty); 0 before any load.
  int Tag() const { return m_tag; }
  void SetTag(int id) { m_tag = id; }

  // Reads "select * from report where Id=:Id" and answers the stored template, empty when the row
  // has none (or the read failed and its error box has been shown). The tag becomes id.
  QByteArray LoadTemplate(int id);
  // The designer's plain save: writes the template into the row of the tag, inserting the row
  // when it no longer exists. Raises EDatabaseError.
  void SaveTemplate(const QByteArray& bytes) const;

  // Creates an empty template row under the highest Id of any group plus 1 and answers the Id.
  static int AddTemplate(const QString& title, int groupId);
  static void RenameTemplate(int id, const QString& title);
  static void DeleteTemplate(int id);

 private:
  struct TNamedSet {
    QString Name;
    TDataTable* Set;
  };
  QVector<TVariable> m_variables;
  QVector<TNamedSet> m_dataSets;
  int m_tag = 0;
};
