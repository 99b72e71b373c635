#pragma once

// The input controls every screen uses.
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "framework/tylcombobox.h"
#include "framework/tyldatetimepicker.h"
#include "framework/tyledit.h"
#include "framework/tylimgbtn.h"
#include "framework/tyllabel.h"
#include "framework/tyllistview.h"
#include "framework/tylmemo.h"
#include "framework/tylpopupmenu.h"

// Controls that add nothing to the toolkit's own.
using TylListBox = QListWidget;
using TylButton = QPushButton;
using TylTreeView = QTreeWidget;
