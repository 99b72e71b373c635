/*
 * Builds the modal dialog that screens derive from. A fixed-size vertical layout holds the body
 * widget above a right-aligned OK, Cancel and Help row. OK closes the dialog only after the
 * subclass's OkQuery has agreed.
 */
#include "framework/tadlgfrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/commandguard.h"

TADlgFrm::TADlgFrm(QWidget* parent)
    : TaFrm(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  SetPosition(poOwnerFormCenter);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // SetFixedSize pins the dialog to the size its layout asks for, so the user cannot resize it,
  // and it follows changes in the body's contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_body = new QWidget(this);
  layout->addWidget(m_body);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkBtn1 = new QPushButton(QStringLiteral("确定(&O)"), this);
  CancelBtn1 = new QPushButton(QStringLiteral("取消"), this);
  HelpBtn1 = new QPushButton(QStringLiteral("帮助"), this);
  OkBtn1->setObjectName(QStringLiteral("OkBtn1"));
  CancelBtn1->setObjectName(QStringLiteral("CancelBtn1"));
  HelpBtn1->setObjectName(QStringLiteral("HelpBtn1"));
  OkBtn1->setDefault(true);
  for (QPushButton* b : {OkBtn1, CancelBtn1, HelpBtn1}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(OkBtn1, &QPushButton::clicked, this, &TADlgFrm::accept);
  connect(CancelBtn1, &QPushButton::clicked, this, &TADlgFrm::reject);
  connect(HelpBtn1, &QPushButton::clicked, this, Guarded([this] { ShowHelp(); }));
}

void TADlgFrm::accept() {
  bool ok = false;
  RunCommand([&] { ok = OkQuery(); });
  // ok starts false and is set only by OkQuery inside RunCommand. If OkQuery answers false, or the
  // call does not complete, the dialog stays open.
  if (ok) TaFrm::accept();
}
