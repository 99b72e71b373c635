#pragma once

#include <QList>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;
class TDataTable;
class TRepTemplate;

// A run of papers of one report group printed as one job, each paper starting on a page of its
// own: the payment notices of every room of a query. Paper i's data sets come from papers(i), in
// the order of the group; they must stay alive until the next call.
using TPaperSets = std::function<QList<TDataTable*>(int index)>;

// The template a paper of the group prints with: the group's first designed template, else the
// paper's own layout. False, after a message, for a stored template that cannot be read.
bool PaperTemplate(int groupId, const TRepTemplate& builtIn, TRepTemplate* out, QWidget* parent = nullptr);

// Lays out and draws every paper of the run on the device, one after the other; answers the
// number of pages drawn, -1 when the device cannot be painted on.
int PaintPaperRun(QPagedPaintDevice& device, int count, const TPaperSets& papers, const TRepTemplate& tpl);

// Writes the run as one PDF; false with error when the file cannot be written.
bool ExportPaperRunPdf(const QString& file, const QString& title, int count, const TPaperSets& papers,
                       const TRepTemplate& tpl, QString* error);

// Shows the run in the print preview, from which it prints (also into a PDF file). Needs the
// right to print; without it the rights message is shown and nothing else happens.
void PrintPaperRun(int count, const TPaperSets& papers, int groupId, const TRepTemplate& builtIn,
                   const QString& title, QWidget* parent = nullptr);
