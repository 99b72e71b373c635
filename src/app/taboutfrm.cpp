/*
 * Builds the about box. It shows a splash picture, a centred four-line text from ProductInfo
 * (title; edition and build; product code) and a centred button that opens the company dialog.
 */
#include "app/taboutfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/productinfo.h"
#include "forms/tcompanyinfofrm.h"
#include "framework/commandguard.h"
#include "framework/tpictures.h"
#include "maint/tcompany.h"

TAboutFrm::TAboutFrm(QWidget* parent) : TAInfoDlgFrm(parent) {
  setObjectName(QStringLiteral("AboutFrm"));
  setWindowTitle(QStringLiteral("关于"));
  auto* layout = new QVBoxLayout(Body());
  auto* picture = new QLabel(Body());
  picture->setPixmap(TPictures::Load(QStringLiteral("splash")));
  layout->addWidget(picture);
  auto* text =
      new QLabel(QStringLiteral("%1\n%2  %3\n产品编号 %4")
                     .arg(QString::fromUtf16(ProductInfo::Title), QString::fromUtf16(ProductInfo::Edition),
                          QString::fromUtf16(ProductInfo::Build), QString::fromUtf16(ProductInfo::Code)),
                 Body());
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  // Who the program is registered to: the company dialog, read-only.
  auto* user = new QPushButton(QStringLiteral("用户信息"), Body());
  user->setObjectName(QStringLiteral("UserInfoBtn1"));
  // Not auto-default, so Enter in the dialog does not press it just because it has focus.
  user->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(user);
  row->addStretch(1);
  layout->addLayout(row);
  // Guarded wraps the click, so an error raised while the company dialog is open goes through the
  // command boundary.
  connect(user, &QPushButton::clicked, this,
          Guarded([this] { TCompanyInfoFrm::Edit(TheCompany(), true, this); }));
}
