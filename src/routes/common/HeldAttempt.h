#pragma once
// A post whose answer was lost may have been booked. Until the same attempt is sent again (or
// its record read back) the goods it carried are held: a change would become a second booking.
class QWidget;

namespace heldattempt {

// When held, tells the cashier over context why nothing changes and returns true.
bool refuse(bool held, QWidget* context);

} // namespace heldattempt
