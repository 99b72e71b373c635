#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QVariant>

// What an edit accepts: any text, a non-negative decimal number, or a non-negative whole number.
enum TEditType { etFree, etNumber, etInteger };

// The edit box of every screen: typed values, key filtering in numeric fields, Enter moving to
// the next field and the focus colours.
//
// Only typed characters are filtered; text pasted into the field is taken as it is and checked
// when it is read. Whatever the length limit lets in is cut on character boundaries, and NUL
// characters never reach the text.
class TylEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TylEdit(QWidget* parent = nullptr);
  TylEdit(TEditType type, QWidget* parent);

  TEditType EditType() const { return m_editType; }
  void SetEditType(TEditType type) { m_editType = type; }
  bool TabOnEnter() const { return m_tabOnEnter; }
  void SetTabOnEnter(bool on) { m_tabOnEnter = on; }
  QColor ColorOnEnter() const { return m_colorOnEnter; }
  void SetColorOnEnter(const QColor& c) { m_colorOnEnter = c; }
  QColor ColorOnReadOnly() const { return m_colorOnReadOnly; }
  void SetColorOnReadOnly(const QColor& c) { m_colorOnReadOnly = c; }
  void SetAlignment(Qt::Alignment a) { setAlignment(a); }

  // 0 for an empty text; otherwise the number, or EYlError "\"text\" 不是有效的数字.".
  double AsDouble() const;
  // Writing 0 empties the field; other values are written with up to 15 significant digits.
  void SetAsDouble(double value);
  // 0 for an empty text; otherwise the number, or EYlError "\"text\" 不是有效的整数.".
  int AsInteger() const;
  void SetAsInteger(int value);
  // Null (an invalid date) for an empty text; otherwise the date in the short format, or EYlError
  // "\"text\" 不是有效的日期.".
  QDate AsDate() const;
  void SetAsDate(const QDate& value);
  QDateTime AsDateTime() const;
  void SetAsDateTime(const QDateTime& value);
  // Null for an empty text, else a double, an int or the text by EditType.
  QVariant AsVariant() const;
  void SetAsVariant(const QVariant& value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // True when the typed character may reach the text.
  bool Accepts(QChar c) const;

  TEditType m_editType = etFree;
  bool m_tabOnEnter = true;
  QColor m_colorOnEnter;
  QColor m_colorOnReadOnly;
  QColor m_colorBefore;
  bool m_coloured = false;
};
