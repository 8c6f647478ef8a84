#pragma once
// Opens the embedded record store at start-up and hands out its boxes by name.
#include "routes/common/database/RecordStore.h"
#include "routes/common/database/TypedBox.h"
#include "routes/common/database/hangorder/entity/HangOrderEntity.h"
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntity.h"

#include <QString>

#include <memory>

class DataBaseManager {
public:
    static inline const QString kTestBox = QStringLiteral("test");
    static inline const QString kHangOrderBox = QStringLiteral("hang_order_box");
    static inline const QString kHangOrderGoodsBox = QStringLiteral("hang_order_goods_box");
    static inline const QString kTakeOutWaitReceiptOrderBox = QStringLiteral("take_out_wait_receipt_order_box");
    static inline const QString kTakeOutNewOrderBox = QStringLiteral("take_out_new_order_box");
    static inline const QString kFileName = QStringLiteral("korvane_store.sqlite");

    static DataBaseManager& getInstance();

    // Opens the store file in `folder` (the application's data folder when empty; created
    // owner-only) and opens the five boxes in order. On failure it returns false,
    // errorString() says why, and the boxes not opened by then stay closed.
    bool initStore(const QString& folder = {});
    QString errorString() const { return _error; }
    bool isReady() const;

    // Closes the store (the file stays); the next initStore opens it again, as at a restart.
    void closeStore();

    TypedBox<HangOrderEntity> hangOrderBox() const;
    TypedBox<HangOrderGoodsEntity> hangOrderGoodsBox() const;

    // An open box by name, typed for E; not open when the store did not open it.
    template <class E>
    TypedBox<E> typedBox(const QString& name) const
    {
        return TypedBox<E>(box(name));
    }
    StoreBox* box(const QString& name) const;
    RecordStore* store() const { return _store.get(); }

private:
    DataBaseManager() = default;
    std::unique_ptr<RecordStore> _store;
    QString _error;
};
