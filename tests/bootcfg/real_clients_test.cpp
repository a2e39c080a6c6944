// The boot service with real clients, in a network namespace of the test's own.
#include "companions/marquell/marquell.h"
#include "dialog_steps.h"
#include "services/devdb/unitrecs.h"
#include "support/process.h"

namespace norvessa::test {
namespace {

class RealClients : public BootTest {
protected:
    RealClients() : BootTest(Backend::Real) {}

    void SetUp() override {
        if (!enterNetworkNamespace())
            GTEST_SKIP() << "this user may not make a network namespace";
    }

    Finished client(std::vector<std::string> words) { return run(std::move(words), {}, home.path()); }
    void tftp(const std::string& mode, const std::string& verb, const std::string& from,
              const std::string& to) {
        const Finished result = client({"tftp", "-l", "-m", mode, "127.0.0.1", "-c", verb, from, to});
        EXPECT_EQ(result.output + result.errors, "");
    }
};

TEST_F(RealClients, AnUnknownDeviceIsReportedConfiguredAndBooted) {
    for (const char* step :
         {"ip link add lan address 0a:3c:7e:00:00:01 type veth peer name far", "ip link set lan up",
          "ip link set far up", "ip address add 192.0.2.1/24 dev lan", "ip route add default dev lan"})
        ASSERT_EQ(run(splitWords(step)).errors, "");
    const std::vector<std::string> bootpc{"bootpc", "--dev", "lan", "--returniffail"};
    registerProgram(marquell::marquellProgram());
    const HWND oldServer = startServer();
    winExec("marquell");
    const HWND manager = findWindowByClass("Marquell");
    {
        const Process unknown(bootpc);
        ASSERT_TRUE(eventually([&] { return ui::listCount(manager, marquell::RequestList) == 1; }))
            << unknown.errors();
    }
    click(manager, marquell::ConfigureButton);
    ASSERT_TRUE(eventually(setupDialog));
    fillDialog(EthernetHub, "192.0.2.10");
    click(setupDialog(), ui::IDOK);
    ASSERT_TRUE(eventually([&] { return ui::listCount(manager, marquell::RequestList) == 0; }));
    EXPECT_FALSE(isWindow(oldServer));
    EXPECT_TRUE(bHasDevNetAddr(DevDb(), address("192.0.2.10")));

    const Finished booted = client(bootpc);
    EXPECT_THAT(booted.output, HasSubstr("IPADDR='192.0.2.10'")) << booted.errors << log();
    EXPECT_THAT(booted.output, HasSubstr("BOOTFILE='C:?TFTP?dev.cfg'"));

    // bootpc prints a backslash as a question mark, so the exact name is taken from the wire.
    Peer device("0.0.0.0", 68);
    device.send({loopbackAddress, 67}, bootRequest(1));
    const std::string file = fileOf(device.receive(20s));
    tftp("octet", "get", file, "fetched");
    EXPECT_EQ(readFile("fetched"), readFile("C:\\TFTP\\dev.cfg")) << file;
    EXPECT_THAT(readFile("fetched").value_or(""), HasSubstr("ip-trap-receiver 192.0.2.1"));
}

TEST_F(RealClients, TftpAndCurlReadAndWriteAroundTheBlockSize) {
    startServer();
    for (const size_t size : {0, 511, 512, 1024}) {
        const std::string n = std::to_string(size), url = "tftp://127.0.0.1/c" + n;
        put("local", noise(size));
        tftp("octet", "put", "local", "t" + n);
        tftp("octet", "get", "t" + n, "t" + n);
        EXPECT_EQ(client({"curl", "-sS", "--noproxy", "*", "-T", "local", url}).errors, "");
        const Finished curl = client({"curl", "-sS", "--noproxy", "*", "--tftp-blksize", "1024", url});
        EXPECT_EQ(curl.errors + curl.output, noise(size));
        for (const std::string& copy : {"TFTP\\t" + n, "TFTP\\c" + n, "t" + n})
            EXPECT_EQ(readFile(copy), noise(size)) << copy;
    }
    const std::string text = std::string(511, 'x') + "\nnext\rline\n";
    put("local", text);
    tftp("netascii", "put", "local", "text");
    tftp("netascii", "get", "text", "back");
    EXPECT_EQ(readFile("TFTP\\text"), toTextMode(text));
    EXPECT_EQ(readFile("back"), text);
    put("local", toTextMode(std::string(511, 'x') + "\nnext\n"));
    const std::string url = "tftp://127.0.0.1/curled;mode=netascii";
    client({"curl", "-sS", "--noproxy", "*", "-T", "local", url});
    EXPECT_EQ(client({"curl", "-sS", "--noproxy", "*", url}).output, readFile("local"));
}

TEST_F(RealClients, TheCommandFailsWhenItsPortIsTaken) {
    const Peer squatter("0.0.0.0", 69);
    const Finished result = run({suiteCommand("netbootd")}, {{"NORVESSA_HOME", home.path() / "other"}});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.errors, HasSubstr("UDP port 69: Address already in use"));
}

}
}
