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

TRepTemplate TRep::TemplateOf(int id) {
  if (id == 0) {
    SetTag(0);
    return TRepTemplate::DefaultLayout(*this, m_title);
  }
  TRepTemplate tpl;
  if (!TRepTemplate::FromBytes(LoadTemplate(id), &tpl)) {
    ShowInfo(QStringLiteral("该打印样式不是本系统的报表模板,无法使用,请重新设计."));
    return TRepTemplate();
  }
  return tpl;
}

void TRep::Preview(int id) {
  PreviewTemplate(TemplateOf(id));
}

void TRep::PreviewTemplate(const TRepTemplate& tpl) {
  TRepPreviewDlg dialog(tpl, *this, m_title, m_parent);
  dialog.exec();
}

void TRep::Design(int id) {
  TRepTemplate tpl = TemplateOf(id);
  if (tpl.IsEmpty()) tpl = TRepTemplate::DefaultLayout(*this, m_title);
  TStayOnTopLowered lowered;
  TRepDesignerFrm designer(*this, tpl, m_parent);
  designer.exec();
}
