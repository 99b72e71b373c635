#include "framework/tyledit.h"

#include <QKeyEvent>
#include <QValidator>

#include "data/eylerror.h"
#include "data/formats.h"
#include "framework/focuscolours.h"

namespace {

QString NotA(const QString& text, const char* what) {
  return QStringLiteral("\"%1\" 不是有效的%2.").arg(text, QString::fromUtf8(what));
}

bool IsEnter(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Keeps every character that reaches the text whole. The length limit counts UTF-16 units and
// cuts typed or pasted text there, which may leave half of a character outside the basic plane;
// that half is dropped, so the character is refused whole. NUL characters (pasted text may
// carry them) are dropped too: they would end the text early in other programs and files.
class TWholeCharacters : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
      const QChar c = input.at(i);
      bool drop = c.isNull();
      if (c.isHighSurrogate())
        drop = i + 1 >= input.size() || !input.at(i + 1).isLowSurrogate();
      else if (c.isLowSurrogate())
        drop = i == 0 || !input.at(i - 1).isHighSurrogate();
      if (drop) {
        input.remove(i, 1);
        if (pos > i) --pos;
      }
    }
    return Acceptable;
  }
};

}  // namespace

TylEdit::TylEdit(QWidget* parent) : TylEdit(etFree, parent) {}

TylEdit::TylEdit(TEditType type, QWidget* parent)
    : QLineEdit(parent),
      m_editType(type),
      m_colorOnEnter(FocusColours::Aqua),
      m_colorOnReadOnly(FocusColours::ReadOnly) {
  setValidator(new TWholeCharacters(this));
}

bool TylEdit::Accepts(QChar c) const {
  switch (m_editType) {
    case etFree:
      return true;
    case etInteger:
      return c.isDigit();
    case etNumber: {
      const QString t = text();
      if (c == u'.') return !t.isEmpty() && !t.contains(u'.');
      if (c == u'0') return t.contains(u'.') || !t.startsWith(u'0');
      return c.isDigit();
    }
  }
  return true;
}

void TylEdit::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(event) && m_tabOnEnter && parentWidget()) {
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  // Only printable characters are filtered: editing and navigation keys, and shortcuts such as
  // Ctrl+C, always pass.
  const QString typed = event->text();
  if (typed.size() == 1 && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier) &&
      !Accepts(typed.at(0))) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TylEdit::focusInEvent(QFocusEvent* event) {
  // A second focus-in without a focus-out (window activation) must not take the focus colour for
  // the colour to return to.
  if (!m_coloured) m_colorBefore = FocusColours::Background(this);
  m_coloured = true;
  FocusColours::SetBackground(this, isReadOnly() ? m_colorOnReadOnly : m_colorOnEnter);
  QLineEdit::focusInEvent(event);
}

void TylEdit::focusOutEvent(QFocusEvent* event) {
  if (m_coloured) FocusColours::SetBackground(this, m_colorBefore);
  m_coloured = false;
  QLineEdit::focusOutEvent(event);
}

double TylEdit::AsDouble() const {
  const QString t = text().trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) throw EYlError(NotA(text(), "数字"));
  return v;
}

void TylEdit::SetAsDouble(double value) {
  setText(value == 0 ? QString() : QString::number(value, 'g', 15));
}

int TylEdit::AsInteger() const {
  const QString t = text().trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const int v = t.toInt(&ok);
  if (!ok) throw EYlError(NotA(text(), "整数"));
  return v;
}

void TylEdit::SetAsInteger(int value) {
  setText(value == 0 ? QString() : QString::number(value));
}

QDate TylEdit::AsDate() const {
  if (text().trimmed().isEmpty()) return {};
  const QDate d = Formats::ParseDate(text());
  if (!d.isValid()) throw EYlError(NotA(text(), "日期"));
  return d;
}

void TylEdit::SetAsDate(const QDate& value) {
  setText(Formats::DateText(value));
}

QDateTime TylEdit::AsDateTime() const {
  if (text().trimmed().isEmpty()) return {};
  const QDateTime dt = Formats::ParseDateTime(text());
  if (!dt.isValid()) throw EYlError(NotA(text(), "日期"));
  return dt;
}

void TylEdit::SetAsDateTime(const QDateTime& value) {
  setText(Formats::DateTimeText(value));
}

QVariant TylEdit::AsVariant() const {
  if (text().isEmpty()) return {};
  switch (m_editType) {
    case etNumber:
      return AsDouble();
    case etInteger:
      return AsInteger();
    case etFree:
      break;
  }
  return text();
}

void TylEdit::SetAsVariant(const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    clear();
    return;
  }
  switch (m_editType) {
    case etNumber:
      setText(QString::number(value.toDouble(), 'g', 15));
      break;
    case etInteger:
      setText(QString::number(value.toLongLong()));
      break;
    case etFree:
      setText(value.toString());
      break;
  }
}
