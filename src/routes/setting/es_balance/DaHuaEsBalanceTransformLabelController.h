#pragma once
// One label layout upload to a DaHua scale: the 35 label lines, each 50 ms after the
// previous one's acknowledgement; success at once after the last.
#include "routes/setting/es_balance/DaHuaConfiguration.h"
#include "routes/setting/es_balance/DaHuaTransferBase.h"

class DaHuaEsBalanceTransformLabelController : public DaHuaTransferBase {
    Q_OBJECT
public:
    explicit DaHuaEsBalanceTransformLabelController(QString ipAddress, QObject* parent = nullptr);

    void setupLabelSize(LabelSize size) { _labelSize = size; }
    // Sends the next line, or ends the transfer after the last.
    void transformLabelData();
    const QStringList& messageList() const { return _messageList; }

protected:
    void onAck() override;
    int lineCount() const override { return DaHuaConfiguration::kLabelLineCount; }

private:
    void _createLabelData();

    QStringList _messageList;
    LabelSize _labelSize = LabelSize::LabelTypeA;
    int _sendIndex = 0;
};
