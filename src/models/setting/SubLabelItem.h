#pragma once
// One element placed on a price label: a goods field, a custom text or the barcode, with its
// position and size in pixels of the editor canvas it was last drawn on.
#include "models/RecordKit.h"

struct SubLabelItem {
    // Identity within this run only (never stored): every item read or created takes the
    // next value of one counter.
    qint64 itemId = nextItemId();
    std::optional<bool> isNeedPrint;
    qint64 mFontSize = 1; // 1 small, 2 medium, 3 large
    std::optional<qint64> mHeight;
    std::optional<QString> mLabelAttrMark;
    std::optional<qint64> mLabelAttrValue; // mark id 1..15, 100 for a custom text
    std::optional<QString> mLabelText;
    std::optional<qint64> mParentHeight;
    std::optional<qint64> mParentWidth;
    std::optional<qint64> mWidth;
    std::optional<qint64> startX;
    std::optional<qint64> startY;
    QString customValue; // missing or null reads as ""

    static constexpr qint64 customTextMark = 100;

    static qint64 nextItemId();

    bool operator==(const SubLabelItem& other) const { return itemId == other.itemId; }

    template <class V>
    void fields(V& v)
    {
        v("isNeedPrint", isNeedPrint);
        v("mFontSize", mFontSize);
        v("mHeight", mHeight);
        v("mLabelAttrMark", mLabelAttrMark);
        v("mLabelAttrValue", mLabelAttrValue);
        v("mLabelText", mLabelText);
        v("mParentHeight", mParentHeight);
        v("mParentWidth", mParentWidth);
        v("mWidth", mWidth);
        v("startX", startX);
        v("startY", startY);
        v("customValue", customValue);
    }
    // The font size must be there; a read item gets a fresh item id.
    bool afterRead(const Json& obj, ReadError* err);
};
