// Feeds arbitrary bytes to the record readers. A read may fail with RecordReadError, but
// must never crash, read out of bounds or hit undefined behaviour; a record that reads
// must write back to bytes that read to the same record.
#include "routes/common/database/TypeRegistry.h"
#include "routes/common/database/TestEntityAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderEntityAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntityAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntityAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutWaitReceiptOrderEntityAdapter.h"

#include <cstdlib>

namespace {

template <class E>
void readBody(const uint8_t* data, size_t size)
{
    try {
        store::BinaryReader r(data, size);
        const E e = store::readRecord<E>(r);
        store::BinaryWriter w;
        store::writeRecord(w, e);
        store::BinaryReader again(w.bytes().data(), w.bytes().size());
        if (store::readRecord<E>(again).toString() != e.toString())
            std::abort();
    } catch (const store::RecordReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const store::TypeRegistry registry = store::TypeRegistry::withApplicationTypes();
    try {
        registry.decode(data, size);
    } catch (const store::RecordReadError&) {
    }
    readBody<HangOrderEntity>(data, size);
    readBody<HangOrderGoodsEntity>(data, size);
    readBody<TakeOutWaitReceiptOrderEntity>(data, size);
    readBody<TakeOutNewOrderEntity>(data, size);
    readBody<TestEntity>(data, size);
    return 0;
}
