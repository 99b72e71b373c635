#pragma once

#include <QColor>

class QWidget;

// The colours that mark the input field holding the focus: aqua, and yellow for a read-only field.
namespace FocusColours {
inline const QColor Aqua = QColor(0, 255, 255);
inline const QColor ReadOnly = QColor(255, 255, 0);
inline const QColor Window = QColor(255, 255, 255);

// The field's background colour (the palette's base colour).
QColor Background(const QWidget* w);
void SetBackground(QWidget* w, const QColor& colour);
}  // namespace FocusColours
