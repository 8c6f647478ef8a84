// The demo back office keeps each terminal's receive-order settings as the business
// control page sends them.
#include "support/DemoFixture.h"

namespace {

// Checks that the demo back office stores, for each terminal, which receive-order types are
// switched on. The helpers send a terminal's settings and read them back as a plain list of types,
// so each step of the test is a save followed by a look at what remained.
class DemoPushSettings : public DemoFixture {
protected:
    Json listed(const QString& macNo)
    {
        DemoBackOffice::Query query;
        query.insert(QStringLiteral("macNo"), macNo);
        const auto reply = call("GET", QStringLiteral("EsShopMacPush/findPosSetting"), query);
        // The default of -1 makes a reply without a code fail here.
        EXPECT_EQ(reply.body.value("code", -1), 0) << reply.body.dump();
        Json types = Json::array();
        for (const Json& entry : reply.body["data"])
            types.push_back(entry["type"]);
        return types;
    }
    int add(const Json& body) { return call("POST", QStringLiteral("EsShopMacPush/add"), {}, body).body["code"]; }
    static Json list(int s0, int s1, int s2)
    {
        return Json::array(
            {{{"type", 0}, {"status", s0}}, {{"type", 1}, {"status", s1}}, {{"type", 2}, {"status", s2}}});
    }
};

TEST_F(DemoPushSettings, KeepsTheTypesSentOnPerTerminal)
{
    EXPECT_EQ(listed("bWFjLTE="), Json::array());
    EXPECT_EQ(add(Json{{"macNo", "bWFjLTE="}, {"list", list(1, 0, 1)}}), 0);
    // Only types with status 1 are listed: 1, 0, 1 leaves 0 and 2.
    EXPECT_EQ(listed("bWFjLTE="), Json::array({0, 2}));
    EXPECT_EQ(listed("bWFjLTI="), Json::array());
    // A new list replaces the old one, so type 0 disappears once it is sent as off.
    EXPECT_EQ(add(Json{{"macNo", "bWFjLTE="}, {"list", list(0, 0, 1)}}), 0);
    EXPECT_EQ(listed("bWFjLTE="), Json::array({2}));

    // Refused, and nothing changes.
    const Json refused[] = {
        Json{{"list", list(1, 1, 1)}},
        Json{{"macNo", ""}, {"list", list(1, 1, 1)}},
        Json{{"macNo", "bWFjLTE="}},
        Json{{"macNo", "bWFjLTE="}, {"list", Json::array({{{"type", 3}, {"status", 1}}})}},
        Json{{"macNo", "bWFjLTE="}, {"list", Json::array({{{"type", 0}, {"status", 2}}})}},
        Json{{"macNo", "bWFjLTE="}, {"list", Json::array({{{"type", "0"}, {"status", 1}}})}},
    };
    for (const Json& body : refused)
        EXPECT_NE(add(body), 0) << body.dump();
    EXPECT_EQ(listed("bWFjLTE="), Json::array({2}));
}

} // namespace
