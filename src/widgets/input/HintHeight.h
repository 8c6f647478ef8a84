#pragma once
// A raw-key field taller than its design height where its hint needs it: the hint's lines at
// their own size (two where one is too short for it), with room above and below, so the hint is
// never written smaller. The height follows the window's scale and the field's width.
class QWidget;
class RawTextView;

// Keeps field's height holding view's hint, at least designHeight (design units).
void keepHintHeight(QWidget* field, RawTextView* view, double designHeight);
