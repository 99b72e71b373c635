#include "framework/trep.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "data/messageservice.h"
#include "framework/trepdesignerfrm.h"
#include "framework/treppreviewdlg.h"

namespace {

// Takes the stay-on-top flag from the visible top-level windows for a scope, so that a modal
// window opened meanwhile is not hidden behind them, and gives it back afterwards.
class TStayOnTopLowered {
 public:
  TStayOnTopLowered() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
      w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      w->show();
      m_lowered.append(w);
    }
  }
  ~TStayOnTopLowered() {
    for (const QPointer<QWidget>& w : m_lowered) {
      if (!w) continue;
      w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      w->show();
    }
  }
  TStayOnTopLowered(const TStayOnTopLowered&) = delete;
  TStayOnTopLowered& operator=(const TStayOnTopLowered&) = delete;

 private:
  QList<QPointer<QWidget>> m_lowered;
};

}  // namespace

bool TRep::TemplateOf(int id, TRepTemplate* tpl) {
  if (id == 0) {
    SetTag(0);
    *tpl = BuiltInLayout();
    return true;
  }
  if (TRepTemplate::FromBytes(LoadTemplate(id), tpl)) return true;
  ShowInfo(QStringLiteral("该打印样式不是本系统的报表模板,无法使用,请重新设计."));
  return false;
}

TRepTemplate TRep::BuiltInLayout() const {
  return m_builtIn.IsEmpty() ? TRepTemplate::DefaultLayout(*this, m_title) : m_builtIn;
}

void TRep::Preview(int id) {
  TRepTemplate tpl;
  if (TemplateOf(id, &tpl)) PreviewTemplate(tpl);
}

void TRep::PreviewTemplate(const TRepTemplate& tpl) {
  TRepPreviewDlg dialog(tpl, *this, m_title, m_parent);
  dialog.exec();
}

void TRep::Design(int id) {
  // A template never designed, or one this program cannot read, starts from the built-in layout.
  TRepTemplate tpl;
  if (!TemplateOf(id, &tpl) || tpl.IsEmpty()) tpl = BuiltInLayout();
  TStayOnTopLowered lowered;
  TRepDesignerFrm designer(*this, tpl, m_parent);
  designer.exec();
}
