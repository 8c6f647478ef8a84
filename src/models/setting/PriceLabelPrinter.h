#pragma once
// The terminal's one label printer, stored as JSON text under "priceLabelPrinterConfig".
#include "models/RecordKit.h"
#include "utils/PrefKeys.h"

// Kept beside its only reader rather than in PrefKeys.h, which nearly every file includes.
namespace PrefKeys {
inline constexpr PrefKey priceLabelPrinterConfig{"priceLabelPrinterConfig"};
}

struct PriceLabelPrinter {
    std::optional<QString> name;
    QString usbDeviceName; // empty: no label printer set
    qint64 usbVendorId = 0;
    qint64 usbProductId = 0;

    // The stored record; a missing, empty or unreadable preference gives the empty record.
    static PriceLabelPrinter fromLocalCache();
    Json toJson() const;
    // Stores the record under the preference.
    void save() const;

    template <class V>
    void fields(V& v)
    {
        v("name", name);
        v("usbDeviceName", usbDeviceName);
        v("usbVendorId", usbVendorId);
        v("usbProductId", usbProductId);
    }
};
