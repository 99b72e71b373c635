#pragma once

#include <QWidget>

class QTextBrowser;

// The help window: the program's built-in help pages, one per screen, with links between them.
// One window serves every request; while a modal dialog is open it opens over that dialog so it
// can be read and scrolled.
class THelpFrm : public QWidget {
  Q_OBJECT

 public:
  explicit THelpFrm(QWidget* parent = nullptr);

  // Shows the page of a topic ("main", "Login", ...); an unknown topic shows the contents page.
  static THelpFrm* ShowTopic(const QString& topic);
  // The open help window, nullptr when none.
  static THelpFrm* Current();
  // The resource of a topic's page, empty when there is none. A dialog that belongs to a screen
  // or a service ("RoomEdit", "Sort") shows that page.
  static QString TopicPage(const QString& topic);
  // F1 in the window opens the topic's page (windows that are no TaFrm: the grid's and the
  // report's dialogs).
  static void AddHelpKey(QWidget* window, const QString& topic);

  void Open(const QString& topic);
  // Where a help window of that size goes: centred over the owner's window (or the work area
  // when there is none), inside the work area of the screen.
  static QRect Placement(const QSize& size, const QRect& owner, const QRect& available);
  void PlaceBeside(QWidget* owner);
  QString CurrentTopic() const { return m_topic; }
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser = nullptr;
  QString m_topic;
};
