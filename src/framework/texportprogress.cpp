#include "framework/texportprogress.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>

#include "data/eylerror.h"
#include "framework/treadprogress.h"

namespace {

// Thrown through the writer from its progress callback once the user has cancelled.
struct TExportCancelled {};

}  // namespace

bool RunExport(QWidget* parent, int rows, const QString& fileName,
               const std::function<void(const TDataExport::TProgress&)>& write) {
  std::atomic<bool> cancel{false};
  std::atomic<int> done{0};
  std::exception_ptr failure;
  std::atomic<bool> completed{false};
  std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      write([&](int written, int) {
        done.store(written, std::memory_order_relaxed);
        if (cancel.load(std::memory_order_relaxed)) throw TExportCancelled();
      });
      completed.store(true);
    } catch (const TExportCancelled&) {
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  worker->start();
  WaitForWorker(
      parent, QStringLiteral("导出"), QStringLiteral("正在导出数据,请稍候..."),
      [&worker] { return worker->isFinished(); },
      [&] {
        const int n = done.load(std::memory_order_relaxed);
        return n >= rows && rows > 0 ? QStringLiteral("正在写入文件...")
                                     : QStringLiteral("已导出 %1 / %2 行").arg(n).arg(rows);
      },
      [&cancel] { cancel.store(true); });
  worker->wait();
  if (cancel.load()) {
    // A writer stopped half-way has written nothing (the earlier file, if any, stays as it was);
    // one that finished while the cancel was pressed has written the whole file, which goes again,
    // so that a cancelled export never leaves a new file behind.
    if (completed.load()) QFile::remove(fileName);
    return false;
  }
  if (failure) std::rethrow_exception(failure);
  return true;
}
