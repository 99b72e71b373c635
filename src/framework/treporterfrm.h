#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TRep;

// The print chooser ("打印"): the templates of one report group, by title, with preview and, for
// operators who may design prints, new, delete, rename and design. A group without templates
// offers the built-in layout as its only entry, so that it prints from the first day.
class TReporterFrm : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int GroupId READ GroupId WRITE SetGroupId)

 public:
  explicit TReporterFrm(QWidget* parent = nullptr);

  int GroupId() const { return m_groupId; }
  // Sets the group and reloads the list.
  void SetGroupId(int groupId);
  TRep* Reper() const { return m_rep; }
  void SetReper(TRep* rep) { m_rep = rep; }
  // Enables the four template commands.
  void SetCanDesign(bool canDesign);

  // Reads the group's templates again and selects the first entry.
  void Reload();
  void PreviewSelected();
  void NewTemplate();
  void DeleteSelected();
  void RenameSelected();
  void DesignSelected();

  // Where the dialog goes when shown: under the pointer, or centred when it would not fit; in
  // coordinates of the screen, whose top left corner is 0,0.
  static QPoint Placement(const QPoint& pointer, const QSize& dialog, const QSize& screen);

  // The entry of the built-in layout.
  static constexpr int BuiltInId = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The selected entry's template Id; false (after the message) when none is selected.
  bool Selected(int* id, QString* title);
  bool AskTitle(const QString& caption, const QString& prompt, QString* title);
  void NotForBuiltIn();

  int m_groupId = 0;
  TRep* m_rep = nullptr;
  QLabel* m_label = nullptr;
  QListWidget* m_list = nullptr;
  QPushButton* m_preview = nullptr;
  QPushButton* m_new = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_rename = nullptr;
  QPushButton* m_design = nullptr;
};
