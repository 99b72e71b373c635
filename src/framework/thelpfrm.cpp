/*
 * One help window for the built-in pages under the :/help resources. ShowTopic is the entry point:
 * it takes the active modal dialog, or else the main form, as owner, and closes a help window that
 * belongs to another owner. When no window exists it creates one and places it centred over the
 * owner. TopicPage maps a topic to its page, sending dialogs to the page of their screen, and Open
 * falls back to the index page. The window deletes itself on close, and g_help, a QPointer, then
 * reads null.
 */
#include "framework/thelpfrm.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "data/productinfo.h"
#include "framework/mainform.h"
#include "framework/tpictures.h"

namespace {
// The shared window; the QPointer clears itself when the widget is deleted.
QPointer<THelpFrm> g_help;
}

THelpFrm::THelpFrm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpFrm"));
  // Closing deletes the window, after which g_help reads null and the next ShowTopic builds a
  // fresh one.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf16(ProductInfo::Title) + QStringLiteral(" - 帮助"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_browser = new QTextBrowser(this);
  // Relative links in a page resolve against the help resources.
  m_browser->setSearchPaths({QStringLiteral(":/help")});
  m_browser->setOpenLinks(true);
  m_browser->setOpenExternalLinks(true);
  layout->addWidget(m_browser);
  resize(640, 520);
}

QString THelpFrm::TopicPage(const QString& topic) {
  TPictures::InitResources();
  // Dialogs that belong to a screen or a service are explained on its page.
  static const QHash<QString, QString> shared{
      {QStringLiteral("CommunityEdit"), QStringLiteral("RoomInfo")},
      {QStringLiteral("HouseEdit"), QStringLiteral("RoomInfo")},
      {QStringLiteral("RoomEdit"), QStringLiteral("RoomInfo")},
      {QStringLiteral("ListItemEdit"), QStringLiteral("RoomInfo")},
      {QStringLiteral("SaleEdit"), QStringLiteral("SaleList")},
      {QStringLiteral("CheckinEdit"), QStringLiteral("CheckinList")},
      {QStringLiteral("FareitemEdit"), QStringLiteral("FareitemInfo")},
      {QStringLiteral("FarePriceList"), QStringLiteral("FareitemInfo")},
      {QStringLiteral("FarePriceEdit"), QStringLiteral("FareitemInfo")},
      {QStringLiteral("MeterEdit"), QStringLiteral("MeterList")},
      {QStringLiteral("FareBillDlg"), QStringLiteral("FareBill")},
      {QStringLiteral("FareBillOpen"), QStringLiteral("FareBill")},
      {QStringLiteral("OperatorEditor"), QStringLiteral("Operators")},
      {QStringLiteral("ToolEditor"), QStringLiteral("Tools")},
      {QStringLiteral("FrmBackup"), QStringLiteral("Backup")},
      {QStringLiteral("DirPicker"), QStringLiteral("Backup")},
      {QStringLiteral("Sort"), QStringLiteral("Grid")},
      {QStringLiteral("Fltr"), QStringLiteral("Grid")},
      {QStringLiteral("xVisible"), QStringLiteral("Grid")},
      {QStringLiteral("BatchUpdate"), QStringLiteral("Grid")},
      {QStringLiteral("DataExporter"), QStringLiteral("Export")},
      {QStringLiteral("Reporter"), QStringLiteral("Report")},
      {QStringLiteral("RepPreview"), QStringLiteral("Report")},
      {QStringLiteral("RepDesigner"), QStringLiteral("Report")},
  };
  // "RoomEdit" becomes ":/help/RoomInfo.htm"; a topic missing from the table, such as "Login",
  // becomes ":/help/Login.htm".
  const QString page = QStringLiteral(":/help/%1.htm").arg(shared.value(topic, topic));
  // An empty topic, or one whose page does not exist, gives an empty string.
  return !topic.isEmpty() && QFile::exists(page) ? page : QString();
}

void THelpFrm::AddHelpKey(QWidget* window, const QString& topic) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, [topic] { ShowTopic(topic); });
}

void THelpFrm::Open(const QString& topic) {
  const QString page = TopicPage(topic);
  // An unknown topic opens the index page, and m_topic records the topic actually shown.
  m_topic = page.isEmpty() ? QStringLiteral("index") : topic;
  // The "qrc" prefix turns ":/help/RoomInfo.htm" into the URL qrc:/help/RoomInfo.htm.
  m_browser->setSource(QUrl(QStringLiteral("qrc") + TopicPage(m_topic)));
}

QRect THelpFrm::Placement(const QSize& size, const QRect& owner, const QRect& available) {
  // Centred over the window it explains, kept whole inside the screen's work area (below the
  // desktop's panels and menu bars).
  QRect r(QPoint(0, 0), size.boundedTo(available.size()));
  // The size is bounded first, so a window larger than the work area shrinks to fit and the moves
  // below can always keep it whole; an owner near the right edge has the window pulled left until
  // its right edge meets the work area's.
  r.moveCenter(owner.isValid() ? owner.center() : available.center());
  if (r.right() > available.right()) r.moveRight(available.right());
  if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
  if (r.left() < available.left()) r.moveLeft(available.left());
  if (r.top() < available.top()) r.moveTop(available.top());
  return r;
}

void THelpFrm::PlaceBeside(QWidget* owner) {
  QScreen* screen =
      owner && owner->window()->screen() ? owner->window()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // A hidden owner gives an invalid rectangle, so the window centres on the work area.
  const QRect ownerRect = owner && owner->isVisible() ? owner->window()->frameGeometry() : QRect();
  setGeometry(Placement(size(), ownerRect, screen->availableGeometry()));
}

THelpFrm* THelpFrm::Current() {
  return g_help;
}

THelpFrm* THelpFrm::ShowTopic(const QString& topic) {
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = TheMainForm();
  // Closing the window of another owner lets a new one open over the current modal dialog, where
  // it can be reached while that dialog runs.
  if (g_help && g_help->parentWidget() != owner) g_help->close();
  if (!g_help) {
    // Only a new window is placed; an existing one stays where the user moved it.
    g_help = new THelpFrm(owner);
    g_help->PlaceBeside(owner);
  }
  g_help->Open(topic);
  g_help->show();
  // Raised and activated on every call, so a window left behind another comes to the front.
  g_help->raise();
  g_help->activateWindow();
  return g_help;
}
