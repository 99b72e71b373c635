#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <functional>

#include "data/tfieldtext.h"
#include "data/ttablerows.h"

struct TFieldDef {
  QString Name;
  TFieldKind Kind = TFieldKind::WideText;
  int Size = -1;  // characters kept in the local copy; -1 = no limit
  bool Visible = true;
  QString Caption;
  int DisplayWidth = 0;  // preferred grid width in pixels; 0 = the grid decides
  bool Money = false;    // an amount of money: grids show it, and its sum, with two decimals
  // Grids and exports show the stored number multiplied by this (a daily rate stored as a fraction
  // is shown in percent, as its caption says); what is stored and edited stays unscaled.
  double ShownScale = 1;
};

class TDataTable;

// A handle on one column of a table's current row. Null reads as 0, "" or an invalid date
// through the typed accessors, as every screen expects.
class TField {
 public:
  TField(TDataTable* table, int column) : m_table(table), m_column(column) {}

  const TFieldDef& Def() const;
  const QString& FieldName() const { return Def().Name; }
  int Index() const { return m_column; }

  bool IsNull() const;
  QVariant Value() const;  // null stays null; dates come back as QDateTime
  int AsInteger() const;
  qint64 AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;
  QString AsString() const;
  QDateTime AsDateTime() const;
  QByteArray AsBytes() const;

  void SetValue(const QVariant& value);
  void Clear() { SetValue(QVariant()); }

 private:
  TDataTable* m_table;
  int m_column;
};

