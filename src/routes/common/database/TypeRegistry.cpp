/*
 * Maps type ids to converters and uses them to turn records into tagged bytes and back. encode
 * finds the converter by type id and writes the tag before the body; decode reads the tag first
 * and lets it choose the converter. Converters must therefore be registered before either is
 * called.
 */
#include "routes/common/database/TypeRegistry.h"

#include "routes/common/database/TestEntityAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderEntityAdapter.h"
#include "routes/common/database/hangorder/entity/HangOrderGoodsEntityAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutNewOrderEntityAdapter.h"
#include "routes/common/database/takeout/entity/TakeOutWaitReceiptOrderEntityAdapter.h"

#include <stdexcept>

namespace store {

bool TypeRegistry::registerAdapter(std::shared_ptr<const TypeAdapterBase> adapter)
{
    if (!adapter)
        return false;
    const int id = adapter->typeId();
    // The tag must fit in one byte: id 223 gives 255, the largest possible, and 224 would wrap
    // round to 0.
    if (id < 0 || id > 255 - kRecordTagBase || _adapters.count(id))
        return false;
    _adapters.emplace(id, std::move(adapter));
    _order.push_back(id);
    return true;
}

const TypeAdapterBase* TypeRegistry::adapter(int typeId) const
{
    auto it = _adapters.find(typeId);
    return it == _adapters.end() ? nullptr : it->second.get();
}

std::vector<uint8_t> TypeRegistry::encode(int typeId, const std::any& record) const
{
    const TypeAdapterBase* a = adapter(typeId);
    if (!a)
        throw std::invalid_argument("no converter for type id " + std::to_string(typeId));
    BinaryWriter w;
    w.writeByte(static_cast<uint8_t>(kRecordTagBase + typeId));
    a->write(w, record);
    return w.takeBytes();
}

TypeRegistry::Decoded TypeRegistry::decode(const uint8_t* data, size_t size) const
{
    BinaryReader r(data, size);
    const uint8_t tag = r.readByte();
    // Tags below 32 cannot name a record, so they are refused without a lookup. Tag 33 gives type
    // id 1, the converter of HangOrderEntity.
    const TypeAdapterBase* a = tag >= kRecordTagBase ? adapter(tag - kRecordTagBase) : nullptr;
    if (!a)
        throw RecordReadError(RecordReadError::Kind::Type, "No converter for value tag " + std::to_string(tag) + ".");
    return Decoded{a->typeId(), a->read(r)};
}

TypeRegistry TypeRegistry::withApplicationTypes()
{
    TypeRegistry reg;
    // registrationOrder() reports the ids in the order of these calls, while the map sorts them by
    // id.
    reg.registerAdapter(std::make_shared<TestEntityAdapter>());
    reg.registerAdapter(std::make_shared<HangOrderEntityAdapter>());
    reg.registerAdapter(std::make_shared<HangOrderGoodsEntityAdapter>());
    reg.registerAdapter(std::make_shared<TakeOutWaitReceiptOrderEntityAdapter>());
    reg.registerAdapter(std::make_shared<TakeOutNewOrderEntityAdapter>());
    return reg;
}

} // namespace store
