// Writes every kind of file of the suite over and over, each time whole and with one new number throughout;
// or, with "boot", adds entries to a boot table that other programs change at the same time.
#include "bootcfg/agentset/table_writer.h"
#include "launcher/commands.h"
#include "mapview/model/map_file.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/programs.h"
#include "services/devdb/agntbook.h"
#include "services/hostrecs/hostrecs.h"

#include <fmt/format.h>

namespace norvessa {
namespace {

constexpr uint8_t rows = 200;
constexpr int mostRounds = 2000;

bool writeEverything(const std::string& number) {
    DevDb db(DevDb::Update);
    IniFile ini("round.ini");
    std::vector<tagHXOBJECTREC> objects(rows);
    mapview::FlatMap map{.title = number};
    for (uint8_t i = 0; i < rows; ++i) {
        const tagNETADDR address{FamilyIp, {127, 0, 1, static_cast<uint8_t>(i + 1)}};
        setObjectName(db, address, KindBox, number);
        ini.set("Round", address.text(), number);
        objects[i].address = address;
        objects[i].name = number;
        auto& segment = map.model.segments.emplace_back();
        segment.address = address;
        segment.include = mapview::Included;
    }
    bootcfg::DeviceSetup setup;
    setup.record.mac[0] = {0x0A, 0x3C, 0x7E, 0, 0, 1};
    setup.macTexts[0] = "0A3C7E000001";
    setup.record.ip[0] = objects[0].address;
    setup.record.cfgPath = "C:\\TFTP\\" + number + ".cfg";
    return db.commit() && ini.save() && addHostObjects(objects).empty() &&
           replaceFile(inHome("round.plm"), asText(encodeMapFile(map, {}))) &&
           writeBootEntries(0, "C:\\TFTP\\", setup);
}

/// "boot ROOT FIRST COUNT": COUNT boot entries, one after another, in ROOT's table, for the MAC addresses
/// 0A3C7E00FFnn and the addresses 127.0.FIRST.nn from nn = 1 on.
int addBootEntries(const std::vector<std::string>& words) {
    const int first = std::stoi(words.at(2)), count = std::stoi(words.at(3));
    for (int i = 1; i <= count; ++i) {
        bootcfg::DeviceSetup setup;
        setup.record.mac[0] = {0x0A, 0x3C, 0x7E, 0, static_cast<uint8_t>(first), static_cast<uint8_t>(i)};
        setup.macTexts[0] = fmt::format("0A3C7E00{:02X}{:02X}", first, i);
        setup.record.ip[0] = {FamilyIp, {127, 0, static_cast<uint8_t>(first), static_cast<uint8_t>(i)}};
        setup.record.cfgPath = "dev.cfg";
        if (!writeBootEntries(0, words.at(1), setup))
            return 1;
    }
    return 0;
}

int writerMain(const Launch& launch) {
    if (!launch.arguments.empty() && launch.arguments[0] == "boot")
        return addBootEntries(launch.arguments);
    for (int round = 0; round < mostRounds; ++round) {
        if (!writeEverything(std::to_string(getpid() % 1000 * mostRounds + round)))
            return 1;
        printOut("written\n");
    }
    return 0;
}

}
}

int main(int argc, char** argv) {
    using namespace norvessa;
    return launcher::runCommandLine(argc, argv, [] { registerProgram({"writer", writerMain}); });
}
