#pragma once

#include <QToolBar>
#include <functional>

// The toolbar of a work window: buttons with picture and caption side by side, each running its
// command through the command boundary (errors are shown, a refused right ends it silently).
class TylToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit TylToolBar(QWidget* parent = nullptr);

  // A button named name with the picture of the shared 16 by 16 list (iconName, may be empty).
  QAction* AddButton(const QString& name, const QString& caption, const QString& iconName,
                     std::function<void()> command);
};
