/*
 * Builds the link editor: a grid of title, address, file and note inputs, with two radio buttons
 * that choose between a web address and a document or program. Show fills the inputs from a link,
 * and UpdateKind enables the inputs of the chosen kind. The Bind save callback copies the inputs
 * back into the link. OkQuery validates the inputs through TLink before the base accepts, and
 * Browse fills the file input from a file dialog.
 */
#include "forms/ttooleditorfrm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "data/eylerror.h"
#include "data/messageservice.h"
#include "framework/commandguard.h"
#include "framework/tyledit.h"

TToolEditorFrm::TToolEditorFrm(QWidget* parent) : TRecordDlgFrm<TLink>(parent) {
  setObjectName(QStringLiteral("ToolEditorFrm"));
  setWindowTitle(QStringLiteral("工具属性"));
  // Creates and names one edit, writing through the pointer reference so that the member itself is
  // set.
  auto edit = [this](TylEdit*& field, const char* name) {
    field = new TylEdit(Body());
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumWidth(300);
  };
  edit(edtTitle, "edtTitle");
  edit(edtUrl, "edtUrl");
  edit(edtFile, "edtFile");
  edit(edtNote, "edtNote");
  RadioButton1 = new QRadioButton(QStringLiteral("网页链接"), Body());
  RadioButton2 = new QRadioButton(QStringLiteral("文档或应用程序"), Body());
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  Button1 = new QPushButton(QStringLiteral("浏览(&D)..."), Body());
  Button1->setObjectName(QStringLiteral("Button1"));

  auto* grid = new QGridLayout(Body());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("标题"), Body()), 0, 0);
  grid->addWidget(edtTitle, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("(必填)"), Body()), 0, 2);
  grid->addWidget(RadioButton1, 1, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("(网址)"), Body()), 2, 0);
  grid->addWidget(edtUrl, 2, 1);
  grid->addWidget(RadioButton2, 3, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("文件"), Body()), 4, 0);
  grid->addWidget(edtFile, 4, 1);
  grid->addWidget(Button1, 4, 2);
  grid->addWidget(new QLabel(QStringLiteral("描述"), Body()), 5, 0);
  grid->addWidget(edtNote, 5, 1, 1, 2);

  // Choosing a web link also resets the file input to TLink::WebFile, the value the save callback
  // stores for web links.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] {
    edtFile->setText(QString::fromLatin1(TLink::WebFile));
    UpdateKind();
  });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { UpdateKind(); });
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Browse(); }));
  Bind([this](const TLink& link) { Show(link); },
       [this](TLink& link) {
         link.Title = edtTitle->text();
         // A web link always stores TLink::WebFile as its file, whatever the disabled file input
         // holds; the address is saved into lpParameters for both kinds.
         link.lpFile = IsWebLink() ? QString::fromLatin1(TLink::WebFile) : edtFile->text();
         link.lpParameters = edtUrl->text();
         link.Note = edtNote->text();
       });
  // The empty link loaded here fills the inputs before the first exec.
  SetLink(TLink());
}

void TToolEditorFrm::Show(const TLink& link) {
  edtTitle->setText(link.Title);
  edtNote->setText(link.Note);
  // A new link gets the web-link defaults; a stored one takes its kind from TLink::IsWebLink and
  // keeps its saved address and file.
  if (link.Id == -1) {
    RadioButton1->setChecked(true);
    edtUrl->setText(QStringLiteral("http://"));
    edtFile->setText(QString::fromLatin1(TLink::WebFile));
  } else {
    edtUrl->setText(link.lpParameters);
    edtFile->setText(link.lpFile);
    (link.IsWebLink() ? RadioButton1 : RadioButton2)->setChecked(true);
  }
  // UpdateKind is called here because setChecked does not emit clicked, so the radio handlers
  // don't run.
  UpdateKind();
  edtTitle->setFocus();
}

bool TToolEditorFrm::IsWebLink() const {
  return RadioButton1->isChecked();
}

void TToolEditorFrm::UpdateKind() {
  const bool web = IsWebLink();
  // The disabled field keeps its text; the toolkit greys it.
  edtUrl->setEnabled(web);
  edtFile->setEnabled(!web);
  Button1->setEnabled(!web);
}

void TToolEditorFrm::Browse() {
  // The dialog opens in the folder of the file currently entered.
  QFileDialog dialog(this, QStringLiteral("打开"), QFileInfo(edtFile->text()).absolutePath());
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  // ExistingFile allows only one existing file to be chosen, and its path is shown with the
  // platform's separators.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    edtFile->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

bool TToolEditorFrm::OkQuery() {
  // All problems are gathered and shown in one message; returning false keeps the dialog open with
  // the inputs unchanged.
  const QStringList problems =
      TLink::EditorProblems(edtTitle->text(), IsWebLink(), edtUrl->text(), edtFile->text());
  if (!problems.isEmpty()) {
    Messages().Ask(TLink::ProblemsText(problems), IMessageService::TIcon::Information,
                   IMessageService::TButtons::Ok, QStringLiteral("提示"));
    return false;
  }
  // Only input that passes the checks reaches the base OkQuery.
  return TRecordDlgFrm<TLink>::OkQuery();
}
