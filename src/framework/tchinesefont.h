#pragma once

#include <QFont>
#include <QStringList>

// The Simplified Chinese faces of the CJK font the program is set up with. Named explicitly: left
// to the font configuration, Qt picks the font's default variant (Japanese), whose shapes differ
// for several ideographs, and mixes a Latin font into the same line, so that digits and Chinese
// sit on different baselines.
enum class TFontStyle { Sans, Serif };

QStringList ChineseFontFamilies(TFontStyle style = TFontStyle::Sans);
// base with the Chinese faces as its families, keeping its size and weight.
QFont ChineseFont(const QFont& base, TFontStyle style = TFontStyle::Sans);
