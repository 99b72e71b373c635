#pragma once

#include <QString>
#include <QStringList>

#include "enginefixture.h"
#include "homefolder.h"

// A database with one row of user data in every table (beside the fixed rows of a new database)
// and a home folder of its own, for backups, restores and data initialisation.
class MaintFixture : public TEngineTest {
 protected:
  void FillEveryTable();
  int Count(const QString& table);
  // Every row of every table as text, in a fixed order: equal fingerprints mean equal data.
  QString Fingerprint();
  // A report template of about a megabyte, so that copying the file takes several steps.
  void AddLargeRow();
  QString Home() const { return m_home.Path(); }

 private:
  THomeFolder m_home;
};
