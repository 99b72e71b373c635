#pragma once

#include <QDate>
#include <QLabel>
#include <QList>
#include <QVariant>
#include <functional>

#include "framework/recordhandlers.h"
#include "framework/tadlgfrm.h"
#include "framework/tylcombobox.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "framework/tylmemo.h"

// The edit dialog of one record type. It is loaded with a record, shows it through bindings
// between its inputs and the record's members, and on OK hands the save handler a copy of the
// record it was given with the bound members replaced by the inputs (so key and the members no
// input shows travel unchanged). It closes with OK only when the save handler answers true; it
// never touches the database itself.
//
// Self is the dialog class itself when it is opened through Execute; a dialog opened only
// through Run leaves it out.
template <class R, class Self = void>
class TRecordDlgFrm : public TADlgFrm {
 public:
  explicit TRecordDlgFrm(QWidget* parent = nullptr) : TADlgFrm(parent) {}

  void SetSaveHandler(const TSaveHandler<R>& save) { m_save = save; }

  // Shows the record: every binding, in the order bound, loads its member into its input.
  void Load(const R& r) {
    m_record = r;
    for (const TBinding& b : m_bindings)
      if (b.load) b.load(r);
    Loaded(r);
  }
  // The record the dialog was loaded with, its bound members read from the inputs. Raises
  // EYlError for a number or date a typed input cannot read.
  R Record() const {
    R r = m_record;
    for (const TBinding& b : m_bindings)
      if (b.store) b.store(r);
    return r;
  }

  // Creates a dialog of type Dlg, loads it with the record and runs it modally; true when it
  // closed with OK. The dialog is released when it returns. setup, when given, prepares the
  // dialog before it is loaded.
  template <class Dlg>
  static bool Run(const R& record, const TSaveHandler<R>& save, QWidget* parent,
                  const std::function<void(Dlg&)>& setup = {}) {
    Dlg frm(parent);
    frm.SetSaveHandler(save);
    if (setup) setup(frm);
    frm.Load(record);
    return frm.exec() == QDialog::Accepted;
  }
  // The dialog Self, loaded with the record and run modally; true when it closed with OK.
  static bool Execute(const R& record, const TSaveHandler<R>& save, QWidget* parent = nullptr) {
    return Run<Self>(record, save, parent);
  }

 protected:
  // After the bindings loaded a record (inputs that depend on each other settle here).
  virtual void Loaded(const R&) {}
  // After the save handler stored the record: true closes the dialog with OK, false keeps it
  // open (a dialog that goes on with the next record loads it here).
  virtual bool Saved(R&) { return true; }

  bool OkQuery() override {
    R r = Record();
    if (!m_save || !m_save(r)) return false;
    return Saved(r);
  }

  // A text input over a text member.
  void Bind(TylEdit* edit, QString R::*member) {
    Bind([edit, member](const R& r) { edit->setText(r.*member); },
         [edit, member](R& r) { r.*member = edit->text(); });
  }
  // A typed input over a nullable member: an empty input is null, a null member shows empty.
  void Bind(TylEdit* edit, QVariant R::*member) {
    Bind([edit, member](const R& r) { edit->SetAsVariant(r.*member); },
         [edit, member](R& r) { r.*member = edit->AsVariant(); });
  }
  void Bind(TylMemo* memo, QString R::*member) {
    Bind([memo, member](const R& r) { memo->setPlainText(r.*member); },
         [memo, member](R& r) { r.*member = memo->toPlainText(); });
  }
  // An editable combo's own text (a pick-list input): whatever was typed or chosen.
  void Bind(TylComboBox* combo, QString R::*member) {
    Bind([combo, member](const R& r) { combo->setEditText(r.*member); },
         [combo, member](R& r) { r.*member = combo->currentText(); });
  }
  // A date with a tick over a nullable date: a stored date shows ticked; none shows today's
  // date, unticked, and reads back as null.
  void Bind(TylDateTimePicker* picker, QVariant R::*member) {
    Bind(
        [picker, member](const R& r) {
          const QVariant v = r.*member;
          picker->SetAsDate(v.toDate());
          if (v.isValid()) picker->SetChecked(true);
        },
        [picker, member](R& r) {
          const QDate date = picker->AsDate();
          r.*member = date.isValid() ? QVariant(date.startOfDay()) : QVariant();
        });
  }
  // A read-only label showing what the record says.
  void Bind(QLabel* label, std::function<QString(const R&)> text) {
    Bind([label, text](const R& r) { label->setText(text(r)); }, {});
  }
  // Any other input: how it loads from the record and how it writes back (either may be empty).
  void Bind(std::function<void(const R&)> load, std::function<void(R&)> store) {
    m_bindings.append({std::move(load), std::move(store)});
  }

 private:
  struct TBinding {
    std::function<void(const R&)> load;
    std::function<void(R&)> store;
  };
  QList<TBinding> m_bindings;
  R m_record;
  TSaveHandler<R> m_save;
};
