/*
 * Lays out an optional check box beside a date-time editor and lets the box decide whether each
 * typed getter returns the editor's value or null. Toggling the box re-enables or greys the editor
 * and emits Changed. Null setters put the current date and time in the editor and untick the box,
 * so null is held by the box, not by the editor. An event filter on the editor gives it focus
 * colours and makes Enter move the focus like Tab.
 */
#include "framework/tyldatetimepicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "data/formats.h"
#include "framework/focuscolours.h"

TylDateTimePicker::TylDateTimePicker(QWidget* parent, bool showCheckbox, TKind kind) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  if (showCheckbox) {
    m_checkBox = new QCheckBox(this);
    m_checkBox->setChecked(false);
    layout->addWidget(m_checkBox);
    // Toggling the box counts as a change of value, since the getters switch between the date and
    // null.
    connect(m_checkBox, &QCheckBox::toggled, this, [this] {
      UpdateEnabled();
      emit Changed();
    });
  }
  m_edit = new QDateTimeEdit(QDateTime::currentDateTime(), this);
  m_edit->setCalendarPopup(kind != dtkTime);
  m_edit->setDisplayFormat(kind == dtkDate       ? Formats::ShortDate
                           : kind == dtkDateTime ? Formats::LongDate
                                                 : QStringLiteral("HH:mm:ss"));
  m_edit->installEventFilter(this);
  layout->addWidget(m_edit, 1);
  setFocusProxy(m_edit);
  connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, &TylDateTimePicker::Changed);
  UpdateEnabled();
}

bool TylDateTimePicker::Checked() const {
  // Without a box the picker is always checked, so the getters never return null.
  return !m_checkBox || m_checkBox->isChecked();
}

void TylDateTimePicker::SetChecked(bool checked) {
  if (m_checkBox) m_checkBox->setChecked(checked);
}

void TylDateTimePicker::UpdateEnabled() {
  // An unchecked picker shows its date greyed, as "no date"; ticking the box takes it.
  m_edit->setEnabled(Checked());
}

QDate TylDateTimePicker::AsDate() const {
  return Checked() ? m_edit->date() : QDate();
}

QTime TylDateTimePicker::AsTime() const {
  return Checked() ? m_edit->time() : QTime();
}

QDateTime TylDateTimePicker::AsDateTime() const {
  return Checked() ? m_edit->dateTime() : QDateTime();
}

void TylDateTimePicker::SetAsDate(const QDate& value) {
  SetAsDateTime(value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

void TylDateTimePicker::SetAsDateTime(const QDateTime& value) {
  if (value.isValid()) {
    m_edit->setDateTime(value);
    return;
  }
  // Null keeps a real date in the editor and leaves null to the box; without a box the picker then
  // reads back the current date and time.
  m_edit->setDateTime(QDateTime::currentDateTime());
  SetChecked(false);
}

void TylDateTimePicker::SetAsTime(const QTime& value) {
  if (value.isValid()) {
    m_edit->setTime(value);
  } else if (m_checkBox) {
    SetChecked(false);
  } else {
    m_edit->setDateTime(QDateTime::currentDateTime());
  }
}

void TylDateTimePicker::Reset() {
  m_edit->setDateTime(QDateTime::currentDateTime());
  SetAsDateTime(QDateTime());
}

bool TylDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit) {
    if (event->type() == QEvent::FocusIn) {
      FocusColours::SetBackground(m_edit, FocusColours::Aqua);
    } else if (event->type() == QEvent::FocusOut) {
      FocusColours::SetBackground(m_edit, FocusColours::Window);
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter goes to the next control and Shift+Enter to the previous one; returning true keeps
        // the key from the editor.
        focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
