#include "app/taboutfrm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "data/productinfo.h"
#include "framework/tpictures.h"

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
}
