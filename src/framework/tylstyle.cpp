/*
 * Changes one style hint, the password echo character, and hands every other hint to the wrapped
 * style.
 */
#include "framework/tylstyle.h"

int TylStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
  if (hint == SH_LineEdit_PasswordCharacter) return u'*';
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}
