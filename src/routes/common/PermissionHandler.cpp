/*
 * Returns constants from static methods: no platform call, prompt, wait or stored state stands
 * behind any of these answers.
 */
#include "routes/common/PermissionHandler.h"

bool PermissionHandler::checklocationPmission()
{
    return true;
}

bool PermissionHandler::checklocationWhenInUsePmission()
{
    return true;
}

bool PermissionHandler::checkBluePmission()
{
    return true;
}

bool PermissionHandler::checkbluetoothScanPmission()
{
    return true;
}

bool PermissionHandler::checkBlueConnectPmission()
{
    return true;
}
