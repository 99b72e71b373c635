/*
 * Builds the modal information dialog: a body widget above a right-aligned Close and Help row,
 * centred on the main window.
 */
#include "framework/tainfodlgfrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/commandguard.h"

TAInfoDlgFrm::TAInfoDlgFrm(QWidget* parent)
    : TaFrm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  SetPosition(poMainFormCenter);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  m_body = new QWidget(this);
  // Stretch 1 gives the body all spare height. No fixed-size constraint is set, unlike the
  // OK/Cancel dialog.
  layout->addWidget(m_body, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  CloseBtn1 = new QPushButton(QStringLiteral("关闭"), this);
  HelpBtn1 = new QPushButton(QStringLiteral("帮助"), this);
  CloseBtn1->setObjectName(QStringLiteral("CloseBtn1"));
  HelpBtn1->setObjectName(QStringLiteral("HelpBtn1"));
  CloseBtn1->setDefault(true);
  buttons->addWidget(CloseBtn1);
  buttons->addWidget(HelpBtn1);
  layout->addLayout(buttons);
  // Close rejects, so the dialog always ends as Rejected.
  connect(CloseBtn1, &QPushButton::clicked, this, &TAInfoDlgFrm::reject);
  connect(HelpBtn1, &QPushButton::clicked, this, Guarded([this] { ShowHelp(); }));
}
