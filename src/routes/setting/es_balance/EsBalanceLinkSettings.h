#pragma once
// The ports, pauses and time-outs of the scale links in one table. The program keeps the
// defaults (the scales' own ports and pauses); tests point the ports at a fake scale, let the
// system pick the local port and shorten the pauses.
#include <QtGlobal>

struct EsBalanceLinkSettings {
    // DaHua: TCP.
    quint16 daHuaPort = 4001;
    // DingJian: UDP from this local port to the scale's goods and label ports.
    quint16 dingJianLocalPort = 6270;
    quint16 dingJianGoodsPort = 6275;
    quint16 dingJianLabelPort = 5002;

    // Longest wait for a connection, and for each reply or acknowledgement.
    int connectTimeoutMs = 5000;
    int replyTimeoutMs = 5000;

    // DaHua: after connecting, before and after each written line.
    int daHuaListenPauseMs = 200;
    int daHuaWritePauseMs = 100;
    // Before the first goods record or label line, and after the last goods acknowledgement.
    int daHuaStartPauseMs = 2000;
    int daHuaGoodsEndPauseMs = 2000;
    // Hot keys: before the second line and after the last acknowledgement; label lines: after each one.
    int daHuaHotKeyPauseMs = 1000;
    int daHuaLabelPauseMs = 50;

    // DingJian: before the probe, before the connect message and before the first record.
    int dingJianStepPauseMs = 1000;
    // Before each record; before the first label frame and each later one.
    int dingJianRecordPauseMs = 100;
    int dingJianFramePauseMs = 200;
    int dingJianNextFramePauseMs = 50;
    // The socket closes this long after the end.
    int dingJianClosePauseMs = 1000;

    static EsBalanceLinkSettings& current();
};
