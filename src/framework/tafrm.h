#pragma once

#include <QDialog>

// The base of every window of the program: F1 opens the window's help page; when first shown it
// centres itself on the mouse cursor unless its position setting centres it on the screen, the
// main window or its owner; a borderless window is moved and resized by its edges.
class TaFrm : public QDialog {
  Q_OBJECT

 public:
  enum TPosition { poCursor, poScreenCenter, poMainFormCenter, poOwnerFormCenter, poDesigned };

  explicit TaFrm(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

  TPosition Position() const { return m_position; }
  void SetPosition(TPosition position) { m_position = position; }

  // Opens the help page of a topic; an empty topic is the window's object name without its last
  // three letters ("mainFrm" gives "main").
  virtual void ShowHelp(const QString& topic = QString());
  QString HelpTopic(const QString& topic = QString()) const;

  // Where a window of that size goes around the cursor on a screen of that size: half its size
  // up and left of the cursor, at least 20 pixels from the left and top, 20 from the right and
  // 50 from the bottom.
  static QPoint CursorPlacement(const QPoint& cursor, const QSize& window, const QSize& screen);
  // The edges a press at point resizes in a borderless window of that size; none means the press
  // is the toolkit's own.
  static Qt::Edges EdgesAt(const QPoint& point, const QSize& size);

  // The program's main window, on which information dialogs centre.
  static QWidget* MainForm();
  static void SetMainForm(QWidget* form);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // Whether Esc closes the window (the dialogs say yes).
  virtual bool EscapeCloses() const { return false; }

 private:
  void Place();

  TPosition m_position = poCursor;
  bool m_placed = false;
};
