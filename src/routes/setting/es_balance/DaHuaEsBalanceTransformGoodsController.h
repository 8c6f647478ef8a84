#pragma once
// One goods upload to a DaHua scale: one record line per acknowledgement, success two
// seconds after the last record's own acknowledgement. Any failure ends the upload with the
// link's text; nothing is retried. Destroying the controller stops the upload and closes
// the link.
#include "routes/setting/es_balance/DaHuaPluHandler.h"
#include "routes/setting/es_balance/DaHuaTransferBase.h"

#include <vector>

class DaHuaEsBalanceTransformGoodsController : public DaHuaTransferBase {
    Q_OBJECT
public:
    explicit DaHuaEsBalanceTransformGoodsController(QString ipAddress, QObject* parent = nullptr);

    std::vector<DaHuaGoodsInfo> goodsList;

    // Sends the record at sendIndex.
    void transformGoodsInfo();
    int sendIndex() const { return _sendIndex; }

protected:
    void onAck() override;
    int lineCount() const override { return int(goodsList.size()); }

private:
    int _sendIndex = 0;
};
