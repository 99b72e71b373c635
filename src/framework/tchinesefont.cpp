/*
 * Gives the Simplified Chinese families to try, in order, and applies them to a copy of a font.
 * The serif list ends with the sans face.
 */
#include "framework/tchinesefont.h"

QStringList ChineseFontFamilies(TFontStyle style) {
  if (style == TFontStyle::Serif)
    return {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
            QStringLiteral("Noto Sans CJK SC")};
  return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC")};
}

QFont ChineseFont(const QFont& base, TFontStyle style) {
  QFont f = base;
  f.setFamilies(ChineseFontFamilies(style));
  return f;
}
