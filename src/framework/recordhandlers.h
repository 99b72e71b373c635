#pragma once

#include <functional>

// How a list hands a record to its edit dialog: the dialog calls the save handler with the
// record it built and may close only when the handler answers true; a dialog that edits may ask
// the next-row provider for the list's next row.
template <class R>
using TSaveHandler = std::function<bool(R&)>;
template <class R>
using TNextRowProvider = std::function<bool(R&)>;
// A list's pick handler: takes the current row's record, answers whether it accepted it.
template <class R>
using TPickHandler = std::function<bool(const R&)>;
