/*
 * Links a grid's data set to its sort marks and its sort and filter dialogs. The data set's sort
 * text is the shared state: m_marks mirrors it as parsed marks, and a title click turns the marks
 * back into text for the data set. The dialogs are filled with field names and labels, and
 * filtering and quick search go to TLocalFilter.
 */
#include "framework/tgridsearch.h"

#include "data/tdatatable.h"
#include "data/tlocalfilter.h"
#include "framework/tfltrdlgfrm.h"
#include "framework/tsortfrm.h"

namespace {

QString LabelOf(const TFieldDef& def) {
  return def.Caption.isEmpty() ? def.Name : def.Caption;
}

}  // namespace

void TGridSearch::Bind(const TDataTable* table) {
  m_marks.Clear();
  // A null table leaves the marks cleared.
  if (table) m_marks.SetMarks(TSortText::Parse(table->SortText()));
}

void TGridSearch::Follow(const TDataTable& table) {
  // Marks are parsed again only when the text differs from theirs.
  if (table.SortText() != m_marks.Text()) m_marks.SetMarks(TSortText::Parse(table.SortText()));
}

void TGridSearch::TitleClick(TDataTable& table, const QString& fieldName) {
  table.SetSortText(m_marks.Click(fieldName));
}

bool TGridSearch::SortDialog(TDataTable& table, QWidget* parent) {
  QVector<TSortFrm::TField> fields;
  for (int f = 0; f < table.FieldCount(); ++f) {
    const TFieldDef& def = table.FieldDef(f);
    // Blob and memo fields are left out of the sort list; hidden fields stay in, unlike in the
    // filter list.
    if (def.Kind == TFieldKind::Blob || def.Kind == TFieldKind::Memo) continue;
    fields.append({def.Name, LabelOf(def)});
  }
  TSortFrm frm(fields, parent);
  frm.SetSortString(table.SortText());
  if (frm.exec() != QDialog::Accepted) return false;
  table.SetSortText(frm.SortString());
  return true;
}

void TGridSearch::FilterDialog(TDataTable& table, QWidget* parent) {
  QVector<TFltrDlgFrm::TField> fields;
  for (int f = 0; f < table.FieldCount(); ++f) {
    const TFieldDef& def = table.FieldDef(f);
    // Only visible text and wide-text fields can be filtered.
    if (def.Visible && (def.Kind == TFieldKind::Text || def.Kind == TFieldKind::WideText))
      fields.append({def.Name, LabelOf(def)});
  }
  TFltrDlgFrm frm(fields, parent);
  if (frm.exec() != QDialog::Accepted) return;
  TLocalFilter::FieldContains(table, frm.FieldName(), frm.Text());
}

void TGridSearch::QuickSearch(TDataTable& table, const QString& text) {
  // On an inactive data set the quick search does nothing.
  if (!table.Active()) return;
  TLocalFilter::QuickSearch(table, text);
}
