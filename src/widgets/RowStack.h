#pragma once
// A scrolled column of rows kept at the top by a stretch under them (the deposit and pick-up
// lines, the shopping guides).
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace rowstack {

struct RowStack {
    QScrollArea* scroll = nullptr;
    // The rows go in above its last item, the stretch.
    QVBoxLayout* rows = nullptr;
};

// The scroll area (named `name` when given) over a column without margins or gaps.
RowStack build(QWidget* parent, const QString& name = {});
// Takes every row off (the stretch stays). A row goes once its events are done, so a tapped
// row may be among them.
void clear(QVBoxLayout* rows);

} // namespace rowstack
