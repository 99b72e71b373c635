#include "framework/thelpfrm.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "data/productinfo.h"
#include "framework/tafrm.h"
#include "framework/tpictures.h"

namespace {
QPointer<THelpFrm> g_help;
}

THelpFrm::THelpFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpFrm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf16(ProductInfo::Title) + QStringLiteral(" - 帮助"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_browser = new QTextBrowser(this);
  m_browser->setSearchPaths({QStringLiteral(":/help")});
  m_browser->setOpenLinks(true);
  m_browser->setOpenExternalLinks(true);
  layout->addWidget(m_browser);
  resize(640, 520);
}

QString THelpFrm::TopicPage(const QString& topic) {
  TPictures::InitResources();
  const QString page = QStringLiteral(":/help/%1.htm").arg(topic);
  return !topic.isEmpty() && QFile::exists(page) ? page : QString();
}

void THelpFrm::Open(const QString& topic) {
  const QString page = TopicPage(topic);
  m_topic = page.isEmpty() ? QStringLiteral("index") : topic;
  m_browser->setSource(QUrl(QStringLiteral("qrc") + TopicPage(m_topic)));
}

THelpFrm* THelpFrm::Current() {
  return g_help;
}

THelpFrm* THelpFrm::ShowTopic(const QString& topic) {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = TaFrm::MainForm();
  if (g_help && g_help->parentWidget() != owner) g_help->close();
  if (!g_help) g_help = new THelpFrm(owner);
  g_help->Open(topic);
  g_help->show();
  g_help->raise();
  g_help->activateWindow();
  return g_help;
}
