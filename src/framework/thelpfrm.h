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
  // The resource of a topic's page, empty when there is none.
  static QString TopicPage(const QString& topic);

  void Open(const QString& topic);
  QString CurrentTopic() const { return m_topic; }
  QTextBrowser* Browser() const { return m_browser; }

 private:
  QTextBrowser* m_browser = nullptr;
  QString m_topic;
};
