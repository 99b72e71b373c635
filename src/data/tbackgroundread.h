#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

#include "data/trecordset.h"

// Reads a record set's statement on a worker thread, on a connection of its own opened like
// TheDatabase(), while the set keeps what it showed before. When Done is signalled, Adopt hands
// the rows to the set in its own thread. Cancel stops the read at the next few rows; a cancelled
// read leaves the set as it was. Nothing is written, so stopping never leaves work half done.
//
// The set must not be opened, closed or given other columns while the read runs; it is touched
// only by Adopt.
class TBackgroundRead : public QObject {
  Q_OBJECT

 public:
  TBackgroundRead(TRecordSet& set, const QString& sql, const TDBParameters& params,
                  QObject* parent = nullptr);
  // Cancels a read still running and waits for the worker to stop.
  ~TBackgroundRead() override;

  void Cancel() { m_cancel.store(true); }
  bool Cancelled() const { return m_cancel.load(); }
  bool Running() const;
  // Rows read so far (updated every few hundred rows).
  int RowsRead() const { return m_rows.load(std::memory_order_relaxed); }
  // After Done, in the set's thread: the set opened with the rows read, as TRecordSet::Open
  // answers (-1 after a failure, whose box has been shown). A cancelled read answers -1 and
  // leaves the set untouched.
  int Adopt();

 signals:
  void Done();

 private:
  TRecordSet& m_set;
  QString m_sql;
  TDBParameters m_params;
  std::atomic<bool> m_cancel{false};
  std::atomic<int> m_rows{0};
  TRowsRead m_result;
  QThread* m_thread = nullptr;
};
