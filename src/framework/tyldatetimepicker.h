#pragma once

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

// A date (or date and time) picker that can hold "no date": with its check box shown, an
// unchecked box reads null through every typed value. It starts unchecked on the current date
// and time.
class TylDateTimePicker : public QWidget {
  Q_OBJECT

 public:
  enum TKind { dtkDate, dtkDateTime, dtkTime };

  explicit TylDateTimePicker(QWidget* parent = nullptr, bool showCheckbox = true, TKind kind = dtkDate);

  bool ShowCheckbox() const { return m_checkBox != nullptr; }
  bool Checked() const;
  void SetChecked(bool checked);

  // Null (invalid) when the box is shown and unchecked.
  QDate AsDate() const;
  QTime AsTime() const;
  QDateTime AsDateTime() const;
  // A value sets the date and time and leaves the box as it was; null sets the current date and
  // time and unchecks the box.
  void SetAsDate(const QDate& value);
  void SetAsDateTime(const QDateTime& value);
  // A value sets the time of day; null unchecks the box, or without one sets the current time.
  void SetAsTime(const QTime& value);
  // The current date and time, then null.
  void Reset();

  QDateTimeEdit* Editor() const { return m_edit; }
  QCheckBox* CheckBox() const { return m_checkBox; }

 signals:
  void Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateEnabled();

  QCheckBox* m_checkBox = nullptr;
  QDateTimeEdit* m_edit = nullptr;
};