// The in-memory table under every record set, query set, client data set and filter object:
// declared columns, rows of variants, a current row, and a local filter and sort applied to the
// copy in memory. It is also the Qt model the grids show.
//
// Row numbers in the public interface are positions in the current view (after filter and
// sort); the storage order is the order rows were read or appended.
class TDataTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class TState { Inactive, Browse, Edit, Insert };
  struct TSortKey {
    int Column;
    bool Descending;
  };
  using TRowFilter = std::function<bool(const TDataTable&, int storageRow)>;

  explicit TDataTable(QObject* parent = nullptr);
  ~TDataTable() override;

  // Columns
  TFieldDef& AddFieldDef(const TFieldDef& def);
  void ClearFields();
  int FieldCount() const { return m_fields.size(); }
  const TFieldDef& FieldDef(int column) const { return m_fields.at(column); }
  TFieldDef& FieldDef(int column) { return m_fields[column]; }
  int FieldIndex(const QString& name) const;  // case-insensitive; -1 when absent
  TField FieldByName(const QString& name);    // throws EYlError when absent or closed
  TField Fields(int column);

  // Open state and rows
  bool Active() const { return m_state != TState::Inactive; }
  TState State() const { return m_state; }
  void Close();
  int RecordCount() const { return m_view.size(); }
  bool IsEmpty() const { return m_view.isEmpty(); }

  // Navigation over the view
  int RecNo() const { return m_current; }  // 0-based; -1 when empty
  void SetRecNo(int row);
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  bool Locate(const QString& field, const QVariant& value);

  // Editing of the local copy (never written back to the database)
  void Append();
  void Edit();
  void Post();
  void Cancel();
  void Delete();  // removes the current row

  // Raw access by view row / storage row
  QVariant Cell(int row, int column) const;
  QVariant StorageCell(int storageRow, int column) const { return m_rows.Value(storageRow, column); }
  int StorageRow(int viewRow) const { return m_view.at(viewRow); }
  // Every row held, also those the local filter hides.
  int StorageRowCount() const { return m_rows.RowCount(); }
  // The bytes the rows and the view hold.
  qint64 BytesHeld() const { return m_rows.BytesHeld() + qint64(m_view.capacity()) * 4; }
  // Whether a row counts in the sums under a grid's columns; every row unless a table says which
  // (the ticked lines of a receipt being collected).
  virtual bool Summed(int storageRow) const {
    Q_UNUSED(storageRow);
    return true;
  }

  // Local filter and sort; both act on the copy in memory only. Text columns sort in Chinese
  // (pinyin) collation, nulls first.
  void SetFilter(TRowFilter filter);
  bool Filtered() const { return static_cast<bool>(m_filter); }
  void SetSort(const QVector<TSortKey>& keys);
  const QVector<TSortKey>& Sort() const { return m_sort; }
  // The sort as text: field names separated by commas, each optionally followed by a blank and
  // ASC or DESC ("RoomNo DESC , UnitNo"). An empty text clears the sort; an unknown field raises
  // EYlError and leaves the sort as it was. SortText answers the text last set (or the one made
  // from the keys given to SetSort).
  void SetSortText(const QString& text);
  const QString& SortText() const { return m_sortText; }

  // A table whose last row is its own total (the statistics tables): printed layouts then add no
  // sums row and no row count of their own, which would count that row again.
  void SetOwnTotalRow(bool own) { m_ownTotalRow = own; }
  bool OwnTotalRow() const { return m_ownTotalRow; }

  // Display updates: while disabled, views are not told of each change; the last enable resets them.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return m_controlsLock > 0; }

  // Conversions shared by every accessor (see FieldText).
  static QDateTime ToDateTime(const QVariant& v) { return FieldText::ToDateTime(v); }
  static bool ToDayAndSeconds(const QVariant& v, QDate* day, int* seconds) {
    return FieldText::ToDayAndSeconds(v, day, seconds);
  }
  static QString DisplayText(const QVariant& v, TFieldKind kind) { return FieldText::DisplayText(v, kind); }
  // The value as grids and exports show it: a number scaled by the column's ShownScale (see
  // FieldText::Scaled); anything else as stored.
  static QVariant ShownValue(const QVariant& v, const TFieldDef& def) {
    return FieldText::Scaled(v, def.ShownScale);
  }
  static bool ParseText(TFieldKind kind, const QString& text, QVariant* value) {
    return FieldText::ParseText(kind, text, value);
  }

  // QAbstractTableModel. A flag column also answers its value as a check state, for the grids
  // to draw a check box; a money column's text has two decimals.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Cells of every column but blobs can be edited through the model (grids that allow editing);
  // an edit of a text value is read by ParseText and posted to the local copy at once.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void CurrentChanged(int row);
  void StateChanged();

 protected:
  // Used by loaders: replaces every row at once and opens the table.
  void SetRows(QVector<QVector<QVariant>>&& rows);
  void SetRows(TTableRows&& rows);
  void SetActive();
  QVariant Normalized(int column, const QVariant& v) const;
  void RequireActive() const;

 private:
  friend class TField;
  void SetCurrentCell(int column, const QVariant& value);
  QVariant CurrentCellConst(int column) const;
  void RebuildView();
  void SortView();
  void SetCurrent(int row, bool bof, bool eof);
  void NotifyReset();
  void BeginChange();
  void EndChange();

  QVector<TFieldDef> m_fields;
  QHash<QString, int> m_fieldIndex;  // lower-case name -> column
  TTableRows m_rows;
  QVector<int> m_view;
  int m_current = -1;
  bool m_ownTotalRow = false;
  bool m_bof = true;
  bool m_eof = true;
  TState m_state = TState::Inactive;
  QVector<QVariant> m_editBackup;
  TRowFilter m_filter;
  QVector<TSortKey> m_sort;
  QString m_sortText;
  int m_controlsLock = 0;
};

// Keeps a table's display updates off for a scope and resumes them however the scope is left.
class TControlsLock {
 public:
  explicit TControlsLock(TDataTable& table) : m_table(table) { m_table.DisableControls(); }
  ~TControlsLock() { m_table.EnableControls(); }
  TControlsLock(const TControlsLock&) = delete;
  TControlsLock& operator=(const TControlsLock&) = delete;

 private:
  TDataTable& m_table;
};
