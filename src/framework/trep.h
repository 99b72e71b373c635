#pragma once

#include <QString>

#include "reports/trepdata.h"
#include "reports/treptemplate.h"

class QWidget;

// A report of this program: its data (TRepData) with the preview, printing and exports, and the
// designer of its templates. Template Id 0 stands for the built-in default layout, which a group
// prints until it has templates of its own.
class TRep : public TRepData {
 public:
  explicit TRep(QWidget* parent = nullptr) : m_parent(parent) {}

  QWidget* Parent() const { return m_parent; }
  void SetParent(QWidget* parent) { m_parent = parent; }
  // The report's name: the title of the built-in layout and the name the exports suggest.
  const QString& Title() const { return m_title; }
  void SetTitle(const QString& title) { m_title = title; }
  // A paper's own layout (a receipt, a notice): printed for Id 0 in place of the default table
  // layout while the group has no template of its own.
  void SetBuiltInLayout(const TRepTemplate& layout) { m_builtIn = layout; }
  // The layout of Id 0: the paper's own, else the default table layout.
  TRepTemplate BuiltInLayout() const;

  // Loads the template of that Id (the tag follows): empty for a template never designed, the
  // built-in layout for Id 0. False, after a message, for content that is no template of this
  // program (a template brought over from another program's report engine).
  bool TemplateOf(int id, TRepTemplate* tpl);

  // Shows the template's pages in the preview, from which they print and export.
  virtual void Preview(int id);
  // Opens the designer on the template (on the built-in layout when it is still empty); other
  // windows that stay on top are let down meanwhile.
  virtual void Design(int id);
  void PreviewTemplate(const TRepTemplate& tpl);

 private:
  QWidget* m_parent;
  QString m_title;
  TRepTemplate m_builtIn;
};
