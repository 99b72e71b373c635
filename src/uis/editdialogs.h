#pragma once

#include <QString>
#include <QStringList>

#include "bizs/rmeterpos.h"
#include "framework/recordhandlers.h"
#include "framework/tdialogregistry.h"
#include "objs/troomset.h"

class QWidget;

// The edit dialogs that the lists, pickers and combos of this folder open. The screens own them
// and register them at start (RegisterEditDialogs), so nothing here includes a screen.

// The edit dialog of a record type R: the record, the save handler and the parent; true on OK.
template <class R>
using TEditDialog = TDialogRegistry<R, bool(const R&, const TSaveHandler<R>&, QWidget*)>;

// The room dialog over a list's row: after a save it may step on to the list's next row.
struct TRoomStepDialogTag {};
using TRoomStepDialog = TDialogRegistry<TRoomStepDialogTag, bool(const RRoom&, const TNextRowProvider<RRoom>&,
                                                                 const TSaveHandler<RRoom>&, QWidget*)>;

// The editor of a pick list's items under the list's title; OK leaves the edited lines in items.
struct TPickListEditorTag {};
using TPickListEditor = TDialogRegistry<TPickListEditorTag, bool(const QString&, QStringList&, QWidget*)>;

// The reading entry form: new readings (modal from a list: true when one was saved), and one
// reading edited (a public reading with a paid share is shown read-only: editable false).
struct TNewRoomReadingsTag {};
struct TEditRoomReadingTag {};
struct TNewPublicReadingsTag {};
struct TEditPublicReadingTag {};
using TNewRoomReadings =
    TDialogRegistry<TNewRoomReadingsTag, bool(const TSaveHandler<RMeterpos>&, QWidget*, bool modal)>;
using TEditRoomReading =
    TDialogRegistry<TEditRoomReadingTag, bool(const RMeterpos&, const TSaveHandler<RMeterpos>&, QWidget*)>;
using TNewPublicReadings =
    TDialogRegistry<TNewPublicReadingsTag, bool(const TSaveHandler<RMeterpos>&, QWidget*, bool modal)>;
using TEditPublicReading =
    TDialogRegistry<TEditPublicReadingTag,
                    bool(const RMeterpos&, bool editable, const TSaveHandler<RMeterpos>&, QWidget*)>;
