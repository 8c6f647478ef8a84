#pragma once
// Closes every open member dialog at once: each one listens for the event while it is open.
class MemberEventHandler {
public:
    static void closeAllMemberPage();
};
