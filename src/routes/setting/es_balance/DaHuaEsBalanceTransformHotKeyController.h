#pragma once
// One hot-key upload to a DaHua scale: 71 slots in two lines, the first two seconds after
// connecting, the second one second after the first line's acknowledgement; success one
// second after the last acknowledgement.
#include "routes/setting/es_balance/DaHuaTransferBase.h"

#include <optional>
#include <vector>

class DaHuaEsBalanceTransformHotKeyController : public DaHuaTransferBase {
    Q_OBJECT
public:
    static constexpr int kSlotCount = 71;

    explicit DaHuaEsBalanceTransformHotKeyController(QString ipAddress, QObject* parent = nullptr);

    // Slot 1 first; empty slots send 0000.
    std::vector<std::optional<QString>> pluSlots;

    // Waits, then sends the next line.
    void transformHotKeys(std::optional<int> delayMilliseconds = std::nullopt);
    int sendIndex() const { return _sendIndex; }

protected:
    void onAck() override;
    int lineCount() const override;

private:
    int _sendIndex = 0;
};
