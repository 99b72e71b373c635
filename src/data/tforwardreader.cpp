#include "data/tforwardreader.h"

#include <QSqlError>

#include "data/tdatabase.h"

TForwardReader::TForwardReader(TDatabase& db) : m_db(db) {}

TForwardReader::~TForwardReader() {
  Close();
}

bool TForwardReader::Open(const QString& sql, const TDBParameters& params) {
  Close();
  m_error.clear();
  m_query = m_db.Run(sql, params, {}, &m_error);
  if (m_query) return true;
  if (m_error.isEmpty()) m_error = QStringLiteral("语句没有执行");
  return false;
}

bool TForwardReader::Next() {
  if (!m_query) return false;
  if (m_query->next()) return true;
  // The end of the rows and a broken read both end here; only the second leaves an error.
  const QSqlError e = m_query->lastError();
  if (e.isValid()) m_error = e.text();
  return false;
}

void TForwardReader::Close() {
  if (m_query) m_query->finish();
  m_query.reset();
}
