#pragma once

class TylComboBox;

// Fills a combo with the metered fee items (name shown, key as the item's data), the first one
// chosen: the fee items of reading entry and of the reading query.
void FillMeteredItems(TylComboBox* combo);
