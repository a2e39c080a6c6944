// Writes every kind of file of the suite over and over, each time whole and with one new number throughout.
#include "bootcfg/agentset/table_writer.h"
#include "launcher/commands.h"
#include "mapview/model/map_file.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/programs.h"
#include "services/devdb/agntbook.h"
#include "services/hostrecs/hostrecs.h"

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

int writerMain(const Launch&) {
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
