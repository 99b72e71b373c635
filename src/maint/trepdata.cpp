/*
 * Collects the named values and data tables a report is filled from, and reads and writes report
 * templates in table report. Variables and data sets keep the order they were added in and are
 * looked up by name in any case, the first match winning. LoadTemplate remembers the id it was
 * asked for, and SaveTemplate writes to that remembered id, so a template goes back under the key
 * it was loaded from. AddTemplate creates a row one past the highest id with its title and group
 * only.
 */
#include "maint/trepdata.h"

#include "data/eylerror.h"
#include "data/tdatabase.h"
#include "data/tdatatable.h"
#include "data/toperator.h"
#include "data/trecordset.h"
#include "maint/tcompany.h"

void TRepData::AddVariable(const QString& name, const QString& value) {
  if (name.isEmpty()) return;
  // An empty value is stored as one space, so an empty fax gives " ". Names are not made unique;
  // of two with one name the first is the one found.
  m_variables.append({name, value.isEmpty() ? QStringLiteral(" ") : value});
}

void TRepData::AddProjectVariables() {
  const TCompany& company = TheCompany();
  AddVariable(QStringLiteral("u_Company"), company.CompanyName);
  AddVariable(QStringLiteral("u_Tel"), company.Tel);
  AddVariable(QStringLiteral("u_Fax"), company.Fax);
  AddVariable(QStringLiteral("u_Address"), company.Address);
  AddVariable(QStringLiteral("u_Zip"), company.Zip);
  AddVariable(QStringLiteral("u_Operator"), CurrentOperator().LoginId);
}

bool TRepData::FindVariable(const QString& name, QString* value) const {
  for (const TVariable& v : m_variables) {
    if (v.Name.compare(name, Qt::CaseInsensitive) == 0) {
      if (value) *value = v.Value;
      return true;
    }
  }
  return false;
}

QString TRepData::UserField(const QString& name) const {
  QString value;
  // An unknown name comes back as itself: with no variable "u_Web", UserField("u_Web") gives
  // "u_Web".
  return FindVariable(name, &value) ? value : name;
}

void TRepData::AddDataSet(const QString& name, TDataTable* dataSet) {
  if (name.isEmpty() || !dataSet) return;
  m_dataSets.append({name, dataSet});
}

void TRepData::AddDataSets(const QList<TDataTable*>& dataSets) {
  // Sets are named by position: d0, d1 and so on. A null entry is skipped by AddDataSet but still
  // uses up its number.
  for (int i = 0; i < dataSets.size(); ++i) AddDataSet(QStringLiteral("d%1").arg(i), dataSets.at(i));
}

TDataTable* TRepData::DataSet(const QString& name) const {
  for (const TNamedSet& s : m_dataSets)
    if (s.Name.compare(name, Qt::CaseInsensitive) == 0) return s.Set;
  return nullptr;
}

QByteArray TRepData::LoadTemplate(int id) {
  // The tag is set before the query, so even when no row is found a later SaveTemplate inserts
  // under this id.
  m_tag = id;
  TRecordSet rs;
  // A failed open or no row gives an empty byte array.
  if (rs.Open(QStringLiteral("select * from report where Id=:Id"), {MakeParam("Id", id)}) <= 0) return {};
  rs.First();
  return rs.FieldByName(QStringLiteral("Fr3File")).AsBytes();
}

void TRepData::SaveTemplate(const QByteArray& bytes) const {
  TRecordSet& rs = SharedRecordSet();
  const int found = rs.Open(QStringLiteral("select 1 from report where Id=:Id"), {MakeParam("Id", m_tag)});
  // A negative answer means the lookup failed; zero rows means the template is inserted under the
  // tag.
  if (found < 0) throw EDatabaseError(QStringLiteral("无法读取报表模板 %1").arg(m_tag));
  // The template file alone, bound as a blob, into its row or a new one under the tag's key.
  const TxDBParameters blob{{QStringLiteral("Fr3File"), bytes}};
  if (found > 0)
    TheDatabase().Execute(QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id"),
                          {MakeParam("Id", m_tag)}, blob);
  else
    TheDatabase().Execute(QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)"),
                          {MakeParam("Id", m_tag)}, blob);
}

int TRepData::AddTemplate(const QString& title, int groupId) {
  TRecordSet& rs = SharedRecordSet();
  if (rs.Open(QStringLiteral("select top 1 Id from report order by Id desc")) < 0)
    throw EDatabaseError(QStringLiteral("无法读取报表模板的最大编号"));
  // The highest id plus one, or 1 for an empty table: with ids 3 and 7 the new template gets 8.
  const int id = (rs.IsEmpty() ? 0 : rs.Fields(0).AsInteger()) + 1;
  // The designer writes a template's columns one at a time (title and group here, the file by
  // SaveTemplate, the title by RenameTemplate): no statement writes a whole row.
  TheDatabase().Execute(QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
                        {MakeParam("Id", id), MakeParam("GroupId", groupId), MakeParam("Title", title)});
  return id;
}

void TRepData::RenameTemplate(int id, const QString& title) {
  TheDatabase().Execute(QStringLiteral("update report set Title=:Title where Id=:Id"),
                        {MakeParam("Title", title), MakeParam("Id", id)});
}

void TRepData::DeleteTemplate(int id) {
  // The template and its file go by key; nothing depends on a template row.
  TheDatabase().Execute(QStringLiteral("delete from report where Id=:Id"), {MakeParam("Id", id)});
}
