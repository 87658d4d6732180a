// What a screen reader learns of the layer's own widgets, over the toolkit's
// accessibility (AT-SPI on Linux). The list paints its rows itself, so the
// toolkit knows nothing of them: the list tells, through these calls, what
// the user moved and what changed. Private to platform/ui.
#pragma once

#include <QAccessible>

namespace ui {

class ListView;

// Puts the layer's interfaces before the toolkit's, once per process.
void InstallAccessibleFactory();

// The focused row moved, or the list took the focus.
void AnnounceListFocus(ListView* list);
// The selection moved.
void AnnounceListSelection(ListView* list);
// Rows came or went (first and last row, inclusive), or the columns changed
// (ModelReset).
void AnnounceListRows(ListView* list, QAccessibleTableModelChangeEvent::ModelChangeType change, int nFirst, int nLast);
// A cell's text changed: a screen reader reads its row again.
void AnnounceListCell(ListView* list, int nItem, int nSubItem);

}  // namespace ui
