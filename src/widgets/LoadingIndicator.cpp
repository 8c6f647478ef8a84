/*
 * Creates the spinner at the scaled radius and binds a callback that works the radius out again
 * from the same 9 units; the refresh header uses the very same spinner.
 */
#include "widgets/LoadingIndicator.h"

#include "widgets/CustomActivityIndicator.h"
#include "widgets/SizeAdapter.h"

CustomActivityIndicator* LoadingIndicator::build(bool darkMode, QWidget* parent)
{
    auto* indicator = new CustomActivityIndicator(SizeAdapter::width(9), darkMode, parent);
    SizeAdapter::bind(indicator, [indicator] { indicator->setRadius(SizeAdapter::width(9)); });
    return indicator;
}

CustomActivityIndicator* LoadingIndicator::buildRefreshHeaderLoading(bool darkMode, QWidget* parent)
{
    return build(darkMode, parent);
}
