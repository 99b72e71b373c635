/*
 * Builds the shared icons: the 32 by 32 set is rendered once at construction from consecutively
 * numbered resources, the 16 by 16 ones on each request by name.
 */
#include "framework/tpubfrm.h"

#include <QFile>

#include "framework/tpictures.h"

namespace {
TPubFrm* g_module = nullptr;
}

TPubFrm::TPubFrm() {
  TPictures::InitResources();
  for (int i = 0;; ++i) {
    // Index 3 gives :/icons32/03.svg; the first missing number ends the list.
    const QString resource = QStringLiteral(":/icons32/%1.svg").arg(i, 2, 10, QLatin1Char('0'));
    if (!QFile::exists(resource)) break;
    QIcon icon;
    icon.addPixmap(TPictures::BuiltIn(resource, QSize(32, 32)));
    m_icons32.append(icon);
  }
}

QIcon TPubFrm::Icon32(int index) const {
  // An index outside the list answers an empty icon.
  return m_icons32.value(index);
}

QIcon TPubFrm::Icon16(const QString& name) const {
  TPictures::InitResources();
  const QString resource = QStringLiteral(":/icons16/%1.svg").arg(name);
  if (!QFile::exists(resource)) return {};
  QIcon icon;
  icon.addPixmap(TPictures::BuiltIn(resource, QSize(16, 16)));
  // A 32-pixel rendering beside the 16 keeps the icon sharp when drawn larger.
  icon.addPixmap(TPictures::BuiltIn(resource, QSize(32, 32)));
  return icon;
}

TPubFrm& PubFrm() {
  if (g_module) return *g_module;
  // Used only while no module is set; SetPubFrm(nullptr) falls back to it again.
  static TPubFrm fallback;
  return fallback;
}

void SetPubFrm(TPubFrm* module) {
  g_module = module;
}
