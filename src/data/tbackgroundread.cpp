/*
 * Reads a record set's rows on a worker thread over a cloned connection; once the worker finishes,
 * Adopt hands the rows to the set in its own thread.
 */
#include "data/tbackgroundread.h"

#include "data/tdatabase.h"

TBackgroundRead::TBackgroundRead(TRecordSet& set, const QString& sql, const TDBParameters& params,
                                 QObject* parent)
    : QObject(parent), m_set(set), m_sql(sql), m_params(params) {
  // Plan and clone source are taken here, so the worker never touches the set or the shared
  // connection.
  const TReadPlan plan = set.ReadPlan(sql, params);
  const TDatabase::TCloneSource source = TheDatabase().CloneSource();
  m_thread = QThread::create([this, plan, source] {
    TDatabase db;
    QString error;
    if (!db.OpenClone(source, &error)) {
      m_result.Error = error;
      return;
    }
    m_result = TRecordSet::ReadRows(db, plan, &m_cancel, &m_rows);
  });
  // Emitted in the worker, delivered here in the set's thread once the worker has let go.
  connect(m_thread, &QThread::finished, this, &TBackgroundRead::Done);
  m_thread->start();
}

TBackgroundRead::~TBackgroundRead() {
  // Cancelling first makes the wait short.
  Cancel();
  m_thread->wait();
  delete m_thread;
}

bool TBackgroundRead::Running() const {
  return !m_thread->isFinished();
}

int TBackgroundRead::Adopt() {
  m_thread->wait();
  // A cancelled read returns -1 without touching the set.
  if (m_cancel.load()) return -1;
  return m_set.Adopt(std::move(m_result), m_sql, m_params);
}
