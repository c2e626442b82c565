#pragma once
// Every request the game sends its host, in one list, so each name is
// checked once from the game's side (ADSSTest: the operation sends it) and
// once from the host's (JniHostTest: the shipped reference activity answers
// it). A host answers each by a method of the same name.
#include <string>
#include <vector>

namespace hosttest {

enum class Sender {
    ADSS,           // the ads and the exit prompt (game/host/ADSS)
    ServiceButton,  // the start screen's service items (game/host/ServiceButton)
};

struct HostRequest {
    const char* name;
    Sender sender;
    // Sent with three strings (the object and method the host answers, a
    // value); the others are sent with none.
    bool withStrings;
};

// In the order ADSS declares its operations, then the service items'.
inline constexpr HostRequest kGameRequests[] = {
    {"ShowShopAD", Sender::ADSS, false},
    {"ShowPropAD", Sender::ADSS, false},
    {"ShowPassAD", Sender::ADSS, false},
    {"ShowAngerEndAD", Sender::ADSS, false},
    {"ShowKnifeEndAD", Sender::ADSS, false},
    {"ShowBossWinEndAD", Sender::ADSS, false},
    {"ShowBossDieEndAD", Sender::ADSS, false},
    {"ShowZeroAngerEndAD", Sender::ADSS, false},
    {"ShowNoFoodEatEndAD", Sender::ADSS, false},
    {"GameExit", Sender::ADSS, false},
    {"MoreGame", Sender::ServiceButton, false},
    {"Policy", Sender::ServiceButton, false},
    {"SetEmail", Sender::ServiceButton, true},
    {"SetMoreGame", Sender::ServiceButton, true},
    {"SetPolicy", Sender::ServiceButton, true},
};

// The names `sender` sends, in the list's order.
inline std::vector<std::string> NamesSentBy(Sender sender) {
    std::vector<std::string> names;
    for (const HostRequest& r : kGameRequests)
        if (r.sender == sender) names.push_back(r.name);
    return names;
}

}  // namespace hosttest
