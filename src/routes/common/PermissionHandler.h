#pragma once
// Location and Bluetooth permissions. This desktop platform has no such permissions to
// ask for, so every check answers granted.
class PermissionHandler {
public:
    static bool checklocationPmission();
    static bool checklocationWhenInUsePmission();
    static bool checkBluePmission();
    static bool checkbluetoothScanPmission();
    static bool checkBlueConnectPmission();
};
