#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QToolButton>
#include <initializer_list>
#include <utility>

#include "framework/tyledit.h"

class QGridLayout;
class QLayout;
class QToolBar;
class QVBoxLayout;
class QWidget;

// The pieces screens and dialogs are laid out from: named inputs, an input with its button, a
// title, a toolbar of captioned buttons and a grid of captioned fields. Every screen builds these
// the same way through here, so they look and behave alike.

// The "..." button beside an input (a pick dialog or a pick-list editor); it takes no focus, so
// Tab walks the inputs only.
QToolButton* MoreButton(QWidget* parent, const QString& name);

// An input with its button on the right, two pixels apart; the input takes the spare width. The
// row goes into a form or, through TFieldGrid, into a grid cell.
QHBoxLayout* WithButton(QWidget* input, QWidget* button);

// A named edit box; maxLength 0 leaves the length open.
TylEdit* TextInput(QWidget* parent, const QString& name, int maxLength = 0, TEditType type = etFree);

// A named number box, its figures aligned right.
TylEdit* NumberBox(QWidget* parent, const QString& name);

// A named read-only label (the room a record belongs to, and the like).
QLabel* InfoLabel(QWidget* parent, const QString& name);

// A bold title, larger than the default font by the given points.
QLabel* TitleLabel(QWidget* parent, const QString& text, int larger = 6,
                   Qt::Alignment align = Qt::AlignCenter);

// A toolbar of plain buttons made from captions, in order: each button is stored where its pair
// points. The buttons belong to owner until the bar takes them.
QToolBar* CaptionToolBar(QWidget* owner, std::initializer_list<std::pair<QToolButton**, QString>> buttons);

// A frameless holder for a grid added to root with all the spare height; the grid builds itself
// inside it.
QWidget* AddGridHolder(QVBoxLayout* root, QWidget* owner);

// A grid of captioned fields: field (row, column) puts its caption in grid column 2 * column and
// its input right of it, spanning span grid columns.
class TFieldGrid {
 public:
  // One field of a row: its caption and its input (a widget, or a row such as WithButton's).
  struct TCell {
    TCell(const QString& caption, QWidget* input, int span = 1)
        : Caption(caption), Widget(input), Span(span) {}
    TCell(const QString& caption, QLayout* input, int span = 1)
        : Caption(caption), Layout(input), Span(span) {}
    QString Caption;
    QWidget* Widget = nullptr;
    QLayout* Layout = nullptr;
    int Span = 1;
  };

  // How captions stand beside their inputs: as a plain label, or aligned right against the
  // input.
  enum class TCaptions { Plain, AlignedRight };

  explicit TFieldGrid(QGridLayout* grid, TCaptions captions = TCaptions::Plain)
      : m_grid(grid), m_captions(captions) {}

  QGridLayout* Grid() const { return m_grid; }

  QLabel* Add(int row, int column, const QString& caption, QWidget* input, int span = 1);
  QLabel* Add(int row, int column, const QString& caption, QLayout* input, int span = 1);
  // The fields row by row from grid row first, each row's fields from column 0.
  void Rows(std::initializer_list<std::initializer_list<TCell>> rows, int first = 0);

 private:
  QLabel* Caption(const QString& text) const;

  QGridLayout* m_grid;
  TCaptions m_captions;
};
