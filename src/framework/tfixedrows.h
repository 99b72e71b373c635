#pragma once

class QAbstractItemView;

// Gives every row of a list the same height, the height of a line that holds Chinese and Latin
// text. A row's own height otherwise follows its text (a caption in Latin letters, an empty
// column, a Chinese caption drawn from the CJK font), and lists whose rows are moved about (the
// sort dialog, the export wizard) would change their row heights with each move.
void FixRowHeights(QAbstractItemView* view);
